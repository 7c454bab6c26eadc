// The book editor's action windows. Goals: writing a source's `actions` from 100 records in
// under 100 us; opening the action editor on a scene of 300 items in under 15 ms.
#include <benchmark/benchmark.h>

#include <string>

#include <filesystem>

#include "benchkit.h"
#include "core/booksystem/editor/actionscreatoroverlay.h"
#include "core/booksystem/editor/actionsxml.h"
#include "core/booksystem/editor/editorwindow.h"
#include "core/booksystem/layoutscreen.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/triggersmanager.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scenemanager.h"
#include "util/xmlparser.h"

namespace {

// Fills a triggers manager from one actions string, then times only the writing of those records
// back into an element. The argument is the number of actions.
void BM_EditorModifyActionsXML(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pf::resetEngine();
  pf::setPrintEnabled(false);
  nolu::TriggersManager tm;
  nolu::TriggerSource item;
  item.pId = "cat";
  std::string actions;
  for (int i = 0; i < n; ++i) {
    if (i) actions += ';';
    // Even indexes give an onLoad sound and odd ones a tap with two targets, so 100 actions are 50
    // of each. The separator goes before every action but the first.
    actions += i % 2 ? "tap:(show,[cat|dog],[500|0])" : "onLoad:(playFX,[soundmanager],[bell|0|1])";
  }
  tm.addActions(&item, actions);
  // The one element is reused, so from the second pass on each write meets the attribute left by
  // the last.
  auto el = nolu::newNode("item");
  for (auto _ : state) {
    nolu::modifyActionsXML(tm, &item, el.get());
    benchmark::DoNotOptimize(el->attr("actions"));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_EditorModifyActionsXML)->Arg(100)->Unit(benchmark::kMicrosecond);

// The editor scene as the overlay sees it: its layers and its triggers manager.
struct BenchHost : nolu::EditorHost {
  nolu::SceneItem* getSelectedItem() override { return nullptr; }
  void selectItem(nolu::SceneItem*) override {}
  const std::vector<nolu::SceneLayer*>& getLayers() override { return layers; }
  nolu::XmlNodePtr getSceneXML() override { return nullptr; }
  nolu::TriggersManager* getTriggersManager() override { return &tm; }
  pf::Group* editorView() override { return nullptr; }
  void transportSelectedItem(double, double) override {}
  void scaleSelectedItem(double, double) override {}
  void rotateSelectedItem(double) override {}
  void setAlphaSelectedItem(double) override {}
  void setBlendModeSelectedItem(const std::string&) override {}
  void changeSelectedItemAnchorPoints(double, double) override {}
  void modifyTransitionXML(nolu::SceneItem*, const std::string&, const std::string&) override {}
  // Borrowed pointers: the benchmark owns the layer and must keep it alive while an overlay may
  // read this list.
  std::vector<nolu::SceneLayer*> layers;
  nolu::TriggersManager tm;
};

void BM_EditorOpenActionsOverlay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto dir = bench::resetEngineWithPicture("nolu-bench-editor");
  nolu::registerModules();
  // The overlay's screen has to be known to the scene manager before openActionsCreator is called.
  nolu::registerScreen<nolu::ActionsCreatorOverlay>(pf::engine().scenes());
  std::string text = "<layer id='l1'>";
  for (int i = 0; i < n; ++i)
    text += "<item type='image' id='item" + std::to_string(i) + "' left='10' top='10' width='20' height='20'>"
            "<file>pic.png</file></item>";
  text += "</layer>";
  BenchHost host;
  nolu::SceneLayer layer;
  // The layer element is the first child of the parser's root. The layer is built against the
  // host's triggers manager, the same one the overlay gets from the host.
  auto group = layer.build(nolu::XmlParser().ParseXmlText(text)->children()[0], "scene1", &host.tm, "");
  pf::engine().stage()->insert(group);
  host.layers.push_back(&layer);
  // An action of the last item, so the opening selects it, its action and its values.
  auto record = std::make_shared<nolu::ActionRecord>();
  record->event = "tap";
  // With 300 items this is item299, the last one built.
  record->affected = {"item" + std::to_string(n - 1)};
  record->callback = "show";
  record->params = {"500", "0"};
  for (auto _ : state) {
    nolu::openActionsCreator(&host, record, {});
    benchmark::DoNotOptimize(pf::engine().scenes().overlay());
    // Closing is kept out of the timing; hiding and flushing the overlay lets the next pass open a
    // new one.
    state.PauseTiming();
    pf::engine().scenes().hideOverlay();
    pf::engine().scenes().flushRemoved();
    state.ResumeTiming();
  }
  // The layer goes before the triggers manager it was built with.
  layer.destroy();
  host.tm.destroy();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_EditorOpenActionsOverlay)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
