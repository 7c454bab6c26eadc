// Noughts and crosses on the virtual clock: the child's taps, the computer's answer 1500 ms
// later, the win reported 1000 ms after the winning move, and a defeat's end screen that starts
// the game again 3000 ms later without the tap hint.
#include "core/booksystem/scenegames/boardgames/tictactoe.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/sceneitems/simpletextitem.h"

using namespace nolu;
using tictactoe::Side;

namespace {

class TicTacToeTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    png("ttt/cross.png");
    png("ttt/nought.png");
    for (const char* s : {"chalk", "defeatfanfare"}) wav(std::string("snd/") + s + ".wav", 100);
  }
  TicTacToe* started(const std::string& puzzles, const std::string& attrs = "") {
    auto* g = game<TicTacToe>("boardgames.tictactoe", attrs,
                              "<sound><file id='chalk'>snd/chalk.wav</file><file id='defeatfanfare'>snd/defeatfanfare.wav</file></sound>"
                              "<board left='666' top='480' cellwidth='190' cellheight='190' offset='20'/>"
                              "<usercounter width='180' height='180'>ttt/cross.png</usercounter>"
                              "<computercounter width='180' height='180'>ttt/nought.png</computercounter>"
                              "<defeattext left='666' top='480'><translation lang='en'>Lost</translation></defeattext>"
                              "<drawtext><translation lang='en'>Draw</translation></drawtext>" +
                                  puzzles);
    if (g) g->startGame();
    return g;
  }
  // The cell's tap area, found by its name as the runner finds it.
  pf::DisplayObject* cell(TicTacToe& g, int r, int c) {
    const std::string name = "cell" + std::to_string(r) + "_" + std::to_string(c);
    for (const auto& o : g.pBoardGroup->children())
      if (o->name == name) return o.get();
    return nullptr;
  }
  void tap(TicTacToe& g, int r, int c) {
    auto* o = cell(g, r, c);
    ASSERT_TRUE(o);
    const pf::Point p = centre(*o);
    pf::engine().injectTouch("began", p.x, p.y);
    pf::engine().injectTouch("ended", p.x, p.y);
  }
  std::string boardText(const TicTacToe& g) {
    std::string out;
    const auto b = g.board();
    for (int r = 1; r <= 3; ++r) {
      if (r > 1) out += '/';
      for (int c = 1; c <= 3; ++c) {
        const Side s = b.at({r, c});
        out += s == Side::User ? 'x' : s == Side::Computer ? 'o' : '.';
      }
    }
    return out;
  }
};

TEST_F(TicTacToeTest, TheChildWinsAndTheGameCompletesASecondLater) {
  // Accuracy 0: every computer move is the first free cell the scripted draws pick.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{100, 100, 1}));
  auto* g = started("<puzzles><puzzle computeraccuracy='0'/></puzzles>");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->pComputerAccuracy, 0);
  ASSERT_TRUE(g->hint);
  tap(*g, 2, 2);
  EXPECT_EQ(countOf("gameOK"), 1);
  EXPECT_FALSE(g->hint) << "the hint goes with the first counter";
  // Taps while the computer thinks change nothing.
  tap(*g, 3, 3);
  EXPECT_EQ(boardText(*g), ".../.x./...");
  advance(TicTacToe::kComputerDelayMs - 50);
  EXPECT_EQ(boardText(*g), ".../.x./...");
  advance(100);
  EXPECT_EQ(boardText(*g), "o../.x./...");
  tap(*g, 1, 1);  // taken: nothing
  EXPECT_EQ(countOf("gameOK"), 1);
  tap(*g, 1, 2);
  advance(TicTacToe::kComputerDelayMs + 10);
  EXPECT_EQ(boardText(*g), "oxo/.x./...");
  tap(*g, 3, 2);
  EXPECT_EQ(countOf("gameOK"), 3);
  EXPECT_TRUE(g->rounds.pGameFinished);
  advance(TicTacToe::kEndDelayMs - 50);
  EXPECT_EQ(countOf("gameCompleted"), 0);
  advance(100);
  EXPECT_EQ(countOf("gameCompleted"), 1);
  // The winning line stands out; the rest fades; the child's counters rest at 0.7.
  EXPECT_DOUBLE_EQ(g->pBoard[0][0].counter->alpha, 0.5);
  EXPECT_DOUBLE_EQ(g->pBoard[1][1].counter->alpha, 1);
  EXPECT_NEAR(g->pBoard[1][1].counter->xScale, TicTacToe::kUserScale, 1e-6);
  EXPECT_NEAR(g->pBoard[0][0].counter->xScale, 1, 1e-6);
  tap(*g, 3, 3);
  advance(5000);
  EXPECT_EQ(boardText(*g), "oxo/.x./.x.") << "a finished match takes no taps";
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

TEST_F(TicTacToeTest, ADefeatShowsTheEndScreenAndRestartsWithoutTheHint) {
  // Accuracy 100: the computer blocks twice, then wins.
  auto* g = started("<puzzles><puzzle computeraccuracy='100'/></puzzles>");
  ASSERT_TRUE(g);
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{1, 1, 1}));
  tap(*g, 1, 2);
  advance(TicTacToe::kComputerDelayMs + 10);  // nothing to win or block: the first free cell
  tap(*g, 2, 2);
  advance(TicTacToe::kComputerDelayMs + 10);  // blocks 3,2
  ASSERT_EQ(boardText(*g), "ox./.x./.o.");
  tap(*g, 1, 3);
  advance(TicTacToe::kComputerDelayMs + 10);  // blocks 3,1
  tap(*g, 2, 3);
  advance(TicTacToe::kComputerDelayMs + 10);  // of its two wins, the bottom row's comes first
  ASSERT_EQ(boardText(*g), "oxx/.xx/ooo");
  EXPECT_EQ(countOf("gameKO"), 0);
  EXPECT_FALSE(g->endScreenShown());
  advance(TicTacToe::kEndDelayMs + 10);
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_TRUE(g->endScreenShown());
  EXPECT_EQ(g->endText(), "Lost");
  const int starts = countOf("startgame");
  advance(TicTacToe::kRestartDelayMs + 10);
  EXPECT_EQ(countOf("startgame"), starts + 1);
  EXPECT_FALSE(g->endScreenShown());
  EXPECT_EQ(boardText(*g), ".../.../...");
  EXPECT_EQ(g->pTurn, Side::User);
  EXPECT_FALSE(g->hint);
  EXPECT_FALSE(g->pInstructions);
}

TEST_F(TicTacToeTest, ADrawSaysSoWithoutADefeat) {
  auto* g = started("<puzzles><puzzle computeraccuracy='0'/></puzzles>");
  ASSERT_TRUE(g);
  // Random cells: the draws pick 1,2 then 2,3 then 3,1 then 3,3 of the free cells in turn.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{100, 100, 1, 100, 100, 3, 100, 100, 3, 100, 100, 2}));
  tap(*g, 1, 1);
  advance(TicTacToe::kComputerDelayMs + 10);
  tap(*g, 2, 2);
  advance(TicTacToe::kComputerDelayMs + 10);
  tap(*g, 3, 2);
  advance(TicTacToe::kComputerDelayMs + 10);
  tap(*g, 2, 1);
  advance(TicTacToe::kComputerDelayMs + 10);
  const std::string before = boardText(*g);
  // Fill the last free cell.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      if (before[static_cast<std::size_t>((r - 1) * 4 + (c - 1))] == '.') tap(*g, r, c);
  ASSERT_TRUE(g->rounds.pGameFinished) << boardText(*g);
  ASSERT_EQ(tictactoe::checkEndGame(g->board()).winner, Side::None) << boardText(*g);
  advance(TicTacToe::kEndDelayMs + 10);
  EXPECT_EQ(countOf("gameKO"), 0);
  EXPECT_TRUE(g->endScreenShown());
  EXPECT_EQ(g->endText(), "Draw");
  // The end screen takes the taps: the board under it hears none.
  const std::string full = boardText(*g);
  tap(*g, 1, 1);
  EXPECT_EQ(boardText(*g), full);
}

TEST_F(TicTacToeTest, APuzzleWithoutAccuracyPlaysAtTheDefault) {
  auto* g = started("<puzzles><puzzle/></puzzles>");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->pComputerAccuracy, tictactoe::kDefaultAccuracy);
}

}  // namespace
