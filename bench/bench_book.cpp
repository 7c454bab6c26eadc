// Opening a book scene of 300 items over 4 layers from its parsed element to the first frame,
// with the pictures already known to the engine, and tearing it down again. Goal: under 30 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "benchkit.h"

#include "core/booksystem/scenes/bookscene.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "util/xmlparser.h"

namespace {

constexpr int kLayers = 4;
constexpr int kPerLayer = 75;

// Four pages stand side by side, each 1332 wide: page 0 spans 0 to 1332 and page 3 ends at 5328.
// Entering page p shows item i0_p, so layer 0 needs at least as many items as there are pages.
std::string sceneText() {
  std::string t =
      "<scene id='bench' type='bookscene' accelerometer='1' padding='40' actions='enterScene:(stopMusic,[bench])'>"
      "<pages>";
  for (int p = 0; p < 4; ++p)
    t += "<page id='p" + std::to_string(p) + "' bound1='" + std::to_string(p * 1332) + "' bound2='" +
         std::to_string((p + 1) * 1332) + "' actions='enterPage:(show,[i0_" + std::to_string(p) + "],[300|0])'/>";
  t += "</pages><layers>";
  for (int l = 0; l < kLayers; ++l) {
    t += "<layer id='l" + std::to_string(l) + "' deep='" + std::to_string(l * 0.5) + "'>";
    for (int i = 0; i < kPerLayer; ++i) {
      const std::string id = "i" + std::to_string(l) + "_" + std::to_string(i);
      // Item i2_10 lands at left 600, top 400. Both actions name the item itself, so its id must
      // be the same in all three places.
      t += "<item type='image' id='" + id + "' left='" + std::to_string(i * 60) + "' top='" + std::to_string(100 + l * 150) +
           "' width='64' height='64' actions='tap:(playTransition,[" + id + "],[go]);onLoad:(hide,[" + id +
           "],[1|0])'><file>pic.png</file><transitions><transition id='go' x='500' time='800' "
           "transition='easeOutBack'/></transitions></item>";
    }
    t += "</layer>";
  }
  return t + "</layers></scene>";
}

void BM_BookSceneOpenFirstFrameTeardown(benchmark::State& state) {
  const auto dir = bench::resetEngineWithPicture("nolu-bench-book");
  auto& sm = pf::engine().scenes();
  nolu::registerScenes(sm);
  sm.registerScene("bench.blank", [] { return std::make_unique<pf::Scene>(); });
  // The blank scene gives each pass somewhere to return to, so the book scene is no longer current
  // when it is removed.
  sm.gotoScene("bench.blank");
  // Parsed once, outside the timing; the scene element is the first child of the parser's root,
  // and every pass builds from it.
  auto root = nolu::XmlParser().ParseXmlText(sceneText());
  pf::SceneOptions open;
  open.params = pf::Record{{"sceneXML", pf::Value::fromAny(root->children().front())}};

  for (auto _ : state) {
    sm.gotoScene(nolu::BookScene::kName, open);  // no effect: built and shown at once
    pf::engine().stepFrame();
    benchmark::DoNotOptimize(sm.currentScene());
    // Teardown is timed too. The removal and the flush make the next pass build the scene again
    // rather than meet the old one.
    sm.gotoScene("bench.blank");
    sm.removeScene(nolu::BookScene::kName);
    sm.flushRemoved();
  }
  state.counters["items"] = kLayers * kPerLayer;
  pf::setPrintEnabled(true);
  pf::resetEngine();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_BookSceneOpenFirstFrameTeardown)->Unit(benchmark::kMillisecond);
