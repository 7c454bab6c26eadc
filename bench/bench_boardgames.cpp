// Match-three's rules on an 8 x 8 board of six kinds: one cascade step (a run removed, the falls
// and the refill; goal <= 50 us), all solutions of a board (goal <= 20 us), and the opening
// board dealt until it has enough solutions, its solution check included (goal <= 2 ms).
// Checkers: all playable options of a mid-game board with two queens (goal <= 20 us).
#include <benchmark/benchmark.h>

#include "core/booksystem/scenegames/boardgames/checkersrules.h"
#include "core/booksystem/scenegames/boardgames/matchthree.h"

namespace {

using namespace nolu::matchthree;

void BM_MatchThreeCascadeStep8x8(benchmark::State& state) {
  pf::Random rng;
  rng.seed(3);
  const Grid start = generatePuzzle(8, 8, 6, rng);
  // A run of three across the middle and one down a column, crossing it.
  Grid board = start;
  for (int c = 3; c <= 5; ++c) board.set(4, c, 1);
  for (int r = 5; r <= 6; ++r) board.set(r, 4, 1);
  const auto groups = getExplosionGroups(board);
  for (auto _ : state) {
    Grid g = board;
    auto step = cascadeStep(g, groups, 0, 6, rng);
    benchmark::DoNotOptimize(step);
    auto next = getExplosionGroups(g);
    benchmark::DoNotOptimize(next);
  }
  state.SetLabel("per step with its next groups, " + std::to_string(groups.size()) + " groups (goal <= 50 us)");
}
BENCHMARK(BM_MatchThreeCascadeStep8x8)->Unit(benchmark::kMicrosecond);

void BM_MatchThreeSolutions8x8(benchmark::State& state) {
  pf::Random rng;
  rng.seed(3);
  const Grid g = generatePuzzle(8, 8, 6, rng);
  std::size_t n = 0;
  for (auto _ : state) {
    auto sols = getPuzzleSolutions(g);
    n = sols.size();
    benchmark::DoNotOptimize(sols);
  }
  state.SetLabel("per board, " + std::to_string(n) + " solutions (goal <= 20 us)");
}
BENCHMARK(BM_MatchThreeSolutions8x8)->Unit(benchmark::kMicrosecond);

void BM_MatchThreeOpeningBoard8x8(benchmark::State& state) {
  pf::Random rng;
  rng.seed(3);
  long attempts = 0, boards = 0;
  for (auto _ : state) {
    auto open = openingBoard(8, 8, 6, rng);
    attempts += open.attempts;
    ++boards;
    benchmark::DoNotOptimize(open);
  }
  state.SetLabel("per opening board, " + std::to_string(boards ? static_cast<double>(attempts) / boards : 0.0).substr(0, 4) +
                 " deals each (goal <= 2 ms)");
}
BENCHMARK(BM_MatchThreeOpeningBoard8x8)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

void BM_CheckersPlayableMidGame(benchmark::State& state) {
  using namespace nolu::checkers;
  // Eight counters a side, a queen each, captures open to both.
  const Board board = Board::fromText(".b.b...b/b...b.../.b.W.b../..w...../.b.b.w.b/w.....w./.B.w...w/w.......");
  std::size_t n = 0;
  for (auto _ : state) {
    auto playable = getPlayableSquares(board, Color::White);
    n = playable.size();
    benchmark::DoNotOptimize(playable);
  }
  state.SetLabel("white to play, " + std::to_string(n) + " counters playable (goal <= 20 us)");
}
BENCHMARK(BM_CheckersPlayableMidGame)->Unit(benchmark::kMicrosecond);

}  // namespace
