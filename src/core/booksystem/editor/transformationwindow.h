#pragma once
// The selected item's position, scale, rotation, opacity, blend mode and anchor: six fields,
// four sliders, a scale link, a blend-mode list and a 3 x 3 anchor grid. Every change goes
// through the editor's transform operations, into the state being edited.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/editor/editorwindow.h"

namespace pf {
class TextField;
class Slider;
}  // namespace pf

namespace nolu {

// Between a slider's value (0 to 100) and what it stands for.
namespace sliderscale {
inline double scalePercent(double v) { return v * 8 - 400; }      // -400 % to 400 %
inline double fromScalePercent(double p) { return p / 8 + 50; }    // scale 1 -> 62.5
inline double degrees(double v) { return v * 7.2 - 360; }          // -360 to 360
inline double fromDegrees(double d) { return d / 360 * 50 + 50; }
inline double alphaPercent(double v) { return v; }
inline double fromAlphaPercent(double p) { return p; }
}  // namespace sliderscale

// Halves up, as the windows show their numbers.
double roundHalfUp(double v);

class TransformationWindow : public EditorWindow {
 public:
  static constexpr const char* kName = "transformationwindow";
  static constexpr const char* kBlendModes[] = {"normal", "add", "multiply", "screen"};

  using EditorWindow::EditorWindow;
  void build() override;
  void toggleTextFields(bool visible) override;
  void selectItem(SceneItem* item) override;
  void changeCoordinates(double x, double y) override;
  void updateWindow() override;
  void resetWindow();

  // What a finger on a slider, a tap on the link, a blend row or an anchor button does.
  void sliderMoved(const std::string& property, double value);
  void toggleScaleLink();
  void toggleBlendList();
  void chooseBlendMode(const std::string& mode);
  void anchorButtonTapped(int id);  // 1 to 9, row by row from the top left
  // The editing of a field ended (its key: "x", "y", "scalex", "scaley", "rotation", "alpha").
  void fieldEnded(const std::string& key);

  pf::TextField* field(const std::string& key) const;
  pf::Slider* slider(const std::string& property) const;
  bool linked() const { return pIsLinked; }
  int markedAnchor() const;  // 0 when none
  std::string blendModeText() const;
  std::string selectedItemText() const;
  bool blendListShown() const;

 private:
  struct Field {
    std::string key;
    std::size_t maxChars;
    std::shared_ptr<pf::TextField> field;
  };
  struct AnchorButton {
    int pId;
    pf::ObjectPtr normal, sel;
  };
  void onField(Field& f, const pf::Event& e);
  bool refuseWithoutItem(const char* message = "No item selected.");
  void setField(const std::string& key, const std::string& text);
  void setSlider(const std::string& property, double value);
  void markAnchor(int id);
  void showLink();
  double fieldNumber(const std::string& key, double def) const;

  std::vector<Field> fields_;
  std::shared_ptr<pf::Slider> pScaleXSlider, pScaleYSlider, pRotationSlider, pAlphaSlider;
  std::shared_ptr<pf::Text> pBlendModeText, pSelectedItemText;
  pf::GroupPtr pBlendModeOptions, anchorGrid_;
  pf::ObjectPtr linkOff_, linkOn_;
  bool pIsLinked = true;
  std::vector<AnchorButton> pAnchorButtons;
  bool fieldsShown_ = false;
};

}  // namespace nolu
