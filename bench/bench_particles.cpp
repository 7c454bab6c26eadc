// A frame of particles: 2,000 live particles of one emitter stepped and drawn, against 2,000
// image objects of the same texture drawn by the engine (goal: ratio <= 1.2).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "benchkit.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/random.h"

namespace {

constexpr int kCount = 2000;

struct Scene {
  std::unique_ptr<pf::Renderer> renderer;
  pf::GroupPtr images, particles;
  pf::EmitterPtr emitter;
};

Scene& scene() {
  static Scene* s = [] {
    auto* sc = new Scene;
    const auto dir = std::filesystem::temp_directory_path() / "nolu-bench-particles";
    nolu::testing::solidPng(dir / "star.png", 64, 64, {255, 220, 120, 255});
    sc->renderer = bench::offscreenRenderer(dir);
    pf::random().seed(3);
    auto* stage = pf::engine().stage();

    // The same spread, sizes, turns and translucency for both.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(0, 1334), uy(0, 750), rot(0, 360), al(0.3, 1);
    sc->images = pf::newGroup(stage);
    for (int i = 0; i < kCount; ++i) {
      auto img = pf::newImage(sc->images.get(), "star.png", pf::BaseDir::Resource, 36, 36);
      img->x = ux(rng), img->y = uy(rng), img->rotation = rot(rng), img->alpha = al(rng);
    }

    // Particles that live for ever and keep moving, so every frame updates all of them.
    pf::EmitterParams p;
    p.maxParticles = kCount;
    p.emissionRate = 1e6;
    p.lifespan = {1e9, 0};
    p.speed = {20, 10};
    p.angle = {90, 180};
    p.sourceX = {0, 667};
    p.sourceY = {0, 375};
    p.gravityY = 1;
    p.tangentialAccel = {0, 5};
    p.startColor.a = {0.65, 0.35};
    p.endColor.a = {0.65, 0.35};
    p.startSize = {36, 0};
    p.startRotation = {180, 180};
    p.endRotation = {540, 180};
    p.texture = "star.png";
    sc->particles = pf::newGroup(stage);
    sc->particles->x = 667;
    sc->particles->y = 375;
    sc->emitter = pf::newEmitter(sc->particles.get(), p);
    sc->emitter->step(pf::kFrameMs);
    if (sc->emitter->particleCount() != kCount) std::abort();
    return sc;
  }();
  return *s;
}

void drawImages(Scene& s) {
  s.images->isVisible = true;
  s.particles->isVisible = false;
  s.renderer->render(pf::engine().stage());
  bench::finishFrame(s.renderer->sdl());
}

void stepAndDrawParticles(Scene& s) {
  s.images->isVisible = false;
  s.particles->isVisible = true;
  s.emitter->step(pf::kFrameMs);
  s.renderer->render(pf::engine().stage());
  bench::finishFrame(s.renderer->sdl());
}

void BM_Draw2000Images(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) drawImages(s);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Draw2000Images)->Unit(benchmark::kMillisecond);

void BM_StepAndDraw2000Particles(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) stepAndDrawParticles(s);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StepAndDraw2000Particles)->Unit(benchmark::kMillisecond);

// Both alternately in one run; the ratio counter is particle frame time over image frame time.
void BM_ParticlesOverImagesRatio(benchmark::State& state) {
  Scene& s = scene();
  bench::alternatingRatio(
      state, "particles", [&] { stepAndDrawParticles(s); }, "images", [&] { drawImages(s); });
}
BENCHMARK(BM_ParticlesOverImagesRatio)->Unit(benchmark::kMillisecond);

}  // namespace
