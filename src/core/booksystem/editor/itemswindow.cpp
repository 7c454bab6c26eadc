/*
 * Builds the tree of layers and items once, as rows in a scroll view, and keeps each row's
 * pictures beside the layer or item it stands for. A tap on an item's row only asks the host to
 * select it; the highlight is set by selectItem. The lock and visibility toggles write straight to
 * the layer or item and then set the row's pictures. Toggles find their row by its position in
 * pItemButtons, so that order must stay as build made it.
 */
#include "core/booksystem/editor/itemswindow.h"

#include "core/booksystem/scenelayer.h"
#include "core/booksystem/stage.h"
#include "platform/display.h"
#include "platform/engine.h"

namespace nolu {

namespace {

const pf::Color kSeparator{0.56f, 0.56f, 0.56f, 1};

// Gives null when the picture cannot be made; callers must allow for that.
pf::ObjectPtr picture(pf::Group* parent, const char* file, double w, double h, double x, double y) {
  auto img = pf::newImage(parent, std::string("resource/editor/") + file, pf::BaseDir::Resource, w, h);
  if (img) {
    img->x = x;
    img->y = y;
  }
  return img;
}

// A toggle shows one of its two pictures.
void showToggle(const pf::ObjectPtr& off, const pf::ObjectPtr& on, bool isOn) {
  // With no "on" picture the "off" one stays visible in both states, so the toggle can still be
  // tapped.
  if (on) on->isVisible = isOn;
  if (off) off->isVisible = !isOn || !on;
}

}  // namespace

void ItemsWindow::build() {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = kName;
  pDisplayGroup->anchorChildren = true;
  pDisplayGroup->x = stage::visibleWidth() - 150;
  pDisplayGroup->y = pf::engine().display().contentHeight / 2;
  auto bg = picture(pDisplayGroup.get(), "itemswindowbg.png", 224, 743, 0, 0);
  if (!bg) {
    // Without its picture the window still takes its touches where it would be.
    auto r = pf::newRect(pDisplayGroup.get(), 0, 0, 224, 743);
    r->fill = {1, 1, 1, 0.9f};
    bg = r;
  }
  dragByBackground(bg, [this] { host_->selectItem(nullptr); });

  pf::ScrollViewOptions o;
  o.left = -110;
  o.top = -357;
  o.width = 220;
  o.height = 727;
  o.horizontalScrollDisabled = true;
  o.parent = pDisplayGroup.get();
  pScrollView = pf::newScrollView(o);

  for (auto* layer : host_->getLayers()) {
    if (!layer) continue;
    addRow(layer, nullptr, 3);
    // The layer's list holds nested items too. Those with a parent are skipped here, as their
    // group adds them; otherwise they would be listed twice.
    for (auto& item : layer->pItems)
      if (item && !item->pParentItem) addItemRows(item.get(), 27);
  }
}

void ItemsWindow::addItemRows(SceneItem* item, double indent) {
  addRow(nullptr, item, indent);
  // Each level moves 24 to the right: 27 for a top item, 51 for its children, 75 for theirs.
  if (auto* group = dynamic_cast<GroupItem*>(item))
    for (auto* child : group->pChildren) addItemRows(child, indent + kRowGap);
}

// A row has either a layer or an item. The reference leads to the live flag, so writing to it
// locks the thing itself.
bool& ItemsWindow::lockedOf(Row& r) { return r.layer ? r.layer->isLocked : r.item->isLocked; }

pf::Group* ItemsWindow::displayOf(Row& r) {
  return r.layer ? r.layer->pDisplayGroup.get() : r.item->pDisplayGroup.get();
}

void ItemsWindow::addRow(SceneLayer* layer, SceneItem* item, double indent) {
  Row r;
  r.layer = layer;
  r.item = item;
  // Rows start at 12 and step by 24: 12, 36, 60.
  r.y = pYOffset;
  r.indent = indent;
  r.group = pf::newGroup();
  auto* g = r.group.get();
  auto band = pf::newRect(g, 110, 0, 220, 23);
  band->name = "row_" + (layer ? layer->pId : item->idOr(""));
  band->alpha = 0;
  // The band is invisible until selected, and must still take the row's taps.
  band->isHitTestable = true;
  r.band = band;
  double labelX = indent;
  if (layer || dynamic_cast<GroupItem*>(item)) {
    if (layer) picture(g, "layericon.png", 20, 16, indent + 10, 0);
    else picture(g, "folder.png", 21, 14, indent + 10.5, 0);
    labelX += 24;
  }
  pf::TextOptions t;
  t.text = layer ? layer->pId : item->idOr("");
  t.fontSize = 11;
  t.x = labelX;
  t.y = -1;
  t.parent = g;
  auto label = pf::newText(t);
  label->anchorX = 0;
  label->fill = {0, 0, 0, 1};
  r.lockOff = picture(g, "lockbutton.png", 27, 24, 210, 0);
  r.lockOn = picture(g, "lockbutton_sel.png", 27, 24, 210, 0);
  r.visibleOff = picture(g, "visiblebutton.png", 27, 24, 183, 0);
  r.visibleOn = picture(g, "visiblebutton_sel.png", 27, 24, 183, 0);
  // Building the window unlocks every layer and item it lists, so the flag agrees with the "off"
  // picture shown next.
  lockedOf(r) = false;
  showToggle(r.lockOff, r.lockOn, false);
  showToggle(r.visibleOff, r.visibleOn, displayOf(r) && displayOf(r)->isVisible);
  auto line = pf::newLine(g, {{0, 12}, {220, 12}});
  line->stroke = kSeparator;
  g->y = r.y;
  pScrollView->insertContent(r.group);

  // This is the position the row gets when pushed below. Listeners hold the index, not an address,
  // because the vector moves its rows as it grows.
  const std::size_t index = pItemButtons.size();
  if (item) {
    scope.addEventListener(band, "tap", [this, item](pf::Event&) {
      host_->selectItem(item);
      return true;
    });
  }
  // The toggles' taps stop at them: a row's toggle never selects its item.
  for (auto& toggle : {r.lockOff, r.lockOn})
    if (toggle)
      scope.addEventListener(toggle, "tap", [this, index](pf::Event&) {
        toggleRowLock(index);
        return true;
      });
  for (auto& toggle : {r.visibleOff, r.visibleOn})
    if (toggle)
      scope.addEventListener(toggle, "tap", [this, index](pf::Event&) {
        toggleRowVisibility(index);
        return true;
      });
  pItemButtons.push_back(std::move(r));
  pYOffset += kRowGap;
}

void ItemsWindow::selectItem(SceneItem* item) {
  bool marked = false;
  for (auto& r : pItemButtons) {
    // Marks the first matching row at most; a null item clears all the highlights.
    const bool mine = item && !marked && r.item == item;
    r.band->alpha = mine ? 0.5 : 0;
    marked = marked || mine;
  }
}

void ItemsWindow::toggleRowLock(std::size_t row) {
  if (row >= pItemButtons.size()) return;
  Row& r = pItemButtons[row];
  bool& locked = lockedOf(r);
  locked = !locked;
  showToggle(r.lockOff, r.lockOn, locked);
  // A locked item may not stay selected. Locking a layer's row leaves the selection alone.
  if (locked && r.item && host_->getSelectedItem() == r.item) host_->selectItem(nullptr);
}

void ItemsWindow::toggleRowVisibility(std::size_t row) {
  if (row >= pItemButtons.size()) return;
  Row& r = pItemButtons[row];
  auto* shown = displayOf(r);
  // A locked row keeps its visibility until it is unlocked.
  if (lockedOf(r) || !shown) return;
  shown->isVisible = !shown->isVisible;
  showToggle(r.visibleOff, r.visibleOn, shown->isVisible);
}

}  // namespace nolu
