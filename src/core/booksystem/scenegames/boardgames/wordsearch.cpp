/*
 * Lays a series of pictures in a straight run on the grid, fills the squares around it and
 * compares a child's trace with it. directions supplies the steps that placeSeries tries at each
 * start cell. placeSeries has to come before fill, because it needs squares still at 0 and fill
 * leaves none.
 */
#include "core/booksystem/scenegames/boardgames/wordsearch.h"

#include <algorithm>

namespace nolu::wordsearch {

std::vector<Step> directions(bool diagonal, bool reverse) {
  std::vector<Step> out = {{1, 0}, {0, 1}};
  if (diagonal) out.insert(out.end(), {{1, 1}, {1, -1}});
  if (reverse) {
    // The count is taken before the loop because push_back makes the list grow; using out.size()
    // as the bound would never end.
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) out.push_back({-out[i].rows, -out[i].columns});
  }
  return out;
}

// On a board of 6 by 4, a layout asking for 9 gets 6, and one asking for 0 gets 1.
int seriesLength(int fromLayout, int rows, int columns) { return std::clamp(fromLayout, 1, std::max({rows, columns, 1})); }

std::optional<Placement> placeSeries(Grid& grid, const std::vector<int>& series, const std::vector<Cell>& starts,
                                     std::vector<Step> steps, const std::function<void(std::vector<Step>&)>& shuffle) {
  const int n = static_cast<int>(series.size());
  if (n == 0) return std::nullopt;
  for (const Cell& start : starts) {
    if (shuffle) shuffle(steps);
    for (const Step& s : steps) {
      // The last cell first: most directions leave the board there, and then no square is read.
      const Cell last{start.row + (n - 1) * s.rows, start.column + (n - 1) * s.columns};
      // The run is straight, so with both ends inside every cell between them is inside too. Four
      // pictures from row 2 going up would end at row -1 and are turned down here.
      if (!grid.inside(start) || !grid.inside(last)) continue;
      bool free = true;
      for (int i = 0; i < n && free; ++i) free = grid.at({start.row + i * s.rows, start.column + i * s.columns}) == 0;
      if (!free) continue;
      Placement p{start, s, {}};
      // Writing starts after the whole run has proved free, so a failed attempt leaves the grid
      // untouched.
      for (int i = 0; i < n; ++i) {
        Cell c{start.row + i * s.rows, start.column + i * s.columns};
        grid.set(c, series[static_cast<std::size_t>(i)]);
        p.cells.push_back(c);
      }
      return p;
    }
  }
  return std::nullopt;
}

void fill(Grid& grid, const std::function<int()>& draw) {
  for (int r = 1; r <= grid.rows(); ++r)
    for (int c = 1; c <= grid.columns(); ++c)
      if (grid.at({r, c}) == 0) grid.set({r, c}, std::clamp(draw(), 1, kPictures));
}

bool judge(const std::vector<int>& trace, const std::vector<int>& series) { return trace == series; }

}  // namespace nolu::wordsearch
