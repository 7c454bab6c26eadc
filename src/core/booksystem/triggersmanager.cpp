#include "core/booksystem/triggersmanager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_set>

#include "platform/log.h"

namespace nolu {

std::optional<double> readNumber(std::string_view text) {
  std::size_t b = 0, e = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  if (b == e) return std::nullopt;
  const char c0 = text[b];
  if (!(std::isdigit(static_cast<unsigned char>(c0)) || c0 == '.' || c0 == '+' || c0 == '-')) return std::nullopt;
  if (c0 == '+') ++b;  // from_chars takes no plus sign
  if (b == e || (c0 == '+' && text[b] == '-')) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, v);
  if (ec != std::errc() || end != text.data() + e || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::map<std::string, ActionCallback>& actionCallbacks() {
  static std::map<std::string, ActionCallback> table;
  return table;
}

std::function<bool()>& isEditingMode() {
  static std::function<bool()> f;
  return f;
}

bool isBookEasing(const std::string& name) {
  static const std::set<std::string> names = {
      "easeIn",        "easeOut",        "easeInOut",        "easeOutIn",
      "easeInBack",    "easeOutBack",    "easeInOutBack",    "easeOutInBack",
      "easeInElastic", "easeOutElastic", "easeInOutElastic", "easeOutInElastic",
      "easeInBounce",  "easeOutBounce",  "easeInOutBounce",  "easeOutInBounce"};
  return names.count(name) > 0;
}

namespace {

std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = text.find(sep, start);
    if (p == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, p - start));
    start = p + 1;
  }
}

// Drops the first and last character (the brackets by convention) and splits at "|".
std::vector<std::string> readList(const std::string& field) {
  const std::string_view inner =
      field.size() >= 2 ? std::string_view(field).substr(1, field.size() - 2) : std::string_view();
  return split(inner, '|');
}

// The text inside the first balanced pair of parentheses.
std::optional<std::string> firstBalanced(const std::string& text) {
  const std::size_t open = text.find('(');
  if (open == std::string::npos) return std::nullopt;
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    else if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
  }
  return std::nullopt;
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += '|';
    out += v[i];
  }
  return out;
}

double paramOr(const std::vector<std::string>& params, std::size_t i, double def) {
  if (i >= params.size()) return def;
  return readNumber(std::string_view(params[i])).value_or(def);
}

bool isTouchEvent(const std::string& e) { return e == "touch" || e == "tap"; }

}  // namespace

// ---------------------------------------------------------------- life

TriggersManager::TriggersManager(HostScene* host) : pBookScene(host) {}

TriggersManager::~TriggersManager() { destroy(); }

void TriggersManager::destroy() {
  // Handlers capture this manager: none may outlive it.
  for (auto& r : pActions) unbind(*r);
  for (auto& [id, seq] : pSequences) cancelSequenceTimer(*seq);
  pSequences.clear();
  pSequencesXML.reset();
  pActions.clear();
  pItems.clear();
  pBookScene = nullptr;
  pTouchTriggersEnabled = false;
}

// ---------------------------------------------------------------- items and records

void TriggersManager::addItem(TriggerSource* item) {
  if (item) pItems.push_back(item);
}

void TriggersManager::removeItem(TriggerSource* item) {
  if (item) removeItems({item});
}

void TriggersManager::removeItems(const std::vector<TriggerSource*>& items) {
  const std::unordered_set<TriggerSource*> gone(items.begin(), items.end());
  std::erase_if(pItems, [&](TriggerSource* i) { return gone.count(i) > 0; });
  std::erase_if(pActions, [&](const ActionRecordPtr& r) {
    if (!gone.count(r->source)) return false;
    unbind(*r);
    return true;
  });
}

void TriggersManager::addActions(TriggerSource* source, const std::string& actions) {
  for (auto& r : parseActions(source, actions)) pActions.push_back(std::move(r));
}

std::vector<ActionRecordPtr> TriggersManager::parseActions(TriggerSource* source, const std::string& actions) const {
  return parse(source, actions, false);
}

std::vector<ActionRecordPtr> TriggersManager::parseSequencerActions(const std::string& actions) const {
  return parse(nullptr, actions, true);
}

std::vector<ActionRecordPtr> TriggersManager::parse(TriggerSource* source, const std::string& actions,
                                                    bool sequencer) const {
  std::vector<ActionRecordPtr> out;
  for (const auto& piece : split(actions, ';')) {
    const auto fields = split(piece, ':');
    std::optional<std::string> call;
    if (fields.size() >= 2) call = firstBalanced(fields[1]);
    if (!call) {
      pf::print("Syntax Error in Trigger: " + actions);
      continue;
    }
    const auto parts = split(*call, ',');
    auto rec = std::make_shared<ActionRecord>();
    rec->event = fields[0];
    rec->source = source;
    rec->sequencer = sequencer;
    rec->callback = parts[0];
    if (parts.size() >= 2) rec->affected = readList(parts[1]);
    else if (source && source->pId) rec->affected = {*source->pId};
    if (parts.size() >= 3) rec->params = readList(parts[2]);
    out.push_back(std::move(rec));
  }
  return out;
}

void TriggersManager::removeAction(const ActionRecordPtr& record) {
  auto it = std::find(pActions.begin(), pActions.end(), record);
  if (it == pActions.end()) return;
  disableTriggers();
  pActions.erase(std::find(pActions.begin(), pActions.end(), record));
  enableTriggers();
}

std::vector<ActionRecordPtr> TriggersManager::getItemActions(const TriggerSource* source) const {
  std::vector<ActionRecordPtr> out;
  for (auto& r : pActions)
    if (r->source == source) out.push_back(r);
  return out;
}

std::vector<ActionRecordPtr> TriggersManager::getItemActionsByEvent(const TriggerSource* source,
                                                                    const std::string& event) const {
  std::vector<ActionRecordPtr> out;
  for (auto& r : pActions)
    if (r->source == source && r->event == event) out.push_back(r);
  return out;
}

std::string TriggersManager::actionsToString(const std::vector<ActionRecordPtr>& records) {
  std::string out;
  bool first = true;
  for (const auto& r : records) {
    if (!r) continue;
    if (!first) out += ';';
    first = false;
    out += r->event;
    out += ":(";
    out += r->callback;
    if (!r->affected.empty()) {
      out += ",[" + join(r->affected) + "]";
    } else if (!r->params.empty()) {
      // The parameters must stay the third field, or they would read back as affected ids.
      // No text reads back as an empty list; "[]" (one empty id, naming no item) is the
      // nearest, so the action runs once with its parameters.
      out += ",[]";
    }
    if (!r->params.empty()) out += ",[" + join(r->params) + "]";
    out += ')';
  }
  return out;
}

std::string TriggersManager::actionsToString(const SequenceTask& task) {
  return task.pIsPause ? std::string("pause") : actionsToString(task.pActions);
}

void TriggersManager::processEvent(const pf::Event* event, const ActionRecord& record) {
  auto& table = actionCallbacks();
  auto cb = table.find(record.callback);
  if (cb == table.end() || !cb->second) return;
  // Copies: a callback may change the record or the table (editor, scene change).
  const ActionCallback fn = cb->second;
  const ActionRecord rec = record;
  for (const auto& id : rec.affected) {
    SceneItem* item = dynamic_cast<SceneItem*>(getItemById(id));
    fn(*this, item, rec, event);
  }
}

// ---------------------------------------------------------------- binding

void TriggersManager::bind(const ActionRecordPtr& record) {
  if (record->handler) return;  // already bound: a second listener would run it twice
  std::weak_ptr<ActionRecord> weak = record;
  record->handler = record->source->pDisplayGroup->addEventListener(record->event, [this, weak](pf::Event& e) {
    auto r = weak.lock();
    if (!r) return false;
    processEvent(&e, *r);
    // The group stops at the first listener that consumes: leave that to the last bound
    // record of this source and event, so that every one of them runs.
    return !hasLaterBinding(*r);
  });
  record->boundGroup = record->source->pDisplayGroup;
}

bool TriggersManager::hasLaterBinding(const ActionRecord& record) const {
  bool after = false;
  for (const auto& r : pActions) {
    if (r.get() == &record) {
      after = true;
      continue;
    }
    if (after && r->handler && r->source == record.source && r->event == record.event) return true;
  }
  return false;
}

void TriggersManager::unbind(ActionRecord& record) {
  if (!record.handler) return;
  if (auto g = record.boundGroup.lock()) g->removeEventListener(record.handler);
  record.handler = 0;
  record.boundGroup.reset();
}

bool TriggersManager::bindAll(bool touchOnly) {
  // Snapshot: nothing here changes the list, but keep the records alive while binding.
  const auto records = pActions;
  for (const auto& r : records) {
    if (touchOnly && !isTouchEvent(r->event)) continue;
    if (!r->source || !r->source->pDisplayGroup) {
      pf::print(std::string("Event source not defined at item: ") + (r->source ? r->source->idOr("") : ""));
      return false;
    }
    if (r->event.empty()) {
      pf::print("Event type not defined at item: " + r->source->idOr(""));
      return false;
    }
    bind(r);
  }
  return true;
}

void TriggersManager::enableTriggers() {
  if (bindAll(false)) pTouchTriggersEnabled = true;
}

void TriggersManager::disableTriggers() {
  for (auto& r : pActions) unbind(*r);
  pTouchTriggersEnabled = false;
}

void TriggersManager::enableTouchTriggers() {
  if (pTouchTriggersEnabled) return;
  if (bindAll(true)) pTouchTriggersEnabled = true;
}

void TriggersManager::disableTouchTriggers() {
  for (auto& r : pActions)
    if (isTouchEvent(r->event)) unbind(*r);
  pTouchTriggersEnabled = false;
}

TriggerSource* TriggersManager::getItemById(const std::string& id) const {
  for (auto* item : pItems)
    if (item->pId && *item->pId == id) return item;
  return nullptr;
}

// ---------------------------------------------------------------- item operations

void TriggersManager::showItem(TriggerSource* item, const std::vector<std::string>& params) {
  if (!item || !item->pDisplayGroup) return;
  item->pDisplayGroup->isVisible = true;
  pf::TweenSpec spec;
  spec.set("alpha", 1);
  spec.time = paramOr(params, 0, 1);
  spec.delay = paramOr(params, 1, 1);
  pf::engine().transitionTo(item->pDisplayGroup, std::move(spec));
}

void TriggersManager::hideItem(TriggerSource* item, const std::vector<std::string>& params) {
  if (!item || !item->pDisplayGroup) return;
  pf::TweenSpec spec;
  spec.set("alpha", 0);
  spec.time = paramOr(params, 0, 1);
  spec.delay = paramOr(params, 1, 1);
  std::weak_ptr<pf::Group> weak = item->pDisplayGroup;
  spec.onComplete = [weak] {
    if (auto g = weak.lock()) g->isVisible = false;
  };
  pf::engine().transitionTo(item->pDisplayGroup, std::move(spec));
}

void TriggersManager::playTransition(TriggerSource* item, const std::string& transitionId) {
  if (!item) return;
  auto* sceneItem = dynamic_cast<SceneItem*>(item);
  if (!sceneItem || !sceneItem->pTransitions) {
    pf::print("Item has no transitions", item->idOr(""));
    return;
  }
  auto it = sceneItem->pTransitions->find(transitionId);
  if (it == sceneItem->pTransitions->end()) {
    pf::print("Item han no transition with id", transitionId);
    return;
  }
  if (!item->pDisplayGroup) return;
  const ItemTransition& t = it->second;
  pf::TweenSpec spec;
  if (t.x) spec.set("x", *t.x);
  if (t.y) spec.set("y", *t.y);
  if (t.xScale) spec.set("xScale", *t.xScale);
  if (t.yScale) spec.set("yScale", *t.yScale);
  if (t.rotation) spec.set("rotation", *t.rotation);
  if (t.alpha) spec.set("alpha", *t.alpha);
  if (t.time) spec.time = *t.time;
  if (t.delay) spec.delay = *t.delay;
  spec.easing = isBookEasing(t.transition) ? t.transition : "linear";
  pf::engine().transitionTo(item->pDisplayGroup, std::move(spec));
}

void TriggersManager::stopTransitions(TriggerSource* item) {
  if (!item || !item->pDisplayGroup) return;
  pf::engine().cancelTweens(item->pDisplayGroup.get());
}

// ---------------------------------------------------------------- callbacks

void registerTriggerCallbacks() {
  auto& t = actionCallbacks();
  t["show"] = [](TriggersManager& tm, SceneItem* item, const ActionRecord& rec, const pf::Event*) {
    tm.showItem(item, rec.params);
  };
  t["hide"] = [](TriggersManager& tm, SceneItem* item, const ActionRecord& rec, const pf::Event*) {
    tm.hideItem(item, rec.params);
  };
  t["playTransition"] = [](TriggersManager& tm, SceneItem* item, const ActionRecord& rec, const pf::Event*) {
    tm.playTransition(item, rec.params.empty() ? std::string() : rec.params[0]);
  };
  t["stopTransitions"] = [](TriggersManager& tm, SceneItem* item, const ActionRecord&, const pf::Event*) {
    tm.stopTransitions(item);
  };
  t["playSequence"] = [](TriggersManager& tm, SceneItem*, const ActionRecord& rec, const pf::Event*) {
    tm.playSequence(rec.params.empty() ? std::string() : rec.params[0]);
  };
  t["stopSequence"] = [](TriggersManager& tm, SceneItem*, const ActionRecord& rec, const pf::Event*) {
    tm.stopSequence(rec.params.empty() ? std::string() : rec.params[0]);
  };
  t["stopAllSequences"] = [](TriggersManager& tm, SceneItem*, const ActionRecord&, const pf::Event*) {
    tm.stopAllSequences();
  };
}

}  // namespace nolu
