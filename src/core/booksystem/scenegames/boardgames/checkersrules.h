#pragma once
// The rules of checkers on an 8 x 8 board, without anything drawn: the options of a counter
// (a soldier's forward branches, a queen's walks along whole diagonals with the most-captures
// continuation), the maximum-capture filter over a side, and a played move. Rows count from 1
// at the top, columns from 1 on the left; white (the child) starts at the bottom and moves up.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nolu::checkers {

inline constexpr int kSize = 8;

enum class Color : std::uint8_t { None, White, Black };
inline Color enemyOf(Color c) { return c == Color::White ? Color::Black : Color::White; }

struct Piece {
  Color color = Color::None;
  bool queen = false;
  bool operator==(const Piece&) const = default;
};

struct Square {
  int row = 0, column = 0;
  bool operator==(const Square&) const = default;
};

// A square an option passes; `stop`: after a queen's last capture she may end here.
struct Step {
  int row = 0, column = 0;
  bool stop = false;
  Square square() const { return {row, column}; }
  bool operator==(const Step&) const = default;
};

// One legal move: the squares passed in order (a captured counter's square, then its landing)
// and the number of counters it captures.
struct Option {
  int kills = 0;
  std::vector<Step> moves;
};

class Board {
 public:
  static bool inside(int row, int column) { return row >= 1 && row <= kSize && column >= 1 && column <= kSize; }
  static bool inside(Square s) { return inside(s.row, s.column); }
  Piece at(Square s) const { return inside(s) ? cells_[index(s)] : Piece{}; }
  bool isFree(Square s) const { return inside(s) && cells_[index(s)].color == Color::None; }
  void set(Square s, Piece p) {
    if (inside(s)) cells_[index(s)] = p;
  }
  // The dark squares (row + column odd) of rows 1..3 black soldiers, of rows 6..8 white ones.
  static Board start();
  // Rows from the top joined by "/": "w" "b" soldiers, "W" "B" queens, "." empty (for tests).
  static Board fromText(const std::string& text);
  std::string text() const;

 private:
  static std::size_t index(Square s) { return static_cast<std::size_t>((s.row - 1) * kSize + (s.column - 1)); }
  std::array<Piece, kSize * kSize> cells_{};
};

// The options of the counter on `from` (none for an empty square). A soldier's: the left
// diagonal, then the right, each capture chain branching where both forward diagonals go on. A
// queen's: up-left, up-right, down-left, down-right.
std::vector<Option> counterOptions(const Board& board, Square from);
void counterOptions(const Board& board, Square from, std::vector<Option>& out);

struct Playable {
  Square square;
  std::vector<Option> options;
};
// The counters of `color` that may move, row by row from the top, each with its options, after
// the maximum-capture filter: when any capture exists only those capturing the most remain.
std::vector<Playable> getPlayableSquares(const Board& board, Color color);

// Whether a tap on step `index` of the option ends the move there: the option's last square, and
// for a queen every square of a move without capture and every stop square.
bool isEndStep(const Piece& mover, const Option& option, std::size_t index);

// The squares of the option from its first up to and including `index`.
std::vector<Step> movesUpTo(const Option& option, std::size_t index);

// Plays a move on the record: the counter lands on the last square, the counters on the squares
// before it are captured, and a soldier reaching the far row is crowned. Whether it was crowned.
bool applyMove(Board& board, Square from, const std::vector<Step>& moves);

// Whether a soldier of `color` on `row` stands on its far row.
inline bool isCrowningRow(Color color, int row) { return color == Color::White ? row == 1 : row == kSize; }

}  // namespace nolu::checkers
