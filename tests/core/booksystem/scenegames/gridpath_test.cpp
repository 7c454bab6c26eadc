#include "core/booksystem/scenegames/gridpath.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "platform/log.h"

namespace nolu::gridpath {
namespace {

// Neighbours across open walls, the border's exit left out.
std::vector<CellPos> openNeighbours(const MazeGrid& g, CellPos p) {
  std::vector<CellPos> out;
  for (Direction d : kDirections) {
    const CellPos n{p.row + rowStep(d), p.column + columnStep(d)};
    if (g.inside(n.row, n.column) && g.cell(p).open(d)) out.push_back(n);
  }
  return out;
}

// Walls read the same from both sides; the border is closed but for the exit's east side.
void expectSoundWalls(const MazeGrid& g, CellPos exit, const std::string& what) {
  for (int r = 1; r <= g.rows(); ++r)
    for (int c = 1; c <= g.columns(); ++c)
      for (Direction d : kDirections) {
        const int nr = r + rowStep(d), nc = c + columnStep(d);
        const bool open = g.cell(r, c).open(d);
        if (g.inside(nr, nc)) {
          ASSERT_EQ(open, g.cell(nr, nc).open(opposite(d))) << what << " at " << r << "," << c << " " << directionName(d);
        } else {
          const bool isExit = CellPos{r, c} == exit && d == kEast;
          ASSERT_EQ(open, isExit) << what << " border at " << r << "," << c << " " << directionName(d);
        }
      }
}

// Shortest routes from a cell to another across open walls: their length in cells and how many
// there are (capped at 2).
std::pair<int, int> shortestRoutes(const MazeGrid& g, CellPos from, CellPos to) {
  std::map<std::pair<int, int>, std::pair<int, int>> seen;  // cell -> distance, count
  std::deque<CellPos> queue{from};
  seen[{from.row, from.column}] = {1, 1};
  while (!queue.empty()) {
    CellPos p = queue.front();
    queue.pop_front();
    auto [dist, count] = seen[{p.row, p.column}];
    for (CellPos n : openNeighbours(g, p)) {
      auto it = seen.find({n.row, n.column});
      if (it == seen.end()) {
        seen[{n.row, n.column}] = {dist + 1, count};
        queue.push_back(n);
      } else if (it->second.first == dist + 1) {
        it->second.second = std::min(2, it->second.second + count);
      }
    }
  }
  auto it = seen.find({to.row, to.column});
  return it == seen.end() ? std::pair{0, 0} : it->second;
}

CellPos exitOf(const MazeGrid& g) { return {g.pExitRow, g.columns()}; }

TEST(GridPath, TrialOrdersAreUniformAndNeverTheListing) {
  pf::Random rng;
  rng.seed(3);
  EXPECT_EQ(trialOrder(1, rng)[0], 0);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(trialOrder(2, rng)[0], 1);  // two: always reversed
  for (int n : {3, 4}) {
    std::map<std::array<int, 4>, int> counts;
    const int draws = 23000;
    for (int i = 0; i < draws; ++i) counts[trialOrder(n, rng)]++;
    const int orders = n == 3 ? 5 : 23;
    ASSERT_EQ(static_cast<int>(counts.size()), orders) << n;
    EXPECT_EQ(counts.count({0, 1, 2, 3}), 0u);
    for (auto& [order, k] : counts) EXPECT_NEAR(k, draws / orders, draws / orders * 0.15) << n;
  }
}

TEST(GridPath, AcceptedMazesArePerfectPathsOfTheWantedLength) {
  pf::PrintCapture quiet;  // the refused walks say so
  const std::vector<std::pair<int, int>> sizes = {{5, 5}, {2, 4}, {2, 9}, {3, 1}, {2, 1}, {3, 3},
                                                  {4, 7}, {7, 4}, {12, 16}, {6, 10}, {10, 3}};
  for (auto [rows, columns] : sizes)
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      pf::Random rng;
      rng.seed(seed);
      std::string why;
      auto g = acceptMaze(rows, columns, rng, &why);
      const std::string what = std::to_string(rows) + "x" + std::to_string(columns) + " seed " + std::to_string(seed);
      ASSERT_TRUE(g) << what << ": " << why;
      ASSERT_GE(2 * g->pPathCellsNumber, 3 * columns) << what;
      ASSERT_GE(g->pExitRow, 1);
      const CellPos exit = exitOf(*g);
      ASSERT_TRUE(g->cell(exit).pIsPath) << what;
      ASSERT_TRUE(g->cell(1, 1).pIsPath) << what;
      if (columns >= 2) ASSERT_TRUE(g->cell(1, 1).open(kEast) && g->cell(1, 2).pIsPath) << what;  // first step east
      expectSoundWalls(*g, exit, what);
      // The walk's cells make one chain from the entrance to the exit, and no side passage makes
      // a shortcut or a second way: the only shortest route is the path, cell for cell.
      int pathCells = 0;
      for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) pathCells += g->cell(r, c).pIsPath;
      ASSERT_EQ(pathCells, g->pPathCellsNumber) << what;
      auto [length, count] = shortestRoutes(*g, {1, 1}, exit);
      ASSERT_EQ(length, g->pPathCellsNumber) << what;
      ASSERT_EQ(count, 1) << what;
      // The exit is the first cell the walk reached in the last column.
      for (int r = 1; r <= rows; ++r)
        if (r != g->pExitRow && columns > 1) ASSERT_FALSE(g->cell(r, columns).pIsPath) << what;
      // Every cell off the path has a wall open after the complication pass, when it has an
      // in-bounds side at all.
      for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
          if (!g->cell(r, c).pIsPath && rows * columns > 1) ASSERT_FALSE(openNeighbours(*g, {r, c}).empty()) << what;
    }
}

TEST(GridPath, PathModeMakesExactlyOneShortestPath) {
  pf::PrintCapture quiet;  // the refused walks say so
  struct Case {
    int rows, columns, paths;
  } cases[] = {{5, 5, 3}, {5, 5, 5}, {5, 5, 1}, {4, 6, 2}, {6, 8, 4}, {3, 10, 3}};
  for (const Case& k : cases)
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      pf::Random rng;
      rng.seed(seed);
      std::string why;
      auto round = acceptPaths(k.rows, k.columns, k.paths, rng, &why);
      const std::string what = std::to_string(k.rows) + "x" + std::to_string(k.columns) + "/" +
                               std::to_string(k.paths) + " seed " + std::to_string(seed);
      ASSERT_TRUE(round) << what << ": " << why;
      ASSERT_EQ(static_cast<int>(round->grids.size()), k.paths);
      ASSERT_GE(round->targetLength, k.columns + 1);
      ASSERT_LE(round->targetLength, k.columns + 3);
      ASSERT_GE(round->solution, 1);
      ASSERT_LE(round->solution, k.paths);
      int shortest = 0, shortestLength = 1 << 30;
      for (int i = 1; i <= k.paths; ++i) {
        const MazeGrid& g = round->grids[static_cast<std::size_t>(i - 1)];
        const int len = g.pPathCellsNumber;
        if (i == round->solution)
          ASSERT_EQ(len, round->targetLength) << what;
        else
          ASSERT_GE(len, round->targetLength + 2) << what;
        if (len < shortestLength) shortestLength = len, shortest = i;
        ASSERT_EQ(static_cast<int>(g.pPath.size()), len);
        ASSERT_EQ(g.pPath.front(), (CellPos{i, 1})) << what;
        ASSERT_EQ(g.pPath.back().column, k.columns);
        expectSoundWalls(g, g.pPath.back(), what);
        for (std::size_t j = 1; j < g.pPath.size(); ++j) {
          const CellPos a = g.pPath[j - 1], b = g.pPath[j];
          ASSERT_EQ(std::abs(a.row - b.row) + std::abs(a.column - b.column), 1) << what;
          auto n = openNeighbours(g, a);
          ASSERT_NE(std::find(n.begin(), n.end(), b), n.end()) << what;
        }
        // Column 1 keeps every wall but the start's east side.
        for (int r = 1; r <= k.rows; ++r) {
          ASSERT_FALSE(g.cell(r, 1).open(kNorth)) << what;
          ASSERT_FALSE(g.cell(r, 1).open(kSouth)) << what;
          ASSERT_EQ(g.cell(r, 1).open(kEast), r == i) << what;
        }
      }
      ASSERT_EQ(shortest, round->solution) << what;
    }
}

// The sizes maze mode refuses are exactly those where no walk at all reaches the length bound.
TEST(GridPath, RefusedMazeSizesAreExactlyTheHopelessOnes) {
  for (int rows = 1; rows <= 5; ++rows)
    for (int columns = 1; columns <= 6; ++columns) {
      const WalkLengths w = walkLengths(rows, columns, Mode::Maze, 1);
      ASSERT_TRUE(w.exhausted);
      bool possible = false;
      for (std::size_t len = 0; len < w.reachable.size(); ++len)
        possible = possible || (w.reachable[len] && 2 * static_cast<int>(len) >= 3 * columns);
      EXPECT_EQ(!mazeSizeProblem(rows, columns).has_value(), possible) << rows << "x" << columns;
    }
}

TEST(GridPath, HopelessSizesGiveAReasonAndNoMaze) {
  pf::PrintCapture capture;
  struct Case {
    int rows, columns;
    const char* reason;
  } cases[] = {{1, 5, "one row"}, {1, 1, "one row"}, {4, 2, "two columns"}, {2, 3, "2 x 3"},
               {0, 5, "no cells"}, {5, -1, "no cells"}, {41, 5, "larger"}, {5, 100000, "larger"}};
  for (const Case& k : cases) {
    pf::Random rng;
    std::string why;
    EXPECT_FALSE(acceptMaze(k.rows, k.columns, rng, &why)) << k.rows << "x" << k.columns;
    EXPECT_NE(why.find(k.reason), std::string::npos) << why;
  }
  // Refused up front: not one walk was tried.
  EXPECT_FALSE(capture.contains("No solution"));
}

TEST(GridPath, HopelessPathSizesGiveAReason) {
  pf::PrintCapture quiet;
  struct Case {
    int rows, columns, paths;
    const char* reason;
  } cases[] = {
      {3, 5, 4, "need as many rows"}, {5, 2, 2, "2 columns"}, {5, 1, 1, "1 columns"}, {5, 5, 0, "one path"},
      // Three columns leave only vertical steps in column 2: from row 1 of two rows one at most.
      {2, 3, 1, "from row 1 of 2 x 3 can never be 5 cells"},
      // Two rows of four columns: two vertical steps at most.
      {2, 4, 1, "from row 1 of 2 x 4 can never be 7 cells"},
      // Two rows give no room for the others' two more cells.
      {2, 6, 2, "11 cells long or more"},
  };
  for (const Case& k : cases) {
    pf::Random rng;
    std::string why;
    EXPECT_FALSE(acceptPaths(k.rows, k.columns, k.paths, rng, &why)) << k.rows << "x" << k.columns << "/" << k.paths;
    EXPECT_NE(why.find(k.reason), std::string::npos) << why;
  }
  EXPECT_FALSE(pathSizeProblem(5, 5, 5));
  EXPECT_FALSE(pathSizeProblem(8, 3, 1));  // 8 rows: row 1 can go down up to 7 cells
}

// No size makes a round wait for ever: every small size and path count either gives a round or
// says why, and whatever the check lets through is played.
TEST(GridPath, EverySizeEnds) {
  pf::PrintCapture capture;
  for (int rows = 1; rows <= 6; ++rows)
    for (int columns = 1; columns <= 6; ++columns) {
      pf::Random rng;
      rng.seed(static_cast<std::uint64_t>(rows * 31 + columns));
      std::string why;
      auto m = acceptMaze(rows, columns, rng, &why);
      EXPECT_EQ(m.has_value(), !mazeSizeProblem(rows, columns)) << rows << "x" << columns << " " << why;
      for (int paths = 1; paths <= rows + 1; ++paths)
        for (int round = 0; round < 3; ++round) {
          why.clear();
          auto p = acceptPaths(rows, columns, paths, rng, &why);
          EXPECT_EQ(p.has_value(), !pathSizeProblem(rows, columns, paths))
              << rows << "x" << columns << "/" << paths << " " << why;
        }
    }
}

TEST(GridPath, SmallCasesWalkAsTheRulesSay) {
  pf::Random rng;
  // One column: the walk steps south once and that cell is the exit; the first attempt passes.
  pf::PrintCapture capture;
  auto g = acceptMaze(3, 1, rng);
  ASSERT_TRUE(g);
  EXPECT_FALSE(capture.contains("No solution"));
  EXPECT_EQ(g->pPathCellsNumber, 2);
  EXPECT_EQ(g->pExitRow, 2);
  EXPECT_TRUE(g->cell(2, 1).open(kEast));
  // The third cell's only side is north, which the pass opens.
  EXPECT_TRUE(g->cell(3, 1).open(kNorth));
  EXPECT_TRUE(g->cell(2, 1).open(kSouth));
  // Two rows: both cells are the path and the pass has nothing to do.
  auto two = acceptMaze(2, 1, rng);
  ASSERT_TRUE(two);
  EXPECT_TRUE(two->cell(1, 1).open(kSouth));
  EXPECT_FALSE(two->cell(2, 1).open(kSouth));
  EXPECT_FALSE(two->cell(1, 1).open(kWest));
}

TEST(GridPath, TopRightCornerOffThePathOpensWest) {
  // A 3 x 3 grid with only the left column on the path. Scripted draws: (1, 2) tries west first
  // and opens it, so the corner comes with west and south standing; of its two candidates the
  // reversed order tries west first.
  MazeGrid g(3, 3);
  for (int r = 1; r <= 3; ++r) g.cell(r, 1).pIsPath = true;
  pf::ScriptedRandom rng({2});
  complicateMaze(g, rng);
  EXPECT_TRUE(g.cell(1, 2).open(kWest));
  EXPECT_TRUE(g.cell(1, 3).open(kWest));
  EXPECT_FALSE(g.cell(1, 3).open(kSouth));
  // Path cells were left alone (but for walls their neighbours opened), the border stays shut.
  for (int r = 1; r <= 3; ++r) {
    EXPECT_FALSE(g.cell(r, 1).open(kWest));
    EXPECT_FALSE(g.cell(r, 3).open(kEast));
  }
  for (int c = 1; c <= 3; ++c) {
    EXPECT_FALSE(g.cell(1, c).open(kNorth));
    EXPECT_FALSE(g.cell(3, c).open(kSouth));
  }
}

TEST(GridPath, StuckWalkSaysSoAndStopsThere) {
  // Path mode, every draw the second order: (1, 2) tries west (taken), then south; (2, 2) tries
  // north (taken), then west into column 1, where the only way is back east: stuck.
  MazeGrid g;
  pf::ScriptedRandom rng({2});
  pf::PrintCapture capture;
  EXPECT_FALSE(createMaze(g, 3, 4, 1, rng));
  EXPECT_TRUE(capture.contains("No solution"));
  EXPECT_EQ(g.pPathCellsNumber, 4);
  ASSERT_EQ(g.pPath.size(), 4u);
  EXPECT_EQ(g.pPath.back(), (CellPos{2, 1}));
  EXPECT_TRUE(g.cell(2, 1).open(kEast));
}

}  // namespace
}  // namespace nolu::gridpath

namespace nolu::gridpath {
namespace {

TEST(GridPath, RouteToExitFollowsThePath) {
  pf::PrintCapture quiet;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    pf::Random rng;
    rng.seed(seed);
    auto g = acceptMaze(6, 7, rng);
    ASSERT_TRUE(g);
    auto route = routeToExit(*g, {1, 0});
    // The entrance, every path cell, the goal's square.
    ASSERT_EQ(static_cast<int>(route.size()), g->pPathCellsNumber + 2);
    EXPECT_EQ(route.front(), (CellPos{1, 0}));
    EXPECT_EQ(route.back(), (CellPos{g->pExitRow, 8}));
    for (std::size_t i = 1; i + 1 < route.size(); ++i) EXPECT_TRUE(g->cell(route[i]).pIsPath);
  }
}

}  // namespace
}  // namespace nolu::gridpath
