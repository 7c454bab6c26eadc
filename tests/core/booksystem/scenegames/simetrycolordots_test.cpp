/*
 * Plays a puzzle in which a row or grid of coloured dots must be repeated mirrored, by dragging
 * copies from a palette into white cells and pressing a check button. The model's colours come
 * from a scripted random source, so each test knows what every cell expects. Dropping a copy only
 * fills a cell; nothing is judged until the button is tapped, which sends wrong copies home or
 * wins the round. pWhiteDots holds the cells with their expected colour and current copy, and
 * pCreatedDots the copies still on screen, including those flying home.
 */
#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/scenegames/simetrycolordots.h"
#include "core/booksystem/sceneitems/buttonitem.h"

using namespace nolu;
using gametest::GameFixture;

namespace {

TEST(MirrorDots, MirrorAndFit) {
  // The arguments after the list are rows and columns. Each row is reversed by itself and the rows
  // keep their order, so 1,2 over 3,4 becomes 2,1 over 4,3.
  EXPECT_EQ(SimetryColorDots::mirrorOf({1, 2, 3}, 1, 3), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(SimetryColorDots::mirrorOf({1, 2, 3, 4}, 2, 2), (std::vector<int>{2, 1, 4, 3}));
  struct Case {
    double w, h, maxW, maxH, scale;
  };
  // The tighter side decides, and nothing is enlarged: 600 by 300 in 400 by 100 allows 2/3 across
  // but only 1/3 down, so the scale is 1/3.
  for (const auto& c : std::vector<Case>{{200, 100, 400, 400, 1}, {800, 100, 400, 400, 0.5}, {100, 800, 400, 400, 0.5},
                                         {600, 300, 400, 100, 1.0 / 3}})
    EXPECT_DOUBLE_EQ(SimetryColorDots::fitScale(c.w, c.h, c.maxW, c.maxH), c.scale) << c.w << "x" << c.h;
}

class MirrorDotsTest : public GameFixture {
 protected:
  // Model colours drawn in turn from `colours`.
  SimetryColorDots* dots(std::vector<double> colours, int rows = 1, int columns = 3, const std::string& fit = "") {
    // The script has to be in place before the round is built, since the model's colours are drawn
    // then.
    pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::move(colours)));
    auto* g = game<SimetryColorDots>(
        "simetrycolordots", "iterations='2'",
        std::string(gametest::kSounds) +
            "<checkbutton left='560' top='600' width='100' height='60'><btnimage>check.png</btnimage></checkbutton>"
            "<dots offset='100' leftgroupx='300' leftgroupy='300' rightgroupx='800' rightgroupy='300' " +
            (fit.empty() ? std::string("maxwidth='400' maxheight='400'") : fit) +
            ">"
            "<dot width='80' height='80' left='200' top='600'>apple.png</dot>"
            "<dot width='80' height='80' left='350' top='600'>pear.png</dot>"
            "<dot width='80' height='80' left='500' top='600'>card.png</dot></dots>"
            "<whitedot width='80' height='80'>slot.png</whitedot>"
            "<puzzles><puzzle level='1' rows='" +
            std::to_string(rows) + "' columns='" + std::to_string(columns) + "'/></puzzles>");
    if (g) g->startGame2(1);
    advance(600);
    return g;
  }
  // The colour counts from 1, as solutions do, while the cell is an index from 0. The palette dot
  // remains where it is, and the copy made by the drag is what lands in the cell.
  void place(SimetryColorDots& g, int colour, std::size_t cell) {
    dragTo(*g.pMenu[static_cast<std::size_t>(colour - 1)], centre(*g.pWhiteDots[cell].picture));
    advance(150);
  }
  void check(SimetryColorDots& g) {
    const pf::Point c = centre(*g.pCheckButton->pDisplayGroup);
    pf::engine().tap(c.x, c.y);
  }
};

TEST_F(MirrorDotsTest, MirrorCellsExpectTheModelReversed) {
  auto* g = dots({1, 2, 3});
  ASSERT_EQ(g->pWhiteDots.size(), 3u);
  // Cells are ordered as the model; the mirror grid runs from right to left.
  std::vector<std::pair<double, int>> byX;
  // Sorting by x reads the cells from left to right on screen, whatever their order in the list.
  for (const auto& c : g->pWhiteDots) byX.push_back({centre(*c.picture).x, c.solution});
  std::sort(byX.begin(), byX.end());
  EXPECT_EQ(byX[0].second, 3);
  EXPECT_EQ(byX[1].second, 2);
  EXPECT_EQ(byX[2].second, 1);
  EXPECT_DOUBLE_EQ(g->scale, 1);
}

TEST_F(MirrorDotsTest, CheckingJudgesEveryCell) {
  auto* g = dots({1, 2, 3});
  // An empty grid: "gameKO", nothing moves.
  check(*g);
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_TRUE(g->pCreatedDots.empty());
  // All filled, one wrong: that copy flies home and goes, the others stay.
  place(*g, 1, 0);
  place(*g, 2, 1);
  place(*g, 1, 2);  // cell 3 wants 3
  ASSERT_EQ(g->pCreatedDots.size(), 3u);
  check(*g);
  EXPECT_EQ(countOf("gameKO"), 2);
  // The cell is freed at once, while its copy stays in pCreatedDots until it has flown home; that
  // is why the count drops to 2 only after the wait.
  EXPECT_FALSE(g->pWhiteDots[2].dot);
  EXPECT_TRUE(g->pWhiteDots[0].dot && g->pWhiteDots[1].dot);
  advance(250);
  EXPECT_EQ(g->pCreatedDots.size(), 2u);
  // A copy dropped on a taken cell goes back; the cell keeps its copy.
  auto kept = g->pWhiteDots[0].dot;
  place(*g, 3, 0);
  EXPECT_EQ(g->pWhiteDots[0].dot, kept);
  advance(250);
  EXPECT_EQ(g->pCreatedDots.size(), 2u);
  // Cell 3 was freed by the first check, so the right colour can now take it.
  place(*g, 3, 2);
  check(*g);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  EXPECT_EQ(g->stars.points.size(), 3u);
  check(*g);  // ignored during the end delay
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  EXPECT_EQ(countOf("gameKO"), 2);
  advance(2500);
  EXPECT_EQ(g->rounds.pIteration, 2);
  EXPECT_TRUE(g->pCreatedDots.empty());
}

TEST_F(MirrorDotsTest, PlacedCopyPickedUpAndDroppedFarVanishes) {
  auto* g = dots({2, 2, 2});
  place(*g, 2, 1);
  ASSERT_TRUE(g->pWhiteDots[1].dot);
  // Lifting the copy empties its cell, and a drop away from all cells does not fill it again.
  dragBy(*g->pWhiteDots[1].dot, 0, 300);
  EXPECT_FALSE(g->pWhiteDots[1].dot);
  advance(250);
  EXPECT_TRUE(g->pCreatedDots.empty());
}

TEST_F(MirrorDotsTest, LargeGridIsScaledDownWithItsMirrorAndPalette) {
  // Two rows are only 180 high, well within 400, so the width alone sets the scale.
  auto* g = dots({1}, 2, 9, "maxwidth='440' maxheight='400'");
  // Nine columns 100 apart and 80 wide: 880 across, halved to fit 440.
  EXPECT_DOUBLE_EQ(g->scale, 0.5);
  EXPECT_DOUBLE_EQ(g->pRightGroup->xScale, 0.5);
  EXPECT_DOUBLE_EQ(g->pMenu[0]->xScale, 0.5);
}

TEST_F(MirrorDotsTest, RestartDuringTheEndDelayLeavesNoTimer) {
  auto* g = dots({1, 1, 1});
  for (std::size_t i = 0; i < 3; ++i) place(*g, 1, i);
  check(*g);
  ASSERT_EQ(countOf("gameIterationOK"), 1);
  g->startGame2(1);
  // The next round would have come within 2500 ms. A timer left from the old game would therefore
  // have raised the iteration to 2 by now.
  advance(3000);
  EXPECT_EQ(g->rounds.pIteration, 1);
  EXPECT_EQ(countOf("gameCompleted"), 0);
}

}  // namespace
