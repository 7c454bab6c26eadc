/*
 * Runs the dialog as a chain of three columns, where a choice in one rebuilds those to its right.
 * Picking an object fills the action list from the catalogue entry for its type, and picking an
 * action builds one widget per parameter. The state that links them is selectedObject,
 * selectedAction and paramWidgets, the last in the same order as the descriptors. Opening an
 * existing record walks the same chain by id instead of by tapped row. OK reads the widgets back
 * into the shared record and then calls the parent's callbacks; cancelling leaves the record
 * alone.
 */
#include "core/booksystem/editor/actionscreatoroverlay.h"

#include <functional>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/editor/dropdown.h"
#include "core/booksystem/editor/editorui.h"
#include "core/booksystem/editor/editorwindow.h"
#include "core/booksystem/editor/fieldtexts.h"
#include "core/booksystem/editor/smarttextfield.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/alert.h"
#include "platform/backdrop.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/scrollview.h"

namespace nolu {

namespace {

const pf::Color kRule{0.56f, 0.56f, 0.56f, 1};
constexpr double kColumnsTop = -170.5;
// Positions are measured from the dialog's centre. With lists 160 wide the columns span -279 to
// -119, -109 to 51 and 61 to 279, so there are gaps of 10 and equal margins on both sides.
constexpr double kAffectedLeft = -279, kActionsLeft = -109, kParamsLeft = 61, kParamsW = 218;
constexpr double kParamGap = 30;
constexpr double kLabelW = 90;
constexpr double kIndent = 24;

// A drop-down as one of the form's widgets.
class ChoiceWidget : public ParamWidget {
 public:
  ChoiceWidget(const std::vector<std::string>& values, bool withNil) : dropdown_(nullptr, values, 1, withNil) {}
  std::optional<std::string> getValue() const override { return dropdown_.getValue(); }
  void setValue(const std::string& value) override { dropdown_.setValue(value); }
  pf::GroupPtr group() const override { return dropdown_.pDisplayGroup; }

 private:
  DropDown dropdown_;
};

pf::ScrollViewOptions listOptions(pf::Group* parent, double left) {
  pf::ScrollViewOptions o;
  o.left = left;
  o.top = kColumnsTop;
  o.width = ActionsCreatorOverlay::kListW;
  o.height = ActionsCreatorOverlay::kListH;
  o.horizontalScrollDisabled = true;
  o.parent = parent;
  return o;
}

// A white row of a list with its text starting `indent` from the left edge.
std::shared_ptr<pf::Rect> listRow(pf::Group* row, const std::string& text, double indent) {
  constexpr double w = ActionsCreatorOverlay::kRowW, h = ActionsCreatorOverlay::kRowH;
  auto rect = editorui::box(row, 0, 0, w, h, editorui::kWhite);
  // The label is placed by its centre, so the text width has to be known first. For an indent of 3
  // the width is 158 - 3 - 3 = 152 and the centre is -79 + 3 + 76 = 0; for an indent of 27 they
  // are 128 and 12.
  const double textW = w - indent - 3;
  editorui::label(row, text, -w / 2 + indent + textW / 2, 0, textW, 11);
  editorui::rule(row, -w / 2, w / 2, h / 2 - 0.5, 1, kRule);
  return rect;
}

}  // namespace

ActionsCreatorOverlay::ActionsCreatorOverlay() = default;
ActionsCreatorOverlay::~ActionsCreatorOverlay() = default;

void ActionsCreatorOverlay::create(pf::SceneEvent& e) {
  host_ = e.params["editorScene"].anyAs<EditorHost*>(nullptr);
  action_ = e.params["action"].anyAs<std::shared_ptr<ActionRecord>>();
  parent_ = e.params["parentwindow"].anyAs<ActionsParent>();
  const auto layers = e.params["layers"].anyAs<std::vector<SceneLayer*>>();

  // The catalogue must exist before a record is shown below, because selecting its object looks up
  // the type's actions here.
  pActionsList = makeActionsList();

  pf::newBackdrop(*view, 0.8, [this] { onCancel(); });
  const auto& d = pf::engine().display();
  dialog_ = pf::newGroup(view.get());
  dialog_->name = "actionscreator";
  dialog_->x = d.contentWidth / 2;
  dialog_->y = d.contentHeight / 2;
  pf::ObjectPtr bg = pf::newImage(dialog_.get(), "editor/actionscreatorbg.jpg", pf::BaseDir::Resource, kWidth, kHeight);
  // A plain box stands in when the image cannot be made, so the dialog still has a background to
  // name and to catch touches.
  if (!bg) bg = editorui::box(dialog_.get(), 0, 0, kWidth, kHeight, {0.95f, 0.95f, 0.95f, 1});
  bg->name = "actionscreatorbg";
  // Without this a tap on the dialog's own background could reach the backdrop, whose callback
  // cancels the editor.
  pf::swallowTouches(scope, bg);
  editorui::button(scope, dialog_.get(), "okbutton", "okbutton.png", "okbutton_tap.png", 0, 160, 76, 40,
                   [this] { onOkButton(); });
  paramsGroup_ = pf::newGroup(dialog_.get());

  updateAffectedItemsList(layers);
  // With a record the columns are restored from left to right. The object must come first because
  // it creates the action rows, then the action because it creates the widgets, and the stored
  // values last because they need those widgets.
  if (!action_) return;
  if (!action_->affected.empty()) selectAffectedItem(std::nullopt, action_->affected.front());
  if (!action_->callback.empty()) selectAction(std::nullopt, action_->callback);
  if (!action_->params.empty()) populateParams(action_->params);
}

void ActionsCreatorOverlay::destroy(pf::SceneEvent&) {
  // The rows hold shared pointers to display objects, so clearing them gives up the overlay's
  // share when the scene goes.
  paramWidgets.clear();
  affectedRows.clear();
  actionRows.clear();
}

// ---------------------------------------------------------------- affected list

void ActionsCreatorOverlay::updateAffectedItemsList(const std::vector<SceneLayer*>& layers) {
  if (affectedSV_) affectedSV_->removeSelf();
  // Tap listeners refer to rows by their index in this vector, so it is emptied and refilled
  // together with the list on screen.
  affectedRows.clear();
  affectedSV_ = pf::newScrollView(listOptions(dialog_.get(), kAffectedLeft));
  affectedSV_->name = "affectedlist";
  // Rows are placed by their centres: the first at 23 / 2 + 0.5 = 12, the following ones at 36, 60
  // and so on.
  double y = kRowH / 2 + 0.5;
  auto next = [&] {
    const double at = y;
    y += kRowGap;
    return at;
  };
  for (const char* pseudo : {"soundmanager", "scenemanager", "sequencer"})
    createItem(next(), 3, {pseudo, pseudo, nullptr, false});
  // The item tree: a group is followed at once by what it holds, one step further in.
  std::function<void(SceneItem*, double)> addItem = [&](SceneItem* item, double indent) {
    const bool isGroup = dynamic_cast<GroupItem*>(item) != nullptr;
    createItem(next(), indent, {item->idOr(""), item->pType, item, false}, isGroup ? "folder.png" : "");
    if (auto* g = dynamic_cast<GroupItem*>(item))
      for (auto* child : g->pChildren)
        if (child) addItem(child, indent + kIndent);
  };
  for (auto* layer : layers) {
    if (!layer) continue;
    createItem(next(), 3, {layer->pId, layer->pType, nullptr, true}, "layericon.png");
    // An item with a parent is skipped here because addItem reaches it through its group;
    // otherwise it would be listed twice.
    for (const auto& item : layer->pItems)
      if (item && !item->pParentItem) addItem(item.get(), 3 + kIndent);
  }
}

// Adds one row at the given centre height, with x as the indent of its icon or, without an icon,
// of its text. Callers must add rows in display order, since lookups by id go through affectedRows
// from the front.
void ActionsCreatorOverlay::createItem(double y, double x, const AffectedObject& object, const std::string& icon) {
  auto row = pf::newGroup();
  row->name = (object.isLayer ? "layer" : "affected") + object.pId;
  row->x = kRowW / 2;
  row->y = y;
  affectedSV_->insertContent(row);
  double indent = x;
  std::shared_ptr<pf::Rect> rect;
  if (!icon.empty()) {
    rect = editorui::box(row.get(), 0, 0, kRowW, kRowH, editorui::kWhite);
    const bool layer = object.isLayer;
    const double iw = layer ? 20 : 21, ih = layer ? 16 : 14;
    if (auto img = pf::newImage(row.get(), icon, pf::BaseDir::Resource, iw, ih)) {
      img->x = -kRowW / 2 + x + iw / 2;
      img->y = 0;
    }
    // The text starts one indent step after the icon's left edge, whether or not the image could
    // be made. For a layer at x = 3 the icon covers 3 to 23 and the text begins at 27.
    indent = x + kIndent;
    const double textW = kRowW - indent - 3;
    editorui::label(row.get(), object.pId, -kRowW / 2 + indent + textW / 2, 0, textW, 11);
    editorui::rule(row.get(), -kRowW / 2, kRowW / 2, kRowH / 2 - 0.5, 1, kRule);
  } else {
    rect = listRow(row.get(), object.pId, indent);
  }
  // The listener captures the index and not a pointer to the row, because later push_back calls
  // may move the vector's elements.
  const std::size_t index = affectedRows.size();
  affectedRows.push_back({object, row, rect});
  if (object.isLayer) return;  // layers take no actions of their own
  scope.addEventListener(row, "tap", [this, index](pf::Event&) {
    selectAffectedItem(index, "");
    return true;
  });
}

// The first match wins when ids coincide, and the pseudo-items come before the layers and their
// items.
ActionsCreatorOverlay::AffectedRow* ActionsCreatorOverlay::getAffectedItemButtonById(const std::string& id) {
  for (auto& r : affectedRows)
    if (r.object.pId == id) return &r;
  return nullptr;
}

// Highlights the row and rebuilds the two columns to its right. The affected list itself is left
// standing, so a tapped row is not removed from within its own listener.
void ActionsCreatorOverlay::selectAffectedItem(std::optional<std::size_t> row, const std::string& id) {
  for (auto& r : affectedRows) r.rect->fill = editorui::kWhite;
  // An action belongs to the type of the object it was chosen for, so a new choice of object
  // clears it and OK refuses until another action is picked.
  selectedAction.reset();
  AffectedRow* chosen = row ? (*row < affectedRows.size() ? &affectedRows[*row] : nullptr) : getAffectedItemButtonById(id);
  if (!chosen) return;
  chosen->rect->fill = editorui::kLightBlue;
  selectedObject = chosen->object;
  // A tapped row is already in view, so scrolling is needed just for a lookup by id. The content's
  // y is negative once scrolled, hence the sign change. With the list at the top, a row at y = 564
  // gives 564 > 260, and scrolling to -304 leaves it 260 below the upper edge of the 302 high
  // list.
  if (!row && affectedSV_) {
    const double visibleTop = -affectedSV_->getContentPosition().y;
    if (chosen->group->y - visibleTop > 260) affectedSV_->scrollToPosition(std::nullopt, -(chosen->group->y - 260));
  }
  updateActionsList();
  // With no action selected at this point, this clears the widgets left from the previous object.
  updateParamsList();
}

// ---------------------------------------------------------------- actions

void ActionsCreatorOverlay::updateActionsList() {
  if (!selectedObject) return;
  if (actionsSV_) actionsSV_->removeSelf();
  actionRows.clear();
  actionsSV_ = pf::newScrollView(listOptions(dialog_.get(), kActionsLeft));
  actionsSV_->name = "actionslist";
  auto it = pActionsList.find(selectedObject->pType);
  // For a type outside the catalogue the column stays empty, so there is no action row to select
  // and OK cannot fill the record.
  if (it == pActionsList.end()) {
    pf::showAlert("Ops!", "This version doesn't support actions for item type " + selectedObject->pType, {"Ok"});
    return;
  }
  for (std::size_t i = 0; i < it->second.size(); ++i) {
    const std::string& id = it->second[i].id;
    auto row = pf::newGroup();
    row->name = "action" + id;
    row->x = kRowW / 2;
    row->y = kRowH / 2 + 0.5 + kRowGap * static_cast<double>(i);
    actionsSV_->insertContent(row);
    auto rect = listRow(row.get(), id, 3);
    actionRows.push_back({id, rect});
    // One row is pushed per pass, so i is also the row's index in actionRows.
    scope.addEventListener(row, "tap", [this, i](pf::Event&) {
      selectAction(i, "");
      return true;
    });
  }
}

ActionsCreatorOverlay::ActionRow* ActionsCreatorOverlay::getActionButtonById(const std::string& id) {
  for (auto& r : actionRows)
    if (r.id == id) return &r;
  return nullptr;
}

// Works like selectAffectedItem: a row index takes precedence over the id. Just the parameter
// column is rebuilt, so the tapped action row outlives its listener.
void ActionsCreatorOverlay::selectAction(std::optional<std::size_t> row, const std::string& id) {
  for (auto& r : actionRows) r.rect->fill = editorui::kWhite;
  ActionRow* chosen = row ? (*row < actionRows.size() ? &actionRows[*row] : nullptr) : getActionButtonById(id);
  if (!chosen) return;
  chosen->rect->fill = editorui::kLightBlue;
  selectedAction = chosen->id;
  updateParamsList();
}

// ---------------------------------------------------------------- parameters

std::vector<ParamDescriptor> ActionsCreatorOverlay::getActionParams(const std::string& type,
                                                                    const std::string& actionId) const {
  return nolu::getActionParams(pActionsList, type, actionId);
}

// Gives an empty list for a null item, which is what pseudo-items carry, and for an item without
// transitions.
std::vector<std::string> ActionsCreatorOverlay::getItemTransitionsId(const SceneItem* item) {
  std::vector<std::string> ids;
  if (item && item->pTransitions)
    for (const auto& [id, t] : *item->pTransitions) ids.push_back(id);
  return ids;
}

// Builds the widget for one descriptor. The choices are gathered at this moment from the sound
// manager, the book, the scene's triggers or the selected object, so they reflect the state when
// the action was selected. A source that is absent, or a kind not named here, gives a drop-down
// with no values of its own.
std::unique_ptr<ParamWidget> ActionsCreatorOverlay::createParameter(const ParamDescriptor& p) {
  if (p.type == "number") return std::make_unique<SmartTextField>(6, true, numberText(p.value));
  std::vector<std::string> values;
  if (p.type == "audiofilesdropdown") {
    if (gSoundManager) values = gSoundManager->getLoadedSounds();
  } else if (p.type == "boolean") {
    values = {"0", "1"};
  } else if (p.type == "scenesdropdown") {
    if (gBookManager) values = gBookManager->getScenesId();
  } else if (p.type == "sequencesdropdown") {
    if (auto* tm = host_ ? host_->getTriggersManager() : nullptr) values = tm->getSequencesId();
  } else if (p.type == "transitionsdropdown") {
    values = getItemTransitionsId(selectedObject ? selectedObject->item : nullptr);
  } else if (p.type == "animationsdropdown") {
    // The cast yields null for pseudo-items and for other kinds of item, and the list then stays
    // empty.
    if (auto* anim = dynamic_cast<AnimationItem*>(selectedObject ? selectedObject->item : nullptr))
      values = anim->getSequencesName();
  } else if (p.type == "directiondropdown") {
    values = {"right", "left", "top", "bottom"};
  }
  return std::make_unique<ChoiceWidget>(values, p.canBeNil);
}

void ActionsCreatorOverlay::updateParamsList() {
  if (paramsGroup_) paramsGroup_->removeSelf();
  // Old widgets go before the early returns below, so values of an earlier action cannot be read
  // on OK.
  paramWidgets.clear();
  paramsGroup_ = pf::newGroup(dialog_.get());
  paramsGroup_->name = "params";
  if (!selectedObject || !selectedAction) return;
  const auto params = getActionParams(selectedObject->pType, *selectedAction);
  if (params.empty()) {
    editorui::label(paramsGroup_.get(), "No parameters", kParamsLeft + kParamsW / 2, kColumnsTop + 15, kParamsW - 8, 11);
    return;
  }
  // The rows are built back to front, so the slots are made first. Widget i must stay in slot i,
  // because okValues and populateParams match by position.
  paramWidgets.resize(params.size());
  // Last to first: each row lies above the rows after it, so an opened list covers them.
  for (std::size_t i = params.size(); i-- > 0;) {
    // Row positions depend on the index and not on the building order: row 0 lies at -170.5 + 15 =
    // -155.5 and row 1 at -125.5.
    const double y = kColumnsTop + 15 + kParamGap * static_cast<double>(i);
    auto row = pf::newGroup(paramsGroup_.get());
    editorui::label(row.get(), params[i].name + ":", kParamsLeft + 4 + kLabelW / 2, y, kLabelW, 11);
    auto widget = createParameter(params[i]);
    if (auto g = widget->group()) {
      row->insert(g);
      g->x = kParamsLeft + kParamsW - 2 - 60;
      g->y = y;
      g->name = "param" + std::to_string(i + 1);
    }
    paramWidgets[i] = std::move(widget);
  }
}

void ActionsCreatorOverlay::populateParams(const std::vector<std::string>& values) {
  // These pointers are borrowed for the call; paramWidgets keeps ownership.
  std::vector<ParamWidget*> widgets;
  for (auto& w : paramWidgets) widgets.push_back(w.get());
  nolu::populateParams(widgets, values);
}

// ---------------------------------------------------------------- closing

void ActionsCreatorOverlay::onOkButton() {
  // A second tap while the overlay is closing would otherwise run the parent's callbacks again.
  if (closing_) return;
  if (!selectedObject) {
    pf::showAlert("Ops", "No affected item selected.", {"Ok"});
    return;
  }
  if (!selectedAction) {
    pf::showAlert("Ops", "No action selected.", {"Ok"});
    return;
  }
  // This is the same lookup updateParamsList made, so the descriptors line up with the widgets one
  // to one.
  const auto params = getActionParams(selectedObject->pType, *selectedAction);
  std::vector<const ParamWidget*> widgets;
  for (auto& w : paramWidgets) widgets.push_back(w.get());
  // The shared record is filled before the callbacks run, so that the window finds the new values
  // in it when it writes.
  if (action_) {
    action_->affected = okAffected(action_->affected, selectedObject->pId);
    action_->callback = *selectedAction;
    action_->params = okValues(params, widgets);
  }
  // Set after both checks, so an alert leaves the dialog usable.
  closing_ = true;
  // Copies: the window's calls may outlast nothing here, but the overlay goes right after.
  const ActionsParent parent = parent_;
  if (parent.beforeSavingActions) parent.beforeSavingActions();
  if (parent.modifyActionsXML) parent.modifyActionsXML();
  if (parent.afterSavingActions) parent.afterSavingActions();
  pf::engine().scenes().hideOverlay();
}

// Also runs when the backdrop is tapped. The record stays as it was and the writing and
// after-saving callbacks are skipped, though beforeSavingActions is still called.
void ActionsCreatorOverlay::onCancel() {
  if (closing_) return;
  closing_ = true;
  const ActionsParent parent = parent_;
  if (parent.beforeSavingActions) parent.beforeSavingActions();
  pf::engine().scenes().hideOverlay();
}

}  // namespace nolu
