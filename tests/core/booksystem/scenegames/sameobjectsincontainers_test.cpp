/*
 * Checks the game in which copies are dragged into a container until it holds as many of each kind
 * as the statement shows. A drag on a creator yields a copy that either takes a free slot and
 * raises its kind's count in pCurrentSolution, or flies home and is removed. With a check button
 * the counts are judged when it is tapped, and without one after each change. The static helpers
 * for counts and area are tested first, without a game.
 */
#include "core/booksystem/scenegames/sameobjectsincontainers.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/sceneitems/buttonitem.h"
#include "platform/log.h"

using namespace nolu;
using gametest::GameFixture;
using gametest::kSounds;
using Game = SameObjectsInContainers;

namespace {

// The count is drawn, so each range is tried 40 times. When min is above max, as in 3 and 1, min
// wins, and largestCount() has to agree with that.
TEST(SameObjectsJudging, TargetCounts) {
  struct Case {
    int min, max, low, high;
  };
  for (const Case& c : std::vector<Case>{{2, 2, 2, 2}, {3, 1, 3, 3}, {0, 0, 0, 0}, {1, 3, 1, 3}}) {
    for (int i = 0; i < 40; ++i) {
      const int n = Game::targetCount(c.min, c.max);
      EXPECT_GE(n, c.low);
      EXPECT_LE(n, c.high);
    }
  }
  EXPECT_EQ(Game::largestCount(3, 1), 3);
  EXPECT_EQ(Game::largestCount(1, 3), 3);
}

// The area reaches 50 beyond the outermost slots: x from 100 to 300 becomes 50 to 350. A point
// exactly on the edge, such as x 50, is outside, while 51 is inside.
TEST(SameObjectsJudging, AreaIsTheSlotsWidenedAndItsBorderIsOutside) {
  const Game::Area a = Game::areaAround({{100, 200}, {300, 250}});
  EXPECT_DOUBLE_EQ(a.left, 50);
  EXPECT_DOUBLE_EQ(a.right, 350);
  EXPECT_DOUBLE_EQ(a.top, 150);
  EXPECT_DOUBLE_EQ(a.bottom, 300);
  struct Case {
    pf::Point p;
    bool inside;
  };
  for (const Case& c : std::vector<Case>{{{200, 220}, true}, {{50, 220}, false}, {{51, 220}, true}, {{200, 300}, false}, {{400, 220}, false}})
    EXPECT_EQ(a.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

class SameObjectsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* f : {"a.png", "b.png", "front.png"}) png(f);
  }
  // Three statement positions and four solution positions; kinds a and b.
  Game* containers(const std::string& kinds, bool check, const std::string& attrs = "iterations='1'") {
    // The three slots in use lie at x 500 to 700 and y 400, so the container area is 450 to 750 by
    // 350 to 450. Drops at (600, 400) land inside it and drops at (600, 100) do not.
    auto* g = game<Game>(
        "sameobjectsincontainers", attrs,
        std::string(kSounds) +
            "<statementpositions><position x='100' y='100'/><position x='200' y='100'/><position x='300' y='100'/>"
            "</statementpositions><solutionpositions><position x='500' y='400'/><position x='600' y='400'/>"
            "<position x='700' y='400'/><position x='900' y='400'/></solutionpositions>"
            "<frontgroup><item id='front' type='image' left='600' top='450' width='300' height='50'><file>front.png</file></item></frontgroup>" +
            (check ? "<checkbutton left='1000' top='600' width='100' height='100'><btnimage>check.png</btnimage></checkbutton>" : "") +
            "<puzzles><puzzle>" + kinds + "</puzzle></puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  // Equal min and max fix the drawn count, which makes a test repeatable. At y 550 the creators
  // stand below the container area.
  static std::string kind(const char* file, int min, int max, int left) {
    return "<object min='" + std::to_string(min) + "' max='" + std::to_string(max) + "' left='" + std::to_string(left) +
           "' top='550' width='60' height='60'><file>" + file + "</file></object>";
  }
  // A copy dragged from creator k into the container area, or by an offset.
  void fromCreator(Game& g, std::size_t k, pf::Point to) {
    // The drag is given as an offset from the creator's centre, so the target is first turned into
    // content coordinates. The wait lets the copy settle in its slot, or fly home and be removed,
    // before the next step.
    const pf::Point c = centre(*g.pCreators[k]);
    const pf::Point target = g.roundGroup->localToContent(to.x, to.y);
    dragBy(*g.pCreators[k], target.x - c.x, target.y - c.y);
    advance(250);
  }
  void tapCheck(Game& g) {
    const pf::Point c = centre(*g.pCheckButton->pDisplayGroup);
    pf::engine().tap(c.x, c.y);
  }
};

TEST_F(SameObjectsTest, SlotsCountFromTheEndAndTheFirstCopyTakesTheLastUsedPosition) {
  auto* g = containers(kind("a.png", 2, 2, 100) + kind("b.png", 1, 1, 300), true);
  // Three container slots: the fourth solution position is never used.
  ASSERT_EQ(g->pEndPositions.size(), 3u);
  EXPECT_DOUBLE_EQ(g->pEndPositions[0].at.x, 700);
  // The right edge is 700 plus 50. The unused position at x 900 does not widen the area.
  EXPECT_DOUBLE_EQ(g->pDestinationArea.right, 750);
  // The statement fills the last positions of the document.
  ASSERT_EQ(g->pOriginalItems.size(), 3u);
  // Dropped at x 600 but placed at 700: a copy takes the first free slot in the list, not the
  // nearest one.
  fromCreator(*g, 0, {600, 420});
  EXPECT_FALSE(g->pEndPositions[0].isFree);
  EXPECT_TRUE(g->pEndPositions[1].isFree);
  EXPECT_EQ(g->pCurrentSolution, (std::vector<int>{1, 0}));
  EXPECT_NEAR(g->pEndPositions[0].item->x, 700, 1e-6);
}

// One copy of the two needed is wrong at the check, but it stays, so the player only has to add
// what is missing.
TEST_F(SameObjectsTest, CheckModeWrongCheckKeepsTheContainer) {
  auto* g = containers(kind("a.png", 2, 2, 100) + kind("b.png", 1, 1, 300), true);
  fromCreator(*g, 0, {600, 400});
  tapCheck(*g);
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_EQ(g->pCurrentSolution, (std::vector<int>{1, 0}));
  fromCreator(*g, 0, {600, 400});
  fromCreator(*g, 1, {600, 400});
  EXPECT_EQ(countOf("gameCompleted") + countOf("gameIterationOK"), 0);  // not before the check
  tapCheck(*g);
  tapCheck(*g);  // a won round is not won twice
  EXPECT_TRUE(g->rounds.pGameFinished);
  EXPECT_EQ(countOf("gameKO"), 1);
  advance(2600);
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

TEST_F(SameObjectsTest, ImmediateModeSolvesOnTheLastNeededCopyOrOnASurplusDraggedOut) {
  {
    // Without a button the round ends on the drop that makes the counts right.
    auto* g = containers(kind("a.png", 1, 1, 100), false);
    // Dropped outside: flies home and is removed, no wrong answer.
    fromCreator(*g, 0, {600, 100});
    EXPECT_EQ(countOf("gameKO"), 0);
    EXPECT_FALSE(g->rounds.pGameFinished);
    fromCreator(*g, 0, {600, 400});
    EXPECT_TRUE(g->rounds.pGameFinished);
  }
  // A surplus: two in, then one dragged back out solves it.
  layers.clear();
  // The second kind is wanted zero times, so its copy is the surplus. The counts go from 0 and 1
  // to 1 and 1, and dragging the surplus out gives 1 and 0, which solves the round.
  auto* g = containers(kind("a.png", 1, 1, 100) + kind("b.png", 0, 0, 300), false);
  fromCreator(*g, 1, {600, 400});
  EXPECT_FALSE(g->rounds.pGameFinished);
  fromCreator(*g, 0, {600, 400});
  EXPECT_FALSE(g->rounds.pGameFinished);
  // The surplus went in first and therefore sits in the first slot.
  auto surplus = g->pEndPositions[0].item;
  dragBy(*surplus, 0, -300);
  EXPECT_TRUE(g->rounds.pGameFinished);
  EXPECT_EQ(countOf("gameKO"), 0);
}

// The fourth copy finds no free slot and must not be counted, so the count stays at 3.
TEST_F(SameObjectsTest, CopyIntoAFullContainerGoesHome) {
  auto* g = containers(kind("a.png", 3, 3, 100), true);
  for (int i = 0; i < 3; ++i) fromCreator(*g, 0, {600, 400});
  EXPECT_FALSE(g->findEmptyPos());
  fromCreator(*g, 0, {600, 400});
  EXPECT_EQ(g->pCurrentSolution, (std::vector<int>{3}));
}

TEST_F(SameObjectsTest, CheckButtonStaysAboveFrontGroupAndPictures) {
  auto* g = containers(kind("a.png", 1, 1, 100), true);
  // A copy is placed first because adding pictures must not disturb the order of the groups.
  fromCreator(*g, 0, {600, 400});
  const auto& kids = g->pGameGroup->children();
  EXPECT_EQ(kids.back().get(), g->pCheckButton->pDisplayGroup.get());
  EXPECT_LT(g->pGameGroup->indexOf(g->roundGroup.get()), g->pGameGroup->indexOf(g->pFrontGroup.get()));
}

// The largest possible counts decide, 3 and 1 for three positions. A draw of 2 and 1 would fit,
// but the puzzle is refused anyway, so playing it never depends on chance.
TEST_F(SameObjectsTest, StatementsThatDoNotFitAreLeftOutWhenRead) {
  pf::PrintCapture log;
  auto* g = containers(kind("a.png", 2, 3, 100) + kind("b.png", 1, 1, 300), true);
  EXPECT_TRUE(log.contains("up to 4 pictures for 3 statement positions"));
  EXPECT_EQ(g->rounds.pIteration, 0);
}

}  // namespace
