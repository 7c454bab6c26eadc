// A game scene's first frame: the abacus scene of the activity book built from its book file
// (background, game item with its frame, five rows of nine beads and their numbers, back
// button), its hardest round laid out, and the first frame drawn with every picture loaded
// anew. Goal: at most 20 ms. Beside it, for the breakdown: the building alone, and the frame with
// the pictures already loaded (what is left is the rasteriser's share).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/booksystem/scenegames/abacus.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/triggersmanager.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "util/xmlparser.h"

namespace {

nolu::XmlNodePtr findScene(const nolu::XmlNodePtr& book, const std::string& id) {
  if (!book) return nullptr;
  for (const auto& s : book->child("scenes") ? book->child("scenes")->childList("scene") : std::vector<nolu::XmlNodePtr>{})
    if (s->attrOr("id") == id) return s;
  return nullptr;
}

enum class Frame { None, ColdPictures, CachedPictures };

void abacusScene(benchmark::State& state, Frame frame) {
  const bool draw = frame != Frame::None;
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_Init(SDL_INIT_VIDEO);
  pf::EngineOptions eo;
  eo.resourceDir = NOLU_DEFAULT_RESOURCES;
  pf::resetEngine(eo);
  pf::setPrintEnabled(false);
  nolu::registerModules();
  pf::RendererOptions ro;
  ro.visible = false;
  ro.resizable = false;
  auto renderer = pf::Renderer::create(ro);
  auto book = nolu::XmlParser().loadFile("nolu001b/scenes.xml", pf::BaseDir::Resource);
  auto root = book && book->numChildren() ? book->children().front() : nullptr;
  auto scene = findScene(root, "gamescene0");
  if (!renderer || !scene) {
    state.SkipWithError("needs a display and the built resource folder (nolu001b/scenes.xml)");
    return;
  }
  const auto layerElements = scene->child("layers")->childList("layer");
  std::size_t beads = 0;
  for (auto _ : state) {
    nolu::TriggersManager tm;
    std::vector<std::unique_ptr<nolu::SceneLayer>> layers;
    nolu::Abacus* abacus = nullptr;
    for (const auto& el : layerElements) {
      layers.push_back(std::make_unique<nolu::SceneLayer>());
      pf::engine().stage()->insert(layers.back()->build(el, "gamescene0", &tm, "nolu001b/"));
      if (!abacus) abacus = dynamic_cast<nolu::Abacus*>(layers.back()->getItemById("abacus"));
    }
    if (abacus) {
      abacus->startGame2(3);
      beads = abacus->pRows.size() * nolu::Abacus::kBeads;
    }
    if (draw) {
      renderer->render(pf::engine().stage());
      std::uint32_t px;
      SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_ABGR8888, &px, 4);  // wait for the GPU
    }
    state.PauseTiming();
    for (auto& l : layers) l->destroy();
    layers.clear();
    tm.destroy();
    pf::engine().stepFrame();
    if (frame == Frame::ColdPictures) renderer->sweep();  // the next frame loads every picture again
    state.ResumeTiming();
  }
  state.counters["beads"] = static_cast<double>(beads);
  renderer.reset();
  pf::setPrintEnabled(true);
  pf::resetEngine();
}

void BM_AbacusSceneFirstFrame(benchmark::State& state) { abacusScene(state, Frame::ColdPictures); }
void BM_AbacusSceneBuild(benchmark::State& state) { abacusScene(state, Frame::None); }
void BM_AbacusSceneFrameCachedPictures(benchmark::State& state) { abacusScene(state, Frame::CachedPictures); }

}  // namespace

BENCHMARK(BM_AbacusSceneFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbacusSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbacusSceneFrameCachedPictures)->Unit(benchmark::kMillisecond);
