#include <benchmark/benchmark.h>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace {

// One engine frame over a tree of 2,000 display objects of which 500 carry a running tween.
void BM_EngineFrame2000Objects500Tweens(benchmark::State& state) {
  auto& e = pf::resetEngine();
  std::vector<pf::ObjectPtr> leaves;
  int objects = 0;
  while (objects < 2000) {
    auto g = pf::newGroup(e.stage());
    g->anchorChildren = (objects / 50) % 2 == 0;
    ++objects;
    for (int i = 0; i < 49 && objects < 2000; ++i, ++objects) {
      leaves.push_back(pf::newRect(g.get(), i * 10.0, objects * 0.5, 8, 8));
    }
  }
  const char* easings[] = {"linear", "outQuad", "inOutCubic", "easeOutElastic", "outBounce"};
  for (int i = 0; i < 500; ++i) {
    pf::TweenSpec s;
    s.set("x", 1000).set("alpha", 0.5).set("rotation", 90);
    s.time = 1e12;  // never ends during the run
    s.easing = easings[i % 5];
    e.transitionTo(leaves[static_cast<std::size_t>(i) * 3], s);
  }
  for (auto _ : state) {
    e.stepFrame();
    benchmark::DoNotOptimize(leaves.front()->x);
  }
  // The Time column is the time per frame.
  state.SetLabel("per frame: " + std::to_string(objects) + " objects, " + std::to_string(e.tweenCount()) + " tweens");
  pf::resetEngine();
}
BENCHMARK(BM_EngineFrame2000Objects500Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
