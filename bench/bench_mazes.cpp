// The maze games' per-round and per-step work: a 12 x 16 maze generated until one is accepted,
// with the complication pass (goal: <= 1 ms), and one fixed step of the gravity maze's world with
// the walls of such a maze and the ball rolling (goal: <= 0.2 ms).
#include <benchmark/benchmark.h>

#include "core/booksystem/scenegames/gridpath.h"
#include "core/booksystem/scenegames/mazephysics.h"
#include "core/booksystem/scenegames/mazepicture.h"
#include "platform/log.h"

namespace {

void BM_MazeGenerate12x16(benchmark::State& state) {
  pf::setPrintEnabled(false);  // refused walks print a line each
  pf::Random rng;
  rng.seed(5);
  for (auto _ : state) {
    auto g = nolu::gridpath::acceptMaze(12, 16, rng);
    if (!g) state.SkipWithError("no maze");
    benchmark::DoNotOptimize(g);
  }
  state.SetLabel("per accepted 12 x 16 maze, complication included (goal <= 1 ms)");
}
BENCHMARK(BM_MazeGenerate12x16)->Unit(benchmark::kMicrosecond);

void BM_GravityMazeStep12x16(benchmark::State& state) {
  pf::setPrintEnabled(false);
  pf::Random rng;
  rng.seed(5);
  auto g = nolu::gridpath::acceptMaze(12, 16, rng);
  nolu::mazephysics::MazeWorld world;
  for (const auto& b : nolu::mazepicture::wallPieces(*g, 100, 16, false)) world.addWall(b);
  world.setGoal({100.0 * 16, (g->pExitRow - 1) * 100.0, 80, 80, 0});
  world.setBall({0, 0});
  int i = 0;
  for (auto _ : state) {
    // The tilt turns every second so the ball keeps rolling and hitting walls.
    if (i++ % 60 == 0) {
      const int k = (i / 60) % 4;
      world.setGravity({k == 0 ? 9.8 : k == 2 ? -9.8 : 0, k == 1 ? 9.8 : k == 3 ? -9.8 : 0});
    }
    world.step();
  }
  benchmark::DoNotOptimize(world.ballPosition());
  state.SetLabel("per step, " + std::to_string(world.wallCount()) + " walls (goal <= 0.2 ms)");
}
BENCHMARK(BM_GravityMazeStep12x16)->Unit(benchmark::kMicrosecond);

}  // namespace
