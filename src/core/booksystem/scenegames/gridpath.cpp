/*
 * Carves random walks through a grid of walled cells and keeps those that meet a length rule.
 * createMaze replaces the grid and passes it to createPath, which marks the start and lets
 * addNextCell step on until the last column or a dead end; acceptMaze and acceptPaths repeat this
 * with a fresh grid per attempt, after a size check. pIsPath is the shared mark: it blocks
 * re-entry and tells complicateMaze which cells to pass over.
 */
#include "core/booksystem/scenegames/gridpath.h"

#include <algorithm>
#include <functional>

#include "platform/log.h"

namespace nolu::gridpath {

Direction opposite(Direction d) {
  switch (d) {
    case kNorth: return kSouth;
    case kSouth: return kNorth;
    case kWest: return kEast;
    case kEast: return kWest;
  }
  return kNorth;
}

const char* directionName(Direction d) {
  switch (d) {
    case kNorth: return "north";
    case kSouth: return "south";
    case kWest: return "west";
    case kEast: return "east";
  }
  return "";
}

// Negative sizes become 0, giving a grid with no cells, for which inside() is false everywhere.
// cell() does no range check, so positions must be checked before they reach it.
MazeGrid::MazeGrid(int rows, int columns, Mode mode)
    : rows_(std::max(0, rows)), columns_(std::max(0, columns)), mode_(mode) {
  cells_.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= columns_; ++c) {
      MazeCell& m = cell(r, c);
      m.pRow = r;
      m.pColumn = c;
    }
}

// `at` must lie inside the grid; only the neighbour is tested. Both copies of a shared wall change
// together, since routeToExit and complicateMaze read just the side of the cell they stand on.
void MazeGrid::open(CellPos at, Direction d) {
  cell(at).pWalls[d] = 0;
  const int r = at.row + rowStep(d), c = at.column + columnStep(d);
  if (inside(r, c)) cell(r, c).pWalls[opposite(d)] = 0;
}

// Only the first n entries of `out` are written. In path mode a walk that comes back west into
// column 1 is stuck: its one candidate, east, is the cell it came from.
int candidates(const MazeGrid& g, CellPos at, std::array<Direction, 4>& out) {
  const bool path = g.mode() == Mode::Path;
  int n = 0;
  if (at.row > 1 && !(path && at.column == 1)) out[n++] = kNorth;
  if (at.row < g.rows() && !(path && at.column == 1)) out[n++] = kSouth;
  if (at.column > 1) out[n++] = kWest;
  if (at.column < g.columns()) out[n++] = kEast;
  return n;
}

namespace {

// Every order of 0..n-1 but the listing order, for n = 2, 3 and 4, drawn from in one go.
struct Orders {
  // byCount[n] holds n! - 1 orders: 1, 5 and 23 for n = 2, 3 and 4. Lists 0 and 1 stay empty, so
  // trialOrder returns before drawing from them.
  std::vector<std::array<int, 4>> byCount[5];
  Orders() {
    for (int n = 2; n <= 4; ++n) {
      std::array<int, 4> p{0, 1, 2, 3};
      auto first = p.begin(), last = p.begin() + n;
      while (std::next_permutation(first, last)) byCount[n].push_back(p);  // skips the identity
    }
  }
};

const Orders& orders() {
  static const Orders o;
  return o;
}

bool onPath(MazeGrid& g, CellPos p) {
  MazeCell& c = g.cell(p);
  if (c.pIsPath) return false;
  c.pIsPath = true;
  ++g.pPathCellsNumber;
  if (g.mode() == Mode::Path) g.pPath.push_back(p);
  return true;
}

}  // namespace

// With n = 2 the only order left is 1, 0, so a maze walk at (1, 1) with south and east to choose
// from tries east first.
std::array<int, 4> trialOrder(int n, pf::Random& rng) {
  if (n <= 1) return {0, 1, 2, 3};
  const auto& list = orders().byCount[std::min(n, 4)];
  return list[static_cast<std::size_t>(rng.integer(1, static_cast<int>(list.size())) - 1)];
}

bool addNextCell(MazeGrid& g, CellPos from, pf::Random& rng) {
  // One step per cell entered and no way back, so a loop does it: each turn either enters a new
  // cell or ends the walk, and there are only so many cells.
  CellPos at = from;
  while (true) {
    std::array<Direction, 4> cand;
    const int n = candidates(g, at, cand);
    if (n == 0) return false;
    const std::array<int, 4> order = trialOrder(n, rng);
    bool stepped = false;
    for (int k = 0; k < n; ++k) {
      const Direction d = cand[order[k]];
      const CellPos next{at.row + rowStep(d), at.column + columnStep(d)};
      if (g.cell(next).pIsPath) continue;
      onPath(g, next);
      g.open(at, d);
      // The walk ends at its first cell in the last column, so a path has just one cell there.
      if (next.column == g.columns()) {
        g.cell(next).pWalls[kEast] = 0;
        g.pExitRow = next.row;
        return true;
      }
      at = next;
      stepped = true;
      break;
    }
    // The marks and opened walls of a stuck walk stay, so this grid can't be walked again;
    // createMaze builds a new one.
    if (!stepped) return false;
  }
}

bool createPath(MazeGrid& g, int row, int column, pf::Random& rng) {
  if (!g.inside(row, column)) {
    pf::print("No solution");
    return false;
  }
  onPath(g, {row, column});
  if (!addNextCell(g, {row, column}, rng)) {
    pf::print("No solution");
    return false;
  }
  return true;
}

bool createMaze(MazeGrid& out, int rows, int columns, pf::Random& rng) {
  out = MazeGrid(rows, columns, Mode::Maze);
  out.pStartRow = out.pStartColumn = 1;
  return createPath(out, 1, 1, rng);
}

bool createMaze(MazeGrid& out, int rows, int columns, int startRow, pf::Random& rng) {
  out = MazeGrid(rows, columns, Mode::Path);
  out.pStartRow = startRow;
  out.pStartColumn = 1;
  return createPath(out, startRow, 1, rng);
}

// Path cells keep their marks and count, so the accepted length stands, but the new openings can
// make the way to the exit shorter than the walk.
void complicateMaze(MazeGrid& g, pf::Random& rng) {
  // Candidates as in maze mode, whatever the grid's mode: the pass only runs on mazes.
  for (int r = 1; r <= g.rows(); ++r)
    for (int c = 1; c <= g.columns(); ++c) {
      MazeCell& cell = g.cell(r, c);
      if (cell.pIsPath) continue;
      std::array<Direction, 4> cand;
      int n = 0;
      if (r > 1) cand[n++] = kNorth;
      if (r < g.rows()) cand[n++] = kSouth;
      if (c > 1) cand[n++] = kWest;
      if (c < g.columns()) cand[n++] = kEast;
      const std::array<int, 4> order = trialOrder(n, rng);
      for (int k = 0; k < n; ++k) {
        const Direction d = cand[order[k]];
        // A cell handled earlier may have opened this wall from its side; the next direction in
        // the order is then tried.
        if (cell.pWalls[d] == 0) continue;
        g.open({r, c}, d);
        break;
      }
    }
}

// Breadth-first, so a cell is first reached by a shortest way. `came` holds each cell's
// predecessor index, -1 while not reached; the start names itself, which ends the trace back from
// the exit.
std::vector<CellPos> routeToExit(const MazeGrid& g, CellPos from) {
  std::vector<CellPos> lead;
  if (from.row == 1 && from.column == 0) {
    lead.push_back(from);
    from = {1, 1};
  }
  if (!g.inside(from.row, from.column) || g.pExitRow < 1) return {};
  const auto index = [&](CellPos p) { return static_cast<std::size_t>((p.row - 1) * g.columns() + (p.column - 1)); };
  std::vector<int> came(static_cast<std::size_t>(g.rows() * g.columns()), -1);
  std::vector<CellPos> queue{from};
  came[index(from)] = static_cast<int>(index(from));
  const CellPos exit{g.pExitRow, g.columns()};
  for (std::size_t head = 0; head < queue.size() && came[index(exit)] < 0; ++head) {
    const CellPos at = queue[head];
    for (Direction d : kDirections) {
      const CellPos n{at.row + rowStep(d), at.column + columnStep(d)};
      // The bounds test comes first because the exit's east wall is open but leads to no cell.
      if (!g.inside(n.row, n.column) || !g.cell(at).open(d) || came[index(n)] >= 0) continue;
      came[index(n)] = static_cast<int>(index(at));
      queue.push_back(n);
    }
  }
  if (came[index(exit)] < 0) return {};
  std::vector<CellPos> back{{exit.row, exit.column + 1}};
  for (CellPos at = exit;;) {
    back.push_back(at);
    const int prev = came[index(at)];
    if (prev == static_cast<int>(index(at))) break;
    // Undoes index(): with 5 columns, index 7 is row 7 / 5 + 1 = 2 and column 7 % 5 + 1 = 3.
    at = {prev / g.columns() + 1, prev % g.columns() + 1};
  }
  lead.insert(lead.end(), back.rbegin(), back.rend());
  return lead;
}

std::optional<std::string> mazeSizeProblem(int rows, int columns) {
  const std::string size = std::to_string(rows) + " x " + std::to_string(columns);
  if (rows < 1 || columns < 1) return "a maze of " + size + " has no cells";
  if (rows > kMaxRows || columns > kMaxColumns)
    return "a maze of " + size + " is larger than " + std::to_string(kMaxRows) + " x " + std::to_string(kMaxColumns);
  if (rows == 1) return "a maze of one row is a straight path, always too short";
  if (columns == 2) return "a maze of two columns is left at its second cell, always too short";
  // East goes first from (1, 1), and the longest finish is (1, 2), (2, 2), (2, 3): 4 cells, while
  // 3 columns need 5, as 2 * 4 < 3 * 3.
  if (rows == 2 && columns == 3) return "a maze of 2 x 3 has no path of five cells";
  return std::nullopt;
}

// `why` is left untouched on success. Five columns need 8 path cells: 2 * 8 >= 15, but 2 * 7 is
// not.
std::optional<MazeGrid> acceptMaze(int rows, int columns, pf::Random& rng, std::string* why) {
  if (auto problem = mazeSizeProblem(rows, columns)) {
    if (why) *why = *problem;
    return std::nullopt;
  }
  MazeGrid g;
  for (int attempt = 0; attempt < kMaxMazeAttempts; ++attempt) {
    if (!createMaze(g, rows, columns, rng) || !mazeLongEnough(g)) continue;
    complicateMaze(g, rng);
    return g;
  }
  if (why)
    *why = "no long enough maze of " + std::to_string(rows) + " x " + std::to_string(columns) + " in " +
           std::to_string(kMaxMazeAttempts) + " attempts";
  return std::nullopt;
}

// Follows the stepping rules of addNextCell without random draws. A length marked reachable has a
// walk to show for it; an unmarked one is ruled out only if `exhausted` is still true.
WalkLengths walkLengths(int rows, int columns, Mode mode, int startRow, long budget) {
  WalkLengths out;
    out.reachable.assign(static_cast<std::size_t>(std::max(0, rows * columns)) + 1, false);
    MazeGrid g(rows, columns, mode);
    if (!g.inside(startRow, 1)) return out;
    long nodes = 0;
    // Depth-first over the walks: the explicit stack holds, per cell of the walk, the next
    // candidate to try, so even the largest grid needs no deep recursion.
    struct Frame {
      CellPos at;
      std::array<Direction, 4> cand;
      int n, next;
    };
    std::vector<Frame> stack;
    auto push = [&](CellPos p) {
      g.cell(p).pIsPath = true;
      Frame f{p, {}, 0, 0};
      f.n = candidates(g, p, f.cand);
      stack.push_back(f);
    };
    push({startRow, 1});
    while (!stack.empty()) {
      if (++nodes > budget) {
        out.exhausted = false;
        return out;
      }
      Frame& f = stack.back();
      if (f.next >= f.n) {
        // Unmarked on the way back, so that other walks can enter the cell.
        g.cell(f.at).pIsPath = false;
        stack.pop_back();
        continue;
      }
      const Direction d = f.cand[f.next++];
      const CellPos nx{f.at.row + rowStep(d), f.at.column + columnStep(d)};
      if (g.cell(nx).pIsPath) continue;
      // Two candidates are always tried reversed: with both free, the walk takes the second.
      if (f.n == 2 && f.next == 1) {
        // With three or four candidates, each free one comes first in some allowed order, so only
        // the pair needs this skip.
        const Direction other = f.cand[1];
        if (!g.cell({f.at.row + rowStep(other), f.at.column + columnStep(other)}).pIsPath) continue;
      }
      if (nx.column == columns) {
        // The last-column cell is not pushed, hence + 1: 4 frames on the stack mean a walk of 5
        // cells.
        out.reachable[stack.size() + 1] = true;
        continue;
      }
      // push may move the stack's storage, so f must not be used after this call.
      push(nx);
    }
    return out;
}

std::optional<std::string> pathSizeProblem(int rows, int columns, int numPaths) {
  const std::string size = std::to_string(rows) + " x " + std::to_string(columns);
  if (numPaths < 1) return "a race needs one path or more";
  if (rows < 1 || columns < 1) return "a grid of " + size + " has no cells";
  if (rows > kMaxRows || columns > kMaxColumns)
    return "a grid of " + size + " is larger than " + std::to_string(kMaxRows) + " x " + std::to_string(kMaxColumns);
  if (numPaths > rows)
    return std::to_string(numPaths) + " paths need as many rows, the grid has " + std::to_string(rows);
  if (columns < 3) return "paths of " + std::to_string(columns) + " columns can never be longer than the grid is wide";
  // Every draw must be possible: the solution one to three cells longer than the grid is wide,
  // the others two more than that. Large grids have room to spare; small ones are searched.
  const bool small = rows * columns <= 30;
  if (!small) return std::nullopt;
  for (int i = 1; i <= numPaths; ++i) {
    const WalkLengths w = walkLengths(rows, columns, Mode::Path, i);
    // A search cut short can't prove a length impossible, so the row passes and the attempt limit
    // in acceptPaths decides.
    if (!w.exhausted) continue;
    auto reach = [&](int len) { return len < static_cast<int>(w.reachable.size()) && w.reachable[static_cast<std::size_t>(len)]; };
    // Any row may be drawn as the solution, so each must be able to meet all three targets.
    for (int extra = 1; extra <= 3; ++extra)
      if (!reach(columns + extra))
        return "a path from row " + std::to_string(i) + " of " + size + " can never be " +
               std::to_string(columns + extra) + " cells long";
    if (numPaths >= 2) {
      bool longer = false;
      // The greatest target is columns + 3 and the other paths need two cells more; a walk that
      // long also suits the smaller targets.
      for (int len = columns + 5; len < static_cast<int>(w.reachable.size()); ++len) longer = longer || reach(len);
      if (!longer)
        return "a path from row " + std::to_string(i) + " of " + size + " can never be " +
               std::to_string(columns + 5) + " cells long or more";
    }
  }
  return std::nullopt;
}

// With 6 columns and a draw of 2 the target is 8: the solution gets exactly 8 cells and the others
// 10 or more. One path that runs out of attempts drops the whole round.
std::optional<PathRound> acceptPaths(int rows, int columns, int numPaths, pf::Random& rng, std::string* why) {
  if (auto problem = pathSizeProblem(rows, columns, numPaths)) {
    if (why) *why = *problem;
    return std::nullopt;
  }
  PathRound round;
  round.targetLength = columns + rng.integer(1, 3);
  round.solution = rng.integer(1, numPaths);
  for (int i = 1; i <= numPaths; ++i) {
    const bool solution = i == round.solution;
    MazeGrid g;
    bool accepted = false;
    for (int attempt = 0; attempt < kMaxPathAttempts && !accepted; ++attempt) {
      if (!createMaze(g, rows, columns, i, rng)) continue;
      accepted = solution ? g.pPathCellsNumber == round.targetLength : g.pPathCellsNumber >= round.targetLength + 2;
    }
    if (!accepted) {
      if (why)
        *why = "no path " + std::to_string(i) + " of " + std::string(solution ? "exactly " : "at least ") +
               std::to_string(solution ? round.targetLength : round.targetLength + 2) + " cells on " +
               std::to_string(rows) + " x " + std::to_string(columns) + " in " + std::to_string(kMaxPathAttempts) +
               " attempts";
      return std::nullopt;
    }
    // Pushed in row order, so path i is grids[i - 1].
    round.grids.push_back(std::move(g));
  }
  return round;
}

}  // namespace nolu::gridpath
