#pragma once
// Shared set-up of the benchmarks: a fresh, silent engine whose resource folder holds one tiny
// picture, "pic.png", for those that build layouts; an offscreen renderer and a timing of two
// ways against each other for those that draw.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>
#include <string>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "support/png.h"

namespace bench {

// The app's built resource folder, for the benchmarks that start the app: NOLU_RESOURCES, else
// the build's own; empty when neither is known.
inline std::string resourceFolder() {
  if (const char* env = std::getenv("NOLU_RESOURCES")) return env;
#ifdef NOLU_DEFAULT_RESOURCES
  return NOLU_DEFAULT_RESOURCES;
#else
  return {};
#endif
}

// Returns the folder, for the benchmark to remove when it is done.
inline std::filesystem::path resetEngineWithPicture(const std::string& folderName) {
  const auto dir = std::filesystem::temp_directory_path() / folderName;
  std::filesystem::create_directories(dir);
  nolu::testing::solidPng(dir / "pic.png", 1, 1);
  pf::EngineOptions opts;
  opts.resourceDir = dir.string();
  pf::resetEngine(opts);
  pf::setPrintEnabled(false);
  return dir;
}


// Starts SDL's video offscreen (unless SDL_VIDEODRIVER says otherwise) and makes a hidden,
// fixed-size renderer. A benchmark without one cannot run: it aborts.
inline std::unique_ptr<pf::Renderer> offscreenRenderer() {
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_Init(SDL_INIT_VIDEO);
  pf::RendererOptions ro;
  ro.visible = false;
  ro.resizable = false;
  auto renderer = pf::Renderer::create(ro);
  if (!renderer) std::abort();
  return renderer;
}

// The same after resetting the engine onto `resourceDir`.
inline std::unique_ptr<pf::Renderer> offscreenRenderer(const std::filesystem::path& resourceDir) {
  std::filesystem::create_directories(resourceDir);
  pf::EngineOptions eo;
  eo.resourceDir = resourceDir.string();
  pf::resetEngine(eo);
  return offscreenRenderer();
}

// Reads one pixel back, so a frame's time includes the GPU finishing its drawing.
// The drawing benchmarks' crowd: `textures` solid 64 x 64 pictures written to dir as
// "tex<i>.png" (kept as SDL textures in raw for the raw path, the colour stepping by colourStep),
// and `count` 48-unit images of them on the stage, scattered with random turns, scales and
// alphas from seed.
inline void scatterPictures(const std::filesystem::path& dir, SDL_Renderer* sdl, int textures, int colourStep,
                            int count, unsigned seed, std::vector<SDL_Texture*>& raw,
                            std::vector<std::shared_ptr<pf::Image>>& images) {
  for (int t = 0; t < textures; ++t) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, colourStep * t, 255 - colourStep * t, 128, 255));
    IMG_SavePNG(surf, (dir / ("tex" + std::to_string(t) + ".png")).c_str());
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl, surf);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    raw.push_back(tex);
    SDL_FreeSurface(surf);
  }
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(0, 1334), uy(0, 750), rot(0, 360), sc(0.5, 1.5), al(0.3, 1);
  for (int i = 0; i < count; ++i) {
    auto img = pf::newImage(pf::engine().stage(), "tex" + std::to_string(i % textures) + ".png", pf::BaseDir::Resource,
                            48, 48);
    img->x = ux(rng), img->y = uy(rng), img->rotation = rot(rng);
    img->xScale = img->yScale = sc(rng);
    img->alpha = al(rng);
    images.push_back(img);
  }
}

inline void finishFrame(SDL_Renderer* r) {
  std::uint32_t px;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ABGR8888, &px, 4);
}

// The crowd drawn the plain way: one SDL_RenderGeometry quad per picture, no batching, the
// frame finished as the engine's is, so both paths pay for their drawing.
inline void drawRawQuads(pf::Renderer& renderer, const std::vector<SDL_Texture*>& raw,
                         const std::vector<std::shared_ptr<pf::Image>>& images) {
  SDL_Renderer* r = renderer.sdl();
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const pf::Viewport vp = renderer.viewport();
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (std::size_t i = 0; i < images.size(); ++i) {
    const pf::Image& im = *images[i];
    const double rad = im.rotation * M_PI / 180, c = std::cos(rad) * im.xScale, sn = std::sin(rad) * im.xScale;
    const SDL_Color col{255, 255, 255, static_cast<Uint8>(std::lround(im.alpha * 255))};
    const double hx[4] = {-24, 24, 24, -24}, hy[4] = {-24, -24, 24, 24};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k) {
      const double x = c * hx[k] - sn * hy[k] + im.x, y = sn * hx[k] + c * hy[k] + im.y;
      v[k] = SDL_Vertex{{static_cast<float>(x * vp.scale + vp.offsetX), static_cast<float>(y * vp.scale + vp.offsetY)},
                        col,
                        {us[k], vs[k]}};
    }
    SDL_RenderGeometry(r, raw[i % raw.size()], v, 4, idx, 6);
  }
  finishFrame(r);
}


// Runs `first` and `second` alternately in one run, so both meet the same machine state, and
// reports their mean times as counters "<firstName>_ms" and "<secondName>_ms" and "ratio",
// first's time over second's.
template <typename First, typename Second>
void alternatingRatio(benchmark::State& state, const char* firstName, First first, const char* secondName,
                      Second second) {
  using clock = std::chrono::steady_clock;
  double firstS = 0, secondS = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    first();
    const auto t1 = clock::now();
    second();
    const auto t2 = clock::now();
    firstS += std::chrono::duration<double>(t1 - t0).count();
    secondS += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[std::string(firstName) + "_ms"] = firstS / n * 1000;
  state.counters[std::string(secondName) + "_ms"] = secondS / n * 1000;
  state.counters["ratio"] = secondS > 0 ? firstS / secondS : 0;
}

}  // namespace bench
