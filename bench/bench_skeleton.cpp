// Skeletal animation: 50 skeletons of 30 bones each stepped, posed and drawn in one frame
// (goal: 2 ms headless), and the stepping alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchkit.h"
#include "platform/engine.h"
#include "platform/skeleton.h"
#include "platform/skeletondrawable.h"

namespace {

constexpr int kSkeletons = 50, kBones = 30;

// A chain of 30 bones, a picture on each, every bone turning and the root moving on a curve.
std::string skeletonJson() {
  std::string bones = R"({"name": "b0"})", slots, atts, tls;
  for (int i = 1; i < kBones; ++i) bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + R"(", "x": 12, "rotation": 4})";
  for (int i = 0; i < kBones; ++i) {
    const std::string n = std::to_string(i);
    slots += std::string(i ? ", " : "") + R"({"name": "s)" + n + R"(", "bone": "b)" + n + R"(", "attachment": "p"})";
    atts += std::string(i ? ", " : "") + R"("s)" + n + R"(": {"p": {"width": 14, "height": 10}})";
    tls += std::string(i ? ", " : "") + R"("b)" + n + R"(": {"rotate": [{"time": 0, "angle": 0, "curve": [0.4, 0, 0.6, 1]}, {"time": 0.5, "angle": 12}, {"time": 1, "angle": 0}]})";
  }
  tls += R"(, "b0": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 40, "y": 10}]})";
  return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": [{"name": "default", "attachments": {)" +
         atts + R"(}}], "animations": {"wave": {"bones": {)" + tls + "}}}}";
}

struct Rig {
  std::shared_ptr<pf::Skeleton> skeleton;
  std::shared_ptr<pf::AnimationState> state;
};

struct Scene {
  std::unique_ptr<pf::Renderer> renderer;
  std::vector<Rig> rigs;
  std::filesystem::path dir;
};

Scene& scene() {
  static Scene* s = [] {
    auto* sc = new Scene;
    sc->dir = std::filesystem::temp_directory_path() / "nolu-bench-skeleton";
    nolu::testing::solidPng(sc->dir / "page.png", 16, 16, {240, 200, 160, 255});
    sc->renderer = bench::offscreenRenderer(sc->dir);
    auto atlas = pf::Atlas::parse("page page.png\nsize 16 16\nregion p\nbounds 0 0 16 16\n", "");
    auto data = pf::SkeletonData::parse(skeletonJson(), atlas.get());
    if (!data || data->bones.size() != kBones) std::abort();
    data->atlas = atlas;
    auto mix = std::make_shared<pf::AnimationStateData>(data);
    for (int i = 0; i < kSkeletons; ++i) {
      Rig r;
      r.skeleton = std::make_shared<pf::Skeleton>(data);
      r.skeleton->flipY = true;
      r.state = std::make_shared<pf::AnimationState>(mix);
      r.state->setAnimation(0, "wave", true);
      r.state->update(0.02 * i);  // each at its own point of the loop
      auto d = std::make_shared<pf::SkeletonDrawable>(r.skeleton);
      d->x = 60 + (i % 10) * 120;
      d->y = 120 + (i / 10) * 130;
      pf::engine().stage()->insert(d);
      sc->rigs.push_back(r);
    }
    return sc;
  }();
  return *s;
}

void stepAll(Scene& s) {
  for (auto& r : s.rigs) {
    r.state->update(1.0 / 30);
    r.state->apply(*r.skeleton);
    r.skeleton->updateWorldTransform();
  }
}

void BM_Step50Skeletons30Bones(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) stepAll(s);
  state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_Step50Skeletons30Bones)->Unit(benchmark::kMicrosecond);

// Step, pose and build every skeleton's triangles: all the engine's own work of a frame
// (goal <= 2 ms).
void BM_StepAndTessellate50Skeletons30Bones(benchmark::State& state) {
  Scene& s = scene();
  auto& kids = pf::engine().stage()->children();
  std::size_t tris = 0;
  for (auto _ : state) {
    stepAll(s);
    tris = 0;
    for (auto& k : kids)
      if (k->kind() == pf::ObjectKind::Mesh)
        for (auto& b : static_cast<pf::Mesh*>(k.get())->batches()) tris += b.indices.size() / 3;
    benchmark::DoNotOptimize(tris);
  }
  state.counters["triangles"] = static_cast<double>(tris);
  state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_StepAndTessellate50Skeletons30Bones)->Unit(benchmark::kMillisecond);

// The same frame sent through the renderer and waited for. On a machine without a GPU the
// software rasteriser's fixed cost per frame dominates: compare with the empty frame below.

void BM_StepAndDraw50Skeletons30Bones(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    stepAll(s);
    s.renderer->render(pf::engine().stage());
    bench::finishFrame(s.renderer->sdl());
  }
  state.counters["draw_calls"] = static_cast<double>(s.renderer->drawCalls());
  state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_StepAndDraw50Skeletons30Bones)->Unit(benchmark::kMillisecond);

void BM_RenderEmptyFrame(benchmark::State& state) {
  Scene& s = scene();
  auto empty = pf::newGroup();
  for (auto _ : state) {
    s.renderer->render(empty.get());
    bench::finishFrame(s.renderer->sdl());
  }
}
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
