#pragma once
// "core.booksystem.scenes.editorscene": the book editor. Builds a book scene as the book scene
// does (its triggers live, so taps still play), lays the toolbar and the editing windows over
// it, keeps one selected item and writes every edit at once into the book document that the
// book manager holds; the save button has the whole book written, the play button opens the
// scene as its own type.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/editor/editorwindow.h"
#include "core/booksystem/scenes/bookhostscene.h"
#include "platform/drag.h"

namespace nolu {

class PagesManager;

// Values of one edit; a value left out is not recorded.
struct ItemEdit {
  std::optional<double> x, y, xScale, yScale, rotation, alpha, anchorX, anchorY;
};

class EditorScene : public BookHostScene, public EditorHost {
 public:
  static constexpr const char* kName = "core.booksystem.scenes.editorscene";
  static constexpr const char* kToolbarFile = "resource/editor/toolbar/toolbar.xml";
  static constexpr const char* kInitialState = "initialstate";
  // Content units per device pixel below which the scene and every window show at once.
  static constexpr double kDenseScale = 0.8;
  static constexpr double kDenseZoom = 0.7;

  EditorScene();
  ~EditorScene() override;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;
  void overlayBegan(const std::string& name) override;
  void overlayEnded(const std::string& name) override;
  // No page glide here: a text that runs past its last paragraph stays where it is.
  void changePage(double, bool) override {}

  // EditorHost
  TriggersManager* getTriggersManager() override { return pTriggersManager.get(); }
  SceneItem* getSelectedItem() override { return selected_; }
  void selectItem(SceneItem* item) override;
  const std::vector<SceneLayer*>& getLayers() override { return sceneLayers_; }
  XmlNodePtr getSceneXML() override { return sceneXML_; }
  pf::Group* editorView() override { return view.get(); }
  void transportSelectedItem(double x, double y) override;
  void scaleSelectedItem(double xScale, double yScale) override;
  void rotateSelectedItem(double rotation) override;
  void setAlphaSelectedItem(double alpha) override;
  void setBlendModeSelectedItem(const std::string& mode) override;
  void changeSelectedItemAnchorPoints(double anchorX, double anchorY) override;
  void modifyTransitionXML(SceneItem* item, const std::string& name, const std::string& value) override;

  // The edit primitives: values into the state being edited, one attribute into the element.
  void modifyItem(const ItemEdit& edit);
  void modifyItemXML(SceneItem* item, const std::string& name, const std::string& value) override;

  // The toolbar's buttons.
  void save();
  void play();
  void toggleWindow(const std::string& buttonId);

  // As a trigger item of its own triggers manager (the events window offers the scene's events).
  std::string pType = "scene";
  XmlNodePtr pItemXML;

  // State the tests and the runner read.
  EditorWindow* window(const std::string& module) const;  // "itemswindow", "transwindow", ...
  bool dense() const { return dense_; }
  SceneLayer* toolbar() const { return toolbar_; }
  PagesManager* pagesManager() { return pagesManager_.get(); }
  // The selected item's state being edited ("initialstate" when it has none).
  static std::string stateOf(const SceneItem& item);

 private:
  struct WindowSlot {
    std::string module, button;
    std::unique_ptr<EditorWindow> window;
    double denseX = 0, denseY = 0;
    bool open = false;  // its button's marker is on
  };
  void makeWindows();
  void bindToolbar();
  void applyDenseLayout();
  void attachGestures();
  void drawSelection(SceneItem& item);
  void removeSelection(SceneItem& item);
  void startAnchorDrag(SceneItem& item, const pf::Event& e);
  void moveAnchorMarker(SceneItem& item, const pf::Event& e);
  void endAnchorDrag(SceneItem& item);
  void anchorItemAt(SceneItem& item, double anchorX, double anchorY);
  void textFieldsOf(bool visible);
  void teardown();

  XmlNodePtr sceneXML_;
  std::unique_ptr<TriggersManager> pTriggersManager;
  std::unique_ptr<PagesManager> pagesManager_;
  std::vector<SceneLayer*> sceneLayers_;
  SceneLayer* toolbar_ = nullptr;
  std::vector<WindowSlot> windows_;
  SceneItem* selected_ = nullptr;
  bool dense_ = false;
  bool tornDown_ = false;
  // The anchor drag: the finger's start less the marker, in the item's own space, and the
  // item's size then.
  pf::Point anchorGrab_;
  double anchorW_ = 0, anchorH_ = 0;
  bool anchorDragging_ = false;
};

}  // namespace nolu
