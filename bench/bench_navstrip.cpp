// The navigation bar's thumbnail strip scrolling over a book scene that runs its animations:
// one frame (clock step and drawing) with the strip, 12 thumbnails in a fling, against the
// same frame of the scene alone. Goal: ratio <= 1.1.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "benchkit.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scrollview.h"

namespace {

constexpr int kAnimated = 40;  // pictures moving, turning and fading as a busy scene's do
constexpr int kThumbnails = 12;

pf::Renderer& renderer() {
  static pf::Renderer* r = bench::offscreenRenderer().release();
  return *r;
}

// Keeps a picture tweening back and forth for as long as the run lasts.
void animate(const std::shared_ptr<pf::Image>& img, std::mt19937& rng) {
  std::uniform_real_distribution<double> ux(0, 1334), uy(0, 750), rot(-30, 30), al(0.4, 1);
  pf::TweenSpec t;
  t.set("x", ux(rng)).set("y", uy(rng)).set("rotation", rot(rng)).set("alpha", al(rng));
  t.time = 800 + static_cast<double>(rng() % 1200);
  t.easing = "inOutQuad";
  std::weak_ptr<pf::Image> weak = img;
  t.onComplete = [weak, &rng] {
    if (auto i = weak.lock(); i && !i->isDestroyed()) animate(i, rng);
  };
  pf::engine().transitionTo(img, std::move(t));
}

void BM_NavStripOverSceneFrameRatio(benchmark::State& state) {
  pf::Renderer& rend = renderer();
  const auto dir = std::filesystem::temp_directory_path() / "nolu-bench-navstrip";
  std::filesystem::create_directories(dir);
  nolu::testing::solidPng(dir / "far.png", 1332, 960, {140, 200, 240, 255});
  nolu::testing::solidPng(dir / "mid.png", 1998, 960, {130, 210, 150, 255});
  nolu::testing::solidPng(dir / "near.png", 2664, 960, {120, 200, 110, 255});
  nolu::testing::solidPng(dir / "panel.png", 1120, 190, {255, 246, 229, 255});
  nolu::testing::solidPng(dir / "button.png", 120, 120, {240, 160, 90, 255});
  nolu::testing::solidPng(dir / "actor.png", 260, 280, {80, 180, 190, 255});
  nolu::testing::solidPng(dir / "thumb.png", 262, 153, {240, 200, 120, 255});
  nolu::testing::solidPng(dir / "bar.png", 1116, 310, {255, 246, 229, 255});
  pf::EngineOptions eo;
  eo.resourceDir = dir.string();
  pf::resetEngine(eo);
  pf::setPrintEnabled(false);
  auto& eng = pf::engine();
  std::mt19937 rng(11);

  auto scene = pf::newGroup(eng.stage());
  // As a page of the tale: far, middle and near ground, animated props and characters, the
  // text panel and the bar's buttons, which every book scene shows.
  for (const char* f : {"far.png", "mid.png", "near.png"}) {
    auto bg = pf::newImage(scene.get(), f, pf::BaseDir::Resource);
    bg->anchorX = bg->anchorY = 0;
  }
  for (int i = 0; i < kAnimated; ++i) {
    auto img = pf::newImage(scene.get(), "actor.png", pf::BaseDir::Resource, 130, 140);
    animate(img, rng);
  }
  auto panel = pf::newImage(scene.get(), "panel.png", pf::BaseDir::Resource);
  panel->x = 667, panel->y = 110;
  for (auto [bx, by] : {std::pair{75.0, 60.0}, {1259.0, 60.0}, {75.0, 675.0}, {1259.0, 675.0}}) {
    auto b = pf::newImage(scene.get(), "button.png", pf::BaseDir::Resource, 110, 110);
    b->x = bx, b->y = by;
  }

  // The bar as the book scene shows it: shown, its strip below the top edge.
  auto nav = pf::newGroup(eng.stage());
  auto bar = pf::newImage(nav.get(), "bar.png", pf::BaseDir::Resource);
  bar->anchorX = bar->anchorY = 0;
  pf::ScrollViewOptions o;
  o.top = 100, o.width = 1116, o.height = 200;
  o.verticalScrollDisabled = true;
  o.leftPadding = o.rightPadding = 20;
  o.parent = nav.get();
  auto strip = pf::newScrollView(o);
  for (int k = 0; k < kThumbnails; ++k) {
    auto t = pf::newImage(nullptr, "thumb.png", pf::BaseDir::Resource, 261.8, 153);
    t->x = 136 + 298 * k;
    t->y = 85;
    strip->insertContent(t);
  }
  // Flings the strip one way or the other whenever it comes to rest: a finger down, two
  // moves a frame apart, a lift.
  int phase = 0;
  double dir_ = -1;
  auto keepScrolling = [&] {
    if (phase == 0 && strip->isMoving()) return;
    const double y = 185;
    switch (phase) {
      case 0: eng.injectTouch("began", 600, y); break;
      case 1: eng.injectTouch("moved", 600 + 40 * dir_, y); break;
      default:
        eng.injectTouch("moved", 600 + 80 * dir_, y);
        eng.injectTouch("ended", 600 + 80 * dir_, y);
        if (strip->getContentPosition().x < strip->minX() + 400) dir_ = 1;
        if (strip->getContentPosition().x > strip->maxX() - 400) dir_ = -1;
        break;
    }
    phase = (phase + 1) % 3;
  };

  bench::alternatingRatio(
      state, "with_strip",
      [&] {
        nav->isVisible = true;
        keepScrolling();
        eng.stepFrame();
        rend.render(eng.stage());
        bench::finishFrame(rend.sdl());
      },
      // The scene alone: the bar is not on the screen (its strip may still be coasting).
      "scene_alone",
      [&] {
        nav->isVisible = false;
        eng.stepFrame();
        rend.render(eng.stage());
        bench::finishFrame(rend.sdl());
      });
  pf::setPrintEnabled(true);
  pf::resetEngine();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_NavStripOverSceneFrameRatio)->Unit(benchmark::kMillisecond);
