#pragma once
// The editor's tree of the scene: a row per layer and, under it, a row per item (a group's
// items indented under it). A tap on an item's row selects the item; each row has a lock
// toggle (a locked item is never selected) and a visibility toggle (the display only; the
// book keeps what it had). A tap on the background clears the selection.
#include <memory>
#include <vector>

#include "core/booksystem/editor/editorwindow.h"
#include "platform/scrollview.h"

namespace nolu {

class ItemsWindow : public EditorWindow {
 public:
  static constexpr const char* kName = "itemswindow";
  static constexpr double kRowGap = 24;

  struct Row {
    SceneLayer* layer = nullptr;  // a layer's row, or
    SceneItem* item = nullptr;    // an item's
    double y = 0, indent = 0;
    pf::GroupPtr group;
    pf::ObjectPtr band;  // the highlight, its first display object
    pf::ObjectPtr lockOff, lockOn, visibleOff, visibleOn;
  };

  using EditorWindow::EditorWindow;
  void build() override;
  void selectItem(SceneItem* item) override;

  const std::vector<Row>& rows() const { return pItemButtons; }
  // What the row's toggles do, as a tap on them does.
  void toggleRowLock(std::size_t row);
  void toggleRowVisibility(std::size_t row);

 private:
  void addRow(SceneLayer* layer, SceneItem* item, double indent);
  void addItemRows(SceneItem* item, double indent);
  bool& lockedOf(Row& r);
  pf::Group* displayOf(Row& r);

  std::shared_ptr<pf::ScrollView> pScrollView;
  double pYOffset = 12;
  std::vector<Row> pItemButtons;
};

}  // namespace nolu
