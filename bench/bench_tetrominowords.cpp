// The tetromino puzzle's file read and checked, 40 records of 6 x 8 boards (goal <= 2 ms), and
// the word search's series of 6 laid on a 10 x 10 board with diagonals and reverse over shuffled
// start cells (goal <= 10 us).
#include <benchmark/benchmark.h>

#include <random>

#include <nlohmann/json.hpp>

#include "core/booksystem/scenegames/boardgames/tetrominoes.h"
#include "core/booksystem/scenegames/boardgames/wordsearch.h"
#include "platform/jsonread.h"

namespace {

// 40 boards of 6 x 8: each row two I pieces across.
std::string puzzleFile() {
  std::string text = "[";
  for (int n = 0; n < 40; ++n) {
    text += n ? ",{" : "{";
    text += "\"rows\":6,\"columns\":8,\"pieceNumber\":12,\"board\":[";
    for (int r = 0; r < 6; ++r) {
      text += r ? ",[" : "[";
      for (int c = 0; c < 8; ++c)
        text += (c ? "," : "") + std::string("{\"id\":") + std::to_string(r * 2 + c / 4 + 1) + ",\"type\":9}";
      text += "]";
    }
    text += "]}";
  }
  return text + "]";
}

void BM_TetrominoPuzzleFileReadAndChecked(benchmark::State& state) {
  const std::string text = puzzleFile();
  std::size_t good = 0;
  for (auto _ : state) {
    auto doc = pf::parseJson(text);
    auto puzzles = nolu::tetromino::readPuzzles(*doc, [](const std::string&) {});
    good = puzzles.size();
    benchmark::DoNotOptimize(puzzles);
  }
  state.SetLabel(std::to_string(good) + " records (goal <= 2 ms)");
}

void BM_WordSearchSeriesPlaced(benchmark::State& state) {
  namespace w = nolu::wordsearch;
  std::mt19937 rng(7);
  const std::vector<int> series = {1, 2, 3, 4, 5, 6};
  std::vector<w::Cell> starts;
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 10; ++c) starts.push_back({r, c});
  const auto steps = w::directions(true, true);
  for (auto _ : state) {
    std::shuffle(starts.begin(), starts.end(), rng);
    w::Grid g(10, 10);
    auto p = w::placeSeries(g, series, starts, steps, [&](auto& s) { std::shuffle(s.begin(), s.end(), rng); });
    benchmark::DoNotOptimize(p);
  }
  state.SetLabel("start cells shuffled, 8 directions (goal <= 10 us)");
}

}  // namespace

BENCHMARK(BM_TetrominoPuzzleFileReadAndChecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordSearchSeriesPlaced)->Unit(benchmark::kMicrosecond);
