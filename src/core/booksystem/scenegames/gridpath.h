#pragma once
// Random paths on a grid of walled square cells, shared by the two maze games and the shortest
// path race. Nothing here draws: the games hand the grids to their own pictures.
//
// A walk starts in the first column and steps into random neighbours it has not entered yet,
// opening the wall between each pair, until it reaches the last column, whose east wall it opens
// as the exit. A stuck walk fails as a whole (there is no backtracking), so the games make fresh
// grids until one is accepted. The walk is a loop, never deeper than the grid has cells, and every
// acceptance gives up after a bounded number of attempts: a size no walk can meet says why once.
//
// Rows and columns count from 1, row 1 at the top, column 1 on the left.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"

namespace nolu::gridpath {

enum Direction : int { kNorth = 0, kSouth = 1, kWest = 2, kEast = 3 };
inline constexpr std::array<Direction, 4> kDirections = {kNorth, kSouth, kWest, kEast};
Direction opposite(Direction d);
const char* directionName(Direction d);  // "north", "south", "west", "east"
// Row and column change of one step.
inline int rowStep(Direction d) { return d == kNorth ? -1 : d == kSouth ? 1 : 0; }
inline int columnStep(Direction d) { return d == kWest ? -1 : d == kEast ? 1 : 0; }

struct CellPos {
  int row = 0, column = 0;
  bool operator==(const CellPos&) const = default;
};

struct MazeCell {
  std::array<std::uint8_t, 4> pWalls{1, 1, 1, 1};  // by Direction: 1 the wall stands, 0 open
  bool pIsPath = false;
  int pRow = 0, pColumn = 0;
  bool open(Direction d) const { return pWalls[d] == 0; }
};

enum class Mode { Maze, Path };

// Sizes a grid may have: larger ones would be drawn with thousands of pictures and walked for
// nothing, so puzzles beyond them are refused when read.
inline constexpr int kMaxRows = 40, kMaxColumns = 40;

class MazeGrid {
 public:
  MazeGrid() = default;
  MazeGrid(int rows, int columns, Mode mode = Mode::Maze);
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  Mode mode() const { return mode_; }
  bool inside(int row, int column) const { return row >= 1 && row <= rows_ && column >= 1 && column <= columns_; }
  MazeCell& cell(int row, int column) { return cells_[index(row, column)]; }
  const MazeCell& cell(int row, int column) const { return cells_[index(row, column)]; }
  MazeCell& cell(CellPos p) { return cell(p.row, p.column); }
  const MazeCell& cell(CellPos p) const { return cell(p.row, p.column); }
  // Opens the wall between a cell and its neighbour in d, on both sides (the border of the grid
  // only on the cell's side: that is the exit).
  void open(CellPos at, Direction d);

  int pPathCellsNumber = 0;  // cells on the path, the start included
  std::vector<CellPos> pPath;  // path mode: the path in walking order
  int pStartRow = 1, pStartColumn = 1;
  int pExitRow = 0;  // the exit cell's row once a walk has succeeded

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column - 1);
  }
  int rows_ = 0, columns_ = 0;
  Mode mode_ = Mode::Maze;
  std::vector<MazeCell> cells_;
};

// Candidate directions of a cell in listing order (north, south, west, east), kept when in bounds;
// in path mode the first column has no vertical candidates.
int candidates(const MazeGrid& g, CellPos at, std::array<Direction, 4>& out);
// The order in which n candidates are tried: a uniformly random order of 0..n-1 that is never
// the listing order when n >= 2 (as the table helper's unsorted tables).
std::array<int, 4> trialOrder(int n, pf::Random& rng);

// A fresh grid of the size walked from its start: (1, 1) in maze mode, (startRow, 1) in path
// mode. Whether the walk reached the last column; a stuck walk prints "No solution".
bool createMaze(MazeGrid& out, int rows, int columns, pf::Random& rng);
bool createMaze(MazeGrid& out, int rows, int columns, int startRow, pf::Random& rng);
// Marks the start cell and walks on from it.
bool createPath(MazeGrid& g, int row, int column, pf::Random& rng);
// The walk from a cell already on the path to the last column; false when it gets stuck.
bool addNextCell(MazeGrid& g, CellPos from, pf::Random& rng);
// Opens one more wall of every cell off the path, so the maze gets side passages.
void complicateMaze(MazeGrid& g, pf::Random& rng);

// The shortest way across open walls from a cell to the square beyond the exit (column
// columns + 1 of the exit row), both ends included; empty when there is none. From column 0 of
// row 1, the entrance, the way starts into cell (1, 1).
std::vector<CellPos> routeToExit(const MazeGrid& g, CellPos from);

// Why no maze of this size can ever be accepted; nothing when one can.
std::optional<std::string> mazeSizeProblem(int rows, int columns);
// The fewest path cells a maze of so many columns is accepted with (1.5 per column).
inline bool mazeLongEnough(const MazeGrid& g) { return g.pPathCellsNumber * 2 >= 3 * g.columns(); }

inline constexpr int kMaxMazeAttempts = 20000;
// A round's maze: walks until one is long enough, then the complication pass. Nothing, with
// the reason in `why`, when the size is refused or no attempt was accepted.
std::optional<MazeGrid> acceptMaze(int rows, int columns, pf::Random& rng, std::string* why = nullptr);

// The paths of one shortest-path round: path i starts in row i; the path at `solution` (from 1)
// has exactly `targetLength` cells, every other one at least two more.
struct PathRound {
  std::vector<MazeGrid> grids;
  int targetLength = 0;
  int solution = 0;
};
// Why no round of these paths can ever be made on this grid; nothing when every draw of the
// target length can be met.
std::optional<std::string> pathSizeProblem(int rows, int columns, int numPaths);
inline constexpr int kMaxPathAttempts = 20000;  // per path
std::optional<PathRound> acceptPaths(int rows, int columns, int numPaths, pf::Random& rng,
                                     std::string* why = nullptr);

// The path lengths a walk from a start cell can have, found by exhaustive search over the walks
// the rules allow (each step takes the first free candidate of some allowed order) (tests and the path-mode size check). Lengths in cells; `budget` bounds
// the nodes visited, after which the search reports what it found so far.
struct WalkLengths {
  std::vector<bool> reachable;  // by length in cells
  bool exhausted = true;        // false when the budget ran out
};
WalkLengths walkLengths(int rows, int columns, Mode mode, int startRow, long budget = 2'000'000);

}  // namespace nolu::gridpath
