// The paint canvas with an offscreen renderer at the app's window size:
// - a bucket tap on a 60-shape colouring page: the hit test through the page's concave regions,
//   the fill, and the next frame drawn (goal <= 5 ms);
// - one full-canvas merge of 500 stroke parts: the drawing layer captured as one picture and the
//   parts removed (goal <= 10 ms);
// - opening a colouring page of 60 shapes: its file read, its curves subdivided, its regions and
//   its line art made (goal <= 20 ms).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "benchkit.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "scenes/paintgame/paintcanvas.h"
#include "support/tempfolders.h"

namespace {

constexpr int kShapes = 60;
constexpr int kParts = 500;

// A page of 60 rounded blobs in a 10 x 6 grid over 1024 x 600, each of eight curves (48 points),
// and a frame line.
std::string sixtyShapePage() {
  std::string out = "[[{\"line\":[4,4,1020,4]},{\"line\":[1020,4,1020,596]},{\"line\":[1020,596,4,596]}]";
  for (int i = 0; i < kShapes; ++i) {
    const double cx = 51 + 102.2 * (i % 10), cy = 50 + 100 * (i / 10), r = 44;
    out += ",[";
    for (int k = 0; k < 8; ++k) {
      const double a0 = k * M_PI / 4, a1 = (k + 1) * M_PI / 4, h = r * 0.4;
      const double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0), x1 = cx + r * std::cos(a1),
                   y1 = cy + r * std::sin(a1);
      out += "{\"bezier\":[" + std::to_string(x0) + "," + std::to_string(y0) + "," +
             std::to_string(x0 - h * std::sin(a0)) + "," + std::to_string(y0 + h * std::cos(a0)) + "," +
             std::to_string(x1 + h * std::sin(a1)) + "," + std::to_string(y1 - h * std::cos(a1)) + "," +
             std::to_string(x1) + "," + std::to_string(y1) + "]},";
    }
    out += "{\"fill\":[255,255,255]},{\"stroke\":[59,47,74]},{\"strokeWidth\":2.5}]";
  }
  return out + "]";
}

struct Paint {
  std::unique_ptr<pf::Renderer> renderer;
  std::filesystem::path dir;
  std::unique_ptr<nolu::PaintCanvas> canvas;
  bool ok = false;
};

Paint& paint() {
  static Paint* p = [] {
    auto* s = new Paint;
    s->dir = std::filesystem::temp_directory_path() / "nolu-bench-paint";
    std::filesystem::remove_all(s->dir);
    nolu::testing::writeFile(s->dir / "paintgame/vectorialbg/sixty.json", sixtyShapePage());
    nolu::testing::solidPng(s->dir / "paintgame/vectorialbg/sixty.png", 1024, 600, {59, 47, 74, 0});
    nolu::testing::solidPng(s->dir / "paintgame/pencilpattern.png", 128, 128, {255, 255, 255, 200});
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return s;
    pf::RendererOptions ro;
    ro.width = 1334;
    ro.height = 750;
    ro.visible = false;
    ro.resizable = false;
    s->renderer = pf::Renderer::create(ro);
    if (!s->renderer) return s;
    pf::setCurrentRenderer(s->renderer.get());
    pf::EngineOptions eo;
    eo.resourceDir = s->dir.string();
    pf::resetEngine(eo);
    pf::setPrintEnabled(false);
    s->canvas = std::make_unique<nolu::PaintCanvas>("paintgame/", pf::BaseDir::Resource);
    s->canvas->build();
    pf::engine().stage()->insert(s->canvas->pDisplayGroup);
    s->ok = true;
    return s;
  }();
  return *p;
}

void frame(Paint& p) {
  p.renderer->render(pf::engine().stage());
  bench::finishFrame(p.renderer->sdl());
}

void BM_PaintBucketTapSixtyShapes(benchmark::State& state) {
  Paint& p = paint();
  if (!p.ok) return state.SkipWithError("no offscreen renderer");
  p.canvas->changeBackground("sixty", 0, 0, std::nullopt, false);
  p.canvas->setBrushType("bucket");
  frame(p);
  const pf::Point c = nolu::PaintCanvas::areaCentre();
  int k = 0;
  for (auto _ : state) {
    // A region near the bottom right: the hit test walks the page from its top.
    const double x = c.x - 512 + 51 + 102.2 * (k % 10), y = c.y - 300 + 550;
    p.canvas->setColor(k % 2 ? "#EF6F6C" : "#4FB3BF");
    pf::engine().tap(x, y);
    pf::engine().advance(60);  // the tap's stroke merges: nothing drawn, one capture
    frame(p);
    ++k;
  }
  state.SetLabel("tap, fill and the next frame (goal <= 5 ms)");
}
BENCHMARK(BM_PaintBucketTapSixtyShapes)->Unit(benchmark::kMillisecond);

void BM_PaintMergeFiveHundredParts(benchmark::State& state) {
  Paint& p = paint();
  if (!p.ok) return state.SkipWithError("no offscreen renderer");
  p.canvas->changeBackground("blank", 0, 0, std::nullopt, false);
  p.canvas->setBrushType("brush");
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kParts / 2; ++i) {
      const double x = 100 + (i * 37) % 1100, y = 100 + (i * 53) % 500;
      p.canvas->drawLine({x, y}, {x + 12, y + 5});
    }
    state.ResumeTiming();
    p.canvas->captureScreen();
    p.canvas->destroyLines();
    frame(p);
  }
  state.SetLabel(std::to_string(kParts) + " parts captured and removed, the next frame (goal <= 10 ms)");
}
BENCHMARK(BM_PaintMergeFiveHundredParts)->Unit(benchmark::kMillisecond);

void BM_PaintOpenColouringPage(benchmark::State& state) {
  Paint& p = paint();
  if (!p.ok) return state.SkipWithError("no offscreen renderer");
  for (auto _ : state) {
    p.canvas->changeBackground("sixty", 0, 0, std::nullopt, false);
    frame(p);
  }
  state.SetLabel("read, built and drawn, " + std::to_string(kShapes) + " shapes (goal <= 20 ms)");
}
BENCHMARK(BM_PaintOpenColouringPage)->Unit(benchmark::kMillisecond);

}  // namespace
