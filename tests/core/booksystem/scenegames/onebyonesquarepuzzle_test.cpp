#include "core/booksystem/scenegames/onebyonesquarepuzzle.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"

using namespace nolu;
using gametest::GameFixture;
using gametest::kSounds;
using Game = OneByOneSquarePuzzle;

namespace {

TEST(SquarePuzzleGeometry, CellCentresAndHeldRotation) {
  struct Case {
    int r, c, n;
    double x, y;
  };
  for (const Case& k : std::vector<Case>{{1, 1, 3, -200, -200}, {2, 2, 3, 0, 0}, {3, 1, 3, -200, 200}, {1, 2, 2, 75, -75}}) {
    const pf::Point p = Game::cellCentre(k.r, k.c, k.n, k.n == 3 ? 600 : 300);
    EXPECT_DOUBLE_EQ(p.x, k.x);
    EXPECT_DOUBLE_EQ(p.y, k.y);
  }
  for (auto [in, out] : std::vector<std::pair<double, double>>{{30, 10}, {-30, -10}, {4, 4}, {10, 10}})
    EXPECT_DOUBLE_EQ(Game::heldRotation(in), out);
}

class SquarePuzzleTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* f : {"p1.png", "p2.png", "mask.png", "cell.png"}) png(f);
  }
  Game* square(const std::string& puzzles, const std::string& attrs = "iterations='1'", int images = 1) {
    std::string imgs;
    for (int i = 1; i <= images; ++i) imgs += "<image>p" + std::to_string(i) + ".png</image>";
    auto* g = game<Game>("onebyonesquarepuzzle", attrs,
                         std::string(kSounds) +
                             "<images imagesize='300' referencesize='120' masksize='50' mask='mask.png' left='400' "
                             "top='330' referenceleft='900' referencetop='120'>" + imgs + "</images><cell>cell.png</cell>"
                             "<piecestartposition x='900' y='600'/><pieceendposition x='900' y='400' rotation='30'/>"
                             "<puzzles>" + puzzles + "</puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  // Drags the piece by its visible square, so that its centre ends `off` from its cell's.
  void dropNear(Game& g, std::size_t i, pf::Point off) {
    auto& p = g.pPuzzlePieces[i];
    const pf::Point at = g.roundGroup->localToContent(p.solution.x + off.x, p.solution.y + off.y);
    const pf::Point from = g.roundGroup->localToContent(p.group->x, p.group->y);
    dragBy(*p.handle, at.x - from.x, at.y - from.y);
  }
  std::string pictureOf(Game& g) {
    auto img = std::dynamic_pointer_cast<pf::Image>(g.pPuzzlePieces[0].picture);
    return img ? img->file : "";
  }
};

TEST_F(SquarePuzzleTest, PiecesAreTheMaskedPictureOverTheirCells) {
  auto* g = square("<puzzle rows='2'/>");
  ASSERT_EQ(g->pPuzzlePieces.size(), 4u);
  ASSERT_EQ(g->pCells.size(), 4u);
  for (const auto& p : g->pPuzzlePieces) {
    ASSERT_TRUE(p.picture->mask);
    EXPECT_DOUBLE_EQ(p.picture->mask->xScale, (300.0 / 50) / 2);
    // The mask's centre is the piece's own cell of the picture, which lies on the group's origin.
    EXPECT_DOUBLE_EQ(p.picture->x + p.picture->mask->x, 0);
    EXPECT_DOUBLE_EQ(p.picture->y + p.picture->mask->y, 0);
  }
  // The first piece is handed out; the others wait at the start.
  advance(600);
  EXPECT_NEAR(g->pPuzzlePieces[0].group->x, 900, 1e-6);
  EXPECT_NEAR(g->pPuzzlePieces[0].group->rotation, 30, 1e-6);
  EXPECT_NEAR(g->pPuzzlePieces[1].group->y, 600, 1e-6);
}

TEST_F(SquarePuzzleTest, DropsAtTheRadiusAndTheRoundsEnd) {
  auto* g = square("<puzzle/>");  // 3 by 3 without rows
  ASSERT_EQ(g->pPuzzlePieces.size(), 9u);
  advance(600);
  // 100 units away: a wrong answer; the piece goes back to its waiting pose.
  dropNear(*g, 0, {100, 0});
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_FALSE(g->pPuzzlePieces[0].solved);
  advance(450);
  EXPECT_NEAR(g->pPuzzlePieces[0].group->x, 900, 1e-6);
  // A piece not yet handed out does not move.
  const double waitingX = g->pPuzzlePieces[1].group->x;
  dragBy(*g->pPuzzlePieces[1].handle, -200, 0);
  EXPECT_DOUBLE_EQ(g->pPuzzlePieces[1].group->x, waitingX);
  for (std::size_t i = 0; i < 9; ++i) {
    dropNear(*g, i, {99, 0});
    EXPECT_TRUE(g->pPuzzlePieces[i].solved) << i;
    advance(600);
  }
  EXPECT_EQ(countOf("gameOK"), 8);
  EXPECT_EQ(g->stars.points.size(), 9u);
  // The final picture: only the first piece shows, without its mask.
  EXPECT_FALSE(g->pPuzzlePieces[0].picture->mask);
  EXPECT_FALSE(g->pPuzzlePieces[8].group->isVisible);
  advance(1600);  // 2100 ms after the last drop, not 2500
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

TEST_F(SquarePuzzleTest, DraggedPieceTurnsUprightAndShowsNoMoreThanTheTilt) {
  auto* g = square("<puzzle rows='2'/>");
  advance(600);
  auto& p = g->pPuzzlePieces[0];
  const pf::Point c = centre(*p.handle);
  pf::engine().injectTouch("began", c.x, c.y);
  pf::engine().injectTouch("moved", c.x + 5, c.y);
  EXPECT_LE(std::abs(p.group->rotation), 10.0 + 1e-9);
  advance(150);
  EXPECT_NEAR(p.group->rotation, 0, 1e-6);
  EXPECT_NEAR(p.group->xScale, 1.1, 1e-6);
  pf::engine().injectTouch("ended", c.x + 5, c.y);
}

TEST_F(SquarePuzzleTest, PicturesCycleAcrossRoundsAndGames) {
  auto* g = square("<puzzle rows='2'/>", "", 2);
  std::vector<std::string> seen;
  for (int r = 0; r < 3; ++r) {
    seen.push_back(pictureOf(*g));
    g->nextIteration();
  }
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(seen[0], seen[2]);
  // A new game goes on from where the pictures were: after round 1 comes the other picture.
  layers.clear();
  g = square("<puzzle rows='2'/>", "", 2);
  const std::string first = pictureOf(*g);
  g->startGame2(1);
  EXPECT_NE(pictureOf(*g), first);
}

}  // namespace
