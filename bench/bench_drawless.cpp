// Drawing less for the same picture, each against the plain way in one run (ratio counters):
// - 3000 pictures of 10 textures, neighbours of different textures: at most 12 draw calls a frame
//   and at most 0.6 x the time of the same quads sent one SDL_RenderGeometry call each;
// - the tale's first scene, one frame: at most 0.6 x the time of drawing its pictures whole,
//   blended, one call each;
// - the main menu's steady frame: no switch of render target ("target_switches" 0).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "benchkit.h"
#include "core/booksystem/bookscript.h"
#include "main/main.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scriptrunner.h"
#include "platform/sdl/apphost.h"
#include "platform/virtualaudio.h"

namespace {

// ---------------------------------------------------------------- many pictures

constexpr int kPictures = 3000;
constexpr int kTextures = 10;

struct Many {
  std::unique_ptr<pf::Renderer> renderer;
  std::vector<SDL_Texture*> raw;
  std::vector<std::shared_ptr<pf::Image>> images;
};

Many& many() {
  static Many* m = [] {
    auto* s = new Many;
    const auto dir = std::filesystem::temp_directory_path() / "nolu-bench-drawless";
    s->renderer = bench::offscreenRenderer(dir);
    bench::scatterPictures(dir, s->renderer->sdl(), kTextures, 25, kPictures, 11, s->raw, s->images);
    return s;
  }();
  return *m;
}

void drawManyRaw(Many& s) {
  bench::drawRawQuads(*s.renderer, s.raw, s.images);
}

void BM_Draw3000PicturesOf10TexturesOverRawQuads(benchmark::State& state) {
  Many& s = many();
  auto drawEngine = [&] {
    s.renderer->render(pf::engine().stage());
    bench::finishFrame(s.renderer->sdl());
  };
  drawEngine();
  bench::alternatingRatio(state, "engine", drawEngine, "raw", [&] { drawManyRaw(s); });
  state.counters["draw_calls"] = static_cast<double>(s.renderer->drawCalls());
}
BENCHMARK(BM_Draw3000PicturesOf10TexturesOverRawQuads)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the app's screens

struct App {
  std::unique_ptr<pf::Renderer> renderer;
  std::filesystem::path base;
  pf::EngineOptions engine;
  pf::LaunchOptions launch;
};

App* app(benchmark::State& state) {
  static App* a = [] {
    const std::string res = bench::resourceFolder();
    if (res.empty() || !std::filesystem::exists(std::filesystem::path(res) / "nolutale")) return static_cast<App*>(nullptr);
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return static_cast<App*>(nullptr);
    auto* s = new App;
    pf::RendererOptions ro;
    ro.visible = false;
    ro.resizable = false;
    s->renderer = pf::Renderer::create(ro);
    if (!s->renderer) return static_cast<App*>(nullptr);
    s->base = std::filesystem::temp_directory_path() / "nolu-bench-drawless-app";
    s->engine.resourceDir = res;
    s->engine.documentsDir = (s->base / "documents").string();
    s->engine.temporaryDir = (s->base / "temporary").string();
    s->launch.resources = res;
    s->launch.locale = "en_US";
    return s;
  }();
  if (!a) state.SkipWithError("no built resource folder with the tale (set NOLU_RESOURCES) or no display");
  return a;
}

// Starts the app afresh and plays a script to the screen to measure.
bool open(App& a, const std::string& script) {
  std::filesystem::remove_all(a.base);
  pf::setCurrentRenderer(a.renderer.get());
  pf::resetEngine(a.engine);
  pf::engine().setAudio(pf::makeVirtualAudio());
  pf::setPrintEnabled(false);
  nolu::startApp(a.launch);
  nolu::registerBookScriptCommands();
  pf::setPrintEnabled(false);
  pf::ScriptRunner runner(a.renderer.get());
  std::ostringstream quiet;
  runner.setStreams(quiet, quiet);
  return runner.runText(script) == 0;
}

void close(App& a) {
  nolu::stopApp();
  pf::resetEngine();
  a.renderer->sweep();
  std::filesystem::remove_all(a.base);
}

void drawFrame(App& a) {
  a.renderer->render(pf::engine().stage());
  bench::finishFrame(a.renderer->sdl());
}

// The plain way: every picture whole, blended, one call each, in drawing order.
void drawWhole(App& a) {
  const pf::Renderer::Features saved = a.renderer->features();
  pf::Renderer::Features plain;
  plain.cull = plain.maskCache = plain.tiles = plain.atlas = plain.opaqueUnblended = plain.joinDraws =
      plain.occlusion = plain.exactNearest = false;
  a.renderer->setFeatures(plain);
  drawFrame(a);
  a.renderer->setFeatures(saved);
}

void BM_TaleFirstSceneFrameOverWholePictures(benchmark::State& state) {
  App* a = app(state);
  if (!a) return;
  if (!open(*a, "open-book nolutale scene0\nwait 2500\nexpect-book-scene scene0\n")) {
    state.SkipWithError("the tale's first scene did not open");
    close(*a);
    return;
  }
  drawWhole(*a);
  const double wholeCalls = static_cast<double>(a->renderer->drawCalls());
  drawFrame(*a);
  bench::alternatingRatio(state, "engine", [&] { drawFrame(*a); }, "whole", [&] { drawWhole(*a); });
  drawFrame(*a);
  state.counters["draw_calls"] = static_cast<double>(a->renderer->drawCalls());
  state.counters["whole_draw_calls"] = wholeCalls;
  close(*a);
}
BENCHMARK(BM_TaleFirstSceneFrameOverWholePictures)->Unit(benchmark::kMillisecond);

void BM_MainMenuSteadyFrame(benchmark::State& state) {
  App* a = app(state);
  if (!a) return;
  if (!open(*a, "goto-screen scenes.mainmenu\nwait 3000\nexpect-scene scenes.mainmenu\n")) {
    state.SkipWithError("the main menu did not open");
    close(*a);
    return;
  }
  drawFrame(*a);
  for (auto _ : state) drawFrame(*a);
  state.counters["target_switches"] = static_cast<double>(a->renderer->targetSwitches());
  state.counters["draw_calls"] = static_cast<double>(a->renderer->drawCalls());
  close(*a);
}
BENCHMARK(BM_MainMenuSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
