/*
 * Works out the match-three rules on a plain grid of numbers. generatePuzzle deals a board without
 * runs, and openingBoard repeats the deal until getPuzzleSolutions finds enough moves. During
 * play, getExplosionGroups lists the runs and cascadeStep takes that list to empty cells, drop
 * gems and refill; its result records each change in order for the caller to replay. The groups
 * must come from the same grid state that cascadeStep receives. A refill can form new runs, so the
 * caller has to search again after a step.
 */
#include "core/booksystem/scenegames/boardgames/matchthree.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace nolu::matchthree {

// The cell count uses the clamped members, not the arguments. This relies on rows_ and columns_
// being declared before cells_, since members are initialised in declaration order.
Grid::Grid(int rows, int columns)
    : rows_(std::clamp(rows, 0, kMaxRows)), columns_(std::clamp(columns, 0, kMaxColumns)),
      cells_(static_cast<std::size_t>(rows_ * columns_), 0) {}

void Grid::clear() { std::fill(cells_.begin(), cells_.end(), 0); }

std::string Grid::text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    if (r > 1) out += '/';
    for (int c = 1; c <= columns_; ++c) {
      const int k = at(r, c);
      // Kinds from 10 up all become '+', which fromText reads back as an empty cell, so the round
      // trip holds for kinds up to 9.
      out += k == 0 ? '.' : k < 10 ? static_cast<char>('0' + k) : '+';
    }
  }
  return out;
}

Grid Grid::fromText(const std::string& text) {
  std::vector<std::string> rows(1);
  for (char ch : text) {
    if (ch == '/')
      rows.emplace_back();
    else
      rows.back() += ch;
  }
  // The widest row sets the width and shorter rows are filled up with empty cells: "12/3" gives
  // two rows of two, with the last cell empty.
  std::size_t columns = 0;
  for (const auto& r : rows) columns = std::max(columns, r.size());
  Grid g(static_cast<int>(rows.size()), static_cast<int>(columns));
  for (int r = 1; r <= g.rows(); ++r)
    for (int c = 1; c <= g.columns() && c <= static_cast<int>(rows[r - 1].size()); ++c) {
      const char ch = rows[r - 1][c - 1];
      g.set(r, c, ch >= '1' && ch <= '9' ? ch - '0' : 0);
    }
  return g;
}

namespace {

// The runs of one line: `length` cells from `start` stepping by (dr, dc).
void runsOfLine(const Grid& g, Cell start, int dr, int dc, int length, std::vector<Group>& out) {
  int i = 0;
  while (i < length) {
    const int kind = g.at(start.row + dr * i, start.column + dc * i);
    int j = i + 1;
    while (j < length && kind != 0 && g.at(start.row + dr * j, start.column + dc * j) == kind) ++j;
    // For the kinds 1 1 1 2, i = 0 and j stops at 3, so the first three cells form a run and the
    // scan goes on at the 2. An empty cell is a stretch of its own and never a run.
    if (kind != 0 && j - i >= 3) {
      Group run;
      run.reserve(static_cast<std::size_t>(j - i));
      for (int k = i; k < j; ++k) run.push_back({start.row + dr * k, start.column + dc * k});
      out.push_back(std::move(run));
    }
    i = j;
  }
}

}  // namespace

std::vector<Group> getExplosionGroups(const Grid& g) {
  std::vector<Group> out;
  for (int r = 1; r <= g.rows(); ++r) runsOfLine(g, {r, 1}, 0, 1, g.columns(), out);
  for (int c = 1; c <= g.columns(); ++c) runsOfLine(g, {1, c}, 1, 0, g.rows(), out);
  return out;
}

void groupHasSolution(const Grid& g, bool horizontal, int row, int column, std::vector<Solution>& out) {
  const int dr = horizontal ? 0 : 1, dc = horizontal ? 1 : 0;
  const int k[3] = {g.at(row, column), g.at(row + dr, column + dc), g.at(row + 2 * dr, column + 2 * dc)};
  if (k[0] == 0 || k[1] == 0 || k[2] == 0) return;
  int odd;
  if (k[0] == k[1] && k[2] != k[0])
    odd = 2;
  else if (k[0] == k[2] && k[1] != k[0])
    odd = 1;
  else if (k[1] == k[2] && k[0] != k[1])
    odd = 0;
  else
    return;  // three alike, or three kinds
  // The place after the odd one, wrapping round, belongs to the pair: odd 2 gives 0, odd 1 gives
  // 2, odd 0 gives 1.
  const int pair = k[(odd + 1) % 3];
  const Cell target{row + dr * odd, column + dc * odd};
  // Across the window's line: above and below a row window, left and right of a column window.
  const Cell across[2] = {horizontal ? Cell{target.row - 1, target.column} : Cell{target.row, target.column - 1},
                          horizontal ? Cell{target.row + 1, target.column} : Cell{target.row, target.column + 1}};
  // No edge test is needed: a cell off the board reads as 0, and the pair's kind is not 0 here.
  for (const Cell& c : across)
    if (g.at(c) == pair) out.push_back({c, target});
}

void getPuzzleSolutions(const Grid& g, std::vector<Solution>& out) {
  // The list is emptied but keeps its storage, which openingBoard reuses from deal to deal.
  out.clear();
  for (int r = 1; r <= g.rows(); ++r)
    for (int c = 1; c + 2 <= g.columns(); ++c) groupHasSolution(g, true, r, c, out);
  for (int c = 1; c <= g.columns(); ++c)
    for (int r = 1; r + 2 <= g.rows(); ++r) groupHasSolution(g, false, r, c, out);
}

std::vector<Solution> getPuzzleSolutions(const Grid& g) {
  std::vector<Solution> out;
  getPuzzleSolutions(g, out);
  return out;
}

bool areNeighbours(Cell a, Cell b) { return std::abs(a.row - b.row) + std::abs(a.column - b.column) == 1; }

// Both cells must lie on the board: a gem swapped with a cell outside is lost, because outside
// reads as 0 and ignores writes.
void swapCells(Grid& g, Cell a, Cell b) {
  const int ka = g.at(a);
  g.set(a, g.at(b));
  g.set(b, ka);
}

const char* comboText(int combo) {
  if (combo <= 1) return "";
  if (combo == 2) return "Combo!";
  if (combo == 3) return "Super Combo!";
  return "Perfect Combo!";
}

CascadeStep cascadeStep(Grid& g, const std::vector<Group>& groups, int combo, int kinds, pf::Random& rng) {
  CascadeStep step;
  step.removals.reserve(groups.size());
  for (const Group& group : groups) {
    Removal r;
    r.removed.reserve(group.size());
    for (const Cell& c : group) {
      // A cell that is already 0 was emptied by an earlier group of this step, as where a row run
      // crosses a column run.
      if (g.at(c) == 0) {
        r.shared.push_back(c);
        continue;
      }
      g.set(c, 0);
      r.removed.push_back(c);
    }
    // The gain counts the whole group, shared cells included. From combo 0, a group of three gives
    // 1 and scores 1, then a group of four gives 3 and scores 3: 4 points in all.
    combo += comboGain(group.size());
    r.combo = combo;
    step.points += combo;
    step.removals.push_back(std::move(r));
  }
  step.combo = combo;
  kinds = std::clamp(kinds, 1, kMaxKinds);
  for (int c = 1; c <= g.columns(); ++c) {
    int empty = 0;
    // Going up from the bottom, each gem drops by the number of empty cells met so far, so its
    // goal is already free. A column 1 0 2 0 from the top moves the 2 from row 3 to 4 and the 1
    // from row 1 to 3, leaving rows 2 and 1 to refill.
    for (int r = g.rows(); r >= 1; --r) {
      const int kind = g.at(r, c);
      if (kind == 0) {
        ++empty;
      } else if (empty > 0) {
        g.set(r + empty, c, kind);
        g.set(r, c, 0);
        step.falls.push_back({c, r, r + empty});
      }
    }
    for (int r = empty; r >= 1; --r) {
      const int kind = rng.integer(1, kinds);
      g.set(r, c, kind);
      step.refills.push_back({{r, c}, kind});
    }
  }
  return step;
}

int createNotRepeatedRandom(int count, int excludedA, int excludedB, pf::Random& rng) {
  count = std::clamp(count, 0, kMaxKinds);
  if (count == 0) return 0;
  std::array<int, kMaxKinds> order{}, pool{};
  // One kind has no order but the natural one, so the loop below would never end for it.
  if (count == 1) {
    order[0] = 1;
  } else {
    // A random order of the kinds, drawn again while it is the natural one.
    for (bool identity = true; identity;) {
      for (int i = 0; i < count; ++i) pool[static_cast<std::size_t>(i)] = i + 1;
      int left = count;
      for (int i = 0; i < count; ++i) {
        const int at = rng.integer(1, left) - 1;
        order[static_cast<std::size_t>(i)] = pool[static_cast<std::size_t>(at)];
        // Closes the gap left by the drawn kind, so the first `left` places of the pool hold just
        // the kinds still to be drawn.
        std::copy(pool.begin() + at + 1, pool.begin() + left, pool.begin() + at);
        --left;
      }
      identity = true;
      for (int i = 0; i < count && identity; ++i) identity = order[static_cast<std::size_t>(i)] == i + 1;
    }
  }
  for (int i = 0; i < count; ++i) {
    const int kind = order[static_cast<std::size_t>(i)];
    if (kind != excludedA && kind != excludedB) return kind;
  }
  return 0;
}

Grid generatePuzzle(int rows, int columns, int kinds, pf::Random& rng) {
  Grid g(rows, columns);
  for (int r = 1; r <= g.rows(); ++r)
    for (int c = 1; c <= g.columns(); ++c) {
      // Any three cells in a line include an odd place followed by an even one, and those two
      // differ, so no run can arise. The 0 passed otherwise excludes nothing, as kinds start at 1.
      // With a single kind, the cell at row 1, column 2 finds it excluded and stays empty.
      const int above = r % 2 == 0 ? g.at(r - 1, c) : 0;
      const int left = c % 2 == 0 ? g.at(r, c - 1) : 0;
      g.set(r, c, createNotRepeatedRandom(kinds, above, left, rng));
    }
  return g;
}

Opening openingBoard(int rows, int columns, int kinds, pf::Random& rng,
                     const std::function<void(const std::vector<Solution>&)>& eachDeal, int maxAttempts) {
  Opening best;
  std::vector<Solution> solutions;
  // At least one deal is made even for a limit of 0 or less, so the result holds a dealt board.
  for (int attempt = 1; attempt <= std::max(1, maxAttempts); ++attempt) {
    Grid g = generatePuzzle(rows, columns, kinds, rng);
    getPuzzleSolutions(g, solutions);
    if (eachDeal) eachDeal(solutions);
    // A deal with enough solutions has more than every earlier one, so it is always kept.
    if (attempt == 1 || solutions.size() > best.solutions.size()) {
      best.grid = std::move(g);
      // Copied rather than moved, because the same list takes the next deal's solutions.
      best.solutions = solutions;
    }
    best.attempts = attempt;
    // A board of 8 rows needs 4 solutions, and one of 7 rows also needs 4, since 2 * 3 is below 7.
    if (enoughSolutions(best.solutions.size(), best.grid.rows())) {
      best.enough = true;
      break;
    }
  }
  return best;
}

std::string timeToString(int seconds) {
  // Negative times show as 0:00; 125 seconds give 2 minutes and 5 seconds, written 2:05.
  seconds = std::max(0, seconds);
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace nolu::matchthree
