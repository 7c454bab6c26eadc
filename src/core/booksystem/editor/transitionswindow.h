#pragma once
// The states of the selected item that can be edited: its initial state and each named
// transition. Choosing one makes it the state every edit goes into and shows the item in it;
// a named transition's easing, time and delay are edited here, previewed, added (named through
// the name input overlay) and deleted.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/editor/editorwindow.h"
#include "platform/scrollview.h"

namespace pf {
class TextField;
}

namespace nolu {

struct ItemTransition;

class TransitionsWindow : public EditorWindow {
 public:
  static constexpr const char* kName = "transitionswindow";
  static constexpr const char* kNoEasing = "noEasing";
  // In list order; the first stands for none and is written "nil".
  static const std::vector<std::string>& easingNames();

  TransitionsWindow(EditorHost* host, EditorWindow* transformationWindow);
  void build() override;
  void toggleTextFields(bool visible) override;
  void selectItem(SceneItem* item) override;
  void updateWindow() override;
  void resetWindow();

  // What a tap on a state row, an easing button, a play button, plus or minus does.
  void chooseState(const std::string& name);
  void chooseEasing(const std::string& name);
  void preview(const std::string& name);
  void addTransition();
  void deleteTransition();
  // The name overlay's answer and the deletion's "Yes".
  void nameGiven(const std::string& name);
  void addTransitionNamed(const std::string& name);
  void deleteCurrentTransition();
  // The editing of the "time" or "delay" field ended.
  void fieldEnded(const std::string& key);

  // What the window shows, for the tests and the runner.
  std::vector<std::string> stateNames() const;
  std::string chosenState() const;
  std::string chosenEasing() const;
  std::string valueShown(const std::string& which) const;  // "x", "y", "scalex", ..., "time", "delay"
  pf::TextField* field(const std::string& key) const;

 private:
  struct Row {
    std::string name;
    pf::GroupPtr group;
    std::shared_ptr<pf::DisplayObject> pRect;
  };
  struct EasingButton {
    std::string pFunction;
    std::shared_ptr<pf::DisplayObject> pRect;
  };
  ItemTransition* transitionOf(const std::string& name) const;
  void listStates();
  void showValues(bool moveItem);
  void colourRows(const std::string& name);
  void colourEasing(const std::string& name);
  void onField(const std::string& key, const pf::Event& e);
  void setText(int index, const std::string& text);

  EditorWindow* pTransformationWindow;
  SceneItem* pSelectedItem = nullptr;
  std::vector<std::shared_ptr<pf::Text>> valueTexts_;  // x, y, scale x, scale y, rotation, alpha
  std::shared_ptr<pf::TextField> pTimeFieldText, pDelayFieldText;
  std::shared_ptr<pf::ScrollView> pTransitionsListSV;
  std::vector<Row> pTransitionsButtons;
  std::vector<EasingButton> pFunctionButtons;
  std::string chosenEasing_ = kNoEasing;
  pf::TweenId preview_ = 0;
};

}  // namespace nolu
