#include "core/booksystem/scenegames/mazephysics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/booksystem/scenegames/gridpath.h"
#include "core/booksystem/scenegames/mazepicture.h"
#include "platform/log.h"

namespace nolu::mazephysics {
namespace {

using gridpath::CellPos;
using gridpath::MazeGrid;

constexpr double kPitch = 100, kThickness = 16, kGoalSize = 80;

struct Rig {
  MazeGrid grid;
  std::unique_ptr<MazeWorld> world;
};

Rig makeRig(int rows, int columns, std::uint64_t seed) {
  pf::PrintCapture quiet;
  Rig rig;
  pf::Random rng;
  rng.seed(seed);
  auto g = gridpath::acceptMaze(rows, columns, rng);
  EXPECT_TRUE(g);
  rig.grid = *g;
  return rig;
}

void buildWorld(Rig& rig, pf::Point ball = {0, 0}) {
  rig.world = std::make_unique<MazeWorld>();
  for (const Box& b : mazepicture::wallPieces(rig.grid, kPitch, kThickness, false)) rig.world->addWall(b);
  rig.world->setGoal({kPitch * rig.grid.columns(), (rig.grid.pExitRow - 1) * kPitch, kGoalSize, kGoalSize, 0});
  rig.world->setBall(ball);
}

// The square a point lies on; column columns + 1 is the goal's, beyond the exit.
CellPos squareOf(pf::Point p) {
  return {static_cast<int>(std::lround(p.y / kPitch)) + 1, static_cast<int>(std::lround(p.x / kPitch)) + 1};
}

bool passable(const MazeGrid& g, CellPos from, CellPos to) {
  const int dr = to.row - from.row, dc = to.column - from.column;
  if (std::abs(dr) + std::abs(dc) != 1) return false;
  const gridpath::Direction d = dr < 0 ? gridpath::kNorth : dr > 0 ? gridpath::kSouth : dc < 0 ? gridpath::kWest : gridpath::kEast;
  if (g.inside(from.row, from.column)) return g.cell(from).open(d);
  return g.inside(to.row, to.column) && g.cell(to).open(gridpath::opposite(d));  // back in from the goal
}

// A move between two squares in one step must be through open walls (a diagonal through either
// corner square).
bool legalMove(const MazeGrid& g, CellPos a, CellPos b) {
  if (a == b) return true;
  if (passable(g, a, b)) return true;
  if (std::abs(a.row - b.row) == 1 && std::abs(a.column - b.column) == 1) {
    const CellPos viaRow{b.row, a.column}, viaColumn{a.row, b.column};
    return (passable(g, a, viaRow) && passable(g, viaRow, b)) || (passable(g, a, viaColumn) && passable(g, viaColumn, b));
  }
  return false;
}

bool onBoard(const MazeGrid& g, CellPos p) {
  return g.inside(p.row, p.column) || (p.row == g.pExitRow && p.column == g.columns() + 1);
}

// Steps the world for so long and checks every step's square change.
void runChecked(Rig& rig, double seconds, const std::string& what) {
  CellPos at = squareOf(rig.world->ballPosition());
  const int steps = static_cast<int>(std::lround(seconds / MazeWorld::kStepSeconds));
  for (int i = 0; i < steps; ++i) {
    rig.world->step();
    const pf::Point p = rig.world->ballPosition();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << what;
    const CellPos now = squareOf(p);
    ASSERT_TRUE(onBoard(rig.grid, now)) << what << " left the maze at " << p.x << "," << p.y;
    ASSERT_TRUE(legalMove(rig.grid, at, now)) << what << " passed a wall from " << at.row << "," << at.column
                                              << " to " << now.row << "," << now.column << " at step " << i;
    at = now;
  }
}

const pf::Point kTilts[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

TEST(MazePhysics, GravityFollowsTheTilt) {
  auto g = gravityFromTilt(0, 0.5, false);
  EXPECT_DOUBLE_EQ(g.x, -4.9);
  EXPECT_DOUBLE_EQ(g.y, 0);
  auto left = gravityFromTilt(0, 0.5, true);
  EXPECT_DOUBLE_EQ(left.x, 4.9);
  for (auto [x, y] : {std::pair{0.3, -0.7}, std::pair{-1.0, 0.2}}) {
    auto a = gravityFromTilt(x, y, false), b = gravityFromTilt(x, y, true);
    EXPECT_DOUBLE_EQ(a.x, -b.x);
    EXPECT_DOUBLE_EQ(a.y, -b.y);
    EXPECT_DOUBLE_EQ(a.y, -9.8 * x);  // the screen's vertical from the device's x axis
  }
}

TEST(MazePhysics, FlatDeviceLeavesTheBallWhereItIs) {
  Rig rig = makeRig(5, 5, 4);
  buildWorld(rig);
  rig.world->setGravity(gravityFromTilt(0, 0, false));
  for (int i = 0; i < 300; ++i) rig.world->step();
  EXPECT_NEAR(rig.world->ballPosition().x, 0, 1e-6);
  EXPECT_NEAR(rig.world->ballPosition().y, 0, 1e-6);
}

// Hard tilts held for ten seconds each, one after the other, and in every direction the ball
// ends against some wall: it never leaves the maze but through the exit onto the goal.
TEST(MazePhysics, BallPushedHardAgainstTheWallsStaysInside) {
  for (auto [rows, columns, seed] : {std::tuple{5, 5, 1}, std::tuple{5, 5, 2}, std::tuple{7, 9, 3}, std::tuple{3, 4, 5}}) {
    for (const pf::Point& tilt : kTilts) {
      Rig rig = makeRig(rows, columns, static_cast<std::uint64_t>(seed));
      buildWorld(rig);
      // Three g: harder than any child can tilt.
      rig.world->setGravity({3 * 9.8 * tilt.x, 3 * 9.8 * tilt.y});
      runChecked(rig, 10, "tilt " + std::to_string(tilt.x) + "," + std::to_string(tilt.y));
      if (HasFatalFailure()) return;
    }
  }
}

// From every cell the ball is thrown at each of its four walls as fast as the simulation lets
// anything move, gravity pressing the same way: no wall lets it through.
TEST(MazePhysics, BallThrownAtEveryWallDoesNotPassIt) {
  Rig rig = makeRig(5, 5, 11);
  const pf::Point dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c)
      for (const pf::Point& d : dirs) {
        buildWorld(rig, mazepicture::cellCentre(r, c, kPitch));
        rig.world->setGravity({3 * 9.8 * d.x, 3 * 9.8 * d.y});
        rig.world->setBallVelocity({d.x * 3600, d.y * 3600});  // 120 simulation units a second
        runChecked(rig, 1.5, "cell " + std::to_string(r) + "," + std::to_string(c));
        if (HasFatalFailure()) return;
      }
}

TEST(MazePhysics, GoalContactIsReportedOnceAfterTheStep) {
  // A 3 x 1 maze: the path goes (1, 1) to (2, 1), the exit on row 2's east side.
  Rig rig = makeRig(3, 1, 1);
  ASSERT_EQ(rig.grid.pExitRow, 2);
  buildWorld(rig, mazepicture::cellCentre(2, 1, kPitch));
  rig.world->setGravity({9.8, 0});
  int reported = 0;
  rig.world->onGoal = [&] {
    ++reported;
    rig.world->pause();  // allowed from the report
  };
  for (int i = 0; i < 600 && reported == 0; ++i) rig.world->advance(1000.0 / 30);
  ASSERT_EQ(reported, 1);
  EXPECT_TRUE(rig.world->paused());
  const pf::Point frozen = rig.world->ballPosition();
  rig.world->advance(1000);
  EXPECT_EQ(rig.world->ballPosition().x, frozen.x);
  EXPECT_EQ(reported, 1);
  // It stopped where it met the goal's edge, which reaches into the exit.
  EXPECT_NEAR(frozen.x, kPitch - kGoalSize / 2 - MazeWorld::kBallRadius, 1);
}

TEST(MazePhysics, AdvanceRunsFixedStepsAndSkipsALongStall) {
  Rig rig = makeRig(5, 5, 2);
  buildWorld(rig);
  rig.world->setGravity({0, 9.8});
  rig.world->advance(1000.0 / 30);  // two steps
  const double afterFrame = rig.world->ballVelocity().y;
  EXPECT_NEAR(afterFrame, 2 * 9.8 / 60 * MazeWorld::kUnitsPerMeter, 0.5);
  MazeWorld w;
  w.setBall({0, 0});
  w.setGravity({0, 9.8});
  w.advance(60000);  // a minute's stall runs only the capped number of steps
  EXPECT_NEAR(w.ballVelocity().y, MazeWorld::kMaxStepsPerAdvance * 9.8 / 60 * MazeWorld::kUnitsPerMeter, 1);
}

}  // namespace
}  // namespace nolu::mazephysics
