#include "core/booksystem/triggersmanager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_set>

#include "core/booksystem/bookproperties.h"
#include "platform/displayobject.h"
#include "platform/log.h"

namespace nolu {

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

// The text inside the first balanced pair of parentheses: the earliest "(" that has a matching
// ")", trying each "(" in turn. Scanning once with a stack of open positions finds the same pair:
// a ")" always closes the latest unclosed "(", as a scan from that "(" alone would.
std::optional<std::string> firstBalanced(const std::string& text) {
  std::vector<std::size_t> open;
  std::size_t best = std::string::npos, bestEnd = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      // Once a pair is found and nothing before it is open, no later "(" can come first.
      if (best != std::string::npos && open.empty()) break;
      open.push_back(i);
    } else if (text[i] == ')' && !open.empty()) {
      const std::size_t p = open.back();
      open.pop_back();
      if (p < best) best = p, bestEnd = i;
    }
  }
  if (best == std::string::npos) return std::nullopt;
  return text.substr(best + 1, bestEnd - best - 1);
}

// The parenthesis balance of a text: its net depth and the lowest depth any prefix reaches.
struct Balance {
  long long net = 0, low = 0;
};

Balance balanceOf(std::string_view text) {
  Balance b;
  for (char c : text) {
    if (c == '(') ++b.net;
    else if (c == ')') b.low = std::min(b.low, --b.net);
  }
  return b;
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += '|';
    out += v[i];
  }
  return out;
}

// A duration or delay parameter in ms: def when absent or not a number, else within [0, a day].
double timeParam(const std::vector<std::string>& params, std::size_t i, double def) {
  return std::clamp(numberParamOr(params, i, def), 0.0, booklimits::kMaxTimeMs);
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
  scope.clear();
  pSequences.clear();
  pSequencesXML.reset();
  pActions.clear();
  unparsed_.clear();
  bound_.clear();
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
  for (auto* item : items) unparsed_.erase(item);
  std::erase_if(pItems, [&](TriggerSource* i) { return gone.count(i) > 0; });
  std::erase_if(pActions, [&](const ActionRecordPtr& r) {
    if (!gone.count(r->source)) return false;
    unbind(*r);
    return true;
  });
}

void TriggersManager::addActions(TriggerSource* source, const std::string& actions) {
  // The pieces that do not parse are kept for the source: the editor's rewrite of its
  // `actions` would otherwise lose them for good.
  std::vector<std::string> unparsed;
  for (auto& r : parseActions(source, actions, &unparsed)) pActions.push_back(std::move(r));
  if (!unparsed.empty()) {
    auto& kept = unparsed_[source];
    kept.insert(kept.end(), unparsed.begin(), unparsed.end());
  }
}

std::vector<ActionRecordPtr> TriggersManager::parseActions(TriggerSource* source, const std::string& actions,
                                                           std::vector<std::string>* unparsed) const {
  return parse(source, actions, false, unparsed);
}

std::vector<ActionRecordPtr> TriggersManager::parseSequencerActions(const std::string& actions,
                                                                    std::vector<std::string>* unparsed) const {
  return parse(nullptr, actions, true, unparsed);
}

const std::vector<std::string>& TriggersManager::getUnparsedActions(const TriggerSource* source) const {
  static const std::vector<std::string> none;
  auto it = unparsed_.find(source);
  return it == unparsed_.end() ? none : it->second;
}

std::string TriggersManager::sourceActionsToString(const TriggerSource* source) const {
  return actionsToString(getItemActions(source), getUnparsedActions(source));
}

std::vector<ActionRecordPtr> TriggersManager::parse(TriggerSource* source, const std::string& actions,
                                                    bool sequencer, std::vector<std::string>* unparsed) const {
  std::vector<ActionRecordPtr> out;
  for (const auto& piece : split(actions, ';')) {
    const auto fields = split(piece, ':');
    std::optional<std::string> call;
    if (fields.size() >= 2) call = firstBalanced(fields[1]);
    if (!call) {
      // Only when printing: a long attribute full of errors must not be copied once per error.
      if (pf::printEnabled()) pf::print("Syntax Error in Trigger: " + actions);
      if (unparsed && !piece.empty()) unparsed->push_back(piece);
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

namespace {

// The call of one record, "(" and ")" included. The reader takes the call from the first balanced
// pair of parentheses and drops the first and last character of each list, so texts holding
// parentheses read back unchanged only when the whole call stays balanced: the list's outer
// characters, brackets by default, become "(" or ")" where the texts need it, and surplus depth
// is closed in a fourth field, which the reader ignores.
std::string writeCall(const ActionRecord& r) {
  const std::string affected = join(r.affected), params = join(r.params);
  const bool hasAffected = !r.affected.empty() || !r.params.empty();
  const bool hasParams = !r.params.empty();
  const Balance cb = balanceOf(r.callback), af = balanceOf(affected), pa = balanceOf(params);
  // Slot choices, preferred first: an opening slot "[", "(", ")"; a closing slot "]", ")", "(".
  static constexpr char kSlot[2][3] = {{'[', '(', ')'}, {']', ')', '('}};
  auto delta = [](char c) { return c == '(' ? 1 : c == ')' ? -1 : 0; };
  const int slots = hasParams ? 4 : hasAffected ? 2 : 0;
  int combos = 1;
  for (int k = 0; k < slots; ++k) combos *= 3;
  char chosen[4] = {'[', ']', '[', ']'};
  long long tail = 0;
  for (int c = 0; c < combos; ++c) {
    char pick[4] = {'[', ']', '[', ']'};
    for (int k = 0, rest = c; k < slots; ++k, rest /= 3) pick[k] = kSlot[k % 2][rest % 3];
    long long level = 0;
    bool ok = true;
    auto text = [&](const Balance& b) {
      ok = ok && level + b.low >= 0;
      level += b.net;
    };
    auto one = [&](char ch) {
      level += delta(ch);
      ok = ok && level >= 0;
    };
    text(cb);
    if (hasAffected) one(pick[0]), text(af), one(pick[1]);
    if (hasParams) one(pick[2]), text(pa), one(pick[3]);
    // Without parameters, nothing may follow the lists: a further field would read as one.
    if (!ok || level < 0 || (level > 0 && !hasParams)) continue;
    std::copy(pick, pick + 4, chosen);
    tail = level;
    break;
  }
  std::string out = "(" + r.callback;
  if (hasAffected) {
    // An empty affected list with parameters: the parameters must stay the third field, or
    // they would read back as affected ids; one empty id, naming no item, is the nearest.
    out += ',';
    out += chosen[0];
    out += affected;
    out += chosen[1];
  }
  if (hasParams) {
    out += ',';
    out += chosen[2];
    out += params;
    out += chosen[3];
  }
  if (tail > 0) out += ',' + std::string(static_cast<std::size_t>(tail), ')');
  out += ')';
  return out;
}

}  // namespace

std::string TriggersManager::actionsToString(const std::vector<ActionRecordPtr>& records) {
  std::string out;
  bool first = true;
  for (const auto& r : records) {
    if (!r) continue;
    if (!first) out += ';';
    first = false;
    out += r->event;
    out += ':';
    out += writeCall(*r);
  }
  return out;
}

std::string TriggersManager::actionsToString(const std::vector<ActionRecordPtr>& records,
                                             const std::vector<std::string>& unparsed) {
  std::string out = actionsToString(records);
  for (const auto& piece : unparsed) {
    if (!out.empty()) out += ';';
    out += piece;
  }
  return out;
}

std::string TriggersManager::actionsToString(const SequenceTask& task) {
  return task.isPause ? std::string("pause") : actionsToString(task.pActions, task.unparsed);
}

void TriggersManager::processEvent(const pf::Event* event, const ActionRecord& record) {
  auto& table = actionCallbacks();
  auto cb = table.find(record.callback);
  if (cb == table.end() || !cb->second) return;
  // Copies: a callback may change the record or the table (editor, scene change).
  const ActionCallback fn = cb->second;
  const ActionRecord rec = record;
  for (const auto& id : rec.affected) fn(*this, getItemById(id), rec, event);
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
    return isLastBound(*r);
  });
  record->boundGroup = record->source->pDisplayGroup;
  // Records are bound in their order in pActions, so bind order is that order.
  record->bindOrder = nextBindOrder_++;
  bound_[{record->source, record->event}].insert(record->bindOrder);
}

bool TriggersManager::isLastBound(const ActionRecord& record) const {
  auto it = bound_.find({record.source, record.event});
  return it == bound_.end() || it->second.empty() || *it->second.rbegin() == record.bindOrder;
}

void TriggersManager::unbind(ActionRecord& record) {
  if (!record.handler) return;
  if (auto g = record.boundGroup.lock()) g->removeEventListener(record.handler);
  record.handler = 0;
  record.boundGroup.reset();
  if (auto it = bound_.find({record.source, record.event}); it != bound_.end()) {
    it->second.erase(record.bindOrder);
    if (it->second.empty()) bound_.erase(it);
  }
  record.bindOrder = 0;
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
  spec.set(pf::prop::alpha, 1);
  spec.time = timeParam(params, 0, 1);
  spec.delay = timeParam(params, 1, 1);
  scope.transitionTo(item->pDisplayGroup, std::move(spec));
}

void TriggersManager::hideItem(TriggerSource* item, const std::vector<std::string>& params) {
  if (!item || !item->pDisplayGroup) return;
  pf::TweenSpec spec;
  spec.set(pf::prop::alpha, 0);
  spec.time = timeParam(params, 0, 1);
  spec.delay = timeParam(params, 1, 1);
  std::weak_ptr<pf::Group> weak = item->pDisplayGroup;
  spec.onComplete = [weak] {
    if (auto g = weak.lock()) g->isVisible = false;
  };
  scope.transitionTo(item->pDisplayGroup, std::move(spec));
}

void TriggersManager::playTransition(TriggerSource* item, const std::string& transitionId) {
  if (!item) return;
  // The host scene has no transitions of its own: it gets the same message as such an item.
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
  for (const auto& p : bookTweenProperties())
    if (const auto& v = t.*p.field) spec.set(p.engine, *v);
  if (t.time) spec.time = *t.time;
  if (t.delay) spec.delay = *t.delay;
  spec.easing = isBookEasing(t.transition) ? t.transition : "linear";
  scope.transitionTo(item->pDisplayGroup, std::move(spec));
}

void TriggersManager::stopTransitions(TriggerSource* item) {
  if (!item || !item->pDisplayGroup) return;
  pf::engine().cancelTweens(item->pDisplayGroup.get());
}

// ---------------------------------------------------------------- callbacks

void registerTriggerCallbacks() {
  auto& t = actionCallbacks();
  t["show"] = [](TriggersManager& tm, TriggerSource* item, const ActionRecord& rec, const pf::Event*) {
    tm.showItem(item, rec.params);
  };
  t["hide"] = [](TriggersManager& tm, TriggerSource* item, const ActionRecord& rec, const pf::Event*) {
    tm.hideItem(item, rec.params);
  };
  t["playTransition"] = [](TriggersManager& tm, TriggerSource* item, const ActionRecord& rec, const pf::Event*) {
    tm.playTransition(item, rec.params.empty() ? std::string() : rec.params[0]);
  };
  t["stopTransitions"] = [](TriggersManager& tm, TriggerSource* item, const ActionRecord&, const pf::Event*) {
    tm.stopTransitions(item);
  };
  t["playSequence"] = [](TriggersManager& tm, TriggerSource*, const ActionRecord& rec, const pf::Event*) {
    tm.playSequence(rec.params.empty() ? std::string() : rec.params[0]);
  };
  t["stopSequence"] = [](TriggersManager& tm, TriggerSource*, const ActionRecord& rec, const pf::Event*) {
    tm.stopSequence(rec.params.empty() ? std::string() : rec.params[0]);
  };
  t["stopAllSequences"] = [](TriggersManager& tm, TriggerSource*, const ActionRecord&, const pf::Event*) {
    tm.stopAllSequences();
  };
}

}  // namespace nolu
