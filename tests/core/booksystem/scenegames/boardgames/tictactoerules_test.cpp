#include "core/booksystem/scenegames/boardgames/tictactoerules.h"

#include <gtest/gtest.h>

#include <string>

using namespace nolu::tictactoe;

namespace {

std::string cellText(std::optional<Cell> c) {
  return c ? std::to_string(c->row) + "," + std::to_string(c->column) : "none";
}

TEST(TicTacToeRules, EndCheck) {
  struct Case {
    const char* board;
    bool finished;
    Side winner;
    Cell first;
  } cases[] = {
      {".../.../...", false, Side::None, {}},
      {"xx./oo./...", false, Side::None, {}},
      {"xxx/oo./...", true, Side::User, {1, 1}},
      // rows before columns: the computer's top row comes before the child's bottom row
      {"ooo/.../xxx", true, Side::Computer, {1, 1}},
      {"o.x/oxx/o..", true, Side::Computer, {1, 1}},
      {"x.o/xo./o..", true, Side::Computer, {1, 3}},
      // a last move that fills the board and completes a line wins
      {"xox/oxo/oxx", true, Side::User, {1, 1}},
      {"xox/xoo/oxx", true, Side::None, {}},
  };
  for (const auto& c : cases) {
    const Outcome o = checkEndGame(Board::fromText(c.board));
    EXPECT_EQ(o.finished, c.finished) << c.board;
    EXPECT_EQ(o.winner, c.winner) << c.board;
    if (c.winner != Side::None) {
      EXPECT_EQ(o.line[0], c.first) << c.board;
    }
  }
}

TEST(TicTacToeRules, ADoubleThreatCountsTwice) {
  const Board b = Board::fromText("oo./..o/..o");
  const auto cells = winningCells(b, Side::Computer);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], (Cell{1, 3}));
  EXPECT_EQ(cells[1], (Cell{1, 3}));
  EXPECT_EQ(cells[2], (Cell{2, 2}));
  pf::ScriptedRandom two({2}), three({3});
  EXPECT_EQ(cellText(isAboutToWin(b, Side::Computer, two)), "1,3");
  EXPECT_EQ(cellText(isAboutToWin(b, Side::Computer, three)), "2,2");
  EXPECT_FALSE(isAboutToWin(b, Side::User, two));
}

TEST(TicTacToeRules, ComputerChoiceByAccuracy) {
  struct Case {
    const char* board;
    int accuracy;
    std::vector<double> draws;
    const char* cell;
  } cases[] = {
      // accuracy 0: neither chance ever comes, the third draw picks among the free cells
      {"xx./oo./...", 0, {1, 1, 3}, "3,1"},
      {"xx./oo./...", 0, {1, 1, 1}, "1,3"},
      // accuracy 100: the computer's own line first
      {"xx./oo./...", 100, {100, 1}, "2,3"},
      // none of its own: it blocks the child's
      {"xx./o../...", 100, {100, 100, 1}, "1,3"},
      // at 50, a first draw of 51 misses the win, a second of 50 takes the block
      {"xx./oo./...", 50, {51, 50, 1}, "1,3"},
      {"xx./oo./...", 50, {51, 51, 4}, "3,2"},
      // nothing to win or block: a random free cell
      {"x../.../...", 100, {100, 100, 8}, "3,3"},
  };
  for (const auto& c : cases) {
    pf::ScriptedRandom rng(c.draws);
    EXPECT_EQ(cellText(computerChoice(Board::fromText(c.board), c.accuracy, rng)), c.cell) << c.board << " " << c.accuracy;
  }
  pf::ScriptedRandom rng({1});
  EXPECT_FALSE(computerChoice(Board::fromText("xox/xoo/oxx"), 100, rng));
}

TEST(TicTacToeRules, DefaultAccuracyIsHalf) { EXPECT_EQ(kDefaultAccuracy, 50); }

}  // namespace
