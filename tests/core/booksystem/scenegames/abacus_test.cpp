/*
 * Checks the Abacus game in two layers. The rules come first, called as static functions without a
 * scene: how a slid bead pushes others, how a row is counted, how puzzles are read and how targets
 * are drawn. The fixture then builds whole games from XML, drags beads as a finger would, and
 * follows rows, events and sound channels through a round. Rows are judged on each drop, or, when
 * the layout has a check button, on a tap of it.
 */
#include "core/booksystem/scenegames/abacus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/sceneitems/buttonitem.h"

using namespace nolu;
using gametest::GameFixture;
using gametest::kSounds;

namespace {

using Beads = std::array<double, Abacus::kBeads>;

// Beads are numbered from 1 at the right, and bead k is kept at index k - 1. At rest each is at
// its left end, so the row counts 0.
Beads atRest() {
  Beads xs{};
  for (int k = 1; k <= Abacus::kBeads; ++k) xs[k - 1] = Abacus::startX(k);
  return xs;
}

TEST(AbacusRules, SlidingPushesTheBeadsInTheWay) {
  // A bead moved right pushes those with lower numbers ahead of it; moved left, it pushes the
  // higher ones back. So sliding bead k to the right end makes the row count k.
  struct Case {
    const char* name;
    std::vector<std::pair<int, double>> moves;  // bead, wanted x
    int count;
  };
  // The last case traced: bead 3 to the right takes 1 and 2 along, which counts 3. Bead 3 back to
  // the left leaves 1 and 2 there, which counts 2.
  const std::vector<Case> cases = {
      {"bead 4 to the right end carries 1 to 3", {{4, Abacus::rightLimit(4) + 500}}, 4},
      {"bead 1 alone", {{1, 1000}}, 1},
      {"bead 9: all of them", {{9, 1000}}, 9},
      {"bead stops at its left end", {{3, -5000}}, 0},
      {"back again to the left pushes the others home", {{5, 1000}, {1, -1000}}, 0},
      {"fast drag past a lone bead takes it along", {{1, Abacus::startX(1) + 100}, {2, 1000}}, 2},
      {"a row set, then one more", {{3, 1000}, {4, 1000}}, 4},
      {"a row set, then one less", {{3, 1000}, {3, -1000}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Beads xs = atRest();
    for (auto [k, wanted] : c.moves) Abacus::slide(xs, k, wanted);
    EXPECT_EQ(Abacus::count(xs), c.count);
    // Whatever the moves, a bead stays between its own two ends and at least a bead's width from
    // its neighbour. The 1e-9 allows for rounding.
    for (int k = 1; k <= Abacus::kBeads; ++k) {
      EXPECT_GE(xs[k - 1], Abacus::startX(k) - 1e-9) << k;
      EXPECT_LE(xs[k - 1], Abacus::rightLimit(k) + 1e-9) << k;
      if (k > 1) EXPECT_GE(xs[k - 2] - xs[k - 1], Abacus::kBeadWidth - 1e-9) << "beads " << k - 1 << " and " << k;
    }
  }
}

TEST(AbacusRules, CountingSlack) {
  Beads xs = atRest();
  // A bead counts while it is less than 20 short of its right end; at exactly 20 it no longer
  // does.
  xs[0] = Abacus::rightLimit(1) - 19;
  EXPECT_EQ(Abacus::count(xs), 1);
  xs[0] = Abacus::rightLimit(1) - 20;
  EXPECT_EQ(Abacus::count(xs), 0);
}

TEST(AbacusRules, ReadingPuzzles) {
  struct Case {
    const char* xml;
    std::optional<std::array<int, 3>> puzzle;  // min, max, numrows
    const char* said;                           // part of the diagnostic; "" none
  };
  // The range is first cut to 0 to 9, the beads there are. 4 to 12 becomes 4 to 9, while 10 to 12
  // would become 10 to 9, which is empty, so the puzzle is refused.
  const std::vector<Case> cases = {
      {"<puzzle min='3' max='5' numrows='5'/>", std::array{3, 5, 5}, ""},
      {"<puzzle min='4' max='12' numrows='2'/>", std::array{4, 9, 2}, "taken as 9"},
      {"<puzzle min='-2' max='3' numrows='2'/>", std::array{0, 3, 2}, "taken as 0"},
      {"<puzzle min='6' max='2' numrows='2'/>", std::nullopt, "left out"},
      {"<puzzle min='10' max='12' numrows='2'/>", std::nullopt, "left out"},
      {"<puzzle min='1' max='3' numrows='0'/>", std::nullopt, "gives no row"},
      // Not numbers: the defaults; past any int: clamped, not cast.
      {"<puzzle min='nan' max='inf' numrows='1e12'/>", std::array{1, 9, 1000000}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    std::string why;
    auto p = Abacus::readPuzzle(*layertest::xml(c.xml), &why);
    // Must stop the test on a mismatch, as the expected puzzle is dereferenced below.
    ASSERT_EQ(p.has_value(), c.puzzle.has_value());
    if (p) EXPECT_EQ((std::array{p->min, p->max, p->numrows}), *c.puzzle);
    // An empty expected text means that there must be no diagnostic at all.
    if (*c.said) EXPECT_NE(why.find(c.said), std::string::npos) << why;
    else EXPECT_TRUE(why.empty()) << why;
  }
}

TEST(AbacusRules, TargetsAreShuffledAndCut) {
  pf::setRandom(nullptr);
  // A plain shuffle leaves three values in order one time in six, so thirty seeds would show it if
  // sorted targets were let through.
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    pf::random().seed(seed);
    auto t = Abacus::roundTargets({3, 5, 5});
    // Targets do not repeat: five rows are asked for, but 3 to 5 has three values, so there are
    // three rows.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NE(t, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(std::set<int>(t.begin(), t.end()), (std::set<int>{3, 4, 5}));
    auto cut = Abacus::roundTargets({1, 9, 2});
    EXPECT_EQ(cut.size(), 2u);
    EXPECT_NE(cut[0], cut[1]);
  }
  // A single value has no other order, so drawing again until the order differs would not end
  // here.
  EXPECT_EQ(Abacus::roundTargets({4, 4, 3}), std::vector<int>{4});
}

class AbacusTest : public GameFixture {
 protected:
  // Builds a game around the given puzzle and starts it at level 1. Extra elements, such as a
  // check button, go in before the puzzles. The result is null when the game was not built.
  Abacus* abacus(const std::string& puzzle, const std::string& extra = "", const std::string& attrs = "iterations='2'") {
    auto* g = game<Abacus>("abacus", "resourcepath='frame/' " + attrs,
                           std::string(kSounds) + "<textstyle left='560' top='0' fontsize='40'/>" + extra + "<puzzles>" +
                               puzzle + "</puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  // Row and bead are counted from 1, as in the rules. A number out of range throws instead of
  // reading past the end.
  pf::DisplayObject& bead(Abacus& g, int row, int k) { return *g.pRows.at(row - 1).beads.at(k - 1); }
  // Slides bead k of a row far to the right, as a finger does.
  void setRow(Abacus& g, int row, int k) {
    // A target of 0 needs no bead moved.
    if (k == 0) return;
    dragBy(bead(g, row, k), 400, 0);
  }
};

TEST_F(AbacusTest, BuildsTheFrameAndRowsWhereTheyBelong) {
  auto* g = abacus("<puzzle min='1' max='3' numrows='3'/>");
  ASSERT_EQ(g->pRows.size(), 3u);
  EXPECT_EQ(g->pResourcePath, "frame/");
  // The frame's centre is the game group's origin; the content box is centred on the item.
  const pf::Bounds box = g->pGameGroup->localBounds();
  EXPECT_DOUBLE_EQ(box.xMin, -482);
  EXPECT_DOUBLE_EQ(box.yMin, -305);
  EXPECT_DOUBLE_EQ(box.xMax, 1123.5);
  EXPECT_DOUBLE_EQ(box.yMax, 668);
  const pf::Point frame = g->pGameGroup->localToContent(0, 0);
  const pf::Point item = g->pDisplayGroup->localToContent(0, 0);
  // The item's origin is the middle of the content box: (1123.5 - 482) / 2 = 320.75 to the right
  // of the frame's centre.
  EXPECT_NEAR(item.x - frame.x, (1123.5 - 482) / 2, 1e-6);
  EXPECT_NEAR(item.y - frame.y, (668 - 305) / 2.0, 1e-6);
  // Rows 80 apart, the stack at x 62, its top row at 45 - H / 2.
  EXPECT_DOUBLE_EQ(g->stack->x, 62);
  // Three rows are two steps of 80 plus one bead of 72, so H is 232 and the stack's y is 45 - 116
  // = -71.
  EXPECT_DOUBLE_EQ(g->stack->y, 45 - (160.0 + 72) / 2);
  EXPECT_DOUBLE_EQ(g->pRows[2].group->y, 160);
  EXPECT_DOUBLE_EQ(bead(*g, 1, 1).x, 92);
  EXPECT_DOUBLE_EQ(bead(*g, 1, 9).x, -484);
  std::multiset<int> targets;
  // Compared without order, because the targets are shuffled over the rows.
  for (auto& r : g->pRows) targets.insert(r.target);
  EXPECT_EQ(targets, (std::multiset<int>{1, 2, 3}));
}

TEST_F(AbacusTest, ImmediateModeWinsWhenEveryRowIsRightAndResetsAWrongRowSilently) {
  auto* g = abacus("<puzzle min='2' max='3' numrows='2'/>");
  const int t1 = g->pRows[0].target, t2 = g->pRows[1].target;
  // A wrong row goes back in 400 ms: no event, no sound.
  setRow(*g, 1, t1 + 1);
  EXPECT_EQ(activeChannels(), 0);
  advance(450);
  EXPECT_DOUBLE_EQ(bead(*g, 1, 1).x, Abacus::startX(1));
  EXPECT_EQ(events, std::vector<std::string>{"startgame"});
  setRow(*g, 1, t1);
  EXPECT_EQ(events.size(), 1u);  // one row right is not yet a win
  advance(450);
  EXPECT_EQ(Abacus::count(g->pRows[0].positions()), t1);  // a right row keeps its beads
  setRow(*g, 2, t2);
  // The game has two iterations, so winning the first gives this event and not gameCompleted.
  EXPECT_EQ(events, (std::vector<std::string>{"startgame", "gameIterationOK"}));
  EXPECT_EQ(activeChannels(), 1);  // "completed"
  // Beads cannot be moved while the round waits.
  const double x = bead(*g, 2, 9).x;
  // Targets are at most 3, so bead 9 is still at its left end and would move if drags were let
  // through.
  dragBy(bead(*g, 2, 9), 300, 0);
  EXPECT_DOUBLE_EQ(bead(*g, 2, 9).x, x);
  advance(2600);
  EXPECT_EQ(g->rounds.pIteration, 2);
  EXPECT_DOUBLE_EQ(bead(*g, 1, 1).x, Abacus::startX(1));
}

TEST_F(AbacusTest, MissingBeadPicturesStandInAndTheRoundIsStillWon) {
  // Removed before the game is built, so the build itself has to cope without them.
  for (int i = 1; i <= 5; ++i) {
    std::filesystem::remove(dir.file("frame/ball" + std::to_string(i) + ".png"));
    std::filesystem::remove(dir.file("frame/bar" + std::to_string(i) + ".png"));
  }
  auto* g = abacus("<puzzle min='2' max='3' numrows='2'/>");
  ASSERT_EQ(g->pRows.size(), 2u);
  for (auto& row : g->pRows)
    for (auto& b : row.beads) ASSERT_TRUE(b);
  EXPECT_DOUBLE_EQ(bead(*g, 1, 1).contentBounds().width(), 72);
  setRow(*g, 1, g->pRows[0].target);
  setRow(*g, 2, g->pRows[1].target);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
}

TEST_F(AbacusTest, ZeroIsRightWhileNoBeadIsAtTheEnd) {
  auto* g = abacus("<puzzle min='0' max='0' numrows='1'/>", "", "iterations='1'");
  ASSERT_EQ(g->pRows.size(), 1u);
  // Letting go is what has the row judged. At 30 from its start the bead is not at the right end,
  // so the count is 0, which is the target.
  dragBy(bead(*g, 1, 5), 30, 0);  // moved a little, then let go
  advance(2600);
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

TEST_F(AbacusTest, CheckModeJudgesOnTheButtonOnly) {
  // The spoken retry needs a file to play, or no channel would be active after the wrong answer.
  wav("sound/speech/en/gamerepeat1.mp3", 300);
  wav("sound/speech/en/gamerepeat2.mp3", 300);
  auto* g = abacus("<puzzle min='1' max='3' numrows='3'/>",
                   "<checkbutton left='900' top='500' width='100' height='100'><btnimage>check.png</btnimage></checkbutton>");
  ASSERT_TRUE(g->pMustCheck);
  const int t1 = g->pRows[0].target, t2 = g->pRows[1].target, t3 = g->pRows[2].target;
  setRow(*g, 1, t1);
  setRow(*g, 2, t2);
  // Picks another number from 1 to 3 in each case: 3 becomes 2, 1 becomes 2 and 2 becomes 3.
  setRow(*g, 3, t3 == 3 ? 2 : t3 + 1);  // wrong
  advance(500);
  EXPECT_EQ(events.size(), 1u);  // drops only place beads
  const pf::Point button = centre(*g->pCheckButton->pDisplayGroup);
  pf::engine().tap(button.x, button.y);
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_EQ(activeChannels(), 1);  // the spoken retry
  advance(450);
  EXPECT_EQ(Abacus::count(g->pRows[0].positions()), t1);
  EXPECT_EQ(Abacus::count(g->pRows[1].positions()), t2);
  // The wrong row alone goes back to 0, so the player keeps the rows that were right.
  EXPECT_EQ(Abacus::count(g->pRows[2].positions()), 0);
  setRow(*g, 3, t3);
  pf::engine().tap(button.x, button.y);
  pf::engine().tap(button.x, button.y);  // again during the wait: ignored
  advance(100);
  pf::engine().tap(button.x, button.y);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  advance(2600);
  EXPECT_EQ(g->rounds.pIteration, 2);
  // Still the one from the first tap: the taps during the wait were not judged as wrong answers
  // either.
  EXPECT_EQ(countOf("gameKO"), 1);
}

TEST_F(AbacusTest, PuzzleThatCannotBeWonIsNotPlayed) {
  pf::PrintCapture log;
  // Level 1 can be played once its max is cut to 9. Level 2 has its min above its max and is
  // dropped, so that level is left without a puzzle.
  auto* g = abacus("<puzzle min='5' max='14' numrows='3' level='1'/><puzzle min='4' max='2' numrows='3' level='2'/>");
  EXPECT_TRUE(log.contains("taken as 9"));
  EXPECT_TRUE(log.contains("left out"));
  for (auto& r : g->pRows) EXPECT_LE(r.target, 9);
  g->startGame2(2);  // nothing at level 2 can be played: the first puzzle instead
  // The first puzzle runs from 5 to 9, five values, which is enough for the three rows it asks
  // for.
  EXPECT_EQ(g->pRows.size(), 3u);
  EXPECT_TRUE(log.contains("no puzzle to play at level 2"));
}

}  // namespace
