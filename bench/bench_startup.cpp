// Start-up to the first frame, headless, with the app-wide sounds loaded from the built resource
// folder. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchkit.h"
#include "main/main.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/virtualaudio.h"
#include "util/globalhelpers.h"

namespace {

// Each pass wipes the storage folders and builds a new engine with the clock paused, then times
// startApp and one stepFrame together. stopApp runs off the clock too, so the next pass resets an
// engine whose app has already been stopped.
void BM_StartupToFirstFrame(benchmark::State& state) {
  const std::string res = bench::resourceFolder();
  if (res.empty() || !std::filesystem::exists(std::filesystem::path(res) / "sound" / "tap.mp3")) {
    state.SkipWithError(("no built resource folder at '" + res +
                         "' (build the nolu_resources target, or set NOLU_RESOURCES)").c_str());
    return;
  }
  const auto base = std::filesystem::temp_directory_path() / "nolu-bench-startup";
  pf::EngineOptions opts;
  opts.resourceDir = res;
  opts.documentsDir = (base / "documents").string();
  opts.temporaryDir = (base / "temporary").string();
  pf::LaunchOptions launch;
  launch.resources = res;
  launch.locale = "en_US";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(base);  // every run is a first launch
    pf::resetEngine(opts);
    // Set after every reset, because the reset replaces the engine, and before startApp, so the
    // sounds load through it.
    pf::engine().setAudio(pf::makeVirtualAudio());
    state.ResumeTiming();
    nolu::startApp(launch);
    pf::engine().stepFrame();
    benchmark::DoNotOptimize(nolu::gSoundHandlers.tap);
    state.PauseTiming();
    // A null handle means the sounds were not loaded, so the measured time would be for a shorter
    // start.
    if (!nolu::gSoundHandlers.tap) state.SkipWithError("the app-wide sounds did not load");
    nolu::stopApp();
    state.ResumeTiming();
  }
  // Moves the engine off the folders under base before they are deleted.
  pf::resetEngine();
  std::filesystem::remove_all(base);
}

}  // namespace

BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);
