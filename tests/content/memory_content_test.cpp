// The memory card game's content as the build makes it: the layouts hold every id the screens
// look up, the card pictures load, lie whole inside their canvas and fit the card, the cards are
// 216 square, and the sounds, prompts, star burst and play label are there in every language.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/booksystem/scenelayer.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/imagesize.h"
#include "platform/log.h"
#include "platform/particleloader.h"
#include "scenes/memorygame/memoryscreen.h"
#include "util/localize.h"
#include "util/xmlparser.h"

namespace nolu {
namespace {

// The tests build the three layouts the game uses, then check card pictures and loose files
// against what MemoryScreen and the layouts declare. SetUp points a fresh engine at the generated
// folder and registers the modules before a layer is built, and it skips when the game's layout is
// absent. Printed lines are captured around the loading steps and must be none, which also catches
// a problem that is reported only in print. The picture test reads its list through MemoryScreen
// itself, so it checks the same entries and the same scale as the game.
const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

class MemoryContent : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kResources + "/memorygame/memoryscreen.xml")) GTEST_SKIP() << "resources not built";
    pf::EngineOptions o;
    o.resourceDir = kResources;
    pf::resetEngine(o);
    registerModules();
  }
  void TearDown() override { pf::resetEngine(); }
};

// The most opaque alpha on the outermost rows and columns.
int edgeAlpha(const std::string& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  // 256 is one more than the largest 8-bit alpha, so a picture that cannot be loaded or converted
  // never passes for one with a clear border, which gives 0.
  if (!raw) return 256;
  // One fixed format of four bytes a pixel lets the code below read alpha without asking for the
  // file's own layout; on a little-endian machine the bytes lie as red, green, blue, alpha. The
  // conversion makes a new surface, so the loaded one is freed at once, before the null check.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return 256;
  int most = 0;
  SDL_LockSurface(s);
  auto alphaAt = [s](int x, int y) {
    // Rows are pitch bytes apart, which may be more than 4 * w. With a pitch of 864, the alpha of
    // pixel (2, 1) is byte 864 + 8 + 3 = 875.
    return static_cast<int>(static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + 4 * x + 3]);
  };
  for (int x = 0; x < s->w; ++x) most = std::max({most, alphaAt(x, 0), alphaAt(x, s->h - 1)});
  for (int y = 0; y < s->h; ++y) most = std::max({most, alphaAt(0, y), alphaAt(s->w - 1, y)});
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return most;
}

TEST_F(MemoryContent, LayoutsHoldTheirIdsAndEveryPictureLoads) {
  const struct {
    const char* file;
    const char* folder;
    std::vector<std::string> buttons, others;
  } layouts[] = {
      {"resource/memorygame/memoryscreen.xml", "resource/memorygame/", {"homebutton", "restartbutton"}, {}},
      {"resource/popups/memorylevelpopup.xml", "resource/popups/", {"playbutton", "closebutton"},
       {"playlabel", "sliderbutton", "numpieces"}},
      {"resource/popups/puzzlecompleted.xml", "resource/popups/",
       {"closebutton", "restartbutton", "previousbutton", "sendbutton", "savebutton"}, {}},
  };
  for (const auto& l : layouts) {
    // A new capture for each layout keeps a printed line with the file that caused it.
    pf::PrintCapture capture;
    auto doc = XmlParser().loadFile(l.file, pf::BaseDir::Resource);
    ASSERT_TRUE(doc && doc->numChildren() == 1) << l.file;
    XmlNodePtr layerEl = doc->children()[0];
    // The root may be the layer itself or a scene around it; both end up as the layer element that
    // build takes.
    if (layerEl->name() == "scene") layerEl = layerEl->child("layer");
    ASSERT_TRUE(layerEl) << l.file;
    SceneLayer layer;
    layer.build(layerEl, "mainmenu", nullptr, l.folder);
    for (const auto& id : l.others) EXPECT_TRUE(layer.getItemById(id)) << l.file << " lacks " << id;
    for (const auto& id : l.buttons) {
      auto* b = dynamic_cast<ElasticButton*>(layer.getItemById(id));
      // This must stop the test, not just note a failure, because the next line reads the image's
      // size.
      ASSERT_TRUE(b && b->pMainImage) << l.file << " " << id;
      // The shorter side counts: 110 x 140 passes, 109 x 300 does not.
      EXPECT_GE(std::min(b->pMainImage->width(), b->pMainImage->height()), 110) << id << ": buttons are big";
    }
    EXPECT_TRUE(capture.lines().empty()) << l.file << ": " << (capture.lines().empty() ? "" : capture.lines()[0]);
  }
}

TEST_F(MemoryContent, CardPicturesAreWholeAndFitTheCard) {
  auto doc = XmlParser().loadFile(MemoryScreen::kLayout, pf::BaseDir::Resource);
  ASSERT_TRUE(doc);
  pf::PrintCapture capture;
  const auto pictures = MemoryScreen::readPictures(*doc->children()[0]);
  EXPECT_TRUE(capture.lines().empty());
  ASSERT_GE(pictures.size(), 10u) << "the largest deal needs ten different pictures";
  for (const auto& p : pictures) {
    const std::string file = kResources + "/memorygame/" + p.file;
    const auto size = pf::readImageSize(file);
    // The scale below is worked out from the sizes the layout declares, so these must equal the
    // file's own or the fit check would measure a picture that does not exist.
    EXPECT_EQ(size.width, p.width) << p.file;
    EXPECT_EQ(size.height, p.height) << p.file;
    // The longer side after scaling may be 186 at most, which leaves (216 - 186) / 2 = 15 on each
    // side of a centred picture. One 372 long thus needs a scale of 0.5 or less.
    EXPECT_LE(std::max(p.width, p.height) * MemoryScreen::pictureScale(p.width, p.height), 186) << p.file;
    EXPECT_EQ(edgeAlpha(file), 0) << p.file << " touches the edge of its canvas";
  }
  for (const char* card : {"cardback.png", "cardfront.png"}) {
    const auto size = pf::readImageSize(kResources + "/memorygame/" + card);
    EXPECT_EQ(size.width, 216) << card;
    EXPECT_EQ(size.height, 216) << card;
  }
}

TEST_F(MemoryContent, SoundsPromptsStarsAndLabel) {
  for (const char* f : {"memorygame/sparkle.mp3", "memorygame/flipcard.mp3", "sound/crowd.mp3", "sound/snap.mp3"})
    EXPECT_TRUE(std::filesystem::exists(kResources + "/" + f)) << f;
  Localize lan;
  lan.init();
  for (const char* lang : {"en", "es", "pt", "it", "de", "ru"}) {
    for (const char* p : {"choosenumbercards", "gameok1", "gameok2", "gameok3", "gameok4"})
      EXPECT_TRUE(std::filesystem::exists(kResources + "/sound/speech/" + lang + "/" + p + ".mp3")) << lang << " " << p;
    // The key is the English word itself, so English is left out of the comparison.
    if (std::string(lang) != "en") EXPECT_NE(lan.t("Play", lang), "Play") << lang;
  }
  pf::PrintCapture capture;
  auto stars = pf::loadEmitterParams("resource/memorygame/stars.json");
  ASSERT_TRUE(stars);
  EXPECT_TRUE(std::filesystem::exists(kResources + "/memorygame/star.png"));
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace nolu
