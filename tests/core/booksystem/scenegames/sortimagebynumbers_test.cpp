/*
 * Plays a picture cut into labelled strips that have to be dragged into order, with a new
 * background each round. The slot arithmetic is tested first as static calls; the other tests
 * build a game from XML, drag strips by their hit areas and let the clock run between rounds.
 * Releasing a strip moves the ones between its old and new slot, and the round is won as soon as
 * each strip's currentSquare equals its id. The win is announced at once, while stars, label
 * colour and the next round come later.
 */
#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/scenegames/sortimagebynumbers.h"
#include "core/booksystem/sceneitems/simpletextitem.h"

using namespace nolu;
using gametest::GameFixture;

namespace {

TEST(StripRules, SlotsAndShifting) {
  // Neighbouring slots are 192 apart and the row is centred on 0. Four slots are 768 across, so
  // the first begins at -384 and the fourth at 192: the value is a slot's left edge.
  EXPECT_DOUBLE_EQ(SortImageByNumbers::slotX(1, 4), -384);
  EXPECT_DOUBLE_EQ(SortImageByNumbers::slotX(4, 4), 192);
  struct Case {
    std::vector<int> before;
    int strip, target;
    std::vector<int> after;
  };
  // Entry i is the slot, from 1, on which strip i stands, and the strip argument is an index from
  // 0. In the first case index 3 leaves slot 4 for slot 1, so the strips on 1, 2 and 3 go to 2, 3
  // and 4, and the one on 5 stays.
  const std::vector<Case> cases = {
      // Five strips, the one on slot 4 dropped on slot 1: slots 1 to 3 move one right.
      {{1, 2, 3, 4, 5}, 3, 1, {2, 3, 4, 1, 5}},
      // Dropped further right: those in between move one left.
      {{1, 2, 3, 4, 5}, 0, 4, {4, 1, 2, 3, 5}},
      // Back on its own slot: nothing changes.
      {{3, 1, 2}, 0, 3, {3, 1, 2}},
  };
  for (const auto& c : cases) {
    auto slots = c.before;
    SortImageByNumbers::shift(slots, c.strip, c.target);
    EXPECT_EQ(slots, c.after);
  }
}

class StripTest : public GameFixture {
 protected:
  SortImageByNumbers* strips(const std::string& puzzles, const std::string& style = "", int iterations = 5) {
    auto* g = game<SortImageByNumbers>(
        "sortimagebynumbers", "iterations='" + std::to_string(iterations) + "'",
        std::string(gametest::kSounds) +
            "<backgrounds mask='card.png'><background>bg1.png</background><background>bg2.png</background>"
            "<background>bg3.png</background></backgrounds><textstyle fontsize='40' left='0' top='-180' " +
            style + "/><puzzles>" + puzzles + "</puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  // Drags a strip by its group's position onto slot k.
  void dropOn(SortImageByNumbers& g, std::size_t strip, int k) {
    auto& s = g.pPuzzlePieces[strip];
    // The distance is measured from where the strip stands now, since earlier drops may have moved
    // it.
    const double dx = g.pSquares[static_cast<std::size_t>(k - 1)] - s.group->x;
    dragBy(*s.hit, dx, 0);
    advance(150);
  }
  std::string pictureOf(const SortImageByNumbers& g) {
    // The picture is the first child of the slice, which is itself the first child of the strip's
    // group. With another child order the casts would give null.
    auto slice = std::dynamic_pointer_cast<pf::Group>(g.pPuzzlePieces[0].group->childAt(0));
    auto img = std::dynamic_pointer_cast<pf::Image>(slice->childAt(0));
    return img->file;
  }
};

TEST_F(StripTest, RoundsStartUnsolvedAndAreWonInOrder) {
  auto* g = strips("<puzzle level='1'>1,2,3,4,5</puzzle><puzzle level='2'>9</puzzle>", "", 2);
  ASSERT_EQ(g->pPuzzlePieces.size(), 5u);
  // A round dealt in the right order would leave nothing to play, so at least one strip must be
  // off its slot.
  bool allHome = true;
  for (const auto& s : g->pPuzzlePieces) allHome = allHome && s.currentSquare == s.id;
  EXPECT_FALSE(allHome);
  // Strip k goes to slot k in rising order. Strips 1 to k-1 are home by then, so strip k stands on
  // slot k or to its right, and its drop shifts none of those already placed. The loop ends at the
  // win, which may come before k reaches 5.
  for (int k = 1; k <= 5 && countOf("gameIterationOK") < 1; ++k) {
    auto it = std::find_if(g->pPuzzlePieces.begin(), g->pPuzzlePieces.end(), [k](const auto& s) { return s.id == k; });
    dropOn(*g, static_cast<std::size_t>(it - g->pPuzzlePieces.begin()), k);
  }
  for (const auto& s : g->pPuzzlePieces) EXPECT_DOUBLE_EQ(s.group->x, g->pSquares[static_cast<std::size_t>(s.id - 1)]);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  advance(850);
  EXPECT_EQ(g->stars.points.size(), 5u);
  EXPECT_FLOAT_EQ(g->pPuzzlePieces[0].label->pMultiLineText->fill.g, 0x8f / 255.0f);
  // With the 150 ms of the last drop and the 850 above, this makes 2600 ms, just past the 2500 ms
  // to the next round.
  advance(1600);
  ASSERT_EQ(g->rounds.pIteration, 2);
  EXPECT_TRUE(g->stars.points.empty());
  // The last round is announced too, 2500 ms before the end.
  // Strips already home may win the round before the fifth drop.
  for (int k = 1; k <= 5 && countOf("gameIterationOK") < 2; ++k) {
    auto it = std::find_if(g->pPuzzlePieces.begin(), g->pPuzzlePieces.end(), [k](const auto& s) { return s.id == k; });
    dropOn(*g, static_cast<std::size_t>(it - g->pPuzzlePieces.begin()), k);
  }
  EXPECT_EQ(countOf("gameIterationOK"), 2);
  advance(2200);  // the last drop waited 150 already
  EXPECT_EQ(countOf("gameCompleted"), 0);
  advance(200);
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

TEST_F(StripTest, OneLabelIsWonAtTheFirstRelease) {
  auto* g = strips("<puzzle level='1'>7</puzzle>", "visible='0'", 1);
  ASSERT_EQ(g->pPuzzlePieces.size(), 1u);
  EXPECT_FALSE(g->pPuzzlePieces[0].label->pDisplayGroup->isVisible);
  // A single strip cannot be dealt out of order, so any release wins, even one after a short drag.
  dragBy(*g->pPuzzlePieces[0].hit, 30, 0);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  advance(300);
  ASSERT_EQ(g->stars.points.size(), 1u);
  EXPECT_DOUBLE_EQ(g->stars.points[0].y, 0);  // hidden labels: stars on the middle line
}

TEST_F(StripTest, BackgroundsComeInTheDrawnOrderAndRepeat) {
  auto* g = strips("<puzzle level='1'>1</puzzle>");
  ASSERT_EQ(g->pBackgrounds.size(), 3u);
  // The pictures are not taken in the order of the XML.
  EXPECT_NE(g->pBackgrounds, (std::vector<std::string>{"bg1.png", "bg2.png", "bg3.png"}));
  std::vector<std::string> seen;
  for (int round = 1; round <= 4; ++round) {
    seen.push_back(pictureOf(*g));
    dragBy(*g->pPuzzlePieces[0].hit, 10, 0);
    // One label makes any release a win, and 2600 ms brings the next round, so each pass shows one
    // picture.
    advance(2600);
  }
  // Three pictures serve four rounds, so the fourth begins the same order again.
  EXPECT_EQ(seen[3], seen[0]);
  EXPECT_NE(seen[0], seen[1]);
  // A new game goes on with the next picture in turn.
  const std::size_t cursor = g->backgroundCursor;
  g->startGame2(1);
  // The cursor counts from 1 and wraps: after 1 comes 2, and after 3 comes 1.
  EXPECT_EQ(g->backgroundCursor, cursor % 3 + 1);
}

// A lone background and a lone puzzle are lists of one.
TEST_F(StripTest, LoneBackgroundAndPuzzlePlay) {
  auto* g = game<SortImageByNumbers>("sortimagebynumbers", "iterations='2'",
                                     std::string(gametest::kSounds) +
                                         "<backgrounds mask='card.png'><background>bg2.png</background></backgrounds>"
                                         "<textstyle fontsize='40'/><puzzles><puzzle level='1'>1,2,3</puzzle></puzzles>");
  ASSERT_TRUE(g);
  g->startGame2(1);
  ASSERT_EQ(g->pBackgrounds, std::vector<std::string>{"bg2.png"});
  ASSERT_EQ(g->pPuzzlePieces.size(), 3u);
  EXPECT_NE(pictureOf(*g).find("bg2.png"), std::string::npos);
  for (int k = 1; k <= 3 && countOf("gameIterationOK") < 1; ++k) {
    auto it = std::find_if(g->pPuzzlePieces.begin(), g->pPuzzlePieces.end(), [k](const auto& s) { return s.id == k; });
    dropOn(*g, static_cast<std::size_t>(it - g->pPuzzlePieces.begin()), k);
  }
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  advance(2600);
  EXPECT_EQ(g->rounds.pIteration, 2);
  // With one background the turn comes back to the same picture in every round.
  EXPECT_NE(pictureOf(*g).find("bg2.png"), std::string::npos);
}

}  // namespace
