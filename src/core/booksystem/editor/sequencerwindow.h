#pragma once
// The sequencer window: the scene's sequences and their tasks. Sequences are added, renamed,
// given loops and deleted; tasks are added, deleted, timed, reordered by their handle and given
// actions through the action editor. Every change goes at once into the triggers manager's
// records and the scene element's `sequences`. While a sequence plays, a marker follows the
// task that runs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/editor/editorwindow.h"

namespace pf {
class ScrollView;
class TextField;
class Text;
struct Event;
}

namespace nolu {

struct ActionRecord;
struct Sequence;
struct SequenceTask;

class SequencerWindow : public EditorWindow {
 public:
  static constexpr double kX = 370, kY = 441, kWidth = 575, kHeight = 333;
  static constexpr double kTaskW = 391, kTaskH = 40, kActionW = 295;

  explicit SequencerWindow(EditorHost* host);
  ~SequencerWindow() override;

  void build() override;
  void toggleTextFields(bool visible) override;
  void destroy() override;
  void resetWindow() {}

  // The parent-window contract of the action editor, on the selected task.
  void beforeSavingActions();
  void modifyActionsXML();
  void afterSavingActions();

  void onAddSequence();
  void onDeleteCurrentSequence();
  void deleteCurrentSequence(int button);
  void onAddTask();
  void onDeleteCurrentTask();
  void deleteCurrentTask(int button);
  void onChangeSequenceName(pf::Event& e);
  void onChangeSequenceLoops(pf::Event& e);
  void updateSequencesList();
  void playSequence(const std::string& id);
  void selectSequence(const std::string& id);
  void onNextSequence(const pf::Event& e);
  void updateTasksList();
  void selectTask(std::size_t index);
  void onAddAction(std::size_t task);
  void onDeleteSelectedAction(std::size_t task);
  void deleteAction(std::size_t task, int button);
  void onTapActionButton(std::size_t task, std::size_t action);
  void editTaskTime(std::size_t task);
  void onChangeTaskTimeTextField(const std::shared_ptr<Sequence>& sequence, std::size_t task, pf::Event& e);
  // The dragged task's row goes where its top is dropped.
  void dropTask(std::size_t task);

  struct SequenceButton {
    std::string id;
    std::shared_ptr<pf::Rect> rect;
  };
  struct ActionButton {
    std::shared_ptr<ActionRecord> pAction;
    std::shared_ptr<pf::Rect> rect;
    bool selected = false;
  };
  struct TaskButton {
    std::size_t pId = 0;  // position, from 0
    pf::GroupPtr group;   // its origin is the row's top-left corner
    std::shared_ptr<pf::Rect> rect;
    std::shared_ptr<pf::Text> timeText;
    std::shared_ptr<pf::TextField> pTimeTextField;
    std::shared_ptr<pf::Rect> pSeqIndex;
    std::vector<ActionButton> pActionsButtons;
    double height = kTaskH;
  };

  // The selected sequence's record, or none (also once it was deleted).
  std::shared_ptr<Sequence> currentSequence() const;
  SequenceTask* currentTask() const;

  TriggersManager* pTriggersManager = nullptr;
  std::shared_ptr<pf::ScrollView> pSequencesListSV;
  std::vector<SequenceButton> pSequencesButtons;
  std::optional<std::string> pCurrentSequence;
  std::shared_ptr<pf::TextField> pSequenceNameTextField;
  std::shared_ptr<pf::TextField> pLoopsTextField;
  std::shared_ptr<pf::ScrollView> pTasksListSV;
  std::vector<TaskButton> pTasksListButtons;
  std::optional<std::size_t> pCurrentTaskIndex;  // from 0

 private:
  void openOverlay(const std::shared_ptr<ActionRecord>& record);
  void makeTaskRow(std::size_t index, double top);
  void removeTaskRows();
  // Ends a typing under way in one of the window's fields, so that it is written to the
  // sequence and task it was typed for before they change.
  void endEdits();
  bool fieldsShown_ = true;
};

}  // namespace nolu
