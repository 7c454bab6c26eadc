/*
 * Shows a book scene in a form that can be edited: the layers are built from the scene's XML, with
 * a toolbar and tool windows laid over them. One item at a time is selected, and selected_ is what
 * the gestures, the setters and the teardown share. A setter changes the display group at once and
 * then calls modifyItem, which records the value in the item's current state, either the initial
 * one or a transition, and in the XML. Saving hands the book to the book manager. The scene comes
 * down through one teardown that runs its steps once, whether hide, destroy or the destructor gets
 * there first.
 */
#include "core/booksystem/scenes/editorscene.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/editor/editorvalues.h"
#include "core/booksystem/editor/eventswindow.h"
#include "core/booksystem/editor/itemswindow.h"
#include "core/booksystem/editor/sequencerwindow.h"
#include "core/booksystem/editor/transformationwindow.h"
#include "core/booksystem/editor/transitionswindow.h"
#include "core/booksystem/editor/textwindow.h"
#include "core/booksystem/pagesmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/stage.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/alert.h"
#include "platform/dashedoutline.h"
#include "platform/display.h"
#include "platform/log.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMarkerSize = 7;
constexpr double kDrawnScaleEpsilon = 0.00001;  // a scale of 0 is drawn just above it
constexpr const char* kTapSelectedField = "editorSelected";  // set on a tap once an item took the selection
const pf::Color kInitialStroke{1, 1, 1, 1};
const pf::Color kTransitionStroke{0.5f, 0.5f, 1, 1};

// A number that is not finite means "leave this one alone": transportSelectedItem with NaN for x
// and 5 for y changes only y.
bool given(double v) { return std::isfinite(v); }

// The group's contents as its children lie, before the anchor's shift: where the outline and
// the marker go so that they leave the group's size as it is.
pf::Bounds rawBounds(const pf::Group& g) {
  pf::Bounds b = g.localBounds();
  const pf::Point off = g.childOffset();
  // Local bounds of -50 to 50 with a child offset of -50 become 0 to 100. Empty bounds are
  // returned untouched, and drawSelection checks for them.
  if (!b.empty) b.xMin -= off.x, b.xMax -= off.x, b.yMin -= off.y, b.yMax -= off.y;
  return b;
}

}  // namespace

EditorScene::EditorScene() = default;
EditorScene::~EditorScene() { teardown(); }

// An item that was never put in a state counts as being in the initial one.
std::string EditorScene::stateOf(const SceneItem& item) {
  return item.pCurrentTransition.value_or(kInitialState);
}

void EditorScene::create(pf::SceneEvent& e) {
  sceneXML_ = e.params["sceneXML"].anyAs<XmlNodePtr>();
  pDisplayGroup = pf::newGroup(view.get());
  pDisplayGroup->name = "editorscenegroup";
  pType = "scene";
  pItemXML = sceneXML_;
  if (sceneXML_)
    if (auto* id = sceneXML_->attr("id")) pId = std::string(*id);
  pTriggersManager = std::make_unique<TriggersManager>(this);
  // The scene registers itself beside its items, so its type, id and XML are filled in before this
  // call.
  pTriggersManager->addItem(this);
  pagesManager_ = std::make_unique<PagesManager>();
  if (sceneXML_) sceneLayers_ = buildBookScene(sceneXML_, pTriggersManager.get(), pagesManager_.get()).layers;

  // Loaded into the view after the scene's own group, so the toolbar lies over the scene.
  toolbar_ = loadLayout({kToolbarFile, "resource/editor/", "toolbar",
                         std::string("[Editor Scene] - Error: The toolbar layout is missing: ") + kToolbarFile},
                        view.get());
  bindToolbar();
  makeWindows();

  // A tap selects before the item's own "tap" actions run, since the last of those consumes it;
  // triggers bound again later (an action added) still come after the selection.
  attachGestures();
  stopMainMusic();
  pTriggersManager->enableTriggers();

  const double pixelsPerUnit = pf::engine().display().scale;
  // Content units per pixel are compared with the threshold: a display scale of 2 gives 0.5. The
  // test for a positive scale keeps the division defined.
  dense_ = pixelsPerUnit > 0 && 1.0 / pixelsPerUnit < kDenseScale;
  if (dense_) applyDenseLayout();

  // The enter events come last, when the triggers are enabled and the windows exist: first the
  // scene, then its current page, then the layers.
  pf::Event enter;
  enter.name = "enterScene";
  enter.target = pDisplayGroup;
  pDisplayGroup->dispatchEvent(enter);
  if (pagesManager_->pCurrentPage) pagesManager_->dispatchEnterEvent(pagesManager_->pCurrentPage);
  for (auto* layer : sceneLayers_) layer->dispatchOnLoadEvent();
}

void EditorScene::bindToolbar() {
  if (!toolbar_) return;
  // A missing toolbar item is logged and costs only its own binding; the rest of the toolbar still
  // works.
  auto group = [this](const std::string& id) -> pf::GroupPtr {
    auto* it = toolbar_->getItemById(id);
    if (!it || !it->pDisplayGroup) {
      pf::print("[Editor Scene] - Error: The toolbar has no item " + id);
      return nullptr;
    }
    return it->pDisplayGroup;
  };
  auto onTap = [this, &group](const std::string& id, std::function<void()> fn) {
    if (auto g = group(id))
      scope.addEventListener(g, "tap", [fn = std::move(fn)](pf::Event&) {
        fn();
        return true;
      });
  };
  // The toolbar keeps its touches from the scene beneath (a press there never drags an item).
  for (auto& it : toolbar_->pItems)
    if (it && it->pDisplayGroup) scope.addEventListener(it->pDisplayGroup, "touch", [](pf::Event&) { return true; });
  for (const char* b : {"windowsbarbutton", "itemsbutton", "transformationbutton", "eventsbutton", "transitionsbutton",
                        "sequencesbutton", "textbutton"}) {
    if (std::string(b) == "windowsbarbutton") continue;
    if (auto marker = group(std::string(b) + "_sel")) marker->isVisible = false;
  }
  // The lookup is captured by value because this handler runs long after bindToolbar has returned,
  // while onTap may hold it by reference since it is used only within this call.
  onTap("windowsbarbutton", [group] {
    if (auto bar = group("windowsbar")) bar->isVisible = !bar->isVisible;
  });
  for (const char* b : {"itemsbutton", "transformationbutton", "eventsbutton", "transitionsbutton", "sequencesbutton",
                        "textbutton"}) {
    std::string id = b;
    onTap(id, [this, id] { toggleWindow(id); });
  }
  onTap("savebutton", [this] { save(); });
  onTap("playbuttonscene", [this] { play(); });
}

void EditorScene::makeWindows() {
  // Builds a window, then hides it and puts it in the view, so later windows lie over earlier
  // ones. The last two numbers are its place in the dense layout. The returned pointer stays good
  // as windows_ grows, because the vector moves the owning pointers and not the windows.
  auto add = [this](const std::string& module, const std::string& button, std::unique_ptr<EditorWindow> w, double dx,
                    double dy) -> EditorWindow* {
    w->build();
    if (w->pDisplayGroup) {
      w->pDisplayGroup->isVisible = false;
      view->insert(w->pDisplayGroup);
    }
    w->toggleTextFields(false);
    windows_.push_back({module, button, std::move(w), dx, dy, false});
    return windows_.back().window.get();
  };
  // One line a window, in the order they are made, built and laid over each other.
  add("itemswindow", "itemsbutton", std::make_unique<ItemsWindow>(this), 1111, 263);
  // Made before the transitions window, which is given a pointer to it.
  auto* transformation =
      add("transformationwindow", "transformationbutton", std::make_unique<TransformationWindow>(this), 598, 656);
  add("transitionswindow", "transitionsbutton", std::make_unique<TransitionsWindow>(this, transformation), 818, 645);
  add("sequencerwindow", "sequencesbutton", std::make_unique<SequencerWindow>(this), 1160, 630);
  add("eventswindow", "eventsbutton", std::make_unique<EventsWindow>(this), 337, 664);
  add("textwindow", "textbutton", std::make_unique<TextWindow>(this), 400, 400);
}

EditorWindow* EditorScene::window(const std::string& module) const {
  for (const auto& slot : windows_)
    if (slot.module == module) return slot.window.get();
  return nullptr;
}

void EditorScene::toggleWindow(const std::string& buttonId) {
  for (auto& slot : windows_) {
    if (slot.button != buttonId) continue;
    // The slot's flag is the source; the button's marker and the window both follow it.
    slot.open = !slot.open;
    if (toolbar_)
      if (auto* marker = toolbar_->getItemById(buttonId + "_sel"); marker && marker->pDisplayGroup)
        marker->pDisplayGroup->isVisible = slot.open;
    slot.window->toggleVisibility(slot.open);
    return;
  }
}

void EditorScene::applyDenseLayout() {
  // Placed in content units and kept inside the visible area, whatever the toolbar's layer.
  auto place = [](const pf::ObjectPtr& obj, double x, double y) {
    if (!obj) return;
    // The zoom is set before the bounds are read, since they depend on it.
    obj->xScale = obj->yScale = kDenseZoom;
    pf::Point at{x, y};
    if (auto* parent = obj->parent()) at = parent->contentToLocal(x, y);
    obj->x = at.x;
    obj->y = at.y;
    const pf::Bounds b = obj->contentBounds();
    const double W = stage::visibleWidth(), H = stage::visibleHeight();
    double dx = 0, dy = 0;
    // The right edge is corrected first and the left edge last, so an object too wide for the
    // screen keeps its left side in view. With W = 1000 and bounds of 900 to 2100, dx is first
    // -1100, then -900, which puts the left edge at 0. The vertical pair works the same way.
    if (b.xMax > W) dx = W - b.xMax;
    if (b.xMin + dx < 0) dx = -b.xMin;
    if (b.yMax > H) dy = H - b.yMax;
    if (b.yMin + dy < 0) dy = -b.yMin;
    if (dx != 0 || dy != 0) {
      // The correction is in content units, so it is added to the wanted place and converted
      // again, rather than added to local coordinates that the parent may scale.
      if (auto* parent = obj->parent()) at = parent->contentToLocal(x + dx, y + dy);
      obj->x = at.x;
      obj->y = at.y;
    }
  };
  pDisplayGroup->xScale = pDisplayGroup->yScale = kDenseZoom;
  if (toolbar_) {
    if (auto* bar = toolbar_->getItemById("windowsbar"); bar && bar->pDisplayGroup) {
      bar->pDisplayGroup->isVisible = true;
      place(bar->pDisplayGroup, 1250, 380);
    }
  }
  for (auto& slot : windows_) {
    auto& g = slot.window->pDisplayGroup;
    if (!g) continue;
    slot.window->toggleVisibility(true);
    place(g, slot.denseX, slot.denseY);
  }
  if (toolbar_)
    if (auto* b = toolbar_->getItemById("windowsbarbutton"); b && b->pDisplayGroup) place(b->pDisplayGroup, 1350, 120);
}

// ---------------------------------------------------------------- save and play

void EditorScene::save() {
  // A missing book manager ends in the same alert as a failed save.
  if (gBookManager && gBookManager->saveBookToFile()) return;
  pf::showAlert("Ops!", "The book could not be saved.", {"Ok"});
}

void EditorScene::play() {
  if (gBookManager && pId) gBookManager->gotoScene(*pId, true);
}

// ---------------------------------------------------------------- scene life

void EditorScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  auto& sm = pf::engine().scenes();
  std::string prev = sm.previousName();
  // The scene left behind is removed only once this one is fully shown. The name check keeps the
  // scene from removing itself when it follows a scene of its own name.
  if (!prev.empty() && prev != sceneName) sm.removeScene(prev);
}

void EditorScene::hide(pf::SceneEvent& e) {
  // Waits for the end of the transition, so the scene stays whole while it is still on screen.
  if (e.phase == pf::phase::did) teardown();
}

void EditorScene::destroy(pf::SceneEvent&) { teardown(); }

void EditorScene::overlayBegan(const std::string&) { textFieldsOf(false); }
void EditorScene::overlayEnded(const std::string&) { textFieldsOf(true); }

void EditorScene::textFieldsOf(bool visible) {
  for (const char* module : {"sequencerwindow", "transitionswindow", "transformationwindow"}) {
    for (auto& slot : windows_) {
      if (slot.module != module) continue;
      // A hidden window keeps its fields hidden.
      const bool shown = slot.window->pDisplayGroup && slot.window->pDisplayGroup->isVisible;
      slot.window->toggleTextFields(visible && shown);
    }
  }
}

// Hiding tears the scene down, and its destroy comes later: the second finds the group gone
// and leaves alone the shared managers, which by then serve the next scene.
void EditorScene::teardown() {
  if (tornDown_ || !pDisplayGroup) return;
  tornDown_ = true;
  if (gCodeAnimationsManager) gCodeAnimationsManager->destroy();
  // Cuts the gestures and toolbar taps before anything they point to is taken down.
  scope.clear();
  if (pTriggersManager) pTriggersManager->disableTriggers();
  // The outline and marker are removed while the item is still there; selected_ is then cleared so
  // that it does not outlive the layers.
  if (selected_) removeSelection(*selected_);
  selected_ = nullptr;
  destroyLayers();
  sceneLayers_.clear();
  toolbar_ = nullptr;
  if (pTriggersManager) pTriggersManager->destroy();
  if (pagesManager_) pagesManager_->destroy();
  for (auto& slot : windows_) {
    slot.window->destroy();
    slot.window->scope.clear();
  }
  if (gSoundManager) gSoundManager->destroy();
  removeDisplayObject(pDisplayGroup);
}

// ---------------------------------------------------------------- selection

void EditorScene::selectItem(SceneItem* item) {
  // A locked item is ignored and the earlier selection stays. Passing null clears the selection
  // and tells the windows so. Selecting the same item again redraws its outline, whose colour then
  // matches the item's current state.
  if (item && item->isLocked) return;
  if (selected_) removeSelection(*selected_);
  selected_ = item;
  for (const char* module : {"itemswindow", "transformationwindow", "transitionswindow", "eventswindow", "textwindow"})
    if (auto* w = window(module)) w->selectItem(item);
  if (item) drawSelection(*item);
}

void EditorScene::removeSelection(SceneItem& item) {
  removeDisplayObject(item.pStroke);
  removeDisplayObject(item.pAnchorPoint);
  // Ends a drag in progress, so that a late move or release of the old marker does nothing.
  anchorDragging_ = false;
}

void EditorScene::drawSelection(SceneItem& item) {
  auto g = item.pDisplayGroup;
  if (!g || g->isDestroyed()) return;
  // Measured before the outline and marker join the group.
  const pf::Bounds b = rawBounds(*g);
  const double w = b.width(), h = b.height();
  const double cx = b.empty ? 0 : (b.xMin + b.xMax) / 2, cy = b.empty ? 0 : (b.yMin + b.yMax) / 2;
  item.pStroke = pf::newDashedOutline(g.get(), cx, cy, w, h);
  item.pStroke->name = "selectionoutline";
  item.pStroke->setColor(stateOf(item) == kInitialState ? kInitialStroke : kTransitionStroke);
  auto marker = pf::newImage(g.get(), "resource/editor/anchorpoint.png", pf::BaseDir::Resource, kMarkerSize, kMarkerSize);
  if (!marker) return;
  marker->name = "anchorpoint";
  // The marker takes the group's own anchor, so it stays inside the box at the extremes: at anchor
  // 1 its right edge meets the box's right edge instead of sticking out.
  marker->anchorX = g->anchorX;
  marker->anchorY = g->anchorY;
  // With contents from 0 to 200 (cx = 100, w = 200), an anchor of 0.25 puts the marker at 100 + 50
  // - 100 = 50, a quarter of the way along.
  marker->x = cx + w * g->anchorX - w / 2;
  marker->y = cy + h * g->anchorY - h / 2;
  item.pAnchorPoint = marker;
  SceneItem* it = &item;
  pf::DragSpec spec;
  spec.follow = false;
  // Anchors are kept by the initial state only; an empty group has none to give.
  spec.canBegin = [this, it] {
    return selected_ == it && stateOf(*it) == kInitialState && it->pStroke && it->pStroke->outlineWidth() > 0 &&
           it->pStroke->outlineHeight() > 0;
  };
  spec.began = [this, it](const pf::Event& e) { startAnchorDrag(*it, e); };
  spec.moved = [this, it](const pf::Event& e, pf::Point) { moveAnchorMarker(*it, e); };
  spec.ended = [this, it](const pf::Event&) { endAnchorDrag(*it); };
  scope.drag(marker, std::move(spec));
  // Consumed here, so that a tap on the marker does not go on to the item and select it afresh.
  scope.addEventListener(marker, "tap", [](pf::Event&) { return true; });
}

namespace {

// The finger in the group's children's own space (the anchor's shift taken off), so that the
// marker follows it under any scale or turn of the item and its parents.
pf::Point fingerInItem(const pf::Group& g, const pf::Event& e) {
  pf::Point l = g.contentToLocal(e.x, e.y);
  const pf::Point off = g.childOffset();
  return {l.x - off.x, l.y - off.y};
}

}  // namespace

void EditorScene::startAnchorDrag(SceneItem& item, const pf::Event& e) {
  auto& m = *item.pAnchorPoint;
  const pf::Point f = fingerInItem(*item.pDisplayGroup, e);
  // Where the finger took hold relative to the marker; subtracted on each move so that the marker
  // does not jump to the finger.
  anchorGrab_ = {f.x - m.x, f.y - m.y};
  // The size is fixed for the whole drag; both the clamp and the final division use it.
  anchorW_ = item.pStroke->outlineWidth();
  anchorH_ = item.pStroke->outlineHeight();
  // Centred for the drag, because the clamp in moveAnchorMarker takes the marker's position as its
  // middle.
  m.anchorX = m.anchorY = 0.5;
  anchorDragging_ = true;
}

void EditorScene::moveAnchorMarker(SceneItem& item, const pf::Event& e) {
  if (!anchorDragging_ || !item.pAnchorPoint || !item.pStroke) return;
  const pf::Point f = fingerInItem(*item.pDisplayGroup, e);
  const double cx = item.pStroke->x, cy = item.pStroke->y, half = kMarkerSize / 2;
  // Relative to the item's centre, held inside it.
  double mx = f.x - anchorGrab_.x - cx, my = f.y - anchorGrab_.y - cy;
  // With an outline 200 wide and a half marker of 3.5, mx stays between -96.5 and 96.5.
  if (mx + half > anchorW_ / 2) mx = anchorW_ / 2 - half;
  else if (mx - half < -anchorW_ / 2) mx = -anchorW_ / 2 + half;
  if (my + half > anchorH_ / 2) my = anchorH_ / 2 - half;
  else if (my - half < -anchorH_ / 2) my = -anchorH_ / 2 + half;
  item.pAnchorPoint->x = cx + mx;
  item.pAnchorPoint->y = cy + my;
}

void EditorScene::endAnchorDrag(SceneItem& item) {
  if (!anchorDragging_ || !item.pAnchorPoint || !item.pStroke) return;
  anchorDragging_ = false;
  const double mx = item.pAnchorPoint->x - item.pStroke->x, my = item.pAnchorPoint->y - item.pStroke->y;
  // Turns an offset from the centre into a fraction of the size: 50 to the right in a width of 200
  // gives (50 + 100) / 200 = 0.75. The drag could only begin on an outline with width and height
  // above zero, so neither division is by zero.
  anchorItemAt(item, (mx + anchorW_ / 2) / anchorW_, (my + anchorH_ / 2) / anchorH_);
}

void EditorScene::changeSelectedItemAnchorPoints(double anchorX, double anchorY) {
  if (!selected_ || !given(anchorX) || !given(anchorY)) return;
  anchorItemAt(*selected_, anchorX, anchorY);
}

// Changes the anchor without letting the item move on screen. The new place is recorded through
// selected_, so the item passed in must be the selected one, as it is for both callers.
void EditorScene::anchorItemAt(SceneItem& item, double anchorX, double anchorY) {
  auto& g = *item.pDisplayGroup;
  const pf::Bounds b = rawBounds(g);
  const double w = b.width(), h = b.height();
  const double r = g.rotation * kPi / 180;
  // The pivot moves by d in the item's units; scaled and turned it is the shift that keeps the
  // item where it is on screen.
  const double dx = (g.anchorX - anchorX) * w * g.xScale, dy = (g.anchorY - anchorY) * h * g.yScale;
  const double tx = dx * std::cos(r) - dy * std::sin(r), ty = dx * std::sin(r) + dy * std::cos(r);
  const double nx = g.x - tx, ny = g.y - ty;
  g.anchorX = anchorX;
  g.anchorY = anchorY;
  transportSelectedItem(nx, ny);
  // The marker is placed by the same formula as in drawSelection, which also undoes the centred
  // anchor it had during a drag.
  if (item.pAnchorPoint && item.pStroke) {
    const double cx = item.pStroke->x, cy = item.pStroke->y;
    item.pAnchorPoint->anchorX = anchorX;
    item.pAnchorPoint->anchorY = anchorY;
    item.pAnchorPoint->x = cx + w * anchorX - w / 2;
    item.pAnchorPoint->y = cy + h * anchorY - h / 2;
  }
  ItemEdit edit;
  edit.anchorX = anchorX;
  edit.anchorY = anchorY;
  modifyItem(edit);
}

void EditorScene::attachGestures() {
  for (auto* layer : sceneLayers_) {
    for (auto& owned : layer->pItems) {
      SceneItem* item = owned.get();
      if (!item->pDisplayGroup) continue;
      scope.addEventListener(item->pDisplayGroup, "tap", [this, item](pf::Event& e) {
        // Only the topmost item under the finger is selected; the tap goes on to the items'
        // own actions as it does in the book.
        if (e.field(kTapSelectedField).isBool()) return false;
        // The mark travels on the event itself, so the next tap starts without it.
        e.fields[kTapSelectedField] = true;
        selectItem(item);
        return false;
      });
      pf::DragSpec spec;
      spec.passThrough = true;
      // Only an item already selected can be dragged: a tap selects it, and a later press moves
      // it.
      spec.canBegin = [this, item] { return selected_ == item; };
      spec.moved = [this](const pf::Event&, pf::Point to) {
        if (auto* w = window("transformationwindow")) w->changeCoordinates(to.x, to.y);
      };
      spec.ended = [this, item](const pf::Event&) {
        // The place the group has on release is recorded in the item's state and XML. The check
        // covers a selection that changed during the drag.
        if (selected_ == item) transportSelectedItem(item->pDisplayGroup->x, item->pDisplayGroup->y);
      };
      scope.drag(item->pDisplayGroup, std::move(spec));
    }
  }
}

// ---------------------------------------------------------------- edits

void EditorScene::transportSelectedItem(double x, double y) {
  if (!selected_) return;
  auto& g = *selected_->pDisplayGroup;
  if (given(x)) {
    g.x = x;
    ItemEdit e;
    e.x = x;
    modifyItem(e);
  }
  if (given(y)) {
    g.y = y;
    ItemEdit e;
    e.y = y;
    modifyItem(e);
  }
}

void EditorScene::scaleSelectedItem(double xScale, double yScale) {
  if (!selected_) return;
  auto& g = *selected_->pDisplayGroup;
  if (given(xScale)) {
    // Only the drawn scale carries the small addition; the state and the XML keep the value asked
    // for. A scale of 0 is drawn at 0.00001 and stored as 0.
    g.xScale = xScale + kDrawnScaleEpsilon;
    ItemEdit e;
    e.xScale = xScale;
    modifyItem(e);
  }
  if (given(yScale)) {
    g.yScale = yScale + kDrawnScaleEpsilon;
    ItemEdit e;
    e.yScale = yScale;
    modifyItem(e);
  }
}

void EditorScene::rotateSelectedItem(double rotation) {
  if (!selected_ || !given(rotation)) return;
  selected_->pDisplayGroup->rotation = rotation;
  ItemEdit e;
  e.rotation = rotation;
  modifyItem(e);
}

void EditorScene::setAlphaSelectedItem(double alpha) {
  if (!selected_ || !given(alpha)) return;
  selected_->pDisplayGroup->alpha = alpha;
  ItemEdit e;
  e.alpha = alpha;
  modifyItem(e);
}

void EditorScene::setBlendModeSelectedItem(const std::string& mode) {
  if (!selected_) return;
  auto& g = *selected_->pDisplayGroup;
  // The mode goes to the item's first child. In a group without contents of its own, that child
  // would be the outline or the marker, which are left alone.
  if (auto first = g.childAt(0); first && first != selected_->pStroke && first != selected_->pAnchorPoint)
    first->blendMode = pf::blendModeFromName(mode);
  // Written straight to the item's element, so the mode belongs to the item as a whole and not to
  // its current state.
  modifyItemXML(selected_, "blend", mode);
}

// Records whichever fields the edit carries; changing the display group is the callers' part. The
// current state decides where the values go, and the transitions window is refreshed afterwards in
// either case.
void EditorScene::modifyItem(const ItemEdit& edit) {
  if (!selected_) return;
  SceneItem& item = *selected_;
  if (!item.pCurrentTransition) item.pCurrentTransition = kInitialState;
  // One row ties an edit to its place in both states. An x edit goes to the initial x and the
  // `left` attribute in the initial state, but to the transition's x and its `x` attribute in a
  // transition.
  struct Field {
    const std::optional<double>& value;
    double InitialTransformation::*initial;  // null: not kept there
    std::optional<double> ItemTransition::*transition;
    const char* itemAttr;
    const char* transitionAttr;
  };
  const Field fields[] = {
      {edit.x, &InitialTransformation::x, &ItemTransition::x, "left", "x"},
      {edit.y, &InitialTransformation::y, &ItemTransition::y, "top", "y"},
      {edit.xScale, &InitialTransformation::xScale, &ItemTransition::xScale, "xscale", "xscale"},
      {edit.yScale, &InitialTransformation::yScale, &ItemTransition::yScale, "yscale", "yscale"},
      {edit.rotation, &InitialTransformation::rotation, &ItemTransition::rotation, "rotation", "rotation"},
      {edit.alpha, &InitialTransformation::alpha, &ItemTransition::alpha, "alpha", "alpha"},
      {edit.anchorX, nullptr, nullptr, "anchorx", nullptr},
      {edit.anchorY, nullptr, nullptr, "anchory", nullptr},
  };
  if (*item.pCurrentTransition == kInitialState) {
    for (const auto& f : fields) {
      if (!f.value) continue;
      // The anchors have no member here and are kept in the XML alone.
      if (f.initial) item.pInitialTransformation.*f.initial = *f.value;
      modifyItemXML(&item, f.itemAttr, numberText(*f.value));
    }
  } else if (item.pTransitions) {
    auto found = item.pTransitions->find(*item.pCurrentTransition);
    // A state name that the item's transitions do not hold records nothing.
    if (found != item.pTransitions->end()) {
      for (const auto& f : fields) {
        // Rows without a transition member, the anchors, are passed over, since a transition does
        // not store them.
        if (!f.value || !f.transition) continue;
        found->second.*f.transition = *f.value;
        modifyTransitionXML(&item, f.transitionAttr, numberText(*f.value));
      }
    }
  }
  if (auto* w = window("transitionswindow")) w->updateWindow();
}

void EditorScene::modifyItemXML(SceneItem* item, const std::string& name, const std::string& value) {
  // Text items keep no element: their edits change what is shown only.
  if (!item || !item->pItemXML) return;
  auto& el = *item->pItemXML;
  // A place given from the device's edges would win over the one written: the item stays
  // where it was put, whatever the device.
  if (name == "left") el.removeProperty("fromdeviceleft"), el.removeProperty("fromdeviceright");
  if (name == "top") el.removeProperty("fromdevicetop"), el.removeProperty("fromdevicebottom");
  el.setAttr(name, value);
}

// Writes one attribute of the transition whose id is the item's current state. Only writing `id`
// can add a transition, so a new one must get its id first. With the state "open", the `id` call
// adds the element and a later `x` call finds it by that id; an `x` call before it would stop at
// the null check. Writing `id` when the current state is found renames that transition.
void EditorScene::modifyTransitionXML(SceneItem* item, const std::string& name, const std::string& value) {
  if (!item || !item->pItemXML) return;
  auto& el = *item->pItemXML;
  XmlNodePtr transitions = el.child("transitions");
  XmlNodePtr transition;
  if (!transitions) {
    // The picture kinds read their file from a `file` child before the element's text: the
    // name moves there, so that the element holds children only.
    const std::string type = el.attrOr("type");
    // An element that already has a `file` child or holds no text is left as it is, so the name is
    // moved at most once.
    if ((type == "image" || type == "elasticbutton" || type == "emitter") && el.hasValue() && !el.hasChild("file")) {
      // The text is copied out before the element is cleared.
      const std::string text = el.valueOr();
      el.clearValue();
      el.addChild("file")->setValue(text);
    }
    transitions = el.addChild("transitions");
  } else {
    const std::string state = stateOf(*item);
    for (const auto& t : transitions->childList("transition"))
      if (t->attrOr("id") == state) {
        transition = t;
        break;
      }
  }
  if (!transition && name == "id") transition = transitions->addChild("transition");
  if (!transition) return;
  transition->setAttr(name, value);
}

}  // namespace nolu
