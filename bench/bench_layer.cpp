// Building a scene layer of 500 items from a parsed element, registering it with a triggers
// manager, enabling the triggers and tearing everything down again.
#include <benchmark/benchmark.h>

#include <string>

#include "benchkit.h"

#include "core/booksystem/scenelayer.h"
#include "core/booksystem/triggersmanager.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "util/xmlparser.h"

namespace {

// One unit of the layer text is an image, an elastic button and a group holding two images, which
// makes the five. Nothing checks this against the text, so adding or dropping an item there must
// change the factor too, or the per-item time comes out wrong.
constexpr int kUnits = 100;  // five items each
constexpr int kItems = kUnits * 5;

std::string layerText() {
  std::string t = "<layer id='bench' deep='1'>";
  // The unit number ends every id, so ids stay unique and each action names targets of its own
  // unit. Some targets come later in the text: img7 names btn7 before that button appears.
  for (int i = 0; i < kUnits; ++i) {
    const std::string n = std::to_string(i);
    t += "<item type='image' id='img" + n + "' left='" + std::to_string(i * 10) +
         "' top='300' width='64' height='64' rotation='10' actions='tap:(playTransition,[img" + n +
         "],[go]);onLoad:(show,[btn" + n + "],[300|0])'><file>pic.png</file><transitions>"
         "<transition id='go' x='500' y='200' time='800' transition='easeOutBack'/>"
         "<transition id='back' alpha='0' time='300' delay='100'/></transitions></item>";
    t += "<item type='elasticbutton' id='btn" + n + "' fromdevicebottom='40' fromdeviceleft='" + n +
         "' width='90' height='90' actions='tap:(hide,[img" + n + "|grp" + n + "])'>pic.png</item>";
    t += "<item type='group' id='grp" + n + "' left='600' top='400' width='200' height='120' "
         "actions='touch:(stopTransitions,[grp" + n + "])'>"
         "<item type='image' id='a" + n + "' left='0' top='0' width='20' height='20' effect='animatedglow'>pic.png</item>"
         "<item type='image' id='b" + n + "' left='40' top='0' width='20' height='20' alpha='0.5'>pic.png</item>"
         "</item>";
  }
  return t + "</layer>";
}

void BM_LayerBuildRegisterDestroy(benchmark::State& state) {
  const auto dir = bench::resetEngineWithPicture("nolu-bench-layer");
  nolu::registerModules();
  // Parsed once, ahead of the timed loop, so the figures leave parsing out and every run builds
  // from the same element.
  auto root = nolu::XmlParser().ParseXmlText(layerText());
  const auto layerElement = root->children().front();

  for (auto _ : state) {
    // Declared before the layer, so it is destructed after the layer that was handed its address.
    nolu::TriggersManager tm;
    nolu::SceneLayer layer;
    auto group = layer.build(layerElement, "scene", &tm, "");
    pf::engine().stage()->insert(group);
    tm.enableTriggers();
    benchmark::DoNotOptimize(layer.pItems.size());
    // Teardown runs in reverse: triggers off while their items still exist, then the layer, then
    // the manager.
    tm.disableTriggers();
    layer.destroy();
    tm.destroy();
    pf::engine().stepFrame();  // the engine drops dead tweens and timers on its frames
  }
  state.counters["items"] = kItems;
  // The inverted rate is seconds per item: a 2 ms run over 500 items shows as 4 us.
  state.counters["time_per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * kItems,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                     benchmark::Counter::kIs1000);
  pf::setPrintEnabled(true);
  pf::resetEngine();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_LayerBuildRegisterDestroy)->Unit(benchmark::kMillisecond);
