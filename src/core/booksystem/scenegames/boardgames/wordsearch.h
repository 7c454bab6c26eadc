#pragma once
// The rules of the picture word search without anything drawn: the directions a series may run
// in, laying the series over start cells in a shuffled order, filling the other squares, and the
// judgement of a trace by its picture numbers.
//
// Rows count from 1 at the top, columns from 1 on the left; pictures count from 1 to 8, 0 is a
// square without one.
#include <functional>
#include <optional>
#include <vector>

namespace nolu::wordsearch {

inline constexpr int kPictures = 8;
// Boards beyond this would be hundreds of squares; a layout asking for more is cut down.
inline constexpr int kMaxSide = 12;

struct Step {
  int rows = 0, columns = 0;
  bool operator==(const Step&) const = default;
};
struct Cell {
  int row = 0, column = 0;
  bool operator==(const Cell&) const = default;
};

// Down and right; with diagonals also down-right and down-left; with reverse also the opposite
// of each of those: 2, 4 or 8.
std::vector<Step> directions(bool diagonal, bool reverse);
// The series' length: the layout's, but no longer than the board's longer side (it would not fit).
int seriesLength(int fromLayout, int rows, int columns);

class Grid {
 public:
  Grid(int rows, int columns) : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns), 0) {}
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  bool inside(Cell c) const { return c.row >= 1 && c.row <= rows_ && c.column >= 1 && c.column <= columns_; }
  int at(Cell c) const { return inside(c) ? cells_[index(c)] : 0; }
  void set(Cell c, int picture) {
    if (inside(c)) cells_[index(c)] = picture;
  }

 private:
  std::size_t index(Cell c) const { return static_cast<std::size_t>((c.row - 1) * columns_ + c.column - 1); }
  int rows_, columns_;
  std::vector<int> cells_;
};

struct Placement {
  Cell start;
  Step step;
  std::vector<Cell> cells;  // first to last
};

// Lays `series` from the first start cell and direction that hold it on squares without a
// picture; `shuffle` gives each start cell's order of the directions (from the order they had
// before). Nothing when none holds it.
std::optional<Placement> placeSeries(Grid& grid, const std::vector<int>& series, const std::vector<Cell>& starts,
                                     std::vector<Step> steps, const std::function<void(std::vector<Step>&)>& shuffle);
// Every square without a picture gets one from `draw` (1 to 8).
void fill(Grid& grid, const std::function<int()>& draw);
// A trace is right when it holds the series' pictures in the series' order.
bool judge(const std::vector<int>& trace, const std::vector<int>& series);

}  // namespace nolu::wordsearch
