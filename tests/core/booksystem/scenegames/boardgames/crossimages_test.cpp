// The picture word search on the virtual clock: traces judged at the lift wherever the finger
// is lifted, the series' placement on the board, the end of the game, and a level without a puzzle.
#include "core/booksystem/scenegames/boardgames/crossimages.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "platform/log.h"

using namespace nolu;

namespace {

class CrossImagesTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    png("tetris/piecebase.png");
    for (int i = 1; i <= 8; ++i) png("mahjong/token" + std::to_string(i) + ".png");
    png("common/instructions/dragicon.png");
    for (const char* s : {"wrong", "gamecompleted"}) wav(std::string("snd/") + s + ".wav", 100);
  }
  CrossImages* search(const std::string& puzzles = "<puzzle rows='4' columns='5' serielength='3'/>", const std::string& attrs = "iterations='2'") {
    auto* g = game<CrossImages>("boardgames.crossimages", attrs,
                                "<sound><file id='gameok'>snd/gameok.wav</file><file id='wrong'>snd/wrong.wav</file>"
                                "<file id='gamecompleted'>snd/gamecompleted.wav</file></sound>"
                                "<board squarewidth='80' squareheight='80' left='420' top='480'/><puzzles>" + puzzles + "</puzzles>");
    if (g) g->startGame();
    return g;
  }
  CrossImages::SquarePtr at(CrossImages& g, wordsearch::Cell c) { return g.pSquares[c.row - 1][c.column - 1]; }
  // One finger over the squares in turn, lifted at `lift` (the last square's centre when none).
  void trace(CrossImages& g, const std::vector<wordsearch::Cell>& cells, std::optional<pf::Point> lift = std::nullopt) {
    auto& e = pf::engine();
    pf::Point p = centre(*at(g, cells.front())->group);
    e.injectTouch("began", p.x, p.y);
    for (std::size_t i = 1; i < cells.size(); ++i) {
      p = centre(*at(g, cells[i])->group);
      e.injectTouch("moved", p.x, p.y);
    }
    if (lift) {
      e.injectTouch("moved", lift->x, lift->y);
      p = *lift;
    }
    e.injectTouch("ended", p.x, p.y);
  }
  static int touched(const CrossImages& g) {
    int n = 0;
    for (const auto& row : g.pSquares)
      for (const auto& s : row) n += s->pTouched ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(CrossImagesTest, TheSeriesIsShownAndLaidOnTheBoard) {
  auto* g = search();
  ASSERT_TRUE(g && g->placement);
  EXPECT_EQ(g->pSolution.size(), 3u);
  EXPECT_EQ(g->pSquares.size(), 4u);
  EXPECT_EQ(g->pSquares[0].size(), 5u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(at(*g, g->placement->cells[i])->pIconId, g->pSolution[i]);
  EXPECT_EQ(at(*g, {2, 3})->group->name, "square2_3");
  EXPECT_EQ(g->pWordToFind->childAt(0)->name, "series1");
}

TEST_F(CrossImagesTest, ATraceIsRightByItsPicturesAndTheLastEndsTheGame) {
  auto* g = search();
  ASSERT_TRUE(g && g->placement);
  auto cells = g->placement->cells;
  const bool palindrome = g->pSolution.front() == g->pSolution.back();
  // Backwards: wrong unless it reads the same; the board is cleared.
  trace(*g, {cells.rbegin(), cells.rend()});
  if (!palindrome) {
    EXPECT_EQ(countOf("gameKO"), 1);
    EXPECT_EQ(touched(*g), 0);
    trace(*g, cells);
  }
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  EXPECT_TRUE(g->rounds.pGameFinished);
  advance(CrossImages::kNextMs + 10);
  EXPECT_EQ(g->rounds.pIteration, 2);
  EXPECT_FALSE(g->rounds.pGameFinished);
  trace(*g, g->placement->cells);
  EXPECT_EQ(countOf("gameIterationOK"), 1) << "none for the last";
  advance(CrossImages::kNextMs - 100);  // the clock steps by frames
  EXPECT_EQ(countOf("gameCompleted"), 0);
  advance(120);
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

TEST_F(CrossImagesTest, AFingerLiftedOutsideTheGameStillEndsTheTrace) {
  // A series of two on a 1 x 3 board of a series' two pictures: traced, then the finger leaves.
  auto* g = search("<puzzle rows='1' columns='3' serielength='2'/>");
  ASSERT_TRUE(g && g->placement);
  const auto right = g->placement->cells;
  // A wrong trace of one square, lifted far off the game: judged at the lift, and cleared.
  trace(*g, {right.front()}, pf::Point{5000, 5000});
  EXPECT_FALSE(g->tracing());
  EXPECT_EQ(touched(*g), 0) << "no square keeps its tint";
  EXPECT_EQ(countOf("gameKO"), 1);
  // The same squares take the next trace.
  trace(*g, right, pf::Point{-3000, 4000});
  EXPECT_EQ(countOf("gameIterationOK"), 1);
}

TEST_F(CrossImagesTest, ALevelWithoutAPuzzleShowsNothing) {
  pf::PrintCapture log;
  auto* g = search("<puzzle level='2' rows='4' columns='4' serielength='3'/><puzzle level='3' rows='4' columns='4' serielength='3'/>");
  ASSERT_TRUE(g);
  EXPECT_TRUE(log.contains("no puzzle for level 1: no board"));
  EXPECT_FALSE(g->pBoard);
  EXPECT_FALSE(g->pWordToFind);
  EXPECT_TRUE(g->pSquares.empty());
}

TEST_F(CrossImagesTest, ASeriesLongerThanTheBoardIsCut) {
  auto* g = search("<puzzle rows='3' columns='4' serielength='9'/>");
  ASSERT_TRUE(g && g->placement);
  EXPECT_EQ(g->pSolution.size(), 4u);
  EXPECT_EQ(g->placement->cells.size(), 4u);
}
