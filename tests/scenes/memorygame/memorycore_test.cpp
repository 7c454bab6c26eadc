// The memory game's numbers and turns without a screen: knob and level, the stored choice, the
// grid of each level, and the turn machine played as tables of taps on a scripted deal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "scenes/memorygame/memorylevels.h"
#include "scenes/memorygame/memoryturns.h"
#include "support/tempfolders.h"

namespace nolu::memory {
namespace {

// The level changes at 598, 703 and 808, and each boundary belongs to the higher level: 597 still
// gives 1 and 598 gives 2. The case 807.9 shows that a fraction is not rounded up into the next
// level.
TEST(MemoryLevels, KnobGivesLevel) {
  const std::pair<double, int> cases[] = {{491, 1}, {597, 1}, {598, 2}, {702, 2},
                                          {703, 3}, {807.9, 3}, {808, 4}, {900, 4}};
  for (auto [x, level] : cases) EXPECT_EQ(levelAtKnob(x), level) << x;
}

// The knob's places lie 79 apart and each level adds four cards, so level 3 stands at 571 + 2 * 79
// = 729 with 16 cards.
TEST(MemoryLevels, LevelPutsTheKnobAndCountsTheCards) {
  const struct {
    int level;
    double x;
    int cards;
  } cases[] = {{1, 571, 8}, {2, 650, 12}, {3, 729, 16}, {4, 808, 20}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(knobX(c.level), c.x) << c.level;
    EXPECT_EQ(cardCount(c.level), c.cards) << c.level;
    // Level 4 is the tight case: its place, 808, is exactly where level 4 begins, so a slightly
    // smaller place would read back as level 3.
    EXPECT_EQ(levelAtKnob(knobX(c.level)), c.level) << "a knob put for a level gives that level";
  }
}

// A missing file counts as first use and gives level 1 silently. A file that is there but holds no
// whole level from 1 to 4 also gives level 1, with exactly one message.
TEST(MemoryLevels, StoredChoice) {
  const struct {
    const char* name;
    const char* file;  // null: no file
    int level;
    bool diagnostic;
  } cases[] = {
      {"no file", nullptr, 1, false},
      {"a number", R"({"level": 3})", 3, false},
      {"a level as text", R"({"level": "2"})", 2, false},
      {"zero", R"({"level": 0})", 1, true},
      {"five", R"({"level": 5})", 1, true},
      {"not a whole number", R"({"level": 2.5})", 1, true},
      {"a word", R"({"level": "x"})", 1, true},
      {"no level", R"({})", 1, true},
      {"not an object", "[]", 1, true},
      {"unreadable", "{level: ", 1, true},
  };
  for (const auto& c : cases) {
    // A new set of folders for each case, since every round ends by saving level 4 and the "no
    // file" case must find nothing.
    testing::TempEngine env;
    if (c.file) testing::writeFile(env.dir("documents") / kDataFile, c.file);
    pf::PrintCapture capture;
    EXPECT_EQ(loadLevel(), c.level) << c.name;
    EXPECT_EQ(capture.lines().size(), c.diagnostic ? 1u : 0u) << c.name;
    // The next choice is written whole and read back.
    ASSERT_TRUE(saveLevel(4)) << c.name;
    EXPECT_EQ(loadLevel(), 4) << c.name;
  }
}

// Three rows of 216 make 648, which fits under 700 unscaled. Four rows make 864 and are shrunk by
// 700 / 864, about 0.81.
TEST(MemoryLevels, GridOfEachLevel) {
  const struct {
    int level, columns, rows;
    double scale;
  } cases[] = {{1, 4, 2, 1}, {2, 4, 3, 1}, {3, 4, 4, 700.0 / 864}, {4, 5, 4, 700.0 / 864}};
  for (const auto& c : cases) {
    const Grid g = gridFor(c.level);
    EXPECT_EQ(g.columns, c.columns) << c.level;
    EXPECT_EQ(g.rows, c.rows) << c.level;
    EXPECT_DOUBLE_EQ(g.scale, c.scale) << c.level;
    // Row by row from (20, 20), 216 apart.
    const int last = cardCount(c.level) - 1;
    EXPECT_EQ(g.cardCentre(0).x, 20);
    EXPECT_EQ(g.cardCentre(1).x, 236);
    EXPECT_EQ(g.cardCentre(c.columns).y, 236) << c.level;
    EXPECT_EQ(g.cardCentre(last).x, 216 * (c.columns - 1) + 20) << c.level;
    EXPECT_EQ(g.cardCentre(last).y, 216 * (c.rows - 1) + 20) << c.level;
    // The middle of the cards lands on (666, 480), at most 700 high.
    const pf::Point o = g.groupPosition();
    const pf::Point first = g.cardCentre(0), lastAt = g.cardCentre(last);
    EXPECT_NEAR(o.x + (first.x + lastAt.x) / 2 * g.scale, 666, 1e-9) << c.level;
    EXPECT_NEAR(o.y + (first.y + lastAt.y) / 2 * g.scale, 480, 1e-9) << c.level;
    EXPECT_LE(g.height() * g.scale, 700 + 1e-9) << c.level;
  }
  // Fewer pictures than a level wants: the rows the cards fill.
  EXPECT_EQ(gridFor(4, 12).rows, 3);
}

// ---- the turn machine ------------------------------------------------------------------------

// What the screen would show, as one line per effect; a card turned back is down at once.
struct Recorder : Turns::Effects {
  // Set after construction, because Turns needs the recorder first. It must be set before the
  // first turnBack, which dereferences it.
  Turns* turns = nullptr;
  std::vector<std::string> log;
  // flips counts sounds, not cards: turnBack moves two cards but adds one, so a wrong pair gives
  // two ups and one back, 3 in all.
  int flips = 0, finishes = 0;
  void turnUp(int card) override {
    ++flips;
    log.push_back("up " + std::to_string(card));
  }
  void turnBack(int a, int b) override {
    ++flips;
    log.push_back("back " + std::to_string(a) + " " + std::to_string(b));
    // Reported from inside the effect call, so Turns must accept cardDown while it is still in the
    // middle of turning a pair back.
    turns->cardDown(a);
    turns->cardDown(b);
  }
  void stars(int a, int b) override { log.push_back("stars " + std::to_string(a) + " " + std::to_string(b)); }
  void finished() override {
    ++finishes;
    log.push_back("finished");
  }
};

// A step: "t N" taps card N, "w MS" lets that much time pass, "d" deals the same cards again.
struct TurnCase {
  const char* name;
  std::vector<int> deal;
  std::vector<std::string> steps;
  std::vector<std::string> log;  // every effect, in order
  Turns::State state;
  int flips;
};

std::vector<TurnCase> turnCases() {
  using S = Turns::State;
  // Cards 0 and 2 are one pair, 1 and 3 the other, so "t 0", "t 2" is a match and "t 0", "t 1" a
  // wrong pair.
  const std::vector<int> four = {1, 2, 1, 2};
  return {
      {"a match stays up and its stars burst 200 ms later", four, {"t 0", "t 2", "w 199"},
       {"up 0", "up 2"}, S::TwoUp, 2},
      {"the stars of a match", four, {"t 0", "t 2", "w 200"}, {"up 0", "up 2", "stars 0 2"}, S::TwoUp, 2},
      {"a wrong pair turns back at 1200 ms", four, {"t 0", "t 1", "w 1199", "w 1"},
       {"up 0", "up 1", "back 0 1"}, S::AllDown, 3},
      {"a third tap while a wrong pair is up turns it back at once", four, {"t 0", "t 1", "w 500", "t 3", "w 2000"},
       {"up 0", "up 1", "back 0 1", "up 3"}, S::OneUp, 4},
      {"a tap within 200 ms after a match cancels its stars", four, {"t 0", "t 2", "w 100", "t 1", "w 1000"},
       {"up 0", "up 2", "back 0 2", "up 1"}, S::OneUp, 4},
      // The turning back after a match turns no card but is heard.
      {"after a match the next tap flips twice", four, {"t 0", "t 2", "w 300", "t 1"},
       {"up 0", "up 2", "stars 0 2", "back 0 2", "up 1"}, S::OneUp, 4},
      {"taps on a card up, a matched card or no card are ignored", four, {"t 0", "t 0", "t 2", "w 300", "t 2", "t 9", "t -1"},
       {"up 0", "up 2", "stars 0 2"}, S::TwoUp, 2},
      {"a new deal while a card is up begins all down", four, {"t 0", "d", "w 2000"}, {"up 0"}, S::AllDown, 1},
      {"a new deal while a wrong pair waits cancels its turning back", four, {"t 0", "t 1", "d", "w 2000"},
       {"up 0", "up 1"}, S::AllDown, 2},
      {"a new deal right after a match: no stars", four, {"t 0", "t 2", "d", "w 2000"}, {"up 0", "up 2"}, S::AllDown, 2},
      {"the last pair opens the popup 200 ms later, once", {1, 1}, {"t 0", "t 1", "w 199", "w 1", "w 2000", "t 0"},
       {"up 0", "up 1", "stars 0 1", "finished"}, S::TwoUp, 2},
      {"a whole game of two pairs", four, {"t 0", "t 1", "w 1500", "t 1", "t 3", "w 300", "t 0", "t 2", "w 300"},
       {"up 0", "up 1", "back 0 1", "up 1", "up 3", "stars 1 3", "back 1 3", "up 0", "up 2", "stars 0 2", "finished"},
       S::TwoUp, 8},
  };
}

TEST(MemoryTurns, TapSequences) {
  for (const auto& c : turnCases()) {
    // Each case starts with a new engine, so that no timer left waiting by the case before can
    // fire into this one.
    pf::resetEngine();
    Recorder rec;
    Turns turns(rec);
    rec.turns = &turns;
    turns.deal(c.deal);
    for (const auto& step : c.steps) {
      // The number begins after the letter and the space: "w 199" gives 199 and "t -1" gives -1. A
      // bare "d" has none and gives 0, which is not used.
      const int n = step.size() > 2 ? std::stoi(step.substr(2)) : 0;
      if (step[0] == 't') turns.tap(n);
      else if (step[0] == 'w') pf::engine().advance(n);
      else turns.deal(c.deal);
    }
    EXPECT_EQ(rec.log, c.log) << c.name;
    EXPECT_EQ(turns.state(), c.state) << c.name;
    EXPECT_EQ(rec.flips, c.flips) << c.name << ": flip sounds";
    EXPECT_LE(rec.finishes, 1) << c.name;
  }
}

TEST(MemoryTurns, BusyIgnoresTapsAndACardTurningBackIsUpUntilDown) {
  pf::resetEngine();
  // Unlike Recorder, it does not report the cards down, which holds them in the middle of turning
  // back until the test calls cardDown itself.
  struct Slow : Recorder {
    void turnBack(int a, int b) override {
      ++flips;
      log.push_back("back " + std::to_string(a) + " " + std::to_string(b));
    }
  } rec;
  Turns turns(rec);
  rec.turns = &turns;
  turns.deal({1, 2, 1, 2});
  turns.setBusy(true);
  EXPECT_FALSE(turns.tap(0));
  turns.setBusy(false);
  ASSERT_TRUE(turns.tap(0));
  ASSERT_TRUE(turns.tap(1));
  pf::engine().advance(1200);
  // The turn is over as soon as the pair starts back, though neither card has come down yet. State
  // and the cards' own condition are therefore separate things.
  EXPECT_EQ(turns.state(), Turns::State::AllDown);
  EXPECT_FALSE(turns.tap(0)) << "still turning back";
  // Only card 0 is reported down, and that alone frees it. Card 1 is still turning back.
  turns.cardDown(0);
  EXPECT_TRUE(turns.tap(0));
}

}  // namespace
}  // namespace nolu::memory
