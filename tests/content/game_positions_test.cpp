// Every learning game of both activity books as the build makes them, at each level and over
// several deals: nothing a child can touch starts under the back button or the options button
// of the book scene, so a drag begun on a piece never leaves the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/booksystem/registrations.h"
#include "core/booksystem/scenegames/learninggame.h"
#include "core/booksystem/scenelayer.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scriptrunner.h"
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
  }
  void TearDown() override {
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

}  // namespace
}  // namespace nolu
