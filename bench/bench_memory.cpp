// The memory card game, headless with the built resource folder and an offscreen renderer:
// dealing the largest game, 20 cards (the pictures shuffled, the cards made and laid out in their
// grid), and drawing its first frame. Goal: under 15 ms. Each run draws its pictures anew: the
// renderer's textures are dropped between runs.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchkit.h"
#include "main/main.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "platform/virtualaudio.h"
#include "scenes/memorygame/memoryscreen.h"

namespace {

void BM_MemoryDealTwentyCardsFirstFrame(benchmark::State& state) {
  const std::string res = bench::resourceFolder();
  if (res.empty() || !std::filesystem::exists(std::filesystem::path(res) / "memorygame" / "memoryscreen.xml")) {
    state.SkipWithError("no built resource folder (build nolu_resources or set NOLU_RESOURCES)");
    return;
  }
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  pf::RendererOptions ro;
  ro.width = 1334;
  ro.height = 750;
  ro.visible = false;
  ro.resizable = false;
  auto renderer = pf::Renderer::create(ro);
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  pf::setCurrentRenderer(renderer.get());
  const auto base = std::filesystem::temp_directory_path() / "nolu-bench-memory";
  std::filesystem::remove_all(base);
  pf::EngineOptions eo;
  eo.resourceDir = res;
  eo.documentsDir = (base / "documents").string();
  eo.temporaryDir = (base / "temporary").string();
  pf::resetEngine(eo);
  pf::engine().setAudio(pf::makeVirtualAudio());
  pf::LaunchOptions launch;
  launch.resources = res;
  launch.locale = "en_US";
  nolu::startApp(launch);
  pf::setPrintEnabled(false);
  auto& sm = pf::engine().scenes();
  sm.gotoScene(nolu::MemoryScreen::kName);
  sm.hideOverlay();
  pf::engine().advance(1000);
  auto* screen = dynamic_cast<nolu::MemoryScreen*>(sm.currentScene());
  if (!screen) {
    state.SkipWithError("the memory screen did not open");
    nolu::stopApp();
    return;
  }
  auto frame = [&] {
    pf::engine().stepFrame();
    renderer->render(pf::engine().stage());
    bench::finishFrame(renderer->sdl());
  };
  for (auto _ : state) {
    state.PauseTiming();
    // The last deal's pictures out of sight and dropped: this run draws its own.
    if (screen->cardsGroup()) screen->cardsGroup()->isVisible = false;
    frame();
    renderer->sweep();
    state.ResumeTiming();
    screen->startGame2(4);
    frame();
  }
  if (screen->cards().size() != 20) state.SkipWithError("the deal has not 20 cards");
  nolu::stopApp();
  pf::resetEngine();
  std::filesystem::remove_all(base);
}

}  // namespace

BENCHMARK(BM_MemoryDealTwentyCardsFirstFrame)->Unit(benchmark::kMillisecond);
