/*
 * Checks how TriggersManager steps through sequences of timed tasks: playing, pausing, looping,
 * stopping and being started by a trigger. A test builds a sequence with add(), plays it, moves
 * the engine clock with at() and compares the logged names and times with the expected ones. Tasks
 * reach the log through a callback in the shared action table, so the path from XML text to
 * executed action is covered as well. pIndex counts tasks from 1, and a pTimer of 0 means that no
 * step is pending. Expected times are absolute, so the clock has to stand at 0 when a test starts.
 */
#include <gtest/gtest.h>

#include "core/booksystem/layertestkit.h"
#include "core/booksystem/triggersmanager.h"

using namespace nolu;
using layertest::LayerFixture;
using layertest::xml;

namespace {

// Tasks log "name@ms" through the "mark" callback; tasks are written "A:100" (name and time,
// "A:" without a time), "pause", or "A:100:actions" with extra actions.
class SequenceTest : public LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    // The callback captures this, so TearDown has to erase it before the fixture goes. Adding 0.5
    // before the cast rounds to whole milliseconds: 66.7 is logged as 67.
    actionCallbacks()["mark"] = [this](TriggersManager&, TriggerSource*, const ActionRecord& r, const pf::Event*) {
      log.push_back(r.params.at(0) + "@" + std::to_string(static_cast<int>(pf::engine().now() + 0.5)));
    };
  }
  void TearDown() override {
    actionCallbacks().erase("mark");
    // The hook is shared between tests; left set, it would switch editing mode on for later ones.
    isEditingMode() = nullptr;
  }
  void add(const std::string& id, const std::vector<std::string>& tasks, const std::string& loop = "") {
    std::string text = "<sequence id='" + id + "'" + (loop.empty() ? "" : " loop='" + loop + "'") + ">";
    for (const auto& t : tasks) {
      if (t == "pause") {
        // The 500 is never waited for: the pause takes hold right after the task before it and
        // lasts until the next play.
        text += "<task time='500' actions='pause'/>";
        continue;
      }
      // Only the first two colons split the text, so colons inside the extra actions survive. In
      // "A:100:x:(...)" c1 is 1 and c2 is 5, which leaves three characters for the time.
      const auto c1 = t.find(':');
      const auto c2 = t.find(':', c1 + 1);
      const std::string name = t.substr(0, c1);
      const std::string time = t.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
      std::string actions = "x:(mark,[s],[" + name + "])";
      if (c2 != std::string::npos) actions += ";" + t.substr(c2 + 1);
      text += "<task" + (time.empty() ? std::string() : " time='" + time + "'") + " actions='" + actions + "'/>";
    }
    tm.addSequence(xml(text + "</sequence>"));
  }
  // Takes a time on the clock, not a span, so calls within a test must go forward.
  void at(double ms) { pf::engine().advance(ms - pf::engine().now()); }
  TriggersManager tm;
  std::vector<std::string> log;
  using L = std::vector<std::string>;
};

TEST_F(SequenceTest, PauseHoldsUntilPlayedAgainAndTheNextTaskRunsAtOnce) {
  add("s", {"A:100", "pause", "B:700"});
  tm.playSequence("s");
  EXPECT_EQ(log, L{"A@0"});
  at(5000);
  EXPECT_EQ(log, L{"A@0"});
  EXPECT_EQ(tm.pSequences["s"]->pIndex, 2);
  EXPECT_EQ(tm.pSequences["s"]->pTimer, 0u);
  tm.playSequence("s");
  // B runs at 5000, not 5700: resuming from a pause skips the wait of the task behind it.
  EXPECT_EQ(log, (L{"A@0", "B@5000"}));
  at(9000);
  EXPECT_EQ(log.size(), 2u);  // one pass, then idle at task 1
  EXPECT_EQ(tm.pSequences["s"]->pIndex, 1);
}

TEST_F(SequenceTest, FirstTaskPauseRunsTaskTwoAndWaitsAgainAfterTheLast) {
  add("s", {"pause", "A:100", "B:200"});
  tm.playSequence("s");
  EXPECT_EQ(log, L{"A@0"});
  at(3000);
  EXPECT_EQ(log, (L{"A@0", "B@200"}));
  tm.playSequence("s");
  EXPECT_EQ(log, (L{"A@0", "B@200", "A@3000"}));
}

struct LoopCase {
  const char* loop;
  int passes;  // -1: still running
};

class LoopTest : public SequenceTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, CountsPasses) {
  add("s", {"A:100", "B:100"}, GetParam().loop);
  tm.playSequence("s");
  at(10000);
  // A opens each pass, so counting its entries counts the passes started.
  const int as = static_cast<int>(std::count_if(log.begin(), log.end(), [](auto& l) { return l[0] == 'A'; }));
  if (GetParam().passes < 0) {
    // A pass lasts about 200 ms, which gives some 50 in 10000 ms; 40 leaves room for frame
    // rounding.
    EXPECT_GE(as, 40);
    EXPECT_NE(tm.pSequences["s"]->pTimer, 0u);
  } else {
    EXPECT_EQ(as, GetParam().passes);
    EXPECT_EQ(tm.pSequences["s"]->pTimer, 0u);
    EXPECT_EQ(tm.pSequences["s"]->pCurrentLoop, 1);
  }
}

// A loop value of 2 or more gives one pass fewer than it says, with fractions rounded up: 3 gives
// 2 and 2.5 also gives 2. Zero runs endlessly, 1e10 is merely too large to finish here, and
// negative or unreadable values give a single pass.
INSTANTIATE_TEST_SUITE_P(Loops, LoopTest,
                         ::testing::Values(LoopCase{"", 1}, LoopCase{"0", -1}, LoopCase{"1", 1}, LoopCase{"2", 1},
                                           LoopCase{"3", 2}, LoopCase{"4", 3}, LoopCase{"many", 1},
                                           LoopCase{"-2", 1}, LoopCase{"0.5", 1}, LoopCase{"2.5", 2},
                                           LoopCase{"1e10", -1}, LoopCase{"3x", 1}));

// A task's time is the wait before it. The first task skips its wait on play but not between
// passes: C ends pass one at 600, and A follows 100 later at 700.
TEST_F(SequenceTest, TimingOfTasksAndOfTheNextPass) {
  add("s", {"A:100", "B:200", "C:400"}, "3");
  tm.playSequence("s");
  at(5000);
  EXPECT_EQ(log, (L{"A@0", "B@200", "C@600", "A@700", "B@900", "C@1300"}));
}

TEST_F(SequenceTest, PlayingARunningSequenceDoesNotRestartIt) {
  add("s", {"A:100", "B:300"});
  tm.playSequence("s");
  at(100);
  tm.playSequence("s");
  at(1000);
  EXPECT_EQ(log, (L{"A@0", "B@300"}));
}

TEST_F(SequenceTest, StopThenPlayStartsFromTaskOne) {
  add("s", {"A:100", "B:300", "C:300"});
  tm.playSequence("s");
  at(400);
  tm.stopSequence("s");
  // Stopping while C is pending (due at 600) rewinds to the first task and drops the timer.
  EXPECT_EQ(tm.pSequences["s"]->pIndex, 1);
  EXPECT_EQ(tm.pSequences["s"]->pTimer, 0u);
  at(2000);
  tm.playSequence("s");
  EXPECT_EQ(log, (L{"A@0", "B@300", "A@2000"}));
}

TEST_F(SequenceTest, StoppedDuringTheSecondPassCountsOnFromTwo) {
  add("s", {"A:100", "B:100"}, "3");  // two passes
  tm.playSequence("s");
  at(200);  // pass 1 done at 100, pass 2 began with A at 200
  ASSERT_EQ(log, (L{"A@0", "B@100", "A@200"}));
  tm.stopSequence("s");
  // The pass counter survives the stop although the index rewinds; if it were reset, a further
  // pass would start at 400.
  EXPECT_EQ(tm.pSequences["s"]->pCurrentLoop, 2);
  tm.playSequence("s");
  at(3000);
  // The replayed pass is the second and last.
  EXPECT_EQ(log, (L{"A@0", "B@100", "A@200", "A@200", "B@300"}));
}

// With no timer pending, stop leaves the index on the pause, so the next play carries on with B
// instead of A.
TEST_F(SequenceTest, StopWhileWaitingAtAPauseDoesNotRewind) {
  add("s", {"A:100", "pause", "B:100"});
  tm.playSequence("s");
  tm.stopSequence("s");
  EXPECT_EQ(tm.pSequences["s"]->pIndex, 2);
  tm.playSequence("s");
  EXPECT_EQ(log, (L{"A@0", "B@0"}));
}

TEST_F(SequenceTest, StopAllStopsEveryRunningSequence) {
  add("s", {"A:100", "B:100"}, "0");
  add("t", {"C:100", "D:100"}, "0");
  tm.playSequence("s");
  tm.playSequence("t");
  at(150);
  tm.stopAllSequences();
  const auto n = log.size();
  at(3000);
  EXPECT_EQ(log.size(), n);
  EXPECT_EQ(tm.getSequencesId().size(), 2u);
}

TEST_F(SequenceTest, MessagesForUnknownIdsAndALastPause) {
  add("s", {"A:100", "pause"});
  pf::PrintCapture cap;
  tm.playSequence("nope");
  tm.stopSequence("nope");
  EXPECT_EQ(cap.lines(), (L{"Sequence doesn't exist\tnope", "Sequence doesn't exist\tnope"}));
  cap.clear();
  tm.playSequence("s");
  // This play passes the pause and finds no task behind it; the one after has no current task
  // left, so A is not run again.
  tm.playSequence("s");
  EXPECT_TRUE(cap.contains("Warning: Last task of a sequence cannot be pause"));
  tm.playSequence("s");
  EXPECT_TRUE(cap.contains("No current task assigned. Maybe pause task in last position?"));
  EXPECT_EQ(log, L{"A@0"});
}

TEST_F(SequenceTest, TaskWithoutAUsableTimeRunsOnTheNextFrame) {
  add("s", {"A:100", "B:", "C:soon"});
  tm.playSequence("s");
  at(1000);
  // Each such task waits one frame of about 33.3 ms, hence 33 and 67.
  EXPECT_EQ(log, (L{"A@0", "B@33", "C@67"}));
}

TEST_F(SequenceTest, PauseAfterAPauseHoldsOnceMore) {
  add("s", {"A:100", "pause", "pause", "B:100"});
  tm.playSequence("s");
  tm.playSequence("s");
  EXPECT_EQ(log, L{"A@0"});
  EXPECT_EQ(tm.pSequences["s"]->pIndex, 3);
  tm.playSequence("s");
  EXPECT_EQ(log, (L{"A@0", "B@0"}));
}

// The nested play arrives while A is still executing and must be ignored, or A would start itself
// again without end.
TEST_F(SequenceTest, TaskPlayingItsOwnSequenceDoesNotRecurse) {
  add("s", {"A:100:x:(playSequence,[s],[s])", "B:100"});
  tm.playSequence("s");
  at(1000);
  EXPECT_EQ(log, (L{"A@0", "B@100"}));
}

// The stop comes from inside a step, so that step must not schedule C afterwards, even in an
// endless loop.
TEST_F(SequenceTest, TaskStoppingItsOwnSequenceEndsIt) {
  add("s", {"A:100", "B:100:x:(stopSequence,[s],[s])", "C:100"}, "0");
  tm.playSequence("s");
  at(2000);
  EXPECT_EQ(log, (L{"A@0", "B@100"}));
  EXPECT_EQ(tm.pSequences["s"]->pIndex, 1);
}

TEST_F(SequenceTest, ActionWithoutAffectedListNeverRuns) {
  tm.addSequence(xml("<sequence id='s'><task time='0' actions='x:(mark)'/><task time='0' actions='x:(mark,[a],[Y])'/></sequence>"));
  tm.playSequence("s");
  at(500);
  EXPECT_EQ(log, L{"Y@33"});
}

TEST_F(SequenceTest, SequencesAreReadFromTheScenesElement) {
  tm.addSequences(xml(
      "<sequences><sequence id='a' loop='5'><task time='1' actions='pause'/><task time='2' actions='x:(mark,[a],[P])'/>"
      "</sequence><sequence id='empty'/><sequence id='a'><task time='3'/></sequence></sequences>"));
  ASSERT_TRUE(tm.pSequencesXML);
  ASSERT_EQ(tm.getSequencesId(), L{"a"});  // no tasks: not kept; later "a" replaces
  const auto& s = *tm.pSequences["a"];
  // The later "a" replaces the earlier one whole: neither its loop of 5 nor its two tasks remain.
  EXPECT_EQ(s.pLoops, 1);
  ASSERT_EQ(s.pTasks.size(), 1u);
  EXPECT_EQ(s.pTasks[0].pTime, 3);
  EXPECT_TRUE(s.pTasks[0].pActions.empty());
  tm.addSequences(nullptr);
  EXPECT_FALSE(tm.pSequencesXML);
}

TEST_F(SequenceTest, EditingModeAnnouncesEachStep) {
  isEditingMode() = [] { return true; };
  std::vector<int> indices;
  auto id = pf::engine().addRuntimeListener("nextSequenceTask", [&](pf::Event& e) {
    indices.push_back(e.field("index").asInt());
    EXPECT_TRUE(e.field("sequence").isAny());
    EXPECT_TRUE(e.field("task").isAny());
    return false;
  });
  add("s", {"A:100", "pause", "B:100"});
  tm.playSequence("s");  // 1, then waits before the pause: 2
  tm.playSequence("s");  // the pause 2, then B: 3
  EXPECT_EQ(indices, (std::vector<int>{1, 2, 2, 3}));
  // The listener holds a reference to the local indices, so it must go before they do.
  pf::engine().removeRuntimeListener(id);
}

TEST_F(SequenceTest, DestroyCancelsPendingSteps) {
  add("s", {"A:100", "B:100"}, "0");
  tm.playSequence("s");
  tm.destroy();
  at(2000);
  EXPECT_EQ(log, L{"A@0"});
  EXPECT_TRUE(tm.getSequencesId().empty());
}

TEST_F(SequenceTest, ActionsStartSequences) {
  add("s", {"A:100", "B:100"});
  TriggerSource src;
  src.pId = "src";
  src.pDisplayGroup = pf::newGroup();
  tm.addActions(&src, "go:(playSequence,[sequencer],[s])");
  tm.enableTriggers();
  pf::Event go;
  go.name = "go";
  src.pDisplayGroup->dispatchEvent(go);
  at(500);
  EXPECT_EQ(log, (L{"A@0", "B@100"}));
  // src is local while tm belongs to the fixture, so the triggers are disabled before src is
  // destroyed.
  tm.disableTriggers();
}

}  // namespace
