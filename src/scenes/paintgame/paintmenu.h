#pragma once
// The paint game's tool menu: a tool bar that slides up from the bottom edge, an open button in
// the bottom left corner that shows the chosen tool in the chosen colour and opens or closes the
// bar, one row of options per tool that rises from behind the bar (colours, backgrounds or
// stickers), the brush sizes, and the restart, save and share buttons. It tells the canvas which
// tool, colour, size and background to use, and keeps the bucket off unless a colouring page is
// shown. Stickers are pulled out of their row (paintstickers.cpp).
//
// Positions are content coordinates (the paint screen's); inside the bar, the bar's own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/displayobject.h"
#include "platform/drag.h"
#include "platform/scope.h"
#include "platform/scrollview.h"
#include "util/xmlparser.h"

namespace nolu {

class PaintCanvas;
class SceneItem;

class PaintMenu {
 public:
  static constexpr int kDefaultTool = 3;  // the marker: the default, and the fallback from the bucket
  static constexpr int kBucketTool = 5;
  static constexpr int kFirstNonDrawingTool = 6;  // "paper" and "stickers"
  static constexpr int kDefaultOption = 3;
  static constexpr double kDisabledAlpha = 0.3;
  static constexpr double kSlideMs = 500, kRiseMs = 700, kSinkMs = 300;
  static constexpr double kStickerSide = 138;  // a thumbnail's longer side
  static constexpr double kPullDistance = 7;   // a thumbnail's movement before its direction counts
  static constexpr double kCloseSize = 35;
  static constexpr const char* kMask = "selectedtoolmask.png";

  struct Option {
    pf::GroupPtr image;
    std::string pType, pValue;
    int pId = 0;
    int tool = 0;  // the index of the tool it belongs to
    double pShowingY = 0, pHiddenY = 0;
    std::optional<double> pIsBackground;
    double xOffset = 0, yOffset = 0;
    XmlNodePtr pXML;
    pf::ScrollView* pScrollView = nullptr;
    // A sticker thumbnail's pull: the summed movement and the finger's previous point.
    pf::Point pDirections, pLastPosition;
    pf::DragPtr press;
  };
  // What rises and sinks with a tool: each colour option, or the tool's one scroll view.
  struct Riser {
    pf::ObjectPtr obj;
    double pShowingY = 0, pHiddenY = 0;
    pf::TweenId tween = 0;
  };
  struct Tool {
    std::string pType;
    pf::GroupPtr pButton, pSelectedButton;
    bool pSelected = false;
    bool hasOptions = false;
    std::string optionsType;
    std::vector<std::shared_ptr<Option>> options;
    std::vector<Riser> pOptions;
    pf::ScrollViewPtr scroll;
    int pShowBrushSizes = 0;
  };
  struct BrushSize {
    pf::GroupPtr pButton, pSelectedButton;
    double pValue = 1;
    int pId = 0;
    Riser button, selected;
  };

  // `new`.
  PaintMenu(PaintCanvas* canvas, std::string resourcesPath, pf::BaseDir baseDir);
  ~PaintMenu();
  PaintMenu(const PaintMenu&) = delete;
  PaintMenu& operator=(const PaintMenu&) = delete;

  // Builds from the layout's `tools`. A layout that breaks the index rules (under five tools,
  // under three colours on the third or the fifth) is told in one line and works as far as it
  // goes. Loose stickers (held, not yet laid) lie in looseParent, on top of the screen.
  void build(const XmlNodePtr& tools, pf::Group* looseParent);
  void show();
  void hide();
  void toggleMenu();
  // Selects tool `index` (from 1); 0 takes the index of the tapped image (`tapped`).
  void chooseTool(int index, pf::DisplayObject* tapped = nullptr);
  void chooseOption(const std::shared_ptr<Option>& option);
  void afterChooseBackground();
  void onResetCanvas();
  void selectBrushSize(int id);
  void showToolOptions();
  void hideToolOptions();
  void destroy();

  // Stickers (paintstickers.cpp).
  // The direction a thumbnail's summed movement says, once it is long enough: none below the pull
  // distance, else a sideways one scrolls the strip and anything steeper pulls a sticker out.
  enum class Pull { Undecided, Scroll, Sticker };
  static Pull stickerDirection(double sumX, double sumY);
  // A new sticker from a thumbnail, placed where the thumbnail shows, under the touch's finger.
  pf::GroupPtr createSticker(Option& thumbnail, const pf::Event& e);
  void removeSticker(const pf::GroupPtr& sticker);

  bool isBucketEnabled() const { return bucketEnabled_; }
  const std::vector<Tool>& tools() const { return pTools; }
  const std::vector<BrushSize>& brushSizes() const { return pBrushSizeButtons; }
  const std::shared_ptr<Option>& currentOption() const { return pCurrentOption; }
  bool hidden() const { return pHidden; }
  // The open-button icon shown, or null.
  pf::DisplayObject* shownIcon() const;
  const std::vector<pf::GroupPtr>& looseStickers() const { return loose_; }

  pf::GroupPtr pDisplayGroup;  // the tool bar
  PaintCanvas* pCanvas;
  std::string pResourcesPath;
  pf::BaseDir pBasePath;
  double pToolsBarY = 0, pToolsBarHiddenY = 0;
  pf::GroupPtr pOptionsBackground;
  Riser optionsPanel;
  std::vector<Tool> pTools;
  std::vector<BrushSize> pBrushSizeButtons;
  pf::GroupPtr pOpenButton;
  std::vector<std::vector<pf::GroupPtr>> pOpenButtonTools;  // by tool index - 1
  int pSelectedTool = kDefaultTool;
  int pRealSelectedTool = kDefaultTool;
  std::shared_ptr<Option> pCurrentOption;
  pf::GroupPtr pOptionButtons;
  bool pHidden = true;
  pf::Scope scope;

 private:
  // A picture of the layout as an image item: a group named id at the element's left and top.
  pf::GroupPtr image(const std::string& id, const XmlNode& el, pf::Group* parent);
  pf::GroupPtr button(const std::string& id, const XmlNode& el, pf::Group* parent, std::function<void()> onPress);
  void buildTool(int i, const XmlNodePtr& el);
  void buildColourOptions(int i, Tool& tool, const XmlNode& options);
  void buildStrip(int i, Tool& tool, const XmlNode& options, bool stickers);
  void showIconFor(int tool, int optionId);
  void setBucketEnabled(bool on);
  Tool* tool(int index);
  void rise(Riser& r, double y, double ms, const std::string& easing, double delay = 0);
  void stickerTouch(Option& thumbnail, const pf::Event& e);

  pf::Group* looseParent_ = nullptr;
  std::vector<std::unique_ptr<SceneItem>> buttons_;
  std::vector<pf::GroupPtr> loose_;
  pf::TweenId barTween_ = 0, buttonsTween_ = 0;
  bool bucketEnabled_ = false;
};

}  // namespace nolu
