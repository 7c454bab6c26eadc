// Timed sequences of a triggers manager: tasks run one after another, each after its own delay;
// a "pause" task holds the sequence until it is played again.
#include <algorithm>
#include <limits>

#include "core/booksystem/triggersmanager.h"
#include "platform/event.h"
#include "platform/log.h"

namespace nolu {

void TriggersManager::addSequences(const XmlNodePtr& sequencesElement) {
  pSequencesXML = sequencesElement;
  if (!sequencesElement) return;
  for (const auto& el : sequencesElement->childList("sequence")) addSequence(el);
}

void TriggersManager::addSequence(const XmlNodePtr& el) {
  if (!el) return;
  const auto tasks = el->childList("task");
  if (tasks.empty()) return;
  auto seq = std::make_shared<Sequence>();
  seq->sequenceId = el->attrOr("id");
  seq->XML = el;
  // Kept as read: "2.5" gives two passes and "0.5" one, where a whole number would give one and
  // for ever.
  if (auto loops = readNumber(el->attr("loop"))) seq->pLoops = *loops;
  for (const auto& t : tasks) {
    SequenceTask task;
    task.XML = t;
    const std::string_view* actions = t->attr("actions");
    if (actions && *actions == "pause") {
      task.isPause = true;
    } else {
      task.pTime = readNumberIn(t->attr("time"), 0, booklimits::kMaxTimeMs);
      if (actions) task.pActions = parseSequencerActions(std::string(*actions), &task.unparsed);
    }
    seq->pTasks.push_back(std::move(task));
  }
  // A replaced sequence must not step on from a timer of its own.
  if (auto old = pSequences.find(seq->sequenceId); old != pSequences.end()) cancelSequenceTimer(*old->second);
  pSequences[seq->sequenceId] = std::move(seq);
}

std::vector<std::string> TriggersManager::getSequencesId() const {
  std::vector<std::string> ids;
  for (const auto& [id, seq] : pSequences) ids.push_back(id);
  return ids;
}

void TriggersManager::cancelSequenceTimer(Sequence& s) {
  scope.cancelTimer(s.pTimer);
  s.pTimer = 0;
}

void TriggersManager::playSequence(const std::string& id) {
  auto it = pSequences.find(id);
  if (it == pSequences.end()) {
    pf::print("Sequence doesn't exist", id);
    return;
  }
  const SequencePtr seq = it->second;
  // Running (a step pending or under way) is left alone; a task that plays its own sequence
  // would otherwise run itself again without end.
  if (seq->pTimer || seq->stepping) return;
  nextSequenceTask(seq);
}

void TriggersManager::stopSequence(const std::string& id) {
  auto it = pSequences.find(id);
  if (it == pSequences.end()) {
    pf::print("Sequence doesn't exist", id);
    return;
  }
  Sequence& s = *it->second;
  if (s.stepping) {
    // Stopped by one of its own task's actions: the step ends without scheduling more.
    s.stopRequested = true;
    return;
  }
  if (!s.pTimer) return;  // waiting at a pause or finished: unchanged
  cancelSequenceTimer(s);
  s.pIndex = 1;
}

void TriggersManager::stopAllSequences() {
  std::vector<std::string> ids = getSequencesId();
  for (const auto& id : ids) stopSequence(id);
}

void TriggersManager::announceStep(const SequencePtr& seq, const SequenceTask& task, int index) {
  auto& editing = isEditingMode();
  if (!editing || !editing()) return;
  pf::Event e;
  e.name = "nextSequenceTask";
  e.fields["sequence"] = pf::Value::fromAny(seq);
  e.fields["task"] = pf::Value::fromAny(&task);
  e.fields["index"] = index;
  pf::engine().dispatchRuntimeEvent(e);
}

void TriggersManager::scheduleStep(const SequencePtr& seq, std::optional<double> delay) {
  cancelSequenceTimer(*seq);
  // A task without a usable time runs on the next frame rather than never.
  const double ms = std::max(0.0, delay.value_or(0));
  std::weak_ptr<Sequence> weak = seq;
  seq->pTimer = scope.performWithDelay(ms, [this, weak] {
    auto s = weak.lock();
    if (!s) return;
    s->pTimer = 0;
    nextSequenceTask(s);
  });
}

void TriggersManager::nextSequenceTask(const SequencePtr& seq) {
  if (!seq) return;
  Sequence& s = *seq;
  const int n = static_cast<int>(s.pTasks.size());
  if (s.pIndex < 1 || s.pIndex > n) {
    pf::print("No current task assigned. Maybe pause task in last position?");
    return;
  }
  announceStep(seq, s.pTasks[s.pIndex - 1], s.pIndex);
  if (s.pTasks[s.pIndex - 1].isPause) {
    ++s.pIndex;
    if (s.pIndex > n) {
      pf::print("Warning: Last task of a sequence cannot be pause");
      return;
    }
    announceStep(seq, s.pTasks[s.pIndex - 1], s.pIndex);
    if (s.pTasks[s.pIndex - 1].isPause) {
      // A pause right after a pause holds the sequence again: each pause takes one play.
      cancelSequenceTimer(s);
      return;
    }
  }

  // Copies: the actions may change the sequence (the editor, a replacing addSequence).
  const std::vector<ActionRecordPtr> actions = s.pTasks[s.pIndex - 1].pActions;
  s.stepping = true;
  s.stopRequested = false;
  for (const auto& r : actions) processEvent(nullptr, *r);
  s.stepping = false;
  if (pSequences.empty()) return;  // the manager was destroyed by an action
  if (s.stopRequested) {
    s.stopRequested = false;
    cancelSequenceTimer(s);
    s.pIndex = 1;
    return;
  }
  if (static_cast<int>(s.pTasks.size()) != n) {
    // The tasks were changed under the step: start again from the top next time.
    cancelSequenceTimer(s);
    s.pIndex = 1;
    return;
  }

  ++s.pIndex;
  if (s.pIndex > n) {
    s.pIndex = 1;
    cancelSequenceTimer(s);
    const SequenceTask& first = s.pTasks[0];
    if (first.isPause) return;  // waits at its start
    if (s.pLoops == 0) {
      scheduleStep(seq, first.pTime);
      return;
    }
    // A huge loop count stops counting rather than overflow; it runs as good as for ever.
    if (s.pCurrentLoop < std::numeric_limits<int>::max()) ++s.pCurrentLoop;
    if (s.pCurrentLoop < s.pLoops) {
      scheduleStep(seq, first.pTime);
    } else {
      s.pCurrentLoop = 1;
    }
    return;
  }
  const SequenceTask& next = s.pTasks[s.pIndex - 1];
  if (next.isPause) {
    cancelSequenceTimer(s);
    announceStep(seq, next, s.pIndex);
    return;  // waits before the pause
  }
  scheduleStep(seq, next.pTime);
}

}  // namespace nolu
