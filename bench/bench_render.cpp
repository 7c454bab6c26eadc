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
  SDL_Renderer* r = s.renderer->sdl();
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const pf::Viewport vp = s.renderer->viewport();
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < kImages; ++i) {
    const pf::Image& im = *s.images[i];
    double rad = im.rotation * M_PI / 180, c = std::cos(rad) * im.xScale, sn = std::sin(rad) * im.xScale;
    Uint8 a = static_cast<Uint8>(std::lround(im.alpha * 255));
    SDL_Color col{255, 255, 255, a};
    const double hx[4] = {-24, 24, 24, -24}, hy[4] = {-24, -24, 24, 24};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k) {
      double x = c * hx[k] - sn * hy[k] + im.x, y = sn * hx[k] + c * hy[k] + im.y;
      v[k] = SDL_Vertex{{static_cast<float>(x * vp.scale + vp.offsetX), static_cast<float>(y * vp.scale + vp.offsetY)},
                        col,
                        {us[k], vs[k]}};
    }
    SDL_RenderGeometry(r, s.raw[i % kTextures], v, 4, idx, 6);
  }
  bench::finishFrame(r);  // both paths pay for their drawing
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
