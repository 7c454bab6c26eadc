// The shell's screens, headless with the built resource folder and an offscreen renderer:
// start-up to the first drawn frame of the main menu (goal: under 30 ms), and the main menu to
// the first drawn frame of the book cover (goal: under 15 ms). Each run loads its pictures anew:
// the renderer's unused textures are dropped between runs. The splashes' own waits are engine
// time, not work, so start-up goes straight to the menu.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchkit.h"
#include "main/main.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scenemanager.h"
#include "platform/sdl/renderer.h"
#include "platform/virtualaudio.h"

namespace {

struct Shell {
  std::unique_ptr<pf::Renderer> renderer;
  std::filesystem::path base;
  pf::EngineOptions engine;
  pf::LaunchOptions launch;
};

// Null (with the reason in the state) when there is no resource folder or no display.
Shell* shell(benchmark::State& state) {
  static Shell* s = [] {
    const std::string res = bench::resourceFolder();
    if (res.empty() || !std::filesystem::exists(std::filesystem::path(res) / "mainmenu" / "title_en.png"))
      return static_cast<Shell*>(nullptr);
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return static_cast<Shell*>(nullptr);
    auto* sh = new Shell;
    pf::RendererOptions ro;
    ro.width = 1334;
    ro.height = 750;
    ro.visible = false;
    ro.resizable = false;
    sh->renderer = pf::Renderer::create(ro);
    if (!sh->renderer) return static_cast<Shell*>(nullptr);
    pf::setCurrentRenderer(sh->renderer.get());
    sh->base = std::filesystem::temp_directory_path() / "nolu-bench-shell";
    sh->engine.resourceDir = res;
    sh->engine.documentsDir = (sh->base / "documents").string();
    sh->engine.temporaryDir = (sh->base / "temporary").string();
    sh->launch.resources = res;
    sh->launch.locale = "en_US";
    return sh;
  }();
  if (!s) state.SkipWithError("no built resource folder (build nolu_resources or set NOLU_RESOURCES) or no display");
  return s;
}

void freshEngine(Shell& s) {
  std::filesystem::remove_all(s.base);  // every run is a first launch
  pf::resetEngine(s.engine);
  pf::engine().setAudio(pf::makeVirtualAudio());
  s.renderer->sweep();  // the last run's pictures go: this run loads its own
}

void firstFrame(Shell& s) {
  pf::engine().stepFrame();
  s.renderer->render(pf::engine().stage());
  s.renderer->present();
}

void BM_StartupToMainMenuFirstFrame(benchmark::State& state) {
  Shell* s = shell(state);
  if (!s) return;
  for (auto _ : state) {
    state.PauseTiming();
    freshEngine(*s);
    state.ResumeTiming();
    nolu::startApp(s->launch);
    pf::engine().scenes().gotoScene("scenes.mainmenu");
    firstFrame(*s);
    state.PauseTiming();
    if (pf::engine().scenes().currentName() != "scenes.mainmenu") state.SkipWithError("the main menu did not open");
    nolu::stopApp();
    pf::setPrintEnabled(false);
    state.ResumeTiming();
  }
  pf::resetEngine();
}

void BM_MainMenuToBookCoverFirstFrame(benchmark::State& state) {
  Shell* s = shell(state);
  if (!s) return;
  freshEngine(*s);
  nolu::startApp(s->launch);
  pf::setPrintEnabled(false);
  auto& sm = pf::engine().scenes();
  for (auto _ : state) {
    state.PauseTiming();
    sm.gotoScene("scenes.mainmenu");
    pf::engine().stepFrame();
    sm.removeScene("scenes.bookcover");
    firstFrame(*s);
    s->renderer->sweep();  // the cover's pictures of the last run go
    state.ResumeTiming();
    sm.gotoScene("scenes.bookcover");
    firstFrame(*s);
  }
  if (sm.currentName() != "scenes.bookcover") state.SkipWithError("the book cover did not open");
  nolu::stopApp();
  pf::resetEngine();
  std::filesystem::remove_all(s->base);
}

}  // namespace

BENCHMARK(BM_StartupToMainMenuFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuToBookCoverFirstFrame)->Unit(benchmark::kMillisecond);
