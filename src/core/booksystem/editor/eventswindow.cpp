/*
 * Lists the events the selected item's type can raise and the actions recorded for the chosen one,
 * and edits those records. Control runs downwards: a new selection rebuilds the event rows, which
 * chooses the first event, which rebuilds the action rows, and each step drops the choices below
 * it. The source, its type and its element are worked out from selected_ at each use, so the
 * record calls and the XML write address the same item or scene. An edit changes the triggers
 * manager's records first, then the element is written from them, then the rows are made anew.
 */
#include "core/booksystem/editor/eventswindow.h"

#include "core/booksystem/editor/actionsparent.h"
#include "core/booksystem/editor/actionsxml.h"
#include "core/booksystem/editor/editorui.h"
#include "core/booksystem/sceneitem.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/alert.h"
#include "platform/displayobject.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/scrollview.h"

namespace nolu {

namespace {
constexpr double kRowW = 115, kRowH = 20;
constexpr double kActionW = 243, kActionH = 40;
const pf::Color kRule{0.6f, 0.6f, 0.6f, 1};
}  // namespace

EventsWindow::EventsWindow(EditorHost* host) : EditorWindow(host) {
  // A null host leaves the manager null; the methods that work on records test for this and return
  // early.
  pTriggersManager = host ? host->getTriggersManager() : nullptr;
  // The keys are matched against sourceType(), so a type without an entry in this map gets no
  // event rows.
  const std::vector<std::string> display = {"tap", "onLoad"};
  for (const char* type : {"image", "elasticbutton", "group", "animation", "simpletext", "emitter"})
    pEventsList[type] = display;
  pEventsList["scene"] = {"enterScene"};
  pEventsList["game"] = {"onLoad", "startgame", "gameOK", "gameKO", "gameIterationOK", "gameCompleted"};
}

// The scope is a base class member and would outlive this class's own members; clearing it here
// drops the callbacks that capture `this` before those members go.
EventsWindow::~EventsWindow() { scope.clear(); }

void EventsWindow::destroy() { scope.clear(); }

// The selected item goes before the scene. The result is null only when nothing is selected and
// there is no manager or no scene in it.
TriggerSource* EventsWindow::source() const {
  if (selected_) return selected_;
  return pTriggersManager ? pTriggersManager->pBookScene : nullptr;
}

std::string EventsWindow::sourceType() const {
  if (selected_) return selected_->pType;
  return source() ? "scene" : "";
}

// The bare pointer owns nothing: use it at once and do not keep it across a change of selection.
XmlNode* EventsWindow::sourceElement() const {
  if (selected_) return selected_->pItemXML.get();
  return host_ ? host_->getSceneXML().get() : nullptr;
}

void EventsWindow::build() {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = "eventswindow";
  pDisplayGroup->x = kX;
  pDisplayGroup->y = kY;
  pf::ObjectPtr bg = pf::newImage(pDisplayGroup.get(), "editor/eventswindowbg.png", pf::BaseDir::Resource, kWidth, kHeight);
  // Without its picture the window still needs a background, since dragging and the swallowing of
  // touches hang on it.
  if (!bg) bg = editorui::box(pDisplayGroup.get(), 0, 0, kWidth, kHeight, {0.95f, 0.95f, 0.95f, 1});
  bg->name = "eventswindowbg";
  dragByBackground(bg);
  editorui::button(scope, pDisplayGroup.get(), "plusbutton", "editor/plusbutton.png", "editor/plusbutton_tap.png", -50,
                   100, 22, 22, [this] { onAddAction(); });
  editorui::button(scope, pDisplayGroup.get(), "minusbutton", "editor/minusbutton.png", "editor/minusbutton_tap.png",
                   -20, 100, 22, 22, [this] { onDeleteCurrentAction(); });
  updateEventsList();
}

void EventsWindow::selectItem(SceneItem* item) {
  selected_ = item;
  updateEventsList();
}

void EventsWindow::updateEventsList() {
  // A selection may arrive before build; selected_ then remembers it and the call at the end of
  // build lists it.
  if (!pDisplayGroup) return;
  if (pEventButtonsGroup) pEventButtonsGroup->removeSelf();
  pEventButtons.clear();
  pEventButtonsGroup = pf::newGroup(pDisplayGroup.get());
  pEventButtonsGroup->x = -186;
  pEventButtonsGroup->y = -76;
  // Both choices are dropped before the lookup, so that a type without events leaves nothing for
  // add or delete to work on.
  pCurrentEvent.reset();
  pCurrentAction.reset();
  auto it = pEventsList.find(sourceType());
  if (it == pEventsList.end()) {
    pf::print("Selected Item Type has no events associated.");
    if (pActionsSV) pActionsSV->removeSelf();
    pActionsSV.reset();
    pActionsButtons.clear();
    return;
  }
  for (std::size_t i = 0; i < it->second.size(); ++i) {
    const std::string& event = it->second[i];
    auto row = pf::newGroup(pEventButtonsGroup.get());
    row->name = "event" + event;
    row->x = kRowW / 2;
    // Rows are placed by their centres: with a height of 20 the first lies at 10, the second at
    // 30.
    row->y = kRowH / 2 + kRowH * static_cast<double>(i);
    auto rect = editorui::box(row.get(), 0, 0, kRowW, kRowH, editorui::kWhite);
    editorui::label(row.get(), event, 2, 0, kRowW - 8, 11);
    editorui::rule(row.get(), -kRowW / 2, kRowW / 2, kRowH / 2 - 1, 2, kRule);
    // The index is the row's place in pEventButtons, because one entry is pushed per pass.
    scope.addEventListener(row, "tap", [this, i](pf::Event&) {
      onSelectEvent(i);
      return true;
    });
    pEventButtons.push_back({event, rect});
  }
  onSelectEvent(0);
}

void EventsWindow::onSelectEvent(std::size_t index) {
  if (index >= pEventButtons.size()) return;
  for (auto& b : pEventButtons) b.rect->fill = editorui::kWhite;
  pEventButtons[index].rect->fill = editorui::kLightBlue;
  pCurrentEvent = pEventButtons[index].event;
  // The chosen action belongs to the event left behind; kept, it could be deleted while no longer
  // shown.
  pCurrentAction.reset();
  updateActionsList();
}

void EventsWindow::updateActionsList() {
  if (!pDisplayGroup) return;
  if (pActionsSV) pActionsSV->removeSelf();
  pActionsButtons.clear();
  pCurrentAction.reset();
  pf::ScrollViewOptions o;
  o.left = -59;
  o.top = -76;
  o.width = kActionW;
  o.height = 159;
  o.horizontalScrollDisabled = true;
  o.parent = pDisplayGroup.get();
  pActionsSV = pf::newScrollView(o);
  pActionsSV->name = "eventactions";
  // Without an event or a manager the list stays in place, but empty.
  if (!pCurrentEvent || !pTriggersManager) return;
  const auto records = pTriggersManager->getItemActionsByEvent(source(), *pCurrentEvent);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    auto row = pf::newGroup();
    row->name = "action" + std::to_string(i + 1);
    row->x = kActionW / 2;
    row->y = kActionH / 2 + kActionH * static_cast<double>(i);
    pActionsSV->insertContent(row);
    auto rect = editorui::box(row.get(), 0, 0, kActionW, kActionH, editorui::kWhite);
    editorui::label(row.get(), editorui::affectedLine(*r), 0, -8, kActionW - 8, 12, pf::TextAlign::Left, "systemBold");
    editorui::label(row.get(), editorui::callLine(*r), 0, 8, kActionW - 8, 12);
    editorui::rule(row.get(), -kActionW / 2, kActionW / 2, kActionH / 2 - 1, 2, kRule);
    scope.addEventListener(row, "tap", [this, i](pf::Event&) {
      onTapActionButton(i);
      return true;
    });
    pActionsButtons.push_back({r, rect, false});
  }
}

void EventsWindow::onTapActionButton(std::size_t index) {
  if (index >= pActionsButtons.size()) return;
  auto& row = pActionsButtons[index];
  // The row's flag turns the same tap into two: the first marks the row, the next opens the editor
  // on its record.
  if (row.selected) {
    openActionsCreator(host_, row.record,
                       {scope.guard([this] { beforeSavingActions(); }), scope.guard([this] { modifyActionsXML(); }),
                        scope.guard([this] { afterSavingActions(); })});
    return;
  }
  for (auto& b : pActionsButtons) {
    b.rect->fill = editorui::kWhite;
    b.selected = false;
  }
  row.rect->fill = editorui::kPaleYellow;
  row.selected = true;
  pCurrentAction = row.record;
}

void EventsWindow::onAddAction() {
  if (!pCurrentEvent || !pTriggersManager) return;
  TriggerSource* src = source();
  if (!src) return;
  auto r = std::make_shared<ActionRecord>();
  // The source is the first target of its own action; a source without an id leaves the targets
  // empty until the editor fills them.
  if (src->pId) r->affected = {*src->pId};
  r->event = *pCurrentEvent;
  r->source = src;
  // The record joins the manager's list before the editor opens. If it is saved without a target
  // or a callback, beforeSavingActions takes it out again.
  pTriggersManager->pActions.push_back(r);
  pTriggersManager->disableTriggers();
  pTriggersManager->enableTriggers();
  openActionsCreator(host_, r,
                     {scope.guard([this] { beforeSavingActions(); }), scope.guard([this] { modifyActionsXML(); }),
                      scope.guard([this] { afterSavingActions(); })});
}

void EventsWindow::onDeleteCurrentAction() {
  if (!pCurrentAction) {
    pf::showAlert("Ops!", "No action selected", {"Ok"});
    return;
  }
  pf::showAlert("Delete!", "Are you sure you want to delete the action?", {"Yes", "No"},
                scope.guard([this](int button) { deleteCurrentAction(button); }));
}

void EventsWindow::deleteCurrentAction(int button) {
  // Button 0 is "Yes", the first in the alert's list. The action is tested again because the
  // choice may have changed while the alert was open.
  if (button != 0 || !pCurrentAction || !pTriggersManager) return;
  pTriggersManager->removeAction(pCurrentAction);
  pCurrentAction.reset();
  // Runs after the removal, since the element is written from the records that remain.
  modifyActionsXML();
  updateActionsList();
}

void EventsWindow::beforeSavingActions() {
  if (!pTriggersManager) return;
  // A list of its own is walked, so removing records from the manager does not disturb the loop.
  auto records = pTriggersManager->getItemActions(source());
  for (auto it = records.rbegin(); it != records.rend(); ++it)
    if ((*it)->affected.empty() || (*it)->callback.empty()) pTriggersManager->removeAction(*it);
}

void EventsWindow::modifyActionsXML() {
  if (!pTriggersManager) return;
  // The qualifier is needed: inside the class the plain name finds this method, not the free
  // function.
  nolu::modifyActionsXML(*pTriggersManager, source(), sourceElement());
}

void EventsWindow::afterSavingActions() { updateActionsList(); }

}  // namespace nolu
