// The jigsaw puzzle screen, headless with the built resource folder. Goals: cutting a 7 x 5
// picture and laying its 35 masked pieces into the box, under 30 ms; one re-sort of a box of
// 35 pieces, under 20 us; a frame (offscreen renderer) while a piece is dragged over the 34
// others laid on the board, under 4 ms.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchkit.h"
#include "main/main.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "platform/virtualaudio.h"
#include "scenes/puzzlegame/puzzlecreator.h"
#include "scenes/puzzlegame/puzzlescreen.h"

namespace {

const nolu::PuzzleId kPicture = nolu::PuzzleId::picture("puzzlepackage1", 5);

// The app started headless; false (the benchmark skipped) without a built resource folder.
bool startJigsawApp(benchmark::State& state, const std::filesystem::path& base) {
  const std::string res = bench::resourceFolder();
  if (res.empty() || !std::filesystem::exists(std::filesystem::path(res) / "puzzlegame" / "layouts" / "layout7x5.xml")) {
    state.SkipWithError("no built resource folder (build nolu_resources or set NOLU_RESOURCES)");
    return false;
  }
  std::filesystem::remove_all(base);
  pf::EngineOptions eo;
  eo.resourceDir = res;
  eo.documentsDir = (base / "documents").string();
  eo.temporaryDir = (base / "temporary").string();
  pf::resetEngine(eo);
  pf::engine().setAudio(pf::makeVirtualAudio());
  pf::LaunchOptions launch;
  launch.resources = res;
  launch.locale = "en_US";
  nolu::startApp(launch);
  pf::setPrintEnabled(false);
  pf::engine().advance(1000);
  return true;
}

// The board of the 7 x 5 cut, laid out.
nolu::PuzzleScreen* openBoard() {
  auto cut = nolu::PuzzleCreator::createPuzzle(kPicture, 7, 5, nullptr);
  if (!cut) return nullptr;
  auto& sm = pf::engine().scenes();
  sm.gotoScene("scenes.mainmenu");
  sm.removeScene(nolu::PuzzleScreen::kName);
  sm.gotoScene(nolu::PuzzleScreen::kName,
               pf::SceneOptions{"", 0, pf::Record{{"pieces", pf::Value::fromAny(cut->pieces)},
                                                  {"layout", cut->layout},
                                                  {"puzzleId", kPicture.toValue()}}});
  auto* s = dynamic_cast<nolu::PuzzleScreen*>(sm.currentScene());
  return s && s->pieces().size() == 35 ? s : nullptr;
}

void stop(const std::filesystem::path& base) {
  nolu::stopApp();
  pf::resetEngine();
  std::filesystem::remove_all(base);
}

void BM_JigsawCutAndLayThirtyFivePieces(benchmark::State& state) {
  const auto base = std::filesystem::temp_directory_path() / "nolu-bench-jigsaw-cut";
  if (!startJigsawApp(state, base)) return;
  bool ok = true;
  for (auto _ : state) ok = openBoard() && ok;
  if (!ok) state.SkipWithError("the board was not laid out");
  stop(base);
}

void BM_JigsawResortThirtyFivePieces(benchmark::State& state) {
  const auto base = std::filesystem::temp_directory_path() / "nolu-bench-jigsaw-sort";
  if (!startJigsawApp(state, base)) return;
  auto* s = openBoard();
  if (!s) {
    state.SkipWithError("the board was not laid out");
    stop(base);
    return;
  }
  for (auto _ : state) s->box()->sortScrollView();
  stop(base);
}

void BM_JigsawFrameDraggingOverThirtyFivePieces(benchmark::State& state) {
  const auto base = std::filesystem::temp_directory_path() / "nolu-bench-jigsaw-frame";
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  pf::RendererOptions ro;
  ro.width = 1334;
  ro.height = 750;
  ro.visible = false;
  ro.resizable = false;
  auto renderer = pf::Renderer::create(ro);
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  pf::setCurrentRenderer(renderer.get());
  if (!startJigsawApp(state, base)) return;
  auto* s = openBoard();
  if (!s) {
    state.SkipWithError("the board was not laid out");
    stop(base);
    return;
  }
  // 34 pieces on their points, the last one held over them.
  auto& pieces = s->pieces();
  for (auto& p : pieces) {
    s->box()->takeOut(p);
    const auto& point = s->snapPoints()[static_cast<std::size_t>(p.pId - 1)];
    p.image->x = point.x;
    p.image->y = point.y;
  }
  auto& held = pieces.back();
  s->board()->toFront(held.image.get());
  auto frame = [&] {
    pf::engine().stepFrame();
    renderer->render(pf::engine().stage());
    bench::finishFrame(renderer->sdl());
  };
  frame();
  double t = 0;
  for (auto _ : state) {
    // A finger's step: a fraction of a unit, so the held piece is drawn anew every frame.
    t += 1;
    held.image->x = 300 + std::fmod(t * 3.37, 600);
    held.image->y = 200 + std::fmod(t * 1.91, 400);
    frame();
  }
  stop(base);
  pf::setCurrentRenderer(nullptr);
}

}  // namespace

BENCHMARK(BM_JigsawCutAndLayThirtyFivePieces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JigsawResortThirtyFivePieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JigsawFrameDraggingOverThirtyFivePieces)->Unit(benchmark::kMillisecond);
