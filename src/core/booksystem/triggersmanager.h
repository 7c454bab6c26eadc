#pragma once
// Action strings bound to events: parsing, binding as listeners, dispatch by callback name,
// sequences, and the writer the editor uses.
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/booksystem/sceneitem.h"
#include "platform/engine.h"

namespace nolu {

struct ActionRecord {
  std::string event;
  TriggerSource* source = nullptr;  // null with sequencer: a sequence task's action
  bool sequencer = false;
  std::string callback;
  std::vector<std::string> affected;
  std::vector<std::string> params;
  pf::ListenerId handler = 0;  // bound listener while triggers are enabled; 0 before
  // The group the handler was added to, so unbinding never needs the source itself.
  std::weak_ptr<pf::Group> boundGroup;
  std::uint64_t bindOrder = 0;  // when it was bound, among the records of its source and event
};
using ActionRecordPtr = std::shared_ptr<ActionRecord>;

// A callback runs once per affected id: item is the registered item with that id (may be null;
// the host scene is one too, so callbacks that need an item kind cast to it), event the
// triggering event (null for sequence tasks).
using ActionCallback = std::function<void(TriggersManager& tm, TriggerSource* item, const ActionRecord& rec,
                                          const pf::Event* event)>;
// The callback table, by name; an unknown name does nothing.
std::map<std::string, ActionCallback>& actionCallbacks();

// Whether the book editor is running; sequences announce each step to it then. Settings
// install the real test at start-up.
std::function<bool()>& isEditingMode();

// One timed step of a sequence.
struct SequenceTask {
  std::optional<double> pTime;          // delay before this task when scheduled; none for a pause
  bool isPause = false;                // its actions are the word "pause"
  std::vector<ActionRecordPtr> pActions;  // source "sequencer"
  // Pieces of the element's `actions` that did not read as an action, kept as read so that a
  // rewrite of the task's actions loses none of them.
  std::vector<std::string> unparsed;
  XmlNodePtr XML;
};

struct Sequence {
  std::string sequenceId;
  int pIndex = 1;        // 1-based: the task that runs next
  pf::TimerId pTimer = 0;  // pending step, 0 while not running
  std::vector<SequenceTask> pTasks;
  int pCurrentLoop = 1;
  double pLoops = 1;  // 0: forever; passes while pCurrentLoop stays below it
  XmlNodePtr XML;
  // A step is running its actions (a play of itself then is ignored, a stop ends the step).
  bool stepping = false;
  bool stopRequested = false;
};
using SequencePtr = std::shared_ptr<Sequence>;

class TriggersManager {
 public:
  explicit TriggersManager(HostScene* host = nullptr);
  ~TriggersManager();
  TriggersManager(const TriggersManager&) = delete;
  TriggersManager& operator=(const TriggersManager&) = delete;

  // ---- items and records ----
  void addItem(TriggerSource* item);
  // Forgets an item that is about to go away: unbinds and drops the records it is the source
  // of, and takes it out of pItems. The scene layer calls it from its destroy.
  void removeItem(TriggerSource* item);
  void removeItems(const std::vector<TriggerSource*>& items);
  void addActions(TriggerSource* source, const std::string& actions);
  // Pieces that do not read as an action are dropped with a diagnostic, or, given `unparsed`,
  // appended to it as read (empty pieces carry nothing and are left out).
  std::vector<ActionRecordPtr> parseActions(TriggerSource* source, const std::string& actions,
                                            std::vector<std::string>* unparsed = nullptr) const;
  // A sequence task's actions: source "sequencer", no own id.
  std::vector<ActionRecordPtr> parseSequencerActions(const std::string& actions,
                                                     std::vector<std::string>* unparsed = nullptr) const;
  void removeAction(const ActionRecordPtr& record);
  std::vector<ActionRecordPtr> getItemActions(const TriggerSource* source) const;
  std::vector<ActionRecordPtr> getItemActionsByEvent(const TriggerSource* source, const std::string& event) const;
  static std::string actionsToString(const std::vector<ActionRecordPtr>& records);
  // The records' text followed by pieces kept as read, ";" between them.
  static std::string actionsToString(const std::vector<ActionRecordPtr>& records,
                                     const std::vector<std::string>& unparsed);
  // A task's `actions` text: "pause" for a pause task; its unparsed pieces after its records.
  static std::string actionsToString(const SequenceTask& task);
  // The pieces of the source's `actions` that did not read as an action, in the order read.
  const std::vector<std::string>& getUnparsedActions(const TriggerSource* source) const;
  // The whole `actions` text of a source: its records of every event, then its unparsed pieces.
  std::string sourceActionsToString(const TriggerSource* source) const;

  void processEvent(const pf::Event* event, const ActionRecord& record);

  void enableTriggers();
  void disableTriggers();
  void enableTouchTriggers();
  void disableTouchTriggers();

  TriggerSource* getItemById(const std::string& id) const;
  void destroy();

  // ---- the four operations the callbacks and the editor share ----
  // "show": visible at once, alpha to 1 over params[0] ms after params[1] ms (defaults 1, 1).
  void showItem(TriggerSource* item, const std::vector<std::string>& params);
  // "hide": alpha to 0 over the duration after the delay, then invisible.
  void hideItem(TriggerSource* item, const std::vector<std::string>& params);
  void playTransition(TriggerSource* item, const std::string& transitionId);
  void stopTransitions(TriggerSource* item);

  // ---- sequences ----
  void addSequences(const XmlNodePtr& sequencesElement);
  void addSequence(const XmlNodePtr& sequenceElement);
  void playSequence(const std::string& id);
  void stopSequence(const std::string& id);
  void stopAllSequences();
  void nextSequenceTask(const SequencePtr& sequence);
  std::vector<std::string> getSequencesId() const;

  // Expires when the manager is gone, so holders of a plain pointer (layers) can tell.
  std::weak_ptr<TriggersManager*> lifetime() const { return lifetime_; }

  HostScene* pBookScene = nullptr;
  std::vector<TriggerSource*> pItems;
  std::vector<ActionRecordPtr> pActions;
  bool pTouchTriggersEnabled = false;
  std::map<std::string, SequencePtr> pSequences;
  XmlNodePtr pSequencesXML;

 private:
  std::shared_ptr<TriggersManager*> lifetime_ = std::make_shared<TriggersManager*>(this);
  // The bind orders of the bound records, by source and event.
  std::map<std::pair<const TriggerSource*, std::string>, std::set<std::uint64_t>> bound_;
  std::uint64_t nextBindOrder_ = 1;
  pf::Scope scope;  // the sequences' step timers and the items' shows, hides and transitions
  std::map<const TriggerSource*, std::vector<std::string>> unparsed_;
  std::vector<ActionRecordPtr> parse(TriggerSource* source, const std::string& actions, bool sequencer,
                                     std::vector<std::string>* unparsed) const;
  void bind(const ActionRecordPtr& record);
  void unbind(ActionRecord& record);
  // Whether no record bound after this one shares its source and event: that one consumes.
  bool isLastBound(const ActionRecord& record) const;
  // Enables the records that pass the filter; false when a record without source or event
  // stopped it.
  bool bindAll(bool touchOnly);
  void scheduleStep(const SequencePtr& sequence, std::optional<double> delay);
  void announceStep(const SequencePtr& sequence, const SequenceTask& task, int index);
  void cancelSequenceTimer(Sequence& sequence);
};

// "show", "hide", "playTransition", "stopTransitions", "playSequence", "stopSequence" and
// "stopAllSequences" into the callback table.
void registerTriggerCallbacks();

// The 16 easing names a book's transitions may use; any other name runs linear.
bool isBookEasing(const std::string& name);

}  // namespace nolu
