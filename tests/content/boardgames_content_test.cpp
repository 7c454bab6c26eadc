// Match-three of the board-games book from the generated resource folder: its pictures and
// sounds are there at their sizes, and its scene builds with the board on the screen and the
// score and time on one line inside their boxes.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/booksystem/scenegames/boardgames/bejeweled.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/imagesize.h"
#include "platform/log.h"
#include "platform/virtualaudio.h"
#include "util/xmlparser.h"

namespace {

const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

class BoardGamesContent : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kResources + "/boardgames/bejeweled/gem1.png")) GTEST_SKIP() << "resources not built";
    pf::EngineOptions o;
    o.resourceDir = kResources;
    o.pixelWidth = 1334;
    o.pixelHeight = 750;
    pf::resetEngine(o);
    pf::engine().setAudio(pf::makeVirtualAudio());
    nolu::registerModules();
  }
};

TEST_F(BoardGamesContent, MatchThreePicturesAndSounds) {
  for (int i = 1; i <= 6; ++i) {
    const auto size = pf::readImageSize(kResources + "/boardgames/bejeweled/gem" + std::to_string(i) + ".png");
    EXPECT_EQ(size.width, 74) << i;
    EXPECT_EQ(size.height, 77) << i;
  }
  for (const char* pic : {"cell", "board", "scorebox", "timebox"})
    EXPECT_GT(pf::readImageSize(kResources + "/boardgames/bejeweled/" + pic + ".png").width, 0) << pic;
  for (const char* sound : {"levelup", "beep", "gameover", "gameok", "gamecompleted"})
    EXPECT_TRUE(std::filesystem::exists(kResources + "/boardgames/sound/" + sound + ".mp3")) << sound;
}

TEST_F(BoardGamesContent, TheMatchThreeSceneBuildsAndFitsTheScreen) {
  auto book = nolu::XmlParser().loadFile("boardgames/scenes.xml", pf::BaseDir::Resource);
  ASSERT_TRUE(book);
  nolu::XmlNodePtr layerElement;
  for (const auto& scene : book->children().front()->child("scenes")->childList("scene"))
    if (scene->attrOr("id") == "bejeweled") layerElement = scene->child("layers")->child("layer");
  ASSERT_TRUE(layerElement);
  pf::PrintCapture log;
  nolu::SceneLayer layer;
  pf::engine().stage()->insert(layer.build(layerElement, "bejeweled", nullptr, "boardgames/"));
  auto* game = dynamic_cast<nolu::Bejeweled*>(layer.getItemById("bejeweledgame"));
  ASSERT_TRUE(game);
  game->startGame();
  EXPECT_EQ(game->pSoundHandlers.size(), 5u);
  for (const auto& line : log.lines()) ADD_FAILURE() << line;

  // The whole board on a 16:9 screen, and over the board's picture.
  const auto board = game->pBoardGroup->contentBounds();
  const auto& d = pf::engine().display();
  EXPECT_GE(board.yMin, d.screenOriginY);
  EXPECT_LE(board.yMax, d.screenOriginY + d.actualContentHeight);
  const auto back = layer.getItemById("boardback")->pDisplayGroup->contentBounds();
  EXPECT_TRUE(back.xMin < board.xMin && board.xMax < back.xMax && back.yMin < board.yMin && board.yMax < back.yMax);

  // The longest score and time a game shows stay on one line within their boxes' paper wells.
  game->pScoreText->changeText("888");
  game->pTimeText->changeText("0:45");
  for (auto* text : {game->pScoreText.get(), game->pTimeText.get()}) {
    SCOPED_TRACE(text->pId.value_or(""));
    const auto b = text->pMultiLineText->contentBounds();
    EXPECT_LT(b.height(), text->pFontSize * 1.6) << "one line";
    EXPECT_LE(b.width(), 128);
  }
  layer.destroy();
}

}  // namespace
