#include <gtest/gtest.h>

#include <set>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/scenegames/substractionwithimages.h"

using namespace nolu;
using gametest::GameFixture;

namespace {

TEST(SubtractionRules, OperationsAndWrongValues) {
  pf::setRandom(nullptr);
  for (int max : {3, 10}) {
    std::set<int> as, rs;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      pf::random().seed(seed);
      const auto op = SubstractionWithImages::createOperation(max);
      EXPECT_GE(op.b, 1);
      EXPECT_GE(op.r, 1);
      EXPECT_EQ(op.a - op.b, op.r);
      as.insert(op.a);
      rs.insert(op.r);
    }
    EXPECT_EQ(*as.begin(), 2);
    EXPECT_EQ(*as.rbegin(), max);
    EXPECT_EQ(*rs.rbegin(), max - 1);
  }
  // max 3, a 3, b 1: the only wrong value is 1.
  EXPECT_EQ(SubstractionWithImages::wrongValues(3, 2), std::vector<int>{1});
  const auto w = SubstractionWithImages::wrongValues(6, 2);
  EXPECT_EQ(std::set<int>(w.begin(), w.end()), (std::set<int>{1, 3, 4, 5}));
  EXPECT_NE(w, (std::vector<int>{1, 3, 4, 5}));
}

class SubtractionTest : public GameFixture {
 protected:
  SubstractionWithImages* subtraction(int tiles, const std::string& puzzle = "max='5'") {
    std::string buttons;
    for (int i = 0; i < tiles; ++i)
      buttons += "<item left='" + std::to_string(200 + 200 * i) + "' top='600' width='120' height='120'><file>card.png</file></item>";
    auto* g = game<SubstractionWithImages>(
        "substractionwithimages", "iterations='2'",
        std::string(gametest::kSounds) +
            "<background left='560' top='330' width='1120' height='660'><file>bg1.png</file></background>"
            "<solutionposition x='900' y='150'/>"
            "<operatora left='200' top='150' fontsize='60' width='100'/><operatorb left='400' top='150' fontsize='60' width='100'/>"
            "<result left='0' top='0' fontsize='50' width='100'/><solutionbuttons>" +
            buttons + "</solutionbuttons><puzzles><puzzle level='1' " + puzzle +
            "><item width='100' height='100'><file>apple.png</file></item>"
            "<itemcrossedout width='100' height='100'><file>pear.png</file></itemcrossedout></puzzle></puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  pf::Point answer(SubstractionWithImages& g) {
    return g.pGameGroup->localToContent(g.pSolutionPosition.x, g.pSolutionPosition.y);
  }
};

TEST_F(SubtractionTest, RoundShowsTheOperationRowAndTiles) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    pf::random().seed(seed);
    auto* g = subtraction(2);
    const auto& op = g->operation;
    // The kept things first, the crossed-out ones last.
    ASSERT_EQ(g->row->numChildren(), static_cast<std::size_t>(op.a));
    ASSERT_EQ(g->pDraggableItems.size(), 2u);
    EXPECT_TRUE(g->pDraggableItems[0].isSolution);
    EXPECT_EQ(g->pDraggableItems[0].value, op.r);
    // Two tiles: the result always takes the second button's place.
    EXPECT_DOUBLE_EQ(g->pDraggableItems[0].home.x, 400);
    EXPECT_DOUBLE_EQ(g->row->xScale, 1);
  }
}

TEST_F(SubtractionTest, LongRowIsScaledToFit) {
  bool wide = false, narrow = false;
  for (std::uint64_t seed = 1; seed <= 40 && !(wide && narrow); ++seed) {
    pf::random().seed(seed);
    auto* g = subtraction(3, "max='12'");
    // Pictures 150 apart and 100 wide: seven of them are 1000 across.
    const double width = (g->operation.a - 1) * 150.0 + 100;
    const double scale = width > 1000 ? 1000 / width : 1;
    EXPECT_NEAR(g->row->xScale, scale, 1e-9) << g->operation.a;
    EXPECT_NEAR(g->row->x, -width * scale / 2, 1e-9);
    (width > 1000 ? wide : narrow) = true;
  }
  EXPECT_TRUE(wide && narrow);
}

TEST_F(SubtractionTest, DropsAndTouches) {
  auto* g = subtraction(3);
  auto& right = g->pDraggableItems[0];
  auto& wrong = g->pDraggableItems[1];
  // Touched and let go without moving, away from the answer: a wrong release, "snap" and
  // "gameKO", and the tile stays home.
  const pf::Point c = centre(*wrong.group);
  pf::engine().tap(c.x, c.y);
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_EQ(activeChannels(), 1);
  advance(450);
  EXPECT_DOUBLE_EQ(wrong.group->x, wrong.home.x);
  // A wrong tile on the answer: "snap", "gameKO", home in 400 ms.
  dragTo(*wrong.group, answer(*g));
  EXPECT_EQ(countOf("gameKO"), 2);
  advance(450);
  EXPECT_DOUBLE_EQ(wrong.group->x, wrong.home.x);
  // The right tile touched at home, far from the answer, is a wrong release too.
  const pf::Point r = centre(*right.group);
  pf::engine().tap(r.x, r.y);
  EXPECT_EQ(countOf("gameKO"), 3);
  EXPECT_EQ(countOf("gameIterationOK"), 0);
  advance(450);
  EXPECT_DOUBLE_EQ(right.group->x, right.home.x);
  // The right tile at the answer's radius and on it: the drop contract's table
  // (dropcontract_test.cpp).
}

}  // namespace
