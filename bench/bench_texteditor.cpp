// The book editor's text window: one frame with the colour picker open and a finger moving on
// its square, the touch handled and the frame drawn offscreen (goal <= 2 ms); and the rebuild of
// a simple text (shadow and outline) after an edit of its font size field (goal <= 1 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "benchkit.h"
#include "core/booksystem/editor/colorpicker.h"
#include "core/booksystem/editor/textwindow.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "main/registry.h"
#include "platform/event.h"
#include "platform/mesh.h"
#include "util/xmlparser.h"

namespace {

// Opens the picker on an offscreen renderer, puts one finger down, and then times a moved touch,
// an engine step, a render and the wait for the drawing to finish in each pass. The finger stays
// down for the whole loop, so every pass continues the same drag.
void BM_ColorPickerFrameWithAFingerOnTheSquare(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "nolu-bench-picker";
  auto renderer = bench::offscreenRenderer(dir);
  pf::setPrintEnabled(false);
  nolu::ColorPicker::show(nullptr, 0.2, 0.6, 0.9, 1);
  for (int i = 0; i < 3; ++i) pf::engine().stepFrame();
  auto* picker = nolu::ColorPicker::open();
  if (!picker) {
    state.SkipWithError("the picker did not open");
    return;
  }
  const double s = picker->s;
  const pf::Point start = picker->square->localToContent(0, 0);
  // Pressed once, before timing: the moves in the loop belong to this touch, and the matching
  // ended comes after the loop.
  pf::engine().injectTouch(pf::phase::began, start.x, start.y);
  int step = 0;
  for (auto _ : state) {
    // Runs from 0 to 0.99 over 100 frames and then starts again. At step 25, t is 0.25, so the
    // finger is at -0.25 * s across and +0.25 * s down from the start point; x grows as y shrinks,
    // along a diagonal.
    const double t = (step++ % 100) / 100.0;
    pf::engine().injectTouch(pf::phase::moved, start.x + (t - 0.5) * s, start.y + (0.5 - t) * s);
    pf::engine().stepFrame();
    renderer->render(pf::engine().stage());
    bench::finishFrame(renderer->sdl());
  }
  pf::engine().injectTouch(pf::phase::ended, start.x, start.y);
  nolu::ColorPicker::dismiss();
  state.SetLabel("per frame (goal <= 2 ms)");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ColorPickerFrameWithAFingerOnTheSquare)->Unit(benchmark::kMicrosecond);

// The least a TextWindow can be given as its host: lookups return null or an empty list, and
// changes to the selected item are ignored. Only editorView returns something real, the stage.
struct NoHost : nolu::EditorHost {
  nolu::SceneItem* getSelectedItem() override { return nullptr; }
  void selectItem(nolu::SceneItem*) override {}
  const std::vector<nolu::SceneLayer*>& getLayers() override { return layers; }
  nolu::XmlNodePtr getSceneXML() override { return nullptr; }
  nolu::TriggersManager* getTriggersManager() override { return nullptr; }
  pf::Group* editorView() override { return pf::engine().stage(); }
  void transportSelectedItem(double, double) override {}
  void scaleSelectedItem(double, double) override {}
  void rotateSelectedItem(double) override {}
  void setAlphaSelectedItem(double) override {}
  void setBlendModeSelectedItem(const std::string&) override {}
  void changeSelectedItemAnchorPoints(double, double) override {}
  void modifyTransitionXML(nolu::SceneItem*, const std::string&, const std::string&) override {}
  // Stays empty, but has to be a member because getLayers returns a reference to it.
  std::vector<nolu::SceneLayer*> layers;
};

void BM_TextWindowFieldEditRebuildsTheText(benchmark::State& state) {
  const std::string res = bench::resourceFolder();
  if (res.empty() || !std::filesystem::exists(std::filesystem::path(res) / "editor/textwindow/textwindow.xml")) {
    state.SkipWithError("no built resource folder (build nolu_resources or set NOLU_RESOURCES)");
    return;
  }
  pf::EngineOptions eo;
  eo.resourceDir = res;
  pf::resetEngine(eo);
  pf::setPrintEnabled(false);
  nolu::registerModules();
  NoHost host;
  nolu::TextWindow window(&host);
  window.build();
  pf::engine().stage()->insert(window.pDisplayGroup);
  nolu::SceneLayer layer;
  // The parser's root wraps the document, so its first child is the layer element that build
  // takes.
  auto root = nolu::XmlParser().ParseXmlText(
      "<layer><item type='simpletext' id='t' left='300' top='200' width='400' font='Verdana' fontsize='30' "
      "shadow='1' shadowdistance='4' stroke='2' strokecolor='#3B2F4A' color='#FFD166'>"
      "<translation lang='en'>Nolu woke up in the meadow and looked at the sky.</translation></item></layer>");
  pf::engine().stage()->insert(layer.build(root->children().front(), "bench", nullptr, ""));
  auto* text = layer.getItemById("t");
  // The window is told of the item directly, since the host's getSelectedItem returns null. This
  // comes before the loop so that the field edits have an item to act on.
  window.selectItem(text);
  pf::Event e;
  e.name = "userInput";
  e.phase = pf::phase::ended;
  int step = 0;
  for (auto _ : state) {
    // The item starts at 30 and step 0 writes 32, then 30, then 32, so every pass really changes
    // the size.
    e.fields["text"] = std::string(step++ % 2 ? "30" : "32");
    window.onTextFieldInput(e, "fontsize");
    benchmark::DoNotOptimize(text->pDisplayGroup.get());
  }
  state.SetLabel("per field edit and rebuild (goal <= 1 ms)");
  // Called while the layer and its selected item still exist; on return, locals go in reverse
  // order, the layer before the window.
  window.destroy();
}
BENCHMARK(BM_TextWindowFieldEditRebuildsTheText)->Unit(benchmark::kMicrosecond);

}  // namespace
