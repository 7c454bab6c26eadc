#include "core/booksystem/editor/eventswindow.h"

#include <gtest/gtest.h>

#include "core/booksystem/editor/actionstestkit.h"
#include "platform/alert.h"
#include "platform/log.h"
#include "platform/scrollview.h"

using namespace nolu;
using actionstest::opened;

namespace {

// Records which callbacks ran, by name.
struct Calls {
  // Grows in the order the callbacks run, so a test can compare both which ran and when.
  std::vector<std::string> names;
  Calls() {
    for (const char* n : {"probeA", "probeB"})
      actionCallbacks()[n] = [this, n](TriggersManager&, TriggerSource*, const ActionRecord&, const pf::Event*) {
        names.push_back(n);
      };
  }
  // The registered callbacks hold this object's address, so they must leave the shared table
  // before it goes.
  ~Calls() {
    actionCallbacks().erase("probeA");
    actionCallbacks().erase("probeB");
  }
};

class EventsWindowTest : public actionstest::ActionsFixture {
 protected:
  // Builds the window first, then puts its finished group into the editor's view. The caller owns
  // the window.
  std::unique_ptr<EventsWindow> open() {
    auto w = std::make_unique<EventsWindow>(editor.get());
    w->build();
    editor->view->insert(w->pDisplayGroup);
    return w;
  }
  std::vector<std::string> events(const EventsWindow& w) {
    std::vector<std::string> out;
    for (auto& b : w.pEventButtons) out.push_back(b.event);
    return out;
  }
  // Cat has three actions that parse and one piece that does not, dog has none, and the text field
  // is of a type without events.
  SceneLayer& scene() {
    return sceneLayer(
        "<layer id='l1'>"
        "<item type='image' id='cat' left='100' top='100' width='100' height='100'"
        " actions='touch:(show);tap:(probeA);nonsense;onLoad:(hide,[cat],[5|5])'><file>red.png</file></item>"
        "<item type='image' id='dog' left='400' top='100' width='100' height='100'><file>red.png</file></item>"
        "<item type='textfield' id='words' left='400' top='400' width='100' height='100'/>"
        "</layer>");
  }
  Calls calls;
};

TEST_F(EventsWindowTest, WithoutSelectionTheSceneAndItsEnterScene) {
  scene();
  auto w = open();
  EXPECT_EQ(events(*w), std::vector<std::string>{"enterScene"});
  EXPECT_EQ(w->pCurrentEvent, "enterScene");
  w->onAddAction();
  ASSERT_EQ(opened().count, 1);
  // Without a selection the new action acts on the scene itself until the answer names another
  // target.
  EXPECT_EQ(opened().action->affected, std::vector<std::string>{"scene1"});
  EXPECT_EQ(opened().action->source, editor.get());
  ok("playMusic", {}, {"soundmanager"});
  EXPECT_EQ(editor->sceneXML->attrOr("actions"), "enterScene:(playMusic,[soundmanager])");
  ASSERT_EQ(w->pActionsButtons.size(), 1u);
}

TEST_F(EventsWindowTest, EventsPerTypeAndTheFirstChosen) {
  scene();
  sceneLayer("<layer id='l2'><item type='game' id='g' gamemodule='nothing'/></layer>");
  auto w = open();
  editor->selectItem(item("cat"));
  w->selectItem(item("cat"));
  // Cat also has a touch action, but the buttons come from the item's type, so touch is not
  // offered.
  EXPECT_EQ(events(*w), (std::vector<std::string>{"tap", "onLoad"}));
  EXPECT_EQ(w->pCurrentEvent, "tap");
  if (auto* game = item("g")) {
    w->selectItem(game);
    EXPECT_EQ(w->pCurrentEvent, "onLoad");
    EXPECT_EQ(events(*w).size(), 6u);
  }
  pf::PrintCapture cap;
  ASSERT_TRUE(item("words"));
  w->selectItem(item("words"));
  EXPECT_TRUE(cap.contains("Selected Item Type has no events associated."));
  // With no event chosen, buttons and rows of the former selection must go too, or an add would go
  // to the wrong item.
  EXPECT_TRUE(w->pEventButtons.empty());
  EXPECT_TRUE(w->pActionsButtons.empty());
  EXPECT_FALSE(w->pCurrentEvent);
  w->onAddAction();  // nothing to add to
  EXPECT_EQ(opened().count, 0);
  w->onDeleteCurrentAction();
  ASSERT_TRUE(pf::currentAlert());
  EXPECT_EQ(pf::currentAlert()->message, "No action selected");
  pf::dismissAlert();
}

TEST_F(EventsWindowTest, AddThenCancelLeavesRowsAndXmlAsTheyWere) {
  scene();
  auto w = open();
  w->selectItem(item("cat"));
  const std::string before = item("cat")->pItemXML->attrOr("actions");
  const auto records = tm->pActions.size();
  ASSERT_EQ(w->pActionsButtons.size(), 1u);
  w->onAddAction();
  // The record exists as soon as the overlay opens, so cancelling has to take it out again.
  EXPECT_EQ(tm->pActions.size(), records + 1);
  cancel();
  EXPECT_EQ(tm->pActions.size(), records);
  EXPECT_EQ(w->pActionsButtons.size(), 1u);
  EXPECT_EQ(item("cat")->pItemXML->attrOr("actions"), before);
}

TEST_F(EventsWindowTest, OkWritesEveryEventAndKeepsUnparsedPieces) {
  scene();
  auto w = open();
  w->selectItem(item("cat"));
  w->onAddAction();
  ok("hide", {"500", "0"});
  EXPECT_EQ(item("cat")->pItemXML->attrOr("actions"),
            "touch:(show,[cat]);tap:(probeA,[cat]);onLoad:(hide,[cat],[5|5]);tap:(hide,[cat],[500|0]);nonsense");
  ASSERT_EQ(w->pActionsButtons.size(), 2u);
  EXPECT_FALSE(w->pCurrentAction);
}

TEST_F(EventsWindowTest, FirstTapSelectsSecondOpensAndDeletingTheLastRemovesTheAttribute) {
  sceneLayer("<layer id='l1'><item type='image' id='dog' left='400' top='100' width='100' height='100'"
             " actions='tap:(probeA)'><file>red.png</file></item></layer>");
  auto w = open();
  w->selectItem(item("dog"));
  ASSERT_EQ(w->pActionsButtons.size(), 1u);
  // One tap only selects the row, which lets delete know its target without opening the overlay.
  w->onTapActionButton(0);
  EXPECT_EQ(opened().count, 0);
  EXPECT_EQ(w->pCurrentAction, w->pActionsButtons[0].record);
  w->onDeleteCurrentAction();
  ASSERT_TRUE(pf::currentAlert());
  EXPECT_EQ(pf::currentAlert()->title, "Delete!");
  pf::dismissAlert(1);  // "No"
  EXPECT_EQ(w->pActionsButtons.size(), 1u);
  w->onDeleteCurrentAction();
  pf::dismissAlert(0);  // "Yes"
  EXPECT_TRUE(w->pActionsButtons.empty());
  // The attribute is removed, not left empty; the next add has to create it again.
  EXPECT_FALSE(item("dog")->pItemXML->hasAttr("actions"));
  w->onAddAction();
  ok("show");
  EXPECT_EQ(item("dog")->pItemXML->attrOr("actions"), "tap:(show,[dog])");
}

// A changed record runs its new callback at the next event: the listener reads the record
// when the event comes, so nothing is bound anew.
TEST_F(EventsWindowTest, LiveAChangedActionRunsItsNewCallbackWithoutRebinding) {
  sceneLayer("<layer id='l1'><item type='image' id='dog' left='600' top='300' width='100' height='100'"
             " actions='tap:(probeA)'><file>red.png</file></item></layer>");
  tm->enableTriggers();
  auto w = open();
  // Hidden, the window cannot lie over the item and take the taps meant for it.
  w->toggleVisibility(false);
  w->selectItem(item("dog"));
  const auto b = item("dog")->pDisplayGroup->contentBounds();
  const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
  pf::engine().tap(cx, cy);
  EXPECT_EQ(calls.names, std::vector<std::string>{"probeA"});
  const auto handler = tm->pActions.back()->handler;
  w->onTapActionButton(0);
  // The second tap on the same row opens the action that the first one selected.
  w->onTapActionButton(0);
  ASSERT_EQ(opened().count, 1);
  ok("probeB");
  // The same handler proves that no new listener was bound; a second one would also have put an
  // extra name in the list.
  EXPECT_EQ(tm->pActions.back()->handler, handler);
  pf::engine().tap(cx, cy);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"probeA", "probeB"}));
}

// The answer arrives after the window was destroyed and freed, so its callback must not use the
// window; getting past ok without a crash is the result.
TEST_F(EventsWindowTest, AnOverlayAnsweringAfterTheWindowIsGoneCallsNothing) {
  scene();
  auto w = open();
  w->selectItem(item("cat"));
  w->onAddAction();
  w->destroy();
  w.reset();
  ok("hide");  // must not reach the gone window
  SUCCEED();
}

}  // namespace
