/*
 * Lists the selected item's initial state and its named transitions, and lets the user choose,
 * time, preview, add and delete them. Selecting an item rebuilds the rows in listStates, which
 * ends in chooseState; that poses the item's display group, records the choice in
 * pCurrentTransition and refreshes the values and the easing. pCurrentTransition is what the other
 * steps share: showing values, setting an easing, editing a field, adding and deleting read it to
 * learn which state they act on. Edits go into the item's ItemTransition and, through the host,
 * into its XML, while a deletion changes the XML here. Call build before selecting an item, since
 * the rows and texts hang on what it makes.
 */
#include "core/booksystem/editor/transitionswindow.h"

#include <cmath>

#include "core/booksystem/editor/editorvalues.h"
#include "core/booksystem/editor/nameinputoverlay.h"
#include "core/booksystem/sceneitem.h"
#include "core/booksystem/stage.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/alert.h"
#include "platform/dashedoutline.h"
#include "platform/display.h"
#include "platform/easing.h"
#include "platform/scenemanager.h"
#include "platform/textfield.h"
#include "platform/tween.h"

namespace nolu {

namespace {

// The initial state's key in the rows and in pCurrentTransition. It is kept in
// pInitialTransformation, not in pTransitions, and an unset pCurrentTransition is read as this key
// too.
constexpr const char* kInitialState = "initialstate";
// More than looks: chosenState finds the chosen row by comparing its fill with this colour, so
// nothing else may give a row the same fill.
const pf::Color kChosen{0.8f, 0.9f, 1, 1};
const pf::Color kWhite{1, 1, 1, 1};
// The order fixes the indexes of valueTexts_, and showValues passes the same indexes 0 to 5 to
// setText.
const char* const kValueKeys[] = {"x", "y", "scalex", "scaley", "rotation", "alpha"};

std::shared_ptr<pf::Text> label(pf::Group* parent, const std::string& text, double x, double y, double width,
                                pf::TextAlign align, double size = 11) {
  pf::TextOptions t;
  t.text = text;
  t.fontSize = size;
  t.width = width;
  t.align = align;
  t.x = x;
  t.y = y;
  t.parent = parent;
  auto made = pf::newText(t);
  made->fill = {0, 0, 0, 1};
  return made;
}

// A scale of 0 is drawn a hair above it, so that the item can still be found under a finger.
double drawnScale(double s) { return s == 0 ? 0.00001 : s; }

double halfUp(double v, double step) { return std::floor(v / step + 0.5) * step; }
std::string whole(double v) { return numberText(halfUp(v, 1)); }
std::string tenth(double v) { return numberText(std::round(halfUp(v, 0.1) * 10) / 10); }
// An unset value shows as "-", which keeps it apart from a recorded 0.
std::string shown(const std::optional<double>& v, std::string (*fmt)(double)) { return v ? fmt(*v) : "-"; }
std::string asIs(double v) { return numberText(v); }

pf::ObjectPtr button(pf::Group* parent, const std::string& file, double w, double h, double x, double y,
                     const std::string& name) {
  pf::ObjectPtr b = pf::newImage(parent, "resource/editor/" + file, pf::BaseDir::Resource, w, h);
  // Without the image a plain rectangle of the same size takes its place, so the button can still
  // be tapped.
  if (!b) b = pf::newRect(parent, 0, 0, w, h);
  b->x = x;
  b->y = y;
  b->name = name;
  return b;
}

}  // namespace

const std::vector<std::string>& TransitionsWindow::easingNames() {
  // kNoEasing must stay first: chooseState starts its search at the second entry, so that the name
  // for "none" is not taken for a real easing.
  static const std::vector<std::string> names = {
      kNoEasing,        "easeIn",        "easeOut",          "easeInOut",       "easeOutIn",       "easeInBack",
      "easeOutBack",    "easeInOutBack", "easeOutInBack",    "easeInElastic",   "easeOutElastic",  "easeInOutElastic",
      "easeOutInElastic", "easeInBounce", "easeOutBounce",   "easeInOutBounce", "easeOutInBounce"};
  return names;
}

TransitionsWindow::TransitionsWindow(EditorHost* host, EditorWindow* transformationWindow)
    : EditorWindow(host), pTransformationWindow(transformationWindow) {}

void TransitionsWindow::build() {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = kName;
  pDisplayGroup->anchorChildren = true;
  pDisplayGroup->x = stage::visibleWidth() - 470;
  pDisplayGroup->y = 420;
  auto* g = pDisplayGroup.get();
  pf::ObjectPtr bg = pf::newImage(g, "resource/editor/transitionswindowbg.png", pf::BaseDir::Resource, 385, 290);
  if (!bg) {
    auto r = pf::newRect(g, 0, 0, 385, 290);
    r->fill = {1, 1, 1, 0.9f};
    bg = r;
  }
  dragByBackground(bg);

  for (int i = 0; i < 6; ++i) {
    // The six texts run from y -104 to -4, 20 apart; the time and delay fields follow below them
    // at 17 and 37.
    auto t = label(g, "0", 160, -104 + 20 * i, 30, pf::TextAlign::Right);
    t->name = std::string("transition") + kValueKeys[i];
    valueTexts_.push_back(t);
  }
  auto makeField = [&](const std::string& key, double y) {
    auto f = pf::newTextField(g, 156, y, 50, 18);
    f->name = key + "field";
    f->setFont("system", 11);
    f->setPlaceholder("0");
    f->setAlign(pf::TextAlign::Right);
    // The listener copies the key, because makeField's argument no longer exists when the user
    // types.
    scope.addEventListener(f, "userInput", [this, key](pf::Event& e) {
      onField(key, e);
      return true;
    });
    return f;
  };
  pTimeFieldText = makeField("time", 17);
  pDelayFieldText = makeField("delay", 37);

  const auto& names = easingNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = names[i];
    auto b = pf::newGroup(g);
    b->x = 32;
    // The rows are 14 apart: the first of the 17 names sits at -99 and the last at 125.
    b->y = -113 + 14.0 * (i + 1);
    auto rect = pf::newRect(b.get(), 0, 0, 95, 20);
    rect->fill = kWhite;
    rect->stroke = {0.6f, 0.6f, 0.6f, 1};
    rect->strokeWidth = 1;
    rect->name = "easing_" + name;
    label(b.get(), name, 0, -1, 90, pf::TextAlign::Left, 10);
    scope.addEventListener(rect, "tap", [this, name](pf::Event&) {
      chooseEasing(name);
      return true;
    });
    pFunctionButtons.push_back({name, rect});
  }
  auto plus = button(g, "plusbutton.png", 22, 22, -170, 126, "plusbutton");
  scope.addEventListener(plus, "tap", [this](pf::Event&) {
    addTransition();
    return true;
  });
  auto minus = button(g, "minusbutton.png", 22, 22, -140, 126, "minusbutton");
  scope.addEventListener(minus, "tap", [this](pf::Event&) {
    deleteTransition();
    return true;
  });
  resetWindow();
}

// The keyboard focus is dropped only when the field being hidden holds it, so a field of another
// window keeps its focus.
void TransitionsWindow::toggleTextFields(bool visible) {
  for (auto* f : {pTimeFieldText.get(), pDelayFieldText.get()}) {
    if (!f) continue;
    f->isVisible = visible;
    if (!visible && pf::keyboardFocus() == f) pf::setKeyboardFocus(nullptr);
  }
}

// Null for a key other than "time" and "delay", and for both of these before build has run; the
// callers test for it.
pf::TextField* TransitionsWindow::field(const std::string& key) const {
  return key == "time" ? pTimeFieldText.get() : key == "delay" ? pDelayFieldText.get() : nullptr;
}

void TransitionsWindow::setText(int index, const std::string& text) {
  if (index >= 0 && index < static_cast<int>(valueTexts_.size())) valueTexts_[index]->setText(text);
}

// The two fields are tried first, then the six texts; an unknown key gives an empty string.
std::string TransitionsWindow::valueShown(const std::string& which) const {
  if (auto* f = field(which)) return f->text();
  for (int i = 0; i < 6; ++i)
    if (which == kValueKeys[i]) return valueTexts_[i]->text();
  return {};
}

// The result points into the item's own map, so writing through it edits the item. Do not keep it
// beyond an erase. It is null without an item, without transitions or when the name is not among
// them.
ItemTransition* TransitionsWindow::transitionOf(const std::string& name) const {
  if (!pSelectedItem || !pSelectedItem->pTransitions) return nullptr;
  auto it = pSelectedItem->pTransitions->find(name);
  return it == pSelectedItem->pTransitions->end() ? nullptr : &it->second;
}

// Empties the window but leaves pSelectedItem as it is; selectItem clears that itself when given
// null.
void TransitionsWindow::resetWindow() {
  for (auto& t : valueTexts_) t->setText("0");
  if (pTimeFieldText) pTimeFieldText->setText("0");
  if (pDelayFieldText) pDelayFieldText->setText("0");
  removeDisplayObject(pTransitionsListSV);
  pTransitionsButtons.clear();
}

void TransitionsWindow::selectItem(SceneItem* item) {
  if (!item) {
    resetWindow();
    pSelectedItem = nullptr;
    return;
  }
  pSelectedItem = item;
  listStates();
}

// Rebuilds the rows from scratch after a selection, an addition or a deletion, then chooses the
// item's current state again. The old scroll view and the pointers to its rows go together, so
// that no entry of pTransitionsButtons outlives what it shows.
void TransitionsWindow::listStates() {
  removeDisplayObject(pTransitionsListSV);
  pTransitionsButtons.clear();
  SceneItem* item = pSelectedItem;
  if (!item) return;
  pf::ScrollViewOptions o;
  o.left = -181;
  o.top = -106;
  o.width = 157;
  o.height = 214;
  o.horizontalScrollDisabled = true;
  o.parent = pDisplayGroup.get();
  pTransitionsListSV = pf::newScrollView(o);
  // Each pair holds the state's key and the text shown for it; they differ only for the initial
  // state.
  std::vector<std::pair<std::string, std::string>> rows = {{kInitialState, "InitialState"}};
  if (item->pTransitions)
    for (const auto& [id, t] : *item->pTransitions) rows.push_back({id, id});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string name = rows[i].first;
    auto row = pf::newGroup();
    row->x = 78.5;
    // Rows are placed by their centre: each is 20 high, so the first is at 10 and the third at 50.
    row->y = 10 + 20.0 * i;
    auto rect = pf::newRect(row.get(), 0, 0, 157, 20);
    rect->fill = kWhite;
    rect->name = "state_" + name;
    label(row.get(), rows[i].second, 0, 1, 150, pf::TextAlign::Left);
    auto line = pf::newLine(row.get(), {{-78.5, 10}, {78.5, 10}});
    line->strokeWidth = 2;
    line->stroke = {0.6f, 0.6f, 0.6f, 1};
    scope.addEventListener(rect, "tap", [this, name](pf::Event&) {
      chooseState(name);
      return true;
    });
    // The initial state gets no play button, as preview needs an ItemTransition to move towards.
    if (name != kInitialState) {
      auto play = button(row.get(), "playbutton.png", 15, 15, 65, 0, "play_" + name);
      scope.addEventListener(play, "tap", [this, name](pf::Event&) {
        preview(name);
        return true;
      });
    }
    pTransitionsListSV->insertContent(row);
    pTransitionsButtons.push_back({name, row, rect});
  }
  if (!item->pCurrentTransition) item->pCurrentTransition = kInitialState;
  // The recorded state may no longer have a row, as after its deletion; the initial state is then
  // chosen. A copy is taken because chooseState writes pCurrentTransition.
  std::string current = *item->pCurrentTransition;
  bool listed = false;
  for (const auto& r : pTransitionsButtons) listed = listed || r.name == current;
  chooseState(listed ? current : kInitialState);
}

void TransitionsWindow::colourRows(const std::string& name) {
  for (auto& r : pTransitionsButtons) r.pRect->fill = r.name == name ? kChosen : kWhite;
}

// The name is kept in chosenEasing_, so chosenEasing does not depend on the buttons' colours as
// chosenState does on the rows'.
void TransitionsWindow::colourEasing(const std::string& name) {
  chosenEasing_ = name;
  for (auto& b : pFunctionButtons) b.pRect->fill = b.pFunction == name ? kChosen : kWhite;
}

std::vector<std::string> TransitionsWindow::stateNames() const {
  std::vector<std::string> out;
  for (const auto& r : pTransitionsButtons) out.push_back(r.name);
  return out;
}

// Empty when there are no rows or none has been coloured as chosen.
std::string TransitionsWindow::chosenState() const {
  for (const auto& r : pTransitionsButtons)
    if (r.pRect->fill == kChosen) return r.name;
  return {};
}

std::string TransitionsWindow::chosenEasing() const { return chosenEasing_; }

void TransitionsWindow::chooseState(const std::string& name) {
  SceneItem* item = pSelectedItem;
  if (!item || !item->pDisplayGroup) return;
  // A preview still running would go on writing the same properties, so it is cancelled before the
  // item is posed.
  scope.cancelTween(preview_);
  preview_ = 0;
  if (auto* tm = host_->getTriggersManager()) tm->stopTransitions(item);
  colourRows(name);
  // Recorded before the values and the easing are refreshed, because showValues and chooseEasing
  // look up the state through this field.
  item->pCurrentTransition = name;
  auto& g = *item->pDisplayGroup;
  if (name == kInitialState) {
    const auto& t = item->pInitialTransformation;
    g.x = t.x;
    g.y = t.y;
    g.xScale = drawnScale(t.xScale);
    g.yScale = drawnScale(t.yScale);
    g.rotation = t.rotation;
    g.alpha = t.alpha;
    showValues(false);
    colourEasing(kNoEasing);
  } else {
    ItemTransition* t = transitionOf(name);
    if (!t) return;
    // What the tween would give them (the element keeps what it had).
    if (!t->xScale) t->xScale = 1;
    if (!t->yScale) t->yScale = 1;
    if (!t->rotation) t->rotation = 0;
    if (!t->alpha) t->alpha = 1;
    // Position has no default, unlike scale, rotation and alpha: a transition without x or y
    // leaves the item where it stands on that axis.
    if (t->x) g.x = *t->x;
    if (t->y) g.y = *t->y;
    g.xScale = drawnScale(*t->xScale);
    g.yScale = drawnScale(*t->yScale);
    g.rotation = *t->rotation;
    g.alpha = *t->alpha;
    showValues(false);
    const auto& names = easingNames();
    // An easing that is not in the list, the empty name included, is shown as kNoEasing.
    const bool known = std::find(names.begin() + 1, names.end(), t->transition) != names.end();
    chooseEasing(known ? t->transition : kNoEasing);
  }
  // Comes after the item has been posed, so that the other window is refreshed for the new state.
  if (pTransformationWindow) pTransformationWindow->updateWindow();
  // The outline tells the states apart on the stage: white for the initial state, blue for a named
  // transition.
  if (item->pStroke)
    item->pStroke->setColor(name == kInitialState ? pf::Color{1, 1, 1, 1} : pf::Color{0.4f, 0.4f, 1, 1});
}

void TransitionsWindow::showValues(bool) {
  SceneItem* item = pSelectedItem;
  if (!item) return;
  const std::string state = item->pCurrentTransition.value_or(kInitialState);
  if (state == kInitialState) {
    const auto& t = item->pInitialTransformation;
    setText(0, whole(t.x));
    setText(1, whole(t.y));
    setText(2, tenth(t.xScale));
    setText(3, tenth(t.yScale));
    setText(4, whole(t.rotation));
    setText(5, tenth(t.alpha));
    // The initial state has neither time nor delay, so both fields show "-"; onField keeps them
    // that way while the user types.
    pTimeFieldText->setText("-");
    pDelayFieldText->setText("-");
    return;
  }
  ItemTransition* t = transitionOf(state);
  if (!t) return;
  setText(0, shown(t->x, whole));
  setText(1, shown(t->y, whole));
  setText(2, shown(t->xScale, tenth));
  setText(3, shown(t->yScale, tenth));
  setText(4, shown(t->rotation, whole));
  setText(5, shown(t->alpha, tenth));
  pTimeFieldText->setText(shown(t->time, asIs));
  pDelayFieldText->setText(shown(t->delay, asIs));
}

void TransitionsWindow::updateWindow() { showValues(false); }

// In the initial state this only colours the button. For a named transition the choice is stored
// as well: "none" is an empty string in memory but "nil" in the XML.
void TransitionsWindow::chooseEasing(const std::string& name) {
  colourEasing(name);
  SceneItem* item = pSelectedItem;
  if (!item) return;
  const std::string state = item->pCurrentTransition.value_or(kInitialState);
  if (state == kInitialState) return;
  ItemTransition* t = transitionOf(state);
  if (!t) return;
  t->transition = name == kNoEasing ? std::string() : name;
  host_->modifyTransitionXML(item, "transition", name == kNoEasing ? "nil" : name);
}

void TransitionsWindow::onField(const std::string& key, const pf::Event& e) {
  auto* f = field(key);
  if (!f) return;
  // With nothing selected in the editor there is nothing to edit, so the field gives up the
  // keyboard.
  if (!host_->getSelectedItem()) {
    if (pf::keyboardFocus() == f) pf::setKeyboardFocus(nullptr);
    return;
  }
  SceneItem* item = pSelectedItem;
  const bool initial = !item || item->pCurrentTransition.value_or(kInitialState) == kInitialState;
  if (e.phase == pf::phase::editing) {
    // Typing in the initial state is undone at once by putting the "-" back.
    if (initial) {
      if (f->text() != "-") f->setText("-");
      return;
    }
    // The text is written back only when fieldNumberText changed it, so accepted typing is left
    // alone.
    const std::string kept = fieldNumberText(f->text(), 5);
    if (kept != f->text()) f->setText(kept);
  } else if (e.phase == pf::phase::submitted || e.phase == pf::phase::ended) {
    if (!initial) fieldEnded(key);
  }
}

// Stores the typed number in memory and hands it to the host under the same key. In the initial
// state transitionOf gives null and nothing is written.
void TransitionsWindow::fieldEnded(const std::string& key) {
  SceneItem* item = pSelectedItem;
  if (!item) return;
  ItemTransition* t = transitionOf(item->pCurrentTransition.value_or(kInitialState));
  auto* f = field(key);
  if (!t || !f) return;
  const auto v = typedNumber(f->text());
  (key == "time" ? t->time : t->delay) = v;
  host_->modifyTransitionXML(item, key, valueText(v));
}

// Tweens the item from where it stands to the named state, without making that state current until
// the tween completes. Unset values get the same defaults as in chooseState, so the end of the
// tween agrees with the pose chosen afterwards.
void TransitionsWindow::preview(const std::string& name) {
  SceneItem* item = pSelectedItem;
  ItemTransition* t = transitionOf(name);
  if (!item || !item->pDisplayGroup || !t) return;
  scope.cancelTween(preview_);
  pf::TweenSpec spec;
  if (t->x) spec.set(pf::prop::x, *t->x);
  if (t->y) spec.set(pf::prop::y, *t->y);
  spec.set(pf::prop::xScale, t->xScale.value_or(1));
  spec.set(pf::prop::yScale, t->yScale.value_or(1));
  spec.set(pf::prop::rotation, t->rotation.value_or(0));
  spec.set(pf::prop::alpha, t->alpha.value_or(1));
  // Negative numbers count as 0: a typed -200 starts or ends at once. An unset value leaves the
  // TweenSpec's own default.
  if (t->time) spec.time = std::max(0.0, *t->time);
  if (t->delay) spec.delay = std::max(0.0, *t->delay);
  spec.easingFn = pf::easingByName(t->transition);
  spec.onComplete = [this, name] {
    // The id is cleared first because the tween is over, so chooseState has no finished preview to
    // cancel.
    preview_ = 0;
    chooseState(name);
  };
  preview_ = scope.transitionTo(item->pDisplayGroup, std::move(spec));
}

void TransitionsWindow::addTransition() {
  if (!pSelectedItem) {
    pf::showAlert("Ops!", "No item selected", {"Ok"});
    return;
  }
  pf::SceneOptions opts;
  opts.isModal = true;
  // The name arrives later through the callback, so nothing is added to the item here; nameGiven
  // does the rest.
  opts.params = pf::Record{{"title", std::string("Transition name:")},
                           {"transitionName", true},
                           {"callback", pf::Callback(scope.guard([this](const pf::Value& v) {
                              nameGiven(v.asString());
                            }))}};
  pf::engine().scenes().showOverlay(NameInputOverlay::kName, opts);
}

// An empty name is dropped without a message. A name already in use needs a "Yes", which is button
// 0, before its transition is overwritten.
void TransitionsWindow::nameGiven(const std::string& name) {
  if (name.empty() || !pSelectedItem) return;
  if (!transitionOf(name)) {
    addTransitionNamed(name);
    return;
  }
  pf::showAlert("Replace?", "The item already has a transition named " + name + ". Replace it?", {"Yes", "No"},
                scope.guard([this, name](int button) {
                  if (button == 0) addTransitionNamed(name);
                }));
}

// Makes a transition that starts as a copy of the current state, or replaces the one of that name,
// and makes it current.
void TransitionsWindow::addTransitionNamed(const std::string& name) {
  SceneItem* item = pSelectedItem;
  if (!item || !item->pDisplayGroup || name.empty()) return;
  const auto& g = *item->pDisplayGroup;
  // The state shown now, as recorded (the drawing of a scale of 0 is a hair above it).
  ItemTransition made;
  made.x = g.x, made.y = g.y, made.xScale = g.xScale, made.yScale = g.yScale, made.rotation = g.rotation,
  made.alpha = g.alpha;
  // Position stays as read from the group, where it is drawn unaltered. Scale, rotation and alpha
  // come from the record where it has them: a scale of 0 would otherwise be stored as 0.00001.
  const std::string state = item->pCurrentTransition.value_or(kInitialState);
  if (state == kInitialState) {
    const auto& t = item->pInitialTransformation;
    made.xScale = t.xScale, made.yScale = t.yScale, made.rotation = t.rotation, made.alpha = t.alpha;
  } else if (ItemTransition* t = transitionOf(state)) {
    if (t->xScale) made.xScale = t->xScale;
    if (t->yScale) made.yScale = t->yScale;
    if (t->rotation) made.rotation = t->rotation;
    if (t->alpha) made.alpha = t->alpha;
  }
  made.delay = 0;
  made.time = 1000;
  if (!item->pTransitions) item->pTransitions.emplace();
  (*item->pTransitions)[name] = made;
  // The map entry and the current name must both be in place before listStates, which then finds
  // the new row and chooses it.
  item->pCurrentTransition = name;
  listStates();
  host_->modifyTransitionXML(item, "id", name);
  // The optionals can be dereferenced here because x to alpha were all given values from the group
  // above.
  host_->modifyTransitionXML(item, "x", numberText(*made.x));
  host_->modifyTransitionXML(item, "y", numberText(*made.y));
  host_->modifyTransitionXML(item, "xscale", numberText(*made.xScale));
  host_->modifyTransitionXML(item, "yscale", numberText(*made.yScale));
  host_->modifyTransitionXML(item, "rotation", numberText(*made.rotation));
  host_->modifyTransitionXML(item, "alpha", numberText(*made.alpha));
  host_->modifyTransitionXML(item, "delay", "0");
  host_->modifyTransitionXML(item, "time", "1000");
}

void TransitionsWindow::deleteTransition() {
  if (!pSelectedItem) {
    pf::showAlert("Ops!", "No item selected", {"Ok"});
    return;
  }
  const std::string state = pSelectedItem->pCurrentTransition.value_or(kInitialState);
  // The initial state belongs to the item itself and cannot be deleted.
  if (state == kInitialState) {
    pf::showAlert("Ops!", "No transition selected", {"Ok"});
    return;
  }
  pf::showAlert("Delete?", "Are you sure you want to delete transition " + state, {"Yes", "No"},
                scope.guard([this](int button) {
                  if (button == 0) deleteCurrentTransition();
                }));
}

void TransitionsWindow::deleteCurrentTransition() {
  SceneItem* item = pSelectedItem;
  if (!item) return;
  const std::string state = item->pCurrentTransition.value_or(kInitialState);
  if (state == kInitialState || !item->pTransitions) return;
  // Erased first, because the tests for an empty map below decide whether the XML element and the
  // map itself go too.
  item->pTransitions->erase(state);
  if (item->pItemXML) {
    if (auto transitions = item->pItemXML->child("transitions")) {
      for (const auto& t : transitions->childList("transition"))
        if (t->attrOr("id") == state) {
          transitions->removeChild(t);
          // Leaves the loop as soon as the list of children has been changed; only the first
          // element with this id is removed.
          break;
        }
      if (item->pTransitions->empty()) item->pItemXML->removeChild(transitions);
    }
  }
  // No transitions is recorded as an unset optional, not as an empty map.
  if (item->pTransitions->empty()) item->pTransitions.reset();
  // The deleted state matches no row: the initial state is chosen and shown.
  listStates();
}

}  // namespace nolu
