// The book editor over a scene of 300 items on 4 layers. Goals: opening it in the editor, first
// frame included, under 80 ms; one drag step of the selected item under 20 us; saving the book
// under 30 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "benchkit.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/scenes/editorscene.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "util/xmlparser.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLayers = 4;
constexpr int kPerLayer = 75;

// The scene sits inside a whole book because the save benchmark writes the book, not just a scene.
// Items are packed 16 apart, so the last of a layer starts at 40 + 74 * 16 = 1224 and all 75 begin
// within the first page, which ends at 1332.
std::string bookText() {
  std::string t = "<book id='benchbook'><scenes><scene id='bench' type='bookscene'><pages>";
  for (int p = 0; p < 4; ++p)
    t += "<page id='p" + std::to_string(p) + "' bound1='" + std::to_string(p * 1332) + "' bound2='" +
         std::to_string((p + 1) * 1332) + "'/>";
  t += "</pages><layers>";
  for (int l = 0; l < kLayers; ++l) {
    t += "<layer id='l" + std::to_string(l) + "' deep='" + std::to_string(l * 0.5) + "'>";
    for (int i = 0; i < kPerLayer; ++i) {
      const std::string id = "i" + std::to_string(l) + "_" + std::to_string(i);
      t += "<item type='image' id='" + id + "' left='" + std::to_string(40 + i * 16) + "' top='" +
           std::to_string(150 + l * 150) + "' width='64' height='64' actions='tap:(playTransition,[" + id +
           "],[go])'><file>pic.png</file><transitions><transition id='go' x='500' time='800' "
           "transition='easeOutBack'/></transitions></item>";
    }
    t += "</layer>";
  }
  return t + "</layers></scene></scenes></book>";
}

// An engine over a folder with the bench picture and the editor's own resources (when the
// built resource folder is known), a book manager holding the book, the screens registered.
struct EditorBench {
  fs::path dir;
  nolu::BookManager manager;
  nolu::XmlNodePtr scene;
  EditorBench() {
    dir = bench::resetEngineWithPicture("nolu-bench-editor");
    const std::string built = bench::resourceFolder();
    std::error_code ec;
    // The error code keeps a missing editor folder from throwing; the benchmark then goes on
    // without those pictures.
    if (!built.empty())
      fs::copy(fs::path(built) / "editor", dir / "editor", fs::copy_options::recursive | fs::copy_options::overwrite_existing,
               ec);
    pf::EngineOptions o;
    o.resourceDir = dir.string();
    o.documentsDir = (dir / "documents").string();
    fs::create_directories(dir / "documents", ec);
    // A second reset, now that the folder is filled, points the engine at its own documents
    // folder, where the book is saved. Scenes are registered after this, on the engine that stays
    // in use.
    pf::resetEngine(o);
    pf::setPrintEnabled(false);
    manager.pBookXML = nolu::XmlParser().ParseXmlText(bookText());
    manager.parseBook(manager.pBookXML);
    manager.pResourcesPath = "";
    manager.pBasePath = pf::BaseDir::Resource;
    // The global only borrows the member, so the destructor has to clear it before the manager
    // goes.
    nolu::gBookManager = &manager;
    // The lookup is dereferenced unchecked: parseBook must have run, and the id must match the one
    // in bookText.
    scene = manager.getSceneById("bench")->first;
    auto& sm = pf::engine().scenes();
    nolu::registerScenes(sm);
    sm.registerScene("bench.blank", [] { return std::make_unique<pf::Scene>(); });
    sm.gotoScene("bench.blank");
  }
  // Leaves the editor scene first, while the global manager is still set, then clears the pointer
  // and resets the engine before deleting the folder. The members, the manager among them, are
  // destroyed only after this body.
  ~EditorBench() {
    pf::engine().scenes().gotoScene("bench.blank");
    nolu::gBookManager = nullptr;
    pf::setPrintEnabled(true);
    pf::resetEngine();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Switches to the editor and runs one engine frame without drawing it. Returns null if the
  // current scene is not an editor; the scene manager keeps ownership.
  nolu::EditorScene* open() {
    pf::SceneOptions opts;
    opts.params = pf::Record{{"sceneXML", pf::Value::fromAny(scene)}};
    auto& sm = pf::engine().scenes();
    sm.gotoScene(nolu::EditorScene::kName, opts);
    pf::engine().stepFrame();
    return dynamic_cast<nolu::EditorScene*>(sm.currentScene());
  }
};

void BM_EditorOpen300ItemsFirstFrame(benchmark::State& state) {
  EditorBench b;
  auto& sm = pf::engine().scenes();
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.open());
    // Leaving, removing and flushing are part of the measured time, and let the next open() start
    // from a fresh editor.
    sm.gotoScene("bench.blank");
    sm.removeScene(nolu::EditorScene::kName);
    sm.flushRemoved();
  }
  state.counters["items"] = kLayers * kPerLayer;
}

void BM_EditorDragStepOfTheSelectedItem(benchmark::State& state) {
  EditorBench b;
  auto* editor = b.open();
  // The last item of the last layer, at left 1224 and top 600; the id has to follow kLayers and
  // kPerLayer if they change.
  nolu::SceneItem* item = editor->getLayers().back()->getItemById("i3_74");
  editor->selectItem(item);
  const pf::Bounds bounds = item->pDisplayGroup->contentBounds();
  // The press lands 10 units inside the item's top left corner, so the touch begins on the item
  // that was just selected.
  const double x = bounds.xMin + 10, y = bounds.yMin + 10;
  auto& eng = pf::engine();
  eng.injectTouch("began", x, y);
  double dx = 0;
  for (auto _ : state) {
    // dx climbs from 1 to 41, then drops to 0 and starts over, so every move differs from the one
    // before while the item stays near its place however many passes run.
    dx = dx > 40 ? 0 : dx + 1;
    eng.injectTouch("moved", x - dx, y + dx);
  }
  eng.injectTouch("ended", x - dx, y + dx);
  if (item->pDisplayGroup->x == bounds.xMin + 32) state.SkipWithError("the item did not follow the finger");
}

void BM_EditorSaveTheBook(benchmark::State& state) {
  EditorBench b;
  auto* editor = b.open();
  editor->selectItem(editor->getLayers().front()->getItemById("i0_0"));
  // Moves an item to fractional coordinates before timing, so the saved book carries an edit.
  editor->transportSelectedItem(123.5, 456.25);
  // The book's folder under documents is named by its id, benchbook.
  const fs::path folder = b.dir / "documents" / "benchbook";
  for (auto _ : state) {
    // Fetching the scene's XML is timed together with the save.
    benchmark::DoNotOptimize(editor->getSceneXML());
    if (!b.manager.saveBookToFile()) {
      state.SkipWithError("the book was not saved");
      // SkipWithError does not end a range-for loop by itself.
      break;
    }
    state.PauseTiming();
    // Every save leaves a dated backup; a crowd of them would slow the next name's search.
    std::error_code ec;
    // Comparing rfind from position 0 with 0 is a prefix test, so the saved book itself stays.
    for (const auto& f : fs::directory_iterator(folder, ec))
      if (f.path().filename().string().rfind("backup_", 0) == 0) fs::remove(f.path(), ec);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_EditorOpen300ItemsFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorDragStepOfTheSelectedItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorSaveTheBook)->Unit(benchmark::kMillisecond);
