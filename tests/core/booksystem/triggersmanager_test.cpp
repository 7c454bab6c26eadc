/*
 * Checks how a TriggersManager turns action strings into records, writes them back, binds them to
 * display-group events and runs them. The parsing half reads a string, compares the records and
 * the printed syntax message, then feeds the written form through the reader again. The dispatch
 * half builds small layers that hand their items and actions to the manager, enables triggers,
 * injects taps, touches or scene events, and inspects what a recording callback received.
 * Callbacks live in one registry shared by name, so the recorder registers itself there and
 * removes itself afterwards. The last tests drive the fade and transition operations by advancing
 * the engine's clock by hand.
 */
#include "core/booksystem/triggersmanager.h"

#include <gtest/gtest.h>

#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/layertestkit.h"
#include "support/xml.h"

using namespace nolu;
using layertest::LayerFixture;

namespace {

// Plain-value copy of a record's four text fields, so a whole expected list can be compared in one
// EXPECT_EQ. Source, handler and the sequencer flag are left out and checked separately.
struct Rec {
  std::string event, callback;
  std::vector<std::string> affected, params;
  bool operator==(const Rec&) const = default;
};

// Lets a failed comparison print readable records. The quotes matter: a list holding one empty
// string prints as [''] while an empty list prints as [], and the parser tests depend on that
// difference.
std::ostream& operator<<(std::ostream& os, const Rec& r) {
  os << "{" << r.event << " " << r.callback << " [";
  for (auto& a : r.affected) os << "'" << a << "'";
  os << "] [";
  for (auto& p : r.params) os << "'" << p << "'";
  return os << "]}";
}

// Selects who owns the parsed text: Item has the id "cat", Page has "p1", NoId has its id reset,
// and Sequencer goes through parseSequencerActions with no source at all.
enum class Src { Item, Page, Sequencer, NoId };

struct ParseCase {
  const char* name;
  Src src;
  const char* text;
  // Expected records in text order; the list may be non-empty even when syntaxError is true,
  // because good pieces survive a bad neighbour.
  std::vector<Rec> records;
  bool syntaxError;
  // What actionsToString gives for the records. It can differ from text: defaulted affected ids
  // are spelled out, and ignored characters or fields are gone.
  const char* written;
};

// Semicolons part actions, commas part fields and bars part list elements. The reader drops the
// first and last character of a list field without checking that they are brackets, so "xay" reads
// as "a" and "[]" gives one empty string. In nested_call, "((s,))" has the content "(s,)", hence
// callback "(s" and the field ")", which strips to an empty string. It is written back with ")]"
// instead of "[]", because the ")" balances the parenthesis inside the callback and is stripped
// again on reading.
const ParseCase kParseCases[] = {
    {"full", Src::Item, "tap:(show,[a|b],[100|200])", {{"tap", "show", {"a", "b"}, {"100", "200"}}}, false,
     "tap:(show,[a|b],[100|200])"},
    {"two_actions", Src::Item, "tap:(show,[a]);onLoad:(hide)",
     {{"tap", "show", {"a"}, {}}, {"onLoad", "hide", {"cat"}, {}}}, false, "tap:(show,[a]);onLoad:(hide,[cat])"},
    {"trailing_semicolon", Src::Item, "tap:(show,[a]);", {{"tap", "show", {"a"}, {}}}, true, "tap:(show,[a])"},
    {"space_before_colon", Src::Item, "tap :(show)", {{"tap ", "show", {"cat"}, {}}}, false, "tap :(show,[cat])"},
    {"bare_brackets", Src::Item, "tap:(show,[])", {{"tap", "show", {""}, {}}}, false, "tap:(show,[])"},
    {"bare_params", Src::Item, "tap:(show,[a],[])", {{"tap", "show", {"a"}, {""}}}, false, "tap:(show,[a],[])"},
    {"no_affected_on_item", Src::Item, "tap:(hide)", {{"tap", "hide", {"cat"}, {}}}, false, "tap:(hide,[cat])"},
    {"no_affected_on_page", Src::Page, "enterPage:(playMusic)", {{"enterPage", "playMusic", {"p1"}, {}}}, false,
     "enterPage:(playMusic,[p1])"},
    {"sequence_task", Src::Sequencer, "x:(playMusic)", {{"x", "playMusic", {}, {}}}, false, "x:(playMusic)"},
    {"source_without_id", Src::NoId, "enterScene:(stopMusic)", {{"enterScene", "stopMusic", {}, {}}}, false,
     "enterScene:(stopMusic)"},
    {"empty_elements", Src::Item, "tap:(show,[a||b])", {{"tap", "show", {"a", "", "b"}, {}}}, false,
     "tap:(show,[a||b])"},
    {"brackets_not_checked", Src::Item, "tap:(show,xay)", {{"tap", "show", {"a"}, {}}}, false, "tap:(show,[a])"},
    {"text_around_call", Src::Item, "tap:xx(show,[a])yy:ignored", {{"tap", "show", {"a"}, {}}}, false,
     "tap:(show,[a])"},
    {"extra_fields", Src::Item, "tap:(show,[a],[1],[zz])", {{"tap", "show", {"a"}, {"1"}}}, false,
     "tap:(show,[a],[1])"},
    {"no_colon", Src::Item, "tap(show)", {}, true, ""},
    {"no_parentheses", Src::Item, "tap:show", {}, true, ""},
    {"unbalanced", Src::Item, "tap:(show", {}, true, ""},
    {"first_open_unmatched", Src::Item, "tap:((show,[a])", {{"tap", "show", {"a"}, {}}}, false, "tap:(show,[a])"},
    {"later_open_unmatched", Src::Item, "tap:x(y(show,[a])", {{"tap", "show", {"a"}, {}}}, false, "tap:(show,[a])"},
    {"earliest_matched_open_wins", Src::Item, "tap:((a)(b)", {{"tap", "a", {"cat"}, {}}}, false, "tap:(a,[cat])"},
    {"nested_call", Src::Item, "tap:((s,))", {{"tap", "(s", {""}, {}}}, false, "tap:((s,)])"},
    {"bad_piece_among_good", Src::Item, "tap:(show,[a]);bogus;onLoad:(hide,[b])",
     {{"tap", "show", {"a"}, {}}, {"onLoad", "hide", {"b"}, {}}}, true, "tap:(show,[a]);onLoad:(hide,[b])"},
    {"empty_text", Src::Item, "", {}, true, ""},
};

class ParseTest : public LayerFixture, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, GivesRecordsAndWritesThemBack) {
  const auto& c = GetParam();
  TriggersManager tm;
  TriggerSource item;
  item.pId = c.src == Src::Page ? "p1" : "cat";
  // Must exist before the parse calls, since the syntax message is printed while parsing.
  pf::PrintCapture cap;
  std::vector<ActionRecordPtr> got;
  if (c.src == Src::Sequencer) {
    got = tm.parseSequencerActions(c.text);
  } else {
    // Without an id there is nothing to fall back on, so a missing affected list stays empty
    // instead of becoming the source's own id.
    if (c.src == Src::NoId) item.pId.reset();
    got = tm.parseActions(&item, c.text);
  }
  std::vector<Rec> recs;
  for (auto& r : got) {
    recs.push_back({r->event, r->callback, r->affected, r->params});
    // Item records point back at the very source object passed in; sequencer records carry a null
    // source and are marked by their flag instead.
    EXPECT_EQ(r->source, c.src == Src::Sequencer ? nullptr : &item);
    EXPECT_EQ(r->sequencer, c.src == Src::Sequencer);
    // Zero means not bound to any listener. Parsing alone binds nothing; that waits for the enable
    // calls.
    EXPECT_EQ(r->handler, 0u);
  }
  EXPECT_EQ(recs, c.records);
  // Checks both directions: the message must appear for faulty text and must be absent otherwise.
  // It quotes the whole action string, not just the piece that failed.
  EXPECT_EQ(cap.contains(std::string("Syntax Error in Trigger: ") + c.text), c.syntaxError);
  EXPECT_EQ(TriggersManager::actionsToString(got), c.written);
}

// The case name becomes part of the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ActionStrings, ParseTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ActionWriter, ParametersWithoutAffectedIdsStayParameters) {
  TriggersManager tm;
  auto r = std::make_shared<ActionRecord>();
  r->event = "x";
  r->callback = "playMusic";
  r->params = {"song", "-1"};
  const std::string text = TriggersManager::actionsToString({r});
  // The empty "[]" holds the place of the affected list. Without it, "[song|-1]" would be the
  // second field and read back as affected ids.
  EXPECT_EQ(text, "x:(playMusic,[],[song|-1])");
  auto back = tm.parseSequencerActions(text);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->params, (std::vector<std::string>{"song", "-1"}));
  // The placeholder reads back as one empty id, not as an empty list, so this hand-built record
  // does not return exactly as it was; its parameters do.
  EXPECT_EQ(back[0]->affected, (std::vector<std::string>{""}));
}

// Every string the reader accepts reads back, once written, as the same records, whatever
// parentheses its fields hold: all strings of a small alphabet up to a length, after an event.
TEST(ActionWriter, WrittenRecordsReadBackTheSame) {
  TriggersManager tm;
  TriggerSource item;
  item.pId = "cat";
  const bool printing = pf::printEnabled();
  // Most strings tried below may be rejected with a printed message, so printing is switched off;
  // the earlier setting is kept to be put back at the end.
  pf::setPrintEnabled(false);
  // Compares only the text fields. The two lists hold separate record objects, so comparing the
  // pointers would always fail.
  auto same = [](const std::vector<ActionRecordPtr>& a, const std::vector<ActionRecordPtr>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i]->event != b[i]->event || a[i]->callback != b[i]->callback || a[i]->affected != b[i]->affected ||
          a[i]->params != b[i]->params)
        return false;
    return true;
  };
  // Holds each character with a meaning inside a call, plus one ordinary letter. Seven characters
  // up to length 6 make 7 + 49 + 343 + 2401 + 16807 + 117649 = 137256 strings, each read by both
  // parsers.
  const std::string alphabet = "(),[]a|";
  std::vector<std::string> level = {""};
  int accepted = 0;
  for (int len = 1; len <= 6; ++len) {
    // Each round extends every string of the previous length by one character, so level holds
    // exactly the strings of length len.
    std::vector<std::string> next;
    for (const auto& stem : level)
      for (char c : alphabet) next.push_back(stem + c);
    level = std::move(next);
    for (const auto& call : level) {
      const std::string text = "tap:" + call;
      for (bool sequencer : {false, true}) {
        auto first = sequencer ? tm.parseSequencerActions(text) : tm.parseActions(&item, text);
        // An empty result means the reader rejected the string; the round-trip promise covers
        // accepted text only.
        if (first.empty()) continue;
        ++accepted;
        const std::string written = TriggersManager::actionsToString(first);
        auto again = sequencer ? tm.parseSequencerActions(written) : tm.parseActions(&item, written);
        ASSERT_TRUE(same(first, again)) << text << " written as " << written;
        // Writing is stable: text that has been written once is reproduced unchanged after another
        // read.
        EXPECT_EQ(TriggersManager::actionsToString(again), written) << text;
      }
    }
  }
  pf::setPrintEnabled(printing);
  // Guards against an empty success: if the reader began rejecting nearly everything, the loop
  // above would compare nothing and still pass.
  EXPECT_GT(accepted, 10000);
}

TEST(ActionWriter, PauseTaskAndEmptyList) {
  SequenceTask pause;
  pause.isPause = true;
  // The flag alone decides the output here, as the task is given no records.
  EXPECT_EQ(TriggersManager::actionsToString(pause), "pause");
  EXPECT_EQ(TriggersManager::actionsToString(std::vector<ActionRecordPtr>{}), "");
}

// Pieces a source's `actions` held that do not read as actions survive a rewrite of that
// source: they follow its records, unchanged, and a second reading keeps them apart again.
struct UnparsedCase {
  const char* name;
  const char* text;
  // The rejected pieces in their original order, without the empty ones that stray semicolons
  // leave.
  std::vector<std::string> pieces;
  const char* rewritten;
};

// In several_in_order the text splits into "x(y", "tap:(show)", ":(" and an empty piece. Only the
// second is an action, so it is written first with its defaulted id "cat"; the two bad pieces
// follow in order and the empty one vanishes.
const UnparsedCase kUnparsedCases[] = {
    {"none", "tap:(show,[a])", {}, "tap:(show,[a])"},
    {"between_records", "tap:(show,[a]);bogus;onLoad:(hide,[b])", {"bogus"},
     "tap:(show,[a]);onLoad:(hide,[b]);bogus"},
    {"several_in_order", "x(y;tap:(show);:(;", {"x(y", ":("}, "tap:(show,[cat]);x(y;:("},
    {"only_bad", "tap:show", {"tap:show"}, "tap:show"},
    {"empty_pieces_carry_nothing", ";;tap:(hide,[a]);", {}, "tap:(hide,[a])"},
};

class UnparsedTest : public LayerFixture, public ::testing::WithParamInterface<UnparsedCase> {};

TEST_P(UnparsedTest, AreKeptPerSourceAndWrittenAfterTheRecords) {
  const auto& c = GetParam();
  TriggersManager tm;
  TriggerSource item, other;
  item.pId = "cat";
  other.pId = "dog";
  tm.addActions(&item, c.text);
  // A second source with its own bad piece in the same manager shows that pieces are stored per
  // source, not in one common list.
  tm.addActions(&other, "tap:(show);nonsense");
  EXPECT_EQ(tm.getUnparsedActions(&item), c.pieces);
  EXPECT_EQ(tm.sourceActionsToString(&item), c.rewritten);
  // Read again, the rewritten text gives the same pieces and the same text.
  TriggersManager again;
  again.addActions(&item, c.rewritten);
  EXPECT_EQ(again.getUnparsedActions(&item), c.pieces);
  EXPECT_EQ(again.sourceActionsToString(&item), c.rewritten);
  // Another source's pieces are its own, and go with it.
  EXPECT_EQ(tm.getUnparsedActions(&other), std::vector<std::string>{"nonsense"});
  // Removal drops the leftover pieces along with the source, although this source was only ever
  // given through addActions.
  tm.removeItem(&other);
  EXPECT_TRUE(tm.getUnparsedActions(&other).empty());
  EXPECT_EQ(tm.getUnparsedActions(&item), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(Pieces, UnparsedTest, ::testing::ValuesIn(kUnparsedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ActionWriter, TaskKeepsItsUnparsedPiecesAfterItsRecords) {
  TriggersManager tm;
  auto seqs = nolu::testing::xml("<sequences><sequence id='s'><task time='0' actions='bad;x:(playFX,[soundmanager],[a])'/>"
                  "</sequence></sequences>");
  tm.addSequences(seqs);
  ASSERT_EQ(tm.pSequences.count("s"), 1u);
  auto& task = tm.pSequences["s"]->pTasks[0];
  // A task has no source object to file the piece under, so it is kept in the task itself.
  EXPECT_EQ(task.unparsed, std::vector<std::string>{"bad"});
  ASSERT_EQ(task.pActions.size(), 1u);
  // With the records gone, the leftover piece must still be written, and with no semicolon in
  // front of it.
  task.pActions.clear();
  EXPECT_EQ(TriggersManager::actionsToString(task), "bad");
}

// ---------------------------------------------------------------- dispatch and binding

struct Probe {
  struct Call {
    std::string callback;
    // Null when the affected id matches no registered item.
    TriggerSource* item;
    std::vector<std::string> params;
    bool hadEvent;
  };
  std::vector<Call> calls;
  Probe() {
    // The lambda keeps a pointer to this object, so the probe must stay at one address for as long
    // as it is registered.
    actionCallbacks()["probe"] = [this](TriggersManager&, TriggerSource* item, const ActionRecord& r, const pf::Event* e) {
      calls.push_back({r.callback, item, r.params, e != nullptr});
    };
  }
  ~Probe() { actionCallbacks().erase("probe"); }
};

class TriggersTest : public LayerFixture {
 protected:
  // Two overlapping pictures: "under" below "top".
  SceneLayer& twoItems(TriggersManager& tm, const std::string& topActions, const std::string& underActions = "") {
    return build(
        "<layer><item type='image' id='under' left='666' top='480' width='100' height='100'" +
        (underActions.empty() ? std::string() : " actions='" + underActions + "'") +
        "><file>red.png</file></item>"
        "<item type='image' id='top' left='666' top='480' width='100' height='100' actions='" +
        topActions + "'><file>red.png</file></item></layer>",
        &tm);
  }
  // A fixture is created anew for each test, so the list of calls starts empty every time.
  Probe probe;
};

TEST_F(TriggersTest, RunsOncePerAffectedIdWithTheRegisteredItem) {
  TriggersManager tm;
  auto& layer = twoItems(tm, "tap:(probe,[under|nothing|under],[7])");
  tm.enableTriggers();
  EXPECT_TRUE(tm.pTouchTriggersEnabled);
  pf::engine().tap(1334 / 2.0, 750 / 2.0);
  // One call per listed id, in order: the repeated "under" runs twice, and the unknown "nothing"
  // still runs, with a null item.
  ASSERT_EQ(probe.calls.size(), 3u);
  EXPECT_EQ(probe.calls[0].item, layer.getItemById("under"));
  EXPECT_EQ(probe.calls[1].item, nullptr);
  EXPECT_EQ(probe.calls[2].item, layer.getItemById("under"));
  EXPECT_EQ(probe.calls[0].params, std::vector<std::string>{"7"});
  EXPECT_TRUE(probe.calls[0].hadEvent);
}

TEST_F(TriggersTest, UnknownCallbackDoesNothing) {
  TriggersManager tm;
  twoItems(tm, "tap:(noSuchCallback,[under])");
  tm.enableTriggers();
  pf::engine().tap(667, 375);
  // The record is bound and the tap arrives, but a name absent from the registry is passed over.
  EXPECT_TRUE(probe.calls.empty());
}

TEST_F(TriggersTest, ConsumedTapDoesNotReachTheItemBelow) {
  TriggersManager tm;
  auto& layer = twoItems(tm, "tap:(probe)");
  int below = 0;
  // Added straight to the group, outside the manager, to tell whether the tap gets past the top
  // picture.
  layer.getItemById("under")->pDisplayGroup->addEventListener("tap", [&](pf::Event&) {
    ++below;
    return true;
  });
  tm.enableTriggers();
  pf::engine().tap(667, 375);
  EXPECT_EQ(probe.calls.size(), 1u);
  EXPECT_EQ(below, 0);
  // Once the manager's listener is gone nothing on top consumes the tap, so the next one falls
  // through to the lower picture.
  tm.disableTriggers();
  EXPECT_FALSE(tm.pTouchTriggersEnabled);
  pf::engine().tap(667, 375);
  EXPECT_EQ(probe.calls.size(), 1u);
  EXPECT_EQ(below, 1);  // the item's own listener stayed
}

TEST_F(TriggersTest, SeveralRecordsOnOneEventRunInOrderAndEnablingTwiceBindsOnce) {
  TriggersManager tm;
  twoItems(tm, "tap:(probe,[a],[1]);tap:(probe,[a],[2])");
  tm.enableTriggers();
  // Records that already have a handler must not be bound again; a second binding would give four
  // calls instead of two.
  tm.enableTriggers();
  pf::engine().tap(667, 375);
  ASSERT_EQ(probe.calls.size(), 2u);
  EXPECT_EQ(probe.calls[0].params[0], "1");
  EXPECT_EQ(probe.calls[1].params[0], "2");
}

TEST_F(TriggersTest, TouchRunsOnEveryPhase) {
  TriggersManager tm;
  twoItems(tm, "touch:(probe,[a])");
  tm.enableTriggers();
  auto& e = pf::engine();
  e.injectTouch("began", 667, 375);
  e.injectTouch("moved", 668, 376);
  e.injectTouch("moved", 669, 377);
  e.injectTouch("ended", 669, 377);
  // One began, two moved and one ended: a touch record runs for each phase, not once per gesture.
  EXPECT_EQ(probe.calls.size(), 4u);
}

TEST_F(TriggersTest, TouchTriggersBindOnlyTouchAndTap) {
  TriggersManager tm;
  auto& layer = twoItems(tm, "tap:(probe,[t]);onLoad:(probe,[l])");
  tm.enableTouchTriggers();
  EXPECT_TRUE(tm.pTouchTriggersEnabled);
  // The onLoad record stayed unbound, so raising that event reaches no callback.
  layer.dispatchOnLoadEvent();
  EXPECT_TRUE(probe.calls.empty());
  pf::engine().tap(667, 375);
  EXPECT_EQ(probe.calls.size(), 1u);
  tm.disableTouchTriggers();
  EXPECT_FALSE(tm.pTouchTriggersEnabled);
  pf::engine().tap(667, 375);
  EXPECT_EQ(probe.calls.size(), 1u);
}

TEST_F(TriggersTest, RemoveActionUnbindsItAndKeepsTheOthers) {
  TriggersManager tm;
  auto& layer = twoItems(tm, "tap:(probe,[a],[1]);tap:(probe,[a],[2])");
  tm.enableTriggers();
  // These shared pointers keep the records alive after the manager drops them, which is why
  // recs[0] can still be passed and inspected below.
  auto recs = tm.getItemActionsByEvent(layer.getItemById("top"), "tap");
  ASSERT_EQ(recs.size(), 2u);
  tm.removeAction(recs[0]);
  tm.removeAction(recs[0]);  // no longer there: nothing
  EXPECT_EQ(tm.pActions.size(), 1u);
  // Removal resets the handler as well, so the record no longer claims a listener.
  EXPECT_EQ(recs[0]->handler, 0u);
  pf::engine().tap(667, 375);
  ASSERT_EQ(probe.calls.size(), 1u);
  EXPECT_EQ(probe.calls[0].params[0], "2");
}

TEST_F(TriggersTest, RecordWithoutSourceStopsTheEnabling) {
  TriggersManager tm;
  auto& layer = twoItems(tm, "tap:(probe,[a])");
  auto orphan = std::make_shared<ActionRecord>();
  orphan->event = "tap";
  orphan->callback = "probe";
  // Placed first so that enabling meets it before the valid record. Enabling stops there: the
  // later record keeps handler 0 and the enabled flag stays false.
  tm.pActions.insert(tm.pActions.begin(), orphan);
  pf::PrintCapture cap;
  tm.enableTriggers();
  EXPECT_TRUE(cap.contains("Event source not defined at item: "));
  EXPECT_FALSE(tm.pTouchTriggersEnabled);
  EXPECT_EQ(tm.getItemActions(layer.getItemById("top"))[0]->handler, 0u);
}

TEST_F(TriggersTest, RecordWithoutEventStopsTheEnabling) {
  TriggersManager tm;
  TriggerSource src;
  src.pId = "s";
  // Gives the source a group to bind on, leaving the missing event as the only thing to complain
  // about.
  src.pDisplayGroup = pf::newGroup();
  // Nothing stands before the colon, yet the text parses; the empty event name is only noticed
  // when triggers are enabled.
  tm.addActions(&src, ":(probe)");
  pf::PrintCapture cap;
  tm.enableTriggers();
  EXPECT_TRUE(cap.contains("Event type not defined at item: s"));
}

TEST_F(TriggersTest, LookupsFindTheFirstAddedAndTheSourcesRecords) {
  TriggersManager tm;
  TriggerSource a, b;
  a.pId = b.pId = "same";
  tm.addItem(&a);
  tm.addItem(&b);
  // Ids need not be unique: the source added first wins.
  EXPECT_EQ(tm.getItemById("same"), &a);
  EXPECT_EQ(tm.getItemById("none"), nullptr);
  tm.addActions(&a, "tap:(show);onLoad:(hide);tap:(hide)");
  tm.addActions(&b, "tap:(show)");
  // Records are matched by source object, not by id. The other source shares the id "same", but
  // its record is not counted.
  EXPECT_EQ(tm.getItemActions(&a).size(), 3u);
  auto taps = tm.getItemActionsByEvent(&a, "tap");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[1]->callback, "hide");
}

// ---------------------------------------------------------------- the item operations

TEST_F(TriggersTest, ShowAndHideFadeAndToggleVisibility) {
  TriggersManager tm;
  auto& layer = build("<layer><item type='image' id='a' visible='0' width='10' height='10'>red.png</item></layer>", &tm);
  auto g = layer.getItemById("a")->pDisplayGroup;
  EXPECT_FALSE(g->isVisible);
  // With no parameters the change takes effect at once, without advancing the clock.
  tm.showItem(layer.getItemById("a"), {});
  EXPECT_TRUE(g->isVisible);
  EXPECT_DOUBLE_EQ(g->alpha, 1);
  // A 300 ms fade after a 100 ms delay. At 250 ms the fade has run 150 of its 300 ms, so alpha is
  // near 0.5.
  tm.hideItem(layer.getItemById("a"), {"300", "100"});
  pf::engine().advance(250);
  EXPECT_NEAR(g->alpha, 0.5, 0.12);
  // The group stays visible while it fades; visibility is switched off only when the fade ends, at
  // 400 ms.
  EXPECT_TRUE(g->isVisible);
  pf::engine().advance(200);
  EXPECT_DOUBLE_EQ(g->alpha, 0);
  EXPECT_FALSE(g->isVisible);
}

TEST_F(TriggersTest, PlayTransitionMessagesLeaveTheItemAlone) {
  TriggersManager tm;
  auto& layer = build(
      "<layer><item type='image' id='plain' left='5' width='10' height='10'>red.png</item>"
      "<item type='image' id='moving' left='0' top='0' width='10' height='10'>red.png"
      "<transitions><transition id='go' x='300' time='1000' transition='nil'/></transitions></item></layer>",
      &tm);
  pf::PrintCapture cap;
  tm.playTransition(layer.getItemById("plain"), "go");
  // Messages are compared literally, including the tab before the id.
  EXPECT_TRUE(cap.contains("Item has no transitions\tplain"));
  tm.playTransition(layer.getItemById("moving"), "back");
  EXPECT_TRUE(cap.contains("Item han no transition with id\tback"));
  // Time passes so that a wrongly started tween would show: halfway through "go", the item would
  // have left x = 0.
  pf::engine().advance(500);
  EXPECT_DOUBLE_EQ(layer.getItemById("plain")->pDisplayGroup->x, 5);
  EXPECT_DOUBLE_EQ(layer.getItemById("moving")->pDisplayGroup->x, 0);
}

struct EasingCase {
  const char* name;
  // True when the name is expected to give constant speed, which includes names that are not
  // recognised.
  bool linear;
};

class TransitionEasingTest : public LayerFixture, public ::testing::WithParamInterface<EasingCase> {};

// A quarter of the 1000 ms move to x = 300 puts a linear tween at 75. Eased curves must be more
// than 20 away from that point, well outside the tolerance of 12 for the linear ones.
TEST_P(TransitionEasingTest, OnlyTheBookNamesEase) {
  TriggersManager tm;
  const std::string easing = GetParam().name;
  auto& layer = build(
      "<layer><item type='image' id='m' left='0' top='0' width='10' height='10'>red.png"
      "<transitions><transition id='go' x='300' time='1000'" +
          (easing.empty() ? std::string() : " transition='" + easing + "'") +
          "/></transitions></item></layer>",
      &tm);
  tm.playTransition(layer.getItemById("m"), "go");
  pf::engine().advance(250);
  const double x = layer.getItemById("m")->pDisplayGroup->x;
  if (GetParam().linear) EXPECT_NEAR(x, 75, 12);
  else EXPECT_GT(std::abs(x - 75), 20);
  // Brings the total to 1100 ms, past the end, where every easing must land exactly on the target.
  pf::engine().advance(850);
  EXPECT_DOUBLE_EQ(layer.getItemById("m")->pDisplayGroup->x, 300);
}

// An empty name leaves the transition attribute out altogether. Cases keep their default numbered
// test names, because an empty string would not make a valid one.
INSTANTIATE_TEST_SUITE_P(Names, TransitionEasingTest,
                         ::testing::Values(EasingCase{"", true}, EasingCase{"nil", true}, EasingCase{"outQuad", true},
                                           EasingCase{"wobble", true}, EasingCase{"easeIn", false},
                                           EasingCase{"easeOutBack", false}, EasingCase{"easeInOutBounce", false}));

TEST_F(TriggersTest, StopTransitionsCancelsTheGroupsTweens) {
  TriggersManager tm;
  auto& layer = build(
      "<layer><item type='image' id='m' left='0' top='0' width='10' height='10'>red.png"
      "<transitions><transition id='go' x='300' time='1000'/></transitions></item></layer>",
      &tm);
  tm.playTransition(layer.getItemById("m"), "go");
  pf::engine().advance(500);
  tm.stopTransitions(layer.getItemById("m"));
  // Taken after the stop and compared with itself later, so the test does not depend on where
  // exactly the tween was halted.
  const double x = layer.getItemById("m")->pDisplayGroup->x;
  pf::engine().advance(1000);
  EXPECT_DOUBLE_EQ(layer.getItemById("m")->pDisplayGroup->x, x);
}

TEST_F(TriggersTest, CallbacksAreRegisteredByName) {
  TriggersManager tm;
  auto& layer = build(
      "<layer><item type='image' id='m' visible='0' width='10' height='10' actions='tap:(show,[m])'>red.png"
      "</item></layer>",
      &tm);
  for (const char* name : {"show", "hide", "playTransition", "stopTransitions", "playSequence", "stopSequence",
                           "stopAllSequences"})
    EXPECT_TRUE(actionCallbacks().count(name)) << name;
  // Calls the dispatcher directly with no event, so neither enabling nor a tap is needed; the id
  // "m" is still looked up among the registered items.
  tm.processEvent(nullptr, *tm.pActions[0]);
  EXPECT_TRUE(layer.getItemById("m")->pDisplayGroup->isVisible);
}

// The host scene registers itself: naming it, or giving a scene action no affected list, acts
// on the scene's own group like on any item's.
TEST_F(TriggersTest, TheHostSceneIsAnAffectedItemToo) {
  layertest::TestHost host;
  host.pId = "a1";
  TriggersManager tm(&host);
  tm.addItem(&host);
  // The second and third actions name no affected ids, so they fall back to the host's own id,
  // "a1".
  tm.addActions(&host, "enterScene:(hide,[a1],[100|0]);enterScene:(probe);tap:(show)");
  tm.enableTriggers();
  pf::Event enter;
  enter.name = "enterScene";
  host.pDisplayGroup->dispatchEvent(enter);
  ASSERT_EQ(probe.calls.size(), 1u);
  EXPECT_EQ(probe.calls[0].item, &host);
  // Passes the end of the 100 ms fade, which has no delay.
  pf::engine().advance(150);
  EXPECT_FALSE(host.pDisplayGroup->isVisible);
  EXPECT_DOUBLE_EQ(host.pDisplayGroup->alpha, 0);
  pf::Event tap;
  tap.name = "tap";
  host.pDisplayGroup->dispatchEvent(tap);
  EXPECT_TRUE(host.pDisplayGroup->isVisible);

  // The other callbacks that act on an item's group.
  CodeAnimationManager cam;
  cam.init();
  // The animation callbacks run below reach their manager through this global, so it must be set
  // before them; it is cleared again so that it does not outlive the local object.
  gCodeAnimationsManager = &cam;
  // Runs a callback through the normal dispatch with a hand-made record. It needs no source or
  // event name, since the affected id alone selects the item.
  auto run = [&](const std::string& callback, std::vector<std::string> params) {
    ActionRecord r;
    r.callback = callback;
    r.affected = {"a1"};
    r.params = std::move(params);
    tm.processEvent(nullptr, r);
  };
  run("ticker", {"0", "10", "1", "1", "left"});
  run("float", {"1", "2", "1", "2"});
  run("thunder", {"1000"});
  gCodeAnimationsManager = nullptr;
  ASSERT_EQ(cam.animations()->size(), 3u);
  // The animations hold the group weakly, so the pointer has to be locked before it can be
  // compared.
  for (auto& a : *cam.animations()) EXPECT_EQ(a->displayObject.lock(), host.pDisplayGroup) << a->type;
  cam.destroy();
  pf::PrintCapture cap;
  run("playTransition", {"go"});
  EXPECT_TRUE(cap.contains("Item has no transitions\ta1"));
  pf::TweenSpec spec;
  spec.set("x", 500);
  spec.time = 1000;
  // Started directly on the engine, not through playTransition, to show that stopTransitions
  // cancels whatever tween runs on the group.
  pf::engine().transitionTo(host.pDisplayGroup, spec);
  pf::engine().advance(100);
  run("stopTransitions", {});
  const double x = host.pDisplayGroup->x;
  pf::engine().advance(500);
  EXPECT_DOUBLE_EQ(host.pDisplayGroup->x, x);
}

TEST_F(TriggersTest, DestroyForgetsAndUnbinds) {
  TriggersManager tm;
  twoItems(tm, "tap:(probe)");
  tm.enableTriggers();
  tm.destroy();
  EXPECT_TRUE(tm.pItems.empty());
  EXPECT_TRUE(tm.pActions.empty());
  EXPECT_EQ(tm.pBookScene, nullptr);
  // The layer and its pictures still exist, so silence here shows that destroy removed the
  // listeners and not just the lists.
  pf::engine().tap(667, 375);
  EXPECT_TRUE(probe.calls.empty());
}

}  // namespace
