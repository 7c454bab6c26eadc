/*
 * Drives the sequencer window against a triggers manager and checks that three things stay in
 * step: the manager's sequence records, their elements in the scene XML, and the window's fields
 * and rows. The fixture's open() loads the sequences before it builds the window; a test then
 * selects one by id, calls a handler or types into a field, and reads the results back. An edit is
 * written when the keyboard focus leaves its field. Deletions wait for an alert, whose button 0
 * confirms them.
 */
#include "core/booksystem/editor/sequencerwindow.h"

#include <gtest/gtest.h>

#include "core/booksystem/editor/actionstestkit.h"
#include "platform/alert.h"
#include "platform/engine.h"
#include "platform/scrollview.h"
#include "platform/text.h"
#include "platform/textfield.h"
#include "platform/tween.h"

using namespace nolu;
using actionstest::opened;

namespace {

class SequencerWindowTest : public actionstest::ActionsFixture {
 protected:
  void SetUp() override {
    ActionsFixture::SetUp();
    // The hook is set from outside the fixture object and would outlast it, so TearDown puts it
    // back to nullptr; otherwise later tests would still run in editing mode.
    isEditingMode() = [] { return true; };
  }
  void TearDown() override {
    isEditingMode() = nullptr;
    ActionsFixture::TearDown();
  }
  // The same element goes into the scene XML and to the manager, so a change made through a
  // record's XML can be read from the scene. With no argument the scene starts without a
  // "sequences" element, which the tests on adding sequences rely on.
  std::unique_ptr<SequencerWindow> open(const char* sequences = nullptr) {
    if (sequences) {
      auto el = nolu::testing::xml(sequences);
      editor->sceneXML->addChild(el);
      tm->addSequences(el);
    }
    auto w = std::make_unique<SequencerWindow>(editor.get());
    w->build();
    editor->view->insert(w->pDisplayGroup);
    return w;
  }
  // The field is emptied after it gets the focus, so the typed text replaces the old value instead
  // of joining it. Dropping the focus at the end is what commits the edit.
  static void typeInto(pf::TextField& field, const std::string& text) {
    pf::setKeyboardFocus(&field);
    field.setText("");
    pf::injectTextInput(text);
    pf::setKeyboardFocus(nullptr);
  }
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (auto& [id, s] : tm->pSequences) out.push_back(id);
    return out;
  }
  nolu::XmlNodePtr sequencesXml() const { return editor->sceneXML->child("sequences"); }
};

// The pause in the middle of "walk" makes it halt after its first task, while "other" has no pause
// and runs through. The first task of "walk" has time 100 and that of "other" 10, so a value
// written to the wrong sequence shows.
const char* kTwo =
    "<sequences><sequence id='walk' loop='1'>"
    "<task time='100' actions='sequencer:(show,[cat])'/><task actions='pause' time='700'/>"
    "<task time='50' actions='sequencer:(hide,[cat])'/></sequence>"
    "<sequence id='other' loop='1'><task time='10' actions='sequencer:(show,[cat])'/>"
    "<task time='10' actions='sequencer:(hide,[cat])'/></sequence></sequences>";

TEST_F(SequencerWindowTest, NewSequencesAreNamedInTurnAndTheirElementComesAndGoes) {
  auto w = open();
  EXPECT_FALSE(sequencesXml());
  w->onAddSequence();
  w->onAddSequence();
  w->onAddSequence();
  // The first name has no number; the numbering starts with 1 at the second sequence.
  EXPECT_EQ(ids(), (std::vector<std::string>{"untitledSequence", "untitledSequence1", "untitledSequence2"}));
  ASSERT_TRUE(sequencesXml());
  EXPECT_EQ(sequencesXml()->childCount("sequence"), 3u);
  EXPECT_EQ(w->pCurrentSequence, "untitledSequence2");
  EXPECT_EQ(sequencesXml()->childList("sequence")[0]->attrOr("loop"), "1");
  // A deletion leaves nothing selected, so the next round has to choose a remaining sequence
  // first. The third round empties the manager, and no selection follows it.
  for (int i = 0; i < 3; ++i) {
    w->onDeleteCurrentSequence();
    ASSERT_TRUE(pf::currentAlert());
    pf::dismissAlert(0);
    EXPECT_FALSE(w->pCurrentSequence);
    if (!tm->pSequences.empty()) w->selectSequence(tm->pSequences.begin()->first);
  }
  EXPECT_FALSE(sequencesXml());
  // The manager must let go of the removed element too. If it kept the old pointer, the next
  // sequence would be added to an element that is no longer in the scene.
  EXPECT_FALSE(tm->pSequencesXML);
  w->onAddSequence();
  ASSERT_TRUE(sequencesXml());
  EXPECT_EQ(tm->pSequencesXML, sequencesXml());
}

struct NameCase {
  const char* name;
  std::string typed;
  std::string id;     // the sequence's id after the edit
  bool alert;
};

// All rows rename "walk" while "other" exists. A name that is taken raises the alert and "walk"
// keeps its id. The 29 letters and the two-byte character come to 31 bytes, over the limit of 30,
// so the last character is dropped whole.
const NameCase kNames[] = {
    {"plain", "intro", "intro", false},
    {"spaces_and_marks_go", "my (seq);1", "myseq1", false},
    {"emptied_is_untitled", "", "untitled", false},
    {"cut_keeps_whole_characters", std::string(29, 'a') + "\xC3\xA9", std::string(29, 'a'), false},
    {"clash_refused", "other", "walk", true},
};

class NameTest : public SequencerWindowTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameTest, RenamesRecordAndElement) {
  const auto& c = GetParam();
  auto w = open(kTwo);
  w->selectSequence("walk");
  // The record is fetched before the edit so that the comparison below proves the same record
  // moved to the new id, rather than a fresh one being made.
  auto seq = tm->pSequences["walk"];
  typeInto(*w->pSequenceNameTextField, c.typed);
  EXPECT_EQ(pf::currentAlert().has_value(), c.alert);
  if (c.alert) {
    EXPECT_EQ(pf::currentAlert()->message, "A sequence with that name already exists.");
    pf::dismissAlert();
  }
  // The count is asserted before the lookup by index, because indexing a map with a missing id
  // would create an entry and hide the failure.
  ASSERT_EQ(tm->pSequences.count(c.id), 1u);
  EXPECT_EQ(tm->pSequences[c.id], seq);
  EXPECT_EQ(seq->XML->attrOr("id"), c.id);
  EXPECT_EQ(w->pCurrentSequence, c.id);
  EXPECT_EQ(w->pSequenceNameTextField->text(), c.id);
  // One record under the new id and two in total mean that the old id is gone after a rename and
  // that nothing was added.
  EXPECT_EQ(tm->pSequences.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Names, NameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequencerWindowTest, LoopsFromTheField) {
  auto w = open(kTwo);
  w->selectSequence("walk");
  auto seq = tm->pSequences["walk"];
  struct Case {
    std::string typed, attr;
    double loops;
  };
  // Record and attribute can differ. "-3" becomes 0 in both, but "x" is filtered to an empty text:
  // the attribute reads as empty while the record counts as 1 loop.
  for (const Case& c : {Case{"-3", "0", 0}, Case{"x", "", 1}, Case{"4", "4", 4}}) {
    typeInto(*w->pLoopsTextField, c.typed);
    EXPECT_EQ(seq->pLoops, c.loops) << c.typed;
    EXPECT_EQ(seq->XML->attrOr("loop"), c.attr) << c.typed;
  }
}

TEST_F(SequencerWindowTest, PauseAndActionsBothWays) {
  auto w = open();
  w->onAddSequence();
  w->onAddTask();
  auto seq = tm->pSequences["untitledSequence"];
  ASSERT_EQ(seq->pTasks.size(), 1u);
  // The element is held from here on, so the later checks also show that the task is edited in
  // place and its element not replaced.
  auto task = seq->pTasks[0].XML;
  EXPECT_EQ(task->attrOr("actions"), "pause");
  EXPECT_EQ(w->pTasksListButtons[0].timeText->text(), "pause");
  // A number typed into a pause task's time leaves "pause".
  w->editTaskTime(0);
  pf::injectTextInput("300");
  pf::setKeyboardFocus(nullptr);
  EXPECT_EQ(w->pTasksListButtons[0].timeText->text(), "pause");
  EXPECT_FALSE(task->hasAttr("time"));

  // Its first action turns it into a task of time 0.
  w->onAddAction(0);
  ASSERT_EQ(opened().count, 1);
  EXPECT_TRUE(opened().action->affected.empty());  // no item selected
  // The action text puts the affected items in the first brackets and the arguments in the second,
  // the reverse of the order in this call. Without arguments the second brackets are left out, as
  // with stopAllSequences below.
  ok("playFX", {"bell"}, {"soundmanager"});
  EXPECT_EQ(task->attrOr("actions"), "sequencer:(playFX,[soundmanager],[bell])");
  EXPECT_EQ(task->attrOr("time"), "0");
  EXPECT_FALSE(seq->pTasks[0].isPause);
  EXPECT_EQ(w->pTasksListButtons[0].timeText->text(), "0");

  // "pause" typed over a task with actions is refused.
  w->editTaskTime(0);
  pf::injectTextInput("pause");
  pf::setKeyboardFocus(nullptr);
  EXPECT_EQ(seq->pTasks[0].pTime, 0);

  w->editTaskTime(0);
  pf::injectTextInput("250");
  pf::setKeyboardFocus(nullptr);
  EXPECT_EQ(seq->pTasks[0].pTime, 250);
  EXPECT_EQ(task->attrOr("time"), "250");

  // Deleting its only action makes it a pause task again; its time stays in the element.
  w->onDeleteSelectedAction(0);
  ASSERT_TRUE(pf::currentAlert());
  EXPECT_EQ(pf::currentAlert()->buttons, (std::vector<std::string>{"yes", "No"}));
  pf::dismissAlert(0);
  EXPECT_TRUE(seq->pTasks[0].isPause);
  EXPECT_EQ(task->attrOr("actions"), "pause");
  EXPECT_EQ(task->attrOr("time"), "250");

  // Given an action again, the element's old time gives way to the record's 0.
  w->onAddAction(0);
  ok("stopAllSequences", {}, {"sequencer"});
  EXPECT_EQ(task->attrOr("time"), "0");

  // An added action cancelled leaves the task as it was.
  w->onAddAction(0);
  cancel();
  ASSERT_EQ(seq->pTasks[0].pActions.size(), 1u);
  EXPECT_EQ(task->attrOr("actions"), "sequencer:(stopAllSequences,[sequencer])");
}

// Here the task had no action before the dialog opened, so cancelling has to bring back the pause
// instead of leaving an empty action list.
TEST_F(SequencerWindowTest, ACancelledFirstActionLeavesAPauseTask) {
  auto w = open();
  w->onAddSequence();
  w->onAddTask();
  w->onAddAction(0);
  cancel();
  auto& task = tm->pSequences["untitledSequence"]->pTasks[0];
  EXPECT_TRUE(task.isPause);
  EXPECT_EQ(task.XML->attrOr("actions"), "pause");
}

TEST_F(SequencerWindowTest, ReorderByTheHandle) {
  auto w = open(kTwo);
  w->selectSequence("walk");
  auto seq = tm->pSequences["walk"];
  // Starting from 3 makes sure that the 1 expected after the drop is set by the drop and is not a
  // leftover.
  seq->pIndex = 3;
  ASSERT_EQ(w->pTasksListButtons.size(), 3u);
  // The last task dropped above the first row.
  w->pTasksListButtons[2].group->y = -5;
  // The new place comes from the row's y at the moment of the drop, so the row is moved by hand
  // first. The order show, pause, hide becomes hide, show, pause.
  w->dropTask(2);
  EXPECT_EQ(seq->pIndex, 1);
  EXPECT_EQ(TriggersManager::actionsToString(seq->pTasks[0]), "sequencer:(hide,[cat])");
  EXPECT_EQ(TriggersManager::actionsToString(seq->pTasks[1]), "sequencer:(show,[cat])");
  // The elements must move along with the records, or the saved scene would play in another order
  // than the editor shows.
  const auto tasks = seq->XML->childList("task");
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0]->attrOr("actions"), "sequencer:(hide,[cat])");
  EXPECT_EQ(tasks[2]->attrOr("actions"), "pause");
  EXPECT_EQ(w->pTasksListButtons.size(), 3u);
}

TEST_F(SequencerWindowTest, SelectingStopsSequencesAndTheScenesTweensOnly) {
  auto w = open(kTwo);
  // This rectangle hangs in the scene's own group, while the window lies in the editor's view.
  // Both get the same tween, so their place in the tree is what tells them apart when the
  // selection cancels scene tweens.
  auto sceneChild = pf::newRect(editor->pDisplayGroup.get(), 0, 0, 10, 10);
  pf::TweenSpec spec;
  spec.set("x", 100).time = 1000;
  const auto inScene = pf::engine().transitionTo(sceneChild, spec);
  const auto onWindow = pf::engine().transitionTo(w->pDisplayGroup, spec);
  tm->playSequence("other");
  w->selectSequence("walk");
  EXPECT_FALSE(pf::engine().tweenActive(inScene));
  EXPECT_TRUE(pf::engine().tweenActive(onWindow));
  // A timer of 0 means that no further step of "other" is pending.
  EXPECT_EQ(tm->pSequences["other"]->pTimer, 0u);
}

TEST_F(SequencerWindowTest, LiveTheMarkerFollowsTheShownSequenceOnly) {
  auto w = open(kTwo);
  w->selectSequence("walk");
  // Rows count from 0 here.
  auto marker = [&](std::size_t i) { return w->pTasksListButtons[i].pSeqIndex->isVisible; };
  EXPECT_TRUE(marker(0));
  tm->playSequence("walk");  // task 1 runs, then it waits before the pause
  EXPECT_TRUE(marker(1));
  EXPECT_FALSE(marker(0));
  // Another sequence stepping through leaves the marker alone.
  tm->playSequence("other");
  pf::engine().advance(100);
  EXPECT_TRUE(marker(1));
  EXPECT_FALSE(marker(0));
  // Once destroyed, the window hears no more steps.
  w->destroy();
  auto seq = tm->pSequences["walk"];
  // Hidden by hand, because it was still lit from the earlier run; only then would a step that
  // reached the window show as a change.
  w->pTasksListButtons[1].pSeqIndex->isVisible = false;
  tm->playSequence("walk");
  EXPECT_FALSE(marker(1));
  EXPECT_FALSE(marker(2));
}

// An edit under way when another sequence is chosen is written to the sequence it was typed
// for, and the one chosen is left alone.
TEST_F(SequencerWindowTest, AnEditEndedByChoosingAnotherSequenceKeepsToItsOwn) {
  auto w = open(kTwo);
  w->selectSequence("walk");
  w->editTaskTime(0);
  pf::injectTextInput("900");
  // Nothing in the test drops the focus: choosing the sequence has to end the edit, and do so
  // before the current sequence changes. In the other order, 900 would land in the first task of
  // "other".
  w->selectSequence("other");
  EXPECT_EQ(tm->pSequences["walk"]->pTasks[0].pTime, 900);
  EXPECT_EQ(tm->pSequences["other"]->pTasks[0].pTime, 10);
  EXPECT_EQ(w->pCurrentSequence, "other");

  pf::setKeyboardFocus(w->pSequenceNameTextField.get());
  w->pSequenceNameTextField->setText("");
  pf::injectTextInput("run");
  // The rename to "run" is finished on the way, and it makes "run" the current sequence for a
  // moment at most; the sequence chosen must win in the end, in the name field too.
  w->selectSequence("walk");
  EXPECT_EQ(tm->pSequences.count("run"), 1u);
  EXPECT_EQ(tm->pSequences.count("other"), 0u);
  EXPECT_EQ(w->pCurrentSequence, "walk");
  EXPECT_EQ(w->pSequenceNameTextField->text(), "walk");
}

TEST_F(SequencerWindowTest, AlertsWithoutSelection) {
  auto w = open();
  struct Case {
    void (SequencerWindow::*op)();
    const char* message;
  };
  // A window just opened has nothing selected, so these handlers must stop at the alert. The raw
  // pointer is needed in the call because unique_ptr has no operator for pointers to members.
  for (const Case& c : {Case{&SequencerWindow::onDeleteCurrentSequence, "No sequence selected"},
                        Case{&SequencerWindow::onAddTask, "No sequence selected"},
                        Case{&SequencerWindow::onDeleteCurrentTask, "No task selected"}}) {
    (w.get()->*c.op)();
    ASSERT_TRUE(pf::currentAlert()) << c.message;
    EXPECT_EQ(pf::currentAlert()->title, "Ops!");
    EXPECT_EQ(pf::currentAlert()->message, c.message);
    // Dismissed in each round, so that the next one finds its own alert and not this one.
    pf::dismissAlert();
  }
}

// A field shows when the window is visible and no overlay has switched the fields off. Both
// conditions must hold, whichever of the two changes last.
TEST_F(SequencerWindowTest, FieldsShowOnlyWithTheWindow) {
  auto w = open();
  w->toggleVisibility(false);
  EXPECT_FALSE(w->pSequenceNameTextField->isVisible);
  w->toggleTextFields(true);  // an overlay ended while the window is hidden
  EXPECT_FALSE(w->pSequenceNameTextField->isVisible);
  w->toggleVisibility(true);
  EXPECT_TRUE(w->pSequenceNameTextField->isVisible);
  // The focus is put on a field that is about to be hidden: hiding must release it, or keys would
  // go on reaching a field nobody sees.
  pf::setKeyboardFocus(w->pLoopsTextField.get());
  w->toggleTextFields(false);
  EXPECT_FALSE(w->pLoopsTextField->isVisible);
  EXPECT_EQ(pf::keyboardFocus(), nullptr);
}

}  // namespace
