#pragma once
// The rules of match-three over a grid of gem kinds, without anything drawn: the runs that
// vanish, one step of a cascade (removal, falls, refill), the moves that make a run, the opening
// board, and the level score. The game hands these results to its pictures.
//
// Rows count from 1 at the top, columns from 1 on the left; kinds count from 1, 0 is an empty
// cell.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/random.h"

namespace nolu::matchthree {

// Boards beyond these would be thousands of pictures; a layout asking for more is cut down.
inline constexpr int kMaxRows = 20, kMaxColumns = 20, kMaxKinds = 20;
// Repeated deals of the opening board before the richest one dealt is taken.
inline constexpr int kMaxOpeningAttempts = 100;

struct Cell {
  int row = 0, column = 0;
  bool operator==(const Cell&) const = default;
};

class Grid {
 public:
  Grid() = default;
  Grid(int rows, int columns);
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  bool inside(int row, int column) const { return row >= 1 && row <= rows_ && column >= 1 && column <= columns_; }
  // 0 outside the board and on an empty cell.
  int at(int row, int column) const { return inside(row, column) ? cells_[index(row, column)] : 0; }
  int at(Cell c) const { return at(c.row, c.column); }
  void set(int row, int column, int kind) {
    if (inside(row, column)) cells_[index(row, column)] = static_cast<std::uint8_t>(kind);
  }
  void set(Cell c, int kind) { set(c.row, c.column, kind); }
  void clear();
  bool operator==(const Grid&) const = default;
  // Rows as text, one digit or "." per cell, rows joined by "/" (for tests and diagnostics).
  std::string text() const;
  // The reverse of text(); digits only up to 9.
  static Grid fromText(const std::string& text);

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
  }
  int rows_ = 0, columns_ = 0;
  std::vector<std::uint8_t> cells_;
};

// A maximal run of three or more gems of one kind, its cells in reading order.
using Group = std::vector<Cell>;

// Every row from the top read left to right, then every column from the left read top down;
// row runs come first. A gem in a row run and a column run lies in both.
std::vector<Group> getExplosionGroups(const Grid& grid);

// A move that makes a run: the gem at `gem` goes one step onto `target`, the odd cell of a
// window of three whose other two gems share the gem's kind.
struct Solution {
  Cell gem, target;
  bool operator==(const Solution&) const = default;
};

// The solutions of one window of three cells starting at (row, column), appended to `out`:
// only when exactly two of its gems share a kind and the third differs; then the cells across
// the window's line from the odd cell (above then below for a row window, left then right for
// a column window) that hold a gem of the pair's kind.
void groupHasSolution(const Grid& grid, bool horizontal, int row, int column, std::vector<Solution>& out);
// All windows, the row windows first (each row from the top, left to right), then the column
// windows; a solution found by two windows is listed twice.
std::vector<Solution> getPuzzleSolutions(const Grid& grid);
void getPuzzleSolutions(const Grid& grid, std::vector<Solution>& out);

// Whether two cells are neighbours in a row or a column.
bool areNeighbours(Cell a, Cell b);
// Exchanges the gems of two cells.
void swapCells(Grid& grid, Cell a, Cell b);

// One removed group of a cascade step.
struct Removal {
  std::vector<Cell> removed;  // in the group's order
  std::vector<Cell> shared;   // already emptied by an earlier group of the step: skipped
  int combo = 0;              // the combo value after this group: the points it scores
};
// A gem that falls down its column.
struct Fall {
  int column = 0, fromRow = 0, toRow = 0;
};
// A new gem dropped into an emptied top cell.
struct Refill {
  Cell cell;
  int kind = 0;
};
struct CascadeStep {
  std::vector<Removal> removals;  // one per group, in order
  std::vector<Fall> falls;        // column by column from the left, each from the bottom up
  std::vector<Refill> refills;    // column by column from the left, each from the lowest new cell up
  int combo = 0;                  // the combo value reached
  int points = 0;                 // what the step scored in all
};
// What a group of `size` gems adds to the combo value: 1 for three, 2 for four, 3 for five.
inline int comboGain(std::size_t size) { return 1 + (static_cast<int>(size) - 3); }
// The text over a group that brought the combo value to `combo`; empty at 1 or less.
const char* comboText(int combo);
// Removes the groups in order (each adds to the combo value and scores it), lets the gems left
// fall onto the emptied cells below them and refills the top cells of each column with kinds
// drawn uniformly from 1 to `kinds`.
CascadeStep cascadeStep(Grid& grid, const std::vector<Group>& groups, int combo, int kinds, pf::Random& rng);

// A kind from 1 to count that is none of the excluded ones: the first of a random order of the
// kinds that is never their natural order (with two kinds: always 2 before 1). 0 when every kind
// is excluded.
int createNotRepeatedRandom(int count, int excludedA, int excludedB, pf::Random& rng);
// A board without a run of three: a cell may not repeat the gem above it on an even row, nor the
// gem to its left in an even column.
Grid generatePuzzle(int rows, int columns, int kinds, pf::Random& rng);
// Enough solutions for an opening board: at least half as many as the board has rows.
inline bool enoughSolutions(std::size_t solutions, int rows) { return 2 * static_cast<long>(solutions) >= rows; }

struct Opening {
  Grid grid;
  std::vector<Solution> solutions;
  int attempts = 0;
  bool enough = false;  // false: no deal had enough, the richest one is given
};
// Deals boards until one has enough solutions, at most kMaxOpeningAttempts times; then the
// first deal with the most solutions. `eachDeal` (may be null) sees every deal's solutions.
Opening openingBoard(int rows, int columns, int kinds, pf::Random& rng,
                     const std::function<void(const std::vector<Solution>&)>& eachDeal = nullptr,
                     int maxAttempts = kMaxOpeningAttempts);

// The score of a game and of its level: a level asks for 10 points, one more per level.
struct Score {
  int total = 0;
  int level = 0;   // points of the current level
  int target = 0;  // the level's target; 0 before the first level
  static int targetOf(int levelNumber) { return 10 + (levelNumber - 1); }
  void startLevel(int levelNumber) {
    level = 0;
    target = targetOf(levelNumber);
  }
  // With reset the total becomes the points, otherwise it grows by them; the level's points
  // grow too. Whether the level's target has been reached.
  bool add(int points, bool reset = false) {
    total = reset ? points : total + points;
    level += points;
    return target > 0 && level >= target;
  }
};

// Whole minutes, ":", the seconds with two digits: 0:44, 0:09.
std::string timeToString(int seconds);

}  // namespace nolu::matchthree
