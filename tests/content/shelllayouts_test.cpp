// The start screens', main menu's and book cover's layouts, built from the generated resource
// folder: every id the screens look up is there and every picture loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <system_error>

#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/scenelayer.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "util/xmlparser.h"

namespace nolu {
namespace {

// A table of layouts drives the main test: each row names a file, the folder its pictures come
// from and the ids it must hold, and the test builds a layer from it and looks them up. A screen
// that starts to look up another id needs that id added to its row, or its absence goes unnoticed
// here. The second test covers files that the table does not reach, namely pictures, sounds and
// speech checked by path, with the sizes of a few pictures. Both rely on the fixture's fresh
// engine and registered modules.
const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

// One row of the table. The folder is handed to the layer's build along with the file's contents.
// The test looks up ids and buttons separately, so an id listed in both is checked for presence
// first and then for its type and size.
struct Layout {
  const char* file;
  const char* folder;
  bool sceneRoot;  // the layer lies inside a `scene` element
  std::vector<std::string> ids;
  std::vector<std::string> buttons;  // of those, the elastic buttons
};

// Gives 2 + 4 + 9 = 15 ids: the two fixed ones, number1 to number4 and button1 to button9. There
// is no button0.
std::vector<std::string> gateIds() {
  std::vector<std::string> ids = {"textnumbers", "closebutton"};
  for (int i = 1; i <= 4; ++i) ids.push_back("number" + std::to_string(i));
  for (int i = 1; i <= 9; ++i) ids.push_back("button" + std::to_string(i));
  return ids;
}

std::vector<Layout> layouts() {
  std::vector<std::string> backgrounds, langs = {"en", "es", "pt", "it", "de", "ru"};
  for (auto& l : langs) backgrounds.push_back("background_" + l);
  // The licence splash holds one background for each of the six languages besides its play button,
  // so its row asks for seven ids.
  std::vector<std::string> splash = backgrounds;
  splash.push_back("playbutton");
  return {
      {"resource/splash/vrksplash.xml", "resource/splash/", false, {"dragon1", "dragon2"}, {}},
      {"resource/splash/licensesplash.xml", "resource/splash/", false, splash, {"playbutton"}},
      {"resource/mainmenu/mainmenusinglebook.xml",
       "resource/mainmenu/",
       false,
       {"budgebook1", "budgebook2", "bookbutton", "paintbutton", "puzzlesbutton", "memorybutton", "boardgamesbutton",
        "languagebutton", "nolu", "tovik"},
       {"budgebook1", "budgebook2", "bookbutton", "paintbutton", "puzzlesbutton", "memorybutton", "boardgamesbutton",
        "languagebutton"}},
      {"resource/bookcover/bookcover.xml",
       "resource/bookcover/",
       false,
       {"homebutton", "playbutton", "ireadbutton", "ireadbutton_sel", "readtomebutton", "readtomebutton_sel"},
       {"homebutton", "playbutton"}},
      {"resource/cover/cover.xml", "resource/cover/", true, {"readtome", "readmyself"}, {}},
      {"resource/parentalgate/parentalgate.xml", "resource/parentalgate/", true, gateIds(), {}},
      {"resource/parentsarea/parentsarea.xml",
       "resource/parentsarea/",
       false,
       {"homebutton", "rateitbutton", "supportlink", "weblink", "legallink", "creditsbutton"},
       {"homebutton"}},
  };
}

class ShellLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kResources + "/mainmenu/title_en.png")) GTEST_SKIP() << "resources not built";
    pf::EngineOptions o;
    o.resourceDir = kResources;
    pf::resetEngine(o);
    registerModules();
  }
};

TEST_F(ShellLayouts, EveryLookedUpIdIsThereAndEveryPictureLoads) {
  for (const auto& l : layouts()) {
    // Made anew for each row, so that a printed line is reported against the right file.
    pf::PrintCapture capture;
    auto doc = XmlParser().loadFile(l.file, pf::BaseDir::Resource);
    ASSERT_TRUE(doc && doc->numChildren() == 1) << l.file;
    XmlNodePtr layerEl = doc->children()[0];
    if (l.sceneRoot) {
      EXPECT_EQ(layerEl->name(), "scene") << l.file;
      // A scene without a layer gives null here, which the assertion below catches before it asks
      // for a name.
      layerEl = layerEl->child("layer");
    }
    ASSERT_TRUE(layerEl && layerEl->name() == "layer") << l.file;
    SceneLayer layer;
    layer.build(layerEl, "mainmenu", nullptr, l.folder);
    for (const auto& id : l.ids) EXPECT_TRUE(layer.getItemById(id)) << l.file << " lacks " << id;
    for (const auto& id : l.buttons) {
      // The cast gives null both for an id that is absent and for an item of another type, so one
      // assertion covers the two.
      auto* b = dynamic_cast<ElasticButton*>(layer.getItemById(id));
      ASSERT_TRUE(b) << l.file << " " << id << " is not an elastic button";
      EXPECT_TRUE(b->pMainImage) << l.file << " " << id << " has no picture";
      EXPECT_GE(std::min(b->pMainImage->width(), b->pMainImage->height()), 110) << id << ": buttons are big";
    }
    // This goes over all the layer's items, not just the ids in the table, so a picture that has
    // no id is checked too. An image item whose group has no children has loaded nothing.
    for (auto& item : layer.pItems)
      if (auto* img = dynamic_cast<ImageItem*>(item.get()))
        EXPECT_TRUE(img->pDisplayGroup && img->pDisplayGroup->numChildren() > 0)
            << l.file << " " << item->pId.value_or("(no id)") << " has no picture";
    EXPECT_TRUE(capture.lines().empty()) << l.file << ": " << (capture.lines().empty() ? "" : capture.lines()[0]);
  }
}

TEST_F(ShellLayouts, PicturesTheScreensAddInCode) {
  // The list grows to 40 files: these four, and for each of six languages a title picture and five
  // speech files.
  std::vector<std::string> files = {"mainmenu/puzzlesbuttonmask.png", "mainmenu/ribbon.png",
                                    "common/genericvrkbutton.png", "sound/quillbrook.mp3"};
  for (const char* l : {"en", "es", "pt", "it", "de", "ru"}) {
    files.push_back(std::string("mainmenu/title_") + l + ".png");
    for (const char* p : {"apptitle", "titlebook1", "pintacreacolorea", "puzzles", "memory"})
      files.push_back(std::string("sound/speech/") + l + "/" + p + ".mp3");
  }
  for (const auto& f : files) EXPECT_TRUE(std::filesystem::exists(kResources + "/" + f)) << f;
  const auto title = pf::readImageSize(kResources + "/mainmenu/title_ru.png");
  EXPECT_EQ(title.width, 516);
  EXPECT_EQ(title.height, 235);
  const auto guide = pf::readImageSize(kResources + "/parentsarea/educationalguide.jpg");
  EXPECT_EQ(guide.width, 733);
  EXPECT_EQ(guide.height, 1800);
  // The guide for parents in every language, each its own.
  std::set<std::uintmax_t> sizes;
  // File sizes stand in for contents: a guide copied from another language has the same size, and
  // the set then holds fewer than six. Two different guides that happen to be equally long would
  // fail as well.
  for (const char* l : {"en", "es", "pt", "it", "de", "ru"}) {
    const std::string file = kResources + "/parentsarea/educationalguide_" + l + ".jpg";
    const auto size = pf::readImageSize(file);
    EXPECT_EQ(size.width, 733) << l;
    EXPECT_EQ(size.height, 1800) << l;
    std::error_code ec;
    // With the error code, file_size does not throw for a file it cannot read but returns the
    // largest value of its type, so two such files would also fall together in the set.
    sizes.insert(std::filesystem::file_size(file, ec));
  }
  EXPECT_EQ(sizes.size(), 6u);
  EXPECT_TRUE(std::filesystem::exists(kResources + "/sound/wrong.mp3"));
  const auto button = pf::readImageSize(kResources + "/common/genericvrkbutton.png");
  EXPECT_EQ(button.width, 234);
  EXPECT_EQ(button.height, 64);
}

}  // namespace
}  // namespace nolu
