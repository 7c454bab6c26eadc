// Every learning game of both activity books as the build makes them, at each level and over
// several deals: nothing a child can touch starts under the back button or the options button
// of the book scene, so a drag begun on a piece never leaves the game, and the words on the
// pieces are readable: labels apart, numbers clear of their tile's border.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/registry.h"
#include "core/booksystem/scenegames/learninggame.h"
#include "core/booksystem/scenelayer.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scriptrunner.h"
#include "platform/sdl/text.h"
#include "platform/text.h"
#include "platform/virtualaudio.h"
#include "util/xmlparser.h"

namespace nolu {
namespace {

const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

// The root element of a resource file.
XmlNodePtr readXml(const std::string& rel) {
  auto doc = XmlParser().loadFile("resource/" + rel, pf::BaseDir::Resource);
  if (!doc || doc->numChildren() != 1) return nullptr;
  return doc->children()[0];
}

bool overlaps(const pf::Bounds& a, const pf::Bounds& b) {
  return !a.empty && !b.empty && a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// Every shown object of a kind under root; with unmasked, none under a mask (a masked picture
// shows only a part of its box, as the strips of a picture do).
void shownOfKind(const pf::DisplayObject& o, pf::ObjectKind kind, std::vector<const pf::DisplayObject*>& out,
                 bool unmasked = false) {
  if (!pf::shownOnStage(o) || (unmasked && o.mask)) return;
  if (o.kind() == kind) out.push_back(&o);
  if (o.kind() == pf::ObjectKind::Group)
    for (const auto& c : static_cast<const pf::Group&>(o).children()) shownOfKind(*c, kind, out, unmasked);
}

// The screen extent of what a text draws, across: a centred text's box is as wide as its wrap
// width, so its glyphs are measured alone.
pf::Bounds inkAcross(const pf::Text& t) {
  pf::Bounds b = t.contentBounds();
  pf::Text alone;
  alone.setFont(t.font(), t.fontSize());
  alone.setText(t.text());
  const double scale = t.width() > 0 ? b.width() / t.width() : 1;
  const double half = alone.width() * scale / 2, cx = (b.xMin + b.xMax) / 2;
  if (t.align() == pf::TextAlign::Center) b.xMin = cx - half, b.xMax = cx + half;
  return b;
}

// What is wrong with the words a piece shows, or nothing: two texts of one piece run together,
// or a number on a picture of the piece (a tile, a card) comes near that picture's border.
std::string wordsOf(const pf::DisplayObject& piece) {
  std::vector<const pf::DisplayObject*> texts, images;
  shownOfKind(piece, pf::ObjectKind::Text, texts);
  shownOfKind(piece, pf::ObjectKind::Image, images, true);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto& text = static_cast<const pf::Text&>(*texts[i]);
    const pf::Bounds a = inkAcross(text);
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      pf::Bounds b = inkAcross(static_cast<const pf::Text&>(*texts[j]));
      b.xMin -= 4, b.xMax += 4;  // a clear gap between two labels
      if (overlaps(a, b)) return "its labels run together";
    }
    const double cx = (a.xMin + a.xMax) / 2, cy = (a.yMin + a.yMax) / 2;
    for (const auto* image : images) {
      const pf::Bounds box = image->contentBounds();
      if (!box.contains(cx, cy)) continue;
      // The tiles and cards are drawn with a border a tenth of their width deep.
      const double margin = box.width() / 10;
      if (a.xMin < box.xMin + margin || a.xMax > box.xMax - margin)
        return "its text \"" + text.text() + "\" comes to the border of its picture (" + std::to_string(int(a.xMin)) + ".." + std::to_string(int(a.xMax)) + " in " + std::to_string(int(box.xMin)) + ".." + std::to_string(int(box.xMax)) + ")";
    }
  }
  return {};
}

// Every shown object under root that takes touches of its own.
void touchables(const pf::DisplayObject& o, std::vector<const pf::DisplayObject*>& out) {
  if (o.hasEventListener("touch") && pf::shownOnStage(o)) out.push_back(&o);
  if (o.kind() == pf::ObjectKind::Group)
    for (const auto& c : static_cast<const pf::Group&>(o).children()) touchables(*c, out);
}

class GamePositions : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kResources + "/nolu001b/scenes.xml")) GTEST_SKIP() << "resources not built";
    pf::EngineOptions o;
    o.pixelWidth = 1334;
    o.pixelHeight = 750;
    o.resourceDir = kResources;
    pf::resetEngine(o);
    pf::engine().setAudio(pf::makeVirtualAudio());
    registerModules();
    // The real fonts measure the words, as on the screen (found in the engine's resource folder).
    pf::installTextMeasurer();
  }
  void TearDown() override {
    pf::setTextMeasurer(nullptr);
    pf::setRandom(nullptr);
    pf::resetEngine();
  }
};

TEST_F(GamePositions, NoPieceStartsUnderTheBackOrOptionsButton) {
  // The buttons' boxes on the screen, from the book scenes' own controls.
  auto nav = readXml("taleui/navigationbuttons.xml");
  ASSERT_TRUE(nav);
  SceneLayer controls;
  pf::engine().stage()->insert(controls.build(nav, "controls", nullptr, "resource/taleui/"));
  std::vector<std::pair<std::string, pf::Bounds>> buttons;
  for (const char* id : {"backbutton", "optionsbutton"}) {
    SceneItem* item = controls.getItemById(id);
    ASSERT_TRUE(item && item->pDisplayGroup) << id;
    buttons.emplace_back(id, item->pDisplayGroup->contentBounds());
  }
  EXPECT_LT(buttons[0].second.xMax, 200);  // the back button is the top-left one

  int games = 0;
  std::size_t touched = 0;  // games played by taps, tilts or traces have no pieces of their own
  for (const std::string pack : {"nolu001b", "nolu002"}) {
    auto book = readXml(pack + "/scenes.xml");
    ASSERT_TRUE(book) << pack;
    auto scenes = book->child("scenes");
    ASSERT_TRUE(scenes);
    for (const auto& scene : scenes->childList("scene")) {
      if (scene->attrOr("type") != "bookscene") continue;
      auto layersEl = scene->child("layers");
      if (!layersEl) continue;
      for (const auto& layerEl : layersEl->childList("layer")) {
        std::string gameId;
        for (const auto& item : layerEl->childList("item"))
          if (item->attrOr("type") == "game") gameId = item->attrOr("id");
        if (gameId.empty()) continue;
        const std::string where = pack + " " + scene->attrOr("id") + " " + gameId;
        for (int level = 1; level <= 3; ++level) {
          for (int deal = 1; deal <= 4; ++deal) {
            pf::random().seed(100 * level + deal);
            SceneLayer layer;
            pf::engine().stage()->insert(layer.build(layerEl, scene->attrOr("id"), nullptr, pack + "/"));
            auto* game = dynamic_cast<LearningGame*>(layer.getItemById(gameId));
            ASSERT_TRUE(game) << where;
            game->startGame2(level);
            pf::engine().advance(2000);
            std::vector<const pf::DisplayObject*> found;
            touchables(*game->pDisplayGroup, found);
            touched += found.size();
            for (const auto* piece : found) {
              const std::string words = wordsOf(*piece);
              EXPECT_TRUE(words.empty()) << where << " level " << level << ": " << piece->name << ": " << words;
            }
            for (const auto* piece : found)
              for (const auto& [id, box] : buttons)
                EXPECT_FALSE(overlaps(piece->contentBounds(), box))
                    << where << " level " << level << ": " << piece->name << " lies under the " << id << " ("
                    << piece->contentBounds().xMin << ", " << piece->contentBounds().yMin << ", "
                    << piece->contentBounds().xMax << ", " << piece->contentBounds().yMax << ")";
            layer.destroy();
          }
        }
        ++games;
      }
    }
  }
  EXPECT_EQ(games, 19);
  EXPECT_GT(touched, 500u);
  controls.destroy();
}

// The union of the shown objects under root whose names start with the prefix.
pf::Bounds namedBox(const pf::DisplayObject& o, const std::string& prefix) {
  pf::Bounds b;
  if (!pf::shownOnStage(o)) return b;
  if (o.name.rfind(prefix, 0) == 0) b.add(o.contentBounds());
  if (o.kind() == pf::ObjectKind::Group)
    for (const auto& c : static_cast<const pf::Group&>(o).children()) {
      const pf::Bounds inner = namedBox(*c, prefix);
      if (!inner.empty) b.add(inner);
    }
  return b;
}

TEST_F(GamePositions, RowsOfCardsAndSlotsAreCentred) {
  const struct {
    const char* pack;
    const char* scene;
    const char* game;
    const char* names;  // the objects of the row
  } rows[] = {{"nolu001b", "gamescene1", "addition", "card"}, {"nolu001b", "gamescene9", "series", "cell"}};
  auto book = readXml("nolu001b/scenes.xml");
  ASSERT_TRUE(book);
  for (const auto& row : rows) {
    XmlNodePtr layerEl;
    for (const auto& scene : book->child("scenes")->childList("scene"))
      if (scene->attrOr("id") == row.scene)
        for (const auto& l : scene->child("layers")->childList("layer"))
          if (l->attrOr("id") == "game") layerEl = l;
    ASSERT_TRUE(layerEl) << row.scene;
    for (int level = 1; level <= 3; ++level)
      for (int deal = 1; deal <= 4; ++deal) {
        pf::random().seed(100 * level + deal);
        SceneLayer layer;
        pf::engine().stage()->insert(layer.build(layerEl, row.scene, nullptr, std::string(row.pack) + "/"));
        auto* game = dynamic_cast<LearningGame*>(layer.getItemById(row.game));
        ASSERT_TRUE(game) << row.game;
        game->startGame2(level);
        pf::engine().advance(1000);
        const pf::Bounds box = namedBox(*game->pDisplayGroup, row.names);
        ASSERT_FALSE(box.empty) << row.game;
        // the screen's middle: 1334 content units across
        EXPECT_NEAR((box.xMin + box.xMax) / 2, 667, 15) << row.game << " level " << level << " deal " << deal;
        layer.destroy();
      }
  }
}

}  // namespace
}  // namespace nolu
