// Drawing cost: 2,000 rotated, scaled, translucent pictures from 4 textures through the engine's
// renderer, against the same quads sent as raw SDL_RenderGeometry calls.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "benchkit.h"
#include "platform/displayobject.h"
#include "platform/engine.h"

namespace {

constexpr int kImages = 2000;
constexpr int kTextures = 4;

struct Scene {
  std::unique_ptr<pf::Renderer> renderer;
  std::vector<SDL_Texture*> raw;  // the same pictures for the raw path
  std::vector<std::shared_ptr<pf::Image>> images;
  std::filesystem::path dir;
};

Scene& scene() {
  static Scene* s = [] {
    auto* sc = new Scene;
    sc->dir = std::filesystem::temp_directory_path() / "nolu-bench-render";
    sc->renderer = bench::offscreenRenderer(sc->dir);
    bench::scatterPictures(sc->dir, sc->renderer->sdl(), kTextures, 60, kImages, 7, sc->raw, sc->images);
    return sc;
  }();
  return *s;
}

void drawEngine(Scene& s) {
  s.renderer->render(pf::engine().stage());
  bench::finishFrame(s.renderer->sdl());
}

void drawRaw(Scene& s) {
  bench::drawRawQuads(*s.renderer, s.raw, s.images);
}

void BM_RenderEngine2000Images(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) drawEngine(s);
  state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_RenderEngine2000Images)->Unit(benchmark::kMillisecond);

void BM_RenderRawGeometry2000Quads(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) drawRaw(s);
  state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_RenderRawGeometry2000Quads)->Unit(benchmark::kMillisecond);

// Both paths alternately in one run; the ratio counter is engine time over raw time (goal <= 1.3).
void BM_RenderEngineOverRawRatio(benchmark::State& state) {
  Scene& s = scene();
  bench::alternatingRatio(state, "engine", [&] { drawEngine(s); }, "raw", [&] { drawRaw(s); });
}
BENCHMARK(BM_RenderEngineOverRawRatio)->Unit(benchmark::kMillisecond);

}  // namespace
