#pragma once
// The rules of noughts and crosses on a 3 x 3 board, without anything drawn: the eight lines,
// the end check, and the computer's choice of a cell. Rows and columns count from 1 at the top
// left.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"

namespace nolu::tictactoe {

// A puzzle that gives no accuracy: the computer takes its chances half of the time.
inline constexpr int kDefaultAccuracy = 50;

enum class Side { None, User, Computer };

struct Cell {
  int row = 0, column = 0;
  bool operator==(const Cell&) const = default;
};
using Line = std::array<Cell, 3>;

class Board {
 public:
  Side at(Cell c) const { return inside(c) ? cells_[index(c)] : Side::None; }
  bool isFree(Cell c) const { return inside(c) && cells_[index(c)] == Side::None; }
  void set(Cell c, Side s) {
    if (inside(c)) cells_[index(c)] = s;
  }
  bool full() const;
  // Rows joined by "/", "x" the child's, "o" the computer's, "." free (for tests).
  static Board fromText(const std::string& text);
  static bool inside(Cell c) { return c.row >= 1 && c.row <= 3 && c.column >= 1 && c.column <= 3; }

 private:
  static std::size_t index(Cell c) { return static_cast<std::size_t>((c.row - 1) * 3 + (c.column - 1)); }
  std::array<Side, 9> cells_{};
};

// The rows from the top, the columns from the left, the diagonal from the top left, then the
// one from the top right: the order in which the end check looks.
const std::array<Line, 8>& lines();

struct Outcome {
  bool finished = false;
  Side winner = Side::None;  // None on a draw
  Line line{};
};
// The first full line, the child's before the computer's in each line; a full board without
// one is a draw. A last move that fills the board and completes a line wins.
Outcome checkEndGame(const Board& board);

// Every free cell that completes a line of `side`, once per line it completes.
std::vector<Cell> winningCells(const Board& board, Side side);
// One of winningCells drawn at random (a cell of two lines twice as likely), or nothing.
std::optional<Cell> isAboutToWin(const Board& board, Side side, pf::Random& rng);
std::optional<Cell> findRandomFreeSquare(const Board& board, pf::Random& rng);
// With a chance of `accuracy` in 100 a winning cell, else with a fresh chance a cell that
// blocks the child, else any free cell. Nothing only on a full board.
std::optional<Cell> computerChoice(const Board& board, int accuracy, pf::Random& rng);

}  // namespace nolu::tictactoe
