/*
 * Opens the overlay that edits one action record and checks what it preselects and what it writes
 * back. A record goes in, the affected object is chosen first, then the action, then its parameter
 * fields, and only OK copies the choice into the record. The fixture keeps the record and logs the
 * three callbacks given to the overlay, so a test can see whether and in which order they ran. The
 * scene layers must be built before the overlay opens, as its list is made from them.
 */
#include "core/booksystem/editor/actionscreatoroverlay.h"

#include <gtest/gtest.h>

#include "core/booksystem/editor/actionstestkit.h"
#include "core/booksystem/editor/smarttextfield.h"
#include "core/booksystem/layoutscreen.h"
#include "platform/alert.h"
#include "platform/log.h"
#include "platform/text.h"

using namespace nolu;

namespace {

class OverlayTest : public actionstest::ActionsFixture {
 protected:
  void SetUp() override {
    ActionsFixture::SetUp();
    registerScreen<ActionsCreatorOverlay>(pf::engine().scenes());
    sceneLayer(
        "<layer id='l1'>"
        "<item type='image' id='cat' left='100' top='100' width='100' height='100'><file>red.png</file></item>"
        "<item type='group' id='box'>"
        "<item type='image' id='inner' left='300' top='100' width='50' height='50'><file>red.png</file></item>"
        "</item>"
        "<item type='image' id='dog' left='400' top='100' width='100' height='100'><file>red.png</file></item>"
        "</layer>");
    // This layer holds an item with the id of the first layer, l1, so looking up that id has two
    // candidates.
    sceneLayer("<layer id='cat2'><item type='image' id='l1' left='0' top='0' width='10' height='10'>"
               "<file>red.png</file></item></layer>");
  }
  ActionsCreatorOverlay* open(std::shared_ptr<ActionRecord> r) {
    // The fixture shares the record with the overlay, so the tests can read the result after the
    // overlay has closed.
    record = std::move(r);
    openActionsCreator(editor.get(), record,
                       {[this] { log.push_back("before"); }, [this] { log.push_back("modify"); },
                        [this] { log.push_back("after"); }});
    // The result is null if no overlay of this kind came up, which is why many tests assert on it
    // first.
    return dynamic_cast<ActionsCreatorOverlay*>(pf::engine().scenes().overlay());
  }
  static std::shared_ptr<ActionRecord> rec(std::vector<std::string> affected, std::string callback = "",
                                           std::vector<std::string> params = {}) {
    auto r = std::make_shared<ActionRecord>();
    r->event = "tap";
    r->affected = std::move(affected);
    r->callback = std::move(callback);
    r->params = std::move(params);
    return r;
  }
  std::shared_ptr<ActionRecord> record;
  std::vector<std::string> log;
};

TEST_F(OverlayTest, TheAffectedListIsTheSceneTree) {
  auto* o = open(rec({}));
  ASSERT_TRUE(o);
  std::vector<std::string> rows;
  for (auto& r : o->affectedRows) rows.push_back(r.group->name);
  // The three managers come first, then each layer followed by its items. The content of a group
  // comes right after the group: inner stands between box and dog.
  EXPECT_EQ(rows, (std::vector<std::string>{"affectedsoundmanager", "affectedscenemanager", "affectedsequencer",
                                            "layerl1", "affectedcat", "affectedbox", "affectedinner", "affecteddog",
                                            "layercat2", "affectedl1"}));
  // Nothing chosen yet: no actions, no parameters.
  EXPECT_FALSE(o->selectedObject);
  EXPECT_TRUE(o->actionRows.empty());
}

TEST_F(OverlayTest, SeveralAffectedIdsKeepTheirListWhileTheFirstStaysChosen) {
  auto* o = open(rec({"cat", "dog"}, "show", {"500", "200"}));
  ASSERT_TRUE(o && o->selectedObject);
  EXPECT_EQ(o->selectedObject->pId, "cat");
  EXPECT_EQ(o->selectedAction, "show");
  ASSERT_EQ(o->paramWidgets.size(), 2u);
  EXPECT_EQ(o->paramWidgets[0]->getValue(), "500");
  EXPECT_EQ(o->paramWidgets[1]->getValue(), "200");
  // OK without any new choice must keep both ids, although only the first one is shown as
  // selected.
  o->onOkButton();
  EXPECT_EQ(record->affected, (std::vector<std::string>{"cat", "dog"}));
  EXPECT_EQ(record->params, (std::vector<std::string>{"500", "200"}));
  EXPECT_EQ(log, (std::vector<std::string>{"before", "modify", "after"}));
  EXPECT_FALSE(pf::engine().scenes().overlay());

  o = open(record);
  // Choosing an object by hand replaces the whole list, so cat and dog become dog alone. The new
  // action starts with its own values of 0; the 500 and 200 of the old one are not carried over.
  o->selectAffectedItem(std::nullopt, "dog");
  o->selectAction(std::nullopt, "hide");
  o->onOkButton();
  EXPECT_EQ(record->affected, std::vector<std::string>{"dog"});
  EXPECT_EQ(record->callback, "hide");
  EXPECT_EQ(record->params, (std::vector<std::string>{"0", "0"}));
}

TEST_F(OverlayTest, StoredValuesAreShownAgainAsTexts) {
  auto* o = open(rec({"soundmanager"}, "playFX", {"bell", "2", "1"}));
  ASSERT_TRUE(o);
  ASSERT_EQ(o->paramWidgets.size(), 3u);
  EXPECT_EQ(o->paramWidgets[1]->getValue(), "2");
  EXPECT_EQ(o->paramWidgets[2]->getValue(), "1");  // "1" selects the choice "1"
}

// A stored record and the state the overlay must open in. An empty object, action or alert means
// that there must be none.
struct OpenCase {
  const char* name;
  std::vector<std::string> affected;
  const char* callback;
  std::vector<std::string> params;
  const char* object;  // "" none
  const char* action;  // "" none
  bool linePrinted;
  const char* alert;   // "" none
};

// A problem in the record drops only the part that does not fit: an unknown callback still leaves
// cat selected, and a third value for show still leaves the action selected. For l1 the layer is
// found before the item of the same name, and that leads to the alert.
const OpenCase kOpen[] = {
    {"unknown_first_id", {"nobody"}, "show", {"1"}, "", "", true, ""},
    {"callback_not_offered", {"cat"}, "thunder", {"3"}, "cat", "", true, ""},
    {"too_many_values", {"cat"}, "show", {"1", "2", "3"}, "cat", "show", true, ""},
    {"layer_id_first", {"l1"}, "show", {}, "l1", "", false, "This version doesn't support actions for item type layer"},
    {"new_record_from_the_sequencer", {}, "", {}, "", "", false, ""},
};

class OpenTest : public OverlayTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, SelectsWhatTheRecordNames) {
  const auto& c = GetParam();
  // The capture has to exist before the overlay opens, since the line is printed while the record
  // is being read.
  pf::PrintCapture cap;
  auto* o = open(rec(c.affected, c.callback, c.params));
  ASSERT_TRUE(o);
  EXPECT_EQ(o->selectedObject ? o->selectedObject->pId : "", c.object);
  EXPECT_EQ(o->selectedAction.value_or(""), c.action);
  EXPECT_EQ(cap.contains("Item has different number of parameters than expected"), c.linePrinted);
  if (*c.alert) {
    ASSERT_TRUE(pf::currentAlert());
    EXPECT_EQ(pf::currentAlert()->title, "Ops!");
    EXPECT_EQ(pf::currentAlert()->message, c.alert);
    // The alert belongs to the engine and not to the overlay, so it is closed here before the test
    // ends.
    pf::dismissAlert();
  } else {
    EXPECT_FALSE(pf::currentAlert());
  }
}

INSTANTIATE_TEST_SUITE_P(Records, OpenTest, ::testing::ValuesIn(kOpen),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayTest, OkNeedsAnObjectAndAnAction) {
  auto* o = open(rec({}));
  o->onOkButton();
  ASSERT_TRUE(pf::currentAlert());
  EXPECT_EQ(pf::currentAlert()->title, "Ops");
  EXPECT_EQ(pf::currentAlert()->message, "No affected item selected.");
  pf::dismissAlert();
  // Selects by row number with an empty id; row 0 is the sound manager.
  o->selectAffectedItem(0, "");
  EXPECT_EQ(o->selectedObject->pId, "soundmanager");
  o->onOkButton();
  ASSERT_TRUE(pf::currentAlert());
  EXPECT_EQ(pf::currentAlert()->message, "No action selected.");
  pf::dismissAlert();
  // A refused OK runs none of the callbacks and leaves the overlay open, so the choice can be
  // completed.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(pf::engine().scenes().overlay());
  o->selectAction(std::nullopt, "stopFX");
  o->onOkButton();
  EXPECT_EQ(record->affected, std::vector<std::string>{"soundmanager"});
  EXPECT_EQ(record->callback, "stopFX");
  EXPECT_TRUE(record->params.empty());
}

TEST_F(OverlayTest, CancelAsksTheWindowOnlyToTidy) {
  auto* o = open(rec({"cat"}));
  ASSERT_TRUE(o);
  o->onCancel();
  // Cancel runs the first callback alone and leaves the record as it was.
  EXPECT_EQ(log, std::vector<std::string>{"before"});
  EXPECT_FALSE(pf::engine().scenes().overlay());
  EXPECT_TRUE(record->callback.empty());
}

TEST_F(OverlayTest, AnEmptiedEffectTimeKeepsTheDelay) {
  auto* o = open(rec({"cat"}, "show", {"500", "300"}));
  auto* time = dynamic_cast<SmartTextField*>(o->paramWidgets[0].get());
  ASSERT_TRUE(time);
  time->pText->setText("");
  o->onOkButton();
  // The emptied field is stored as 0 and not left out. Parameters are told apart by position, so
  // without it the delay of 300 would move into the place of the effect time.
  EXPECT_EQ(record->params, (std::vector<std::string>{"0", "300"}));
}

TEST_F(OverlayTest, ParametersWithoutAny) {
  auto* o = open(rec({"cat"}, "stopTransitions"));
  ASSERT_TRUE(o);
  // An action that takes no parameters opens without any fields.
  EXPECT_TRUE(o->paramWidgets.empty());
}

}  // namespace
