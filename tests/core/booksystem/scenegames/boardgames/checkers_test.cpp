// Checkers on the virtual clock: the child's two taps, the counter's glides and the captured
// counter's fade, the crown at the end of a move, the computer's answer at once, and
// "gameCompleted" 1000 ms after the winning move.
#include "core/booksystem/scenegames/boardgames/checkers.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"

using namespace nolu;
using checkers::Board;
using checkers::Color;

namespace {

class CheckersTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* f : {"ck/white.png", "ck/black.png", "checkers/crown.png", "checkers/frame.png"}) png(f);
  }
  // Started, then the board text laid and the child to move.
  Checkers* started(const char* board) {
    auto* g = game<Checkers>("boardgames.checkers", "",
                             "<board cellsize='84' left='666' top='480'/>"
                             "<whitecounter width='72' height='72'>ck/white.png</whitecounter>"
                             "<blackcounter width='72' height='72'>ck/black.png</blackcounter>");
    if (!g) return nullptr;
    g->startGame();
    g->layBoard(Board::fromText(board));
    g->pTurn = Color::Black;
    g->nextTurn();
    return g;
  }
  void tapSquare(Checkers& g, int r, int c) {
    const pf::Point p = centre(*g.square(r, c).rect);
    pf::engine().injectTouch("began", p.x, p.y);
    pf::engine().injectTouch("ended", p.x, p.y);
  }
};

TEST_F(CheckersTest, TheWinningCaptureCompletesTheGameASecondAfterTheMove) {
  auto* g = started("......../......../......../......../...b..../..w...../......../........");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->pPlayableSquares.size(), 1u);
  EXPECT_EQ(g->square(6, 3).rect->fill, g->pPlayableColor);
  tapSquare(*g, 4, 5);  // not tappable yet: nothing
  EXPECT_FALSE(g->moving());
  tapSquare(*g, 6, 3);
  EXPECT_EQ(g->square(5, 4).rect->fill, g->pHighLightColor);
  EXPECT_EQ(g->square(4, 5).rect->fill, g->pEndMoveColor);
  tapSquare(*g, 4, 5);
  EXPECT_TRUE(g->moving());
  EXPECT_EQ(countOf("gameOK"), 1) << "the capture is reported at once";
  auto counter = g->square(4, 5).pCounter;
  ASSERT_TRUE(counter);
  EXPECT_FALSE(g->square(6, 3).pCounter);
  advance(Checkers::kStepMs + 20);
  EXPECT_NEAR(counter->group->x, g->square(5, 4).rect->x, 1) << "over the captured counter after one step";
  EXPECT_FALSE(g->square(5, 4).pCounter) << "the captured counter faded";
  advance(Checkers::kStepMs);
  EXPECT_FALSE(g->moving());
  EXPECT_NEAR(counter->group->x, g->square(4, 5).rect->x, 1e-6);
  EXPECT_EQ(countOf("gameCompleted"), 0);
  advance(Checkers::kEndDelayMs - 80);
  EXPECT_EQ(countOf("gameCompleted"), 0);
  advance(100);
  EXPECT_EQ(countOf("gameCompleted"), 1);
  EXPECT_FALSE(g->defeatShown());
}

TEST_F(CheckersTest, ACounterOnTheFarRowIsCrownedAndTheComputerAnswersAtOnce) {
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{1, 1}));
  auto* g = started("......../..w...../......../.......b/......../......../......../........");
  ASSERT_TRUE(g);
  tapSquare(*g, 2, 3);
  tapSquare(*g, 1, 4);
  auto white = g->square(1, 4).pCounter;
  ASSERT_TRUE(white);
  EXPECT_FALSE(white->queen);
  advance(Checkers::kStepMs + 20);
  EXPECT_TRUE(white->queen);
  EXPECT_TRUE(white->crown->isVisible);
  EXPECT_EQ(countOf("gameOK"), 1) << "the crowning";
  // The computer's move began when the child's ended: its counter is already on its square.
  EXPECT_EQ(g->pTurn, Color::Black);
  EXPECT_TRUE(g->moving());
  EXPECT_TRUE(g->square(5, 7).pCounter);
  advance(Checkers::kStepMs);
  EXPECT_FALSE(g->moving());
  EXPECT_EQ(g->pTurn, Color::White);
  ASSERT_EQ(g->pPlayableSquares.size(), 1u);
  EXPECT_EQ(g->pPlayableSquares[0], &g->square(1, 4));
  EXPECT_EQ(g->square(1, 4).rect->fill, g->pPlayableColor);
}

TEST_F(CheckersTest, ADefeatShowsTheScreenAndANewGameFollows) {
  // The child's last counter is taken: the computer has won.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{1, 1}));
  auto* g = started("......../......../......../..b...../......../w......./......../........");
  ASSERT_TRUE(g);
  tapSquare(*g, 6, 1);
  tapSquare(*g, 5, 2);
  advance(Checkers::kStepMs + 20);  // black captures it at once, in two steps
  advance(2 * Checkers::kStepMs);
  EXPECT_EQ(g->rules().text(), "......../......../......../......../......../b......./......../........");
  EXPECT_FALSE(g->defeatShown());
  advance(Checkers::kEndDelayMs + 20);
  EXPECT_TRUE(g->defeatShown());
  EXPECT_GE(countOf("gameKO"), 2);
  advance(Checkers::kNewGameMs + 20);
  EXPECT_FALSE(g->defeatShown());
  EXPECT_EQ(g->rules().text(), Board::start().text());
  EXPECT_EQ(g->pTurn, Color::White);
}

}  // namespace

// The frame on the stage rows a screen shows: left as laid out wherever it fits (4:3 screens,
// which show the whole stage), shrunk and centred on a wide screen's band of 750 rows.
TEST(CheckersFrame, FitsTheVisibleBandAndStaysAsLaidOutWhereItFits) {
  struct Case {
    const char* name;
    double top, bottom;
    bool asLaidOut;
  };
  const double frameTop = Checkers::kFrameY - Checkers::kFrameHeight / 2;
  const double frameBottom = Checkers::kFrameY + Checkers::kFrameHeight / 2;
  for (const Case& c : {Case{"4:3, the whole stage", 0, 960, true}, Case{"just fits", frameTop, frameBottom, true},
                        Case{"16:9", 105, 855, false}, Case{"a taller band, but low", 200, 1100, false}}) {
    SCOPED_TRACE(c.name);
    const Checkers::FrameFit fit = Checkers::fitFrame(c.top, c.bottom);
    const double cy = Checkers::kFrameY + fit.shiftY, half = fit.scale * Checkers::kFrameHeight / 2;
    if (c.asLaidOut) {
      EXPECT_EQ(fit.scale, 1);
      EXPECT_EQ(fit.shiftY, 0);
      continue;
    }
    EXPECT_LE(fit.scale, 1);
    EXPECT_GE(cy - half, c.top + Checkers::kFrameMargin - 1e-9);
    EXPECT_LE(cy + half, c.bottom - Checkers::kFrameMargin + 1e-9);
    EXPECT_NEAR(cy, (c.top + c.bottom) / 2, 1e-9);
  }
  // The 16:9 band is shorter than the frame: it shrinks just enough.
  EXPECT_NEAR(Checkers::fitFrame(105, 855).scale, (750 - 2 * Checkers::kFrameMargin) / Checkers::kFrameHeight, 1e-9);
}
