// The tile solitaire on the virtual clock: a fresh deal's free tiles, the selection by taps, a
// pair removed, a board that runs out of pairs (the message, which takes the taps, and a new
// deal of all 64 tiles), and the completed game 1000 ms after the last pair.
#include "core/booksystem/scenegames/boardgames/mahjong.h"

#include <gtest/gtest.h>

#include <set>

#include "core/booksystem/scenegames/gametestkit.h"

using namespace nolu;

namespace {

class MahjongTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    png("mahjong/token.png");
    for (int i = 1; i <= 8; ++i) png("mahjong/token" + std::to_string(i) + ".png");
    for (const char* s : {"snap", "gameok", "defeatfanfare"}) wav(std::string("snd/") + s + ".wav", 100);
  }
  // Started on the pictures in ascending order: tiles 1 to 8 show picture 1, 9 to 16 picture 2...
  Mahjong* started() {
    auto* g = game<Mahjong>("boardgames.mahjong", "",
                            "<sound><file id='snap'>snd/snap.wav</file><file id='gameok'>snd/gameok.wav</file>"
                            "<file id='defeatfanfare'>snd/defeatfanfare.wav</file></sound>");
    if (!g) return nullptr;
    g->nextDeal = tilesolitaire::orderedPictures();
    g->startGame();
    return g;
  }
  void tapTile(Mahjong& g, int id) {
    const auto& t = g.pTokens[static_cast<std::size_t>(id)];
    ASSERT_TRUE(t) << id;
    const pf::Point p = centre(*t->group);
    pf::engine().injectTouch("began", p.x, p.y);
    pf::engine().injectTouch("ended", p.x, p.y);
  }
  // Takes every tile off but these, and starts a turn on what is left.
  void keepOnly(Mahjong& g, const std::set<int>& keep) {
    for (int id = 1; id <= tilesolitaire::kTiles; ++id) {
      auto& t = g.pTokens[static_cast<std::size_t>(id)];
      if (t && !keep.count(id)) {
        t->group->removeSelf();
        t.reset();
      }
    }
    g.nextTurn();
  }
  static pf::Color tint(const Mahjong& g, int id) { return g.pTokens[static_cast<std::size_t>(id)]->base->fill; }
};

TEST_F(MahjongTest, AFreshDealHasAllTilesAndFourteenFree) {
  auto* g = started();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->tilesLeft(), 64);
  std::vector<int> free;
  for (int id = 1; id <= 64; ++id)
    if (g->isCandidate(id)) free.push_back(id);
  EXPECT_EQ(free, (std::vector<int>{1, 25, 40, 42, 45, 48, 51, 52, 55, 56, 59, 60, 63, 64}));
  EXPECT_EQ(g->pTokens[40]->group->name, "tile40");
  EXPECT_FALSE(g->messageShown());
  // The board's centre lies at the middle of the game area.
  const auto b = g->pBoardGroup->contentBounds();
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 667, 1);
}

TEST_F(MahjongTest, TapsSelectDropAndRemoveAPair) {
  auto* g = started();
  ASSERT_TRUE(g);
  const Mahjong::Colors colors;
  tapTile(*g, 45);  // picture 6
  EXPECT_EQ(g->pSelectedToken, g->pTokens[45]);
  EXPECT_EQ(tint(*g, 45), colors.selected);
  tapTile(*g, 45);  // the selected tile again: dropped
  EXPECT_FALSE(g->pSelectedToken);
  EXPECT_EQ(tint(*g, 45), colors.normal);
  tapTile(*g, 45);
  tapTile(*g, 1);  // another picture: dropped, the new one not selected
  EXPECT_FALSE(g->pSelectedToken);
  // A tile that is not free flashes for 300 ms and drops the selection.
  tapTile(*g, 45);
  tapTile(*g, 11);
  EXPECT_EQ(tint(*g, 11), colors.wrong);
  EXPECT_FALSE(g->pSelectedToken);
  advance(Mahjong::kFlashMs + 50);
  EXPECT_EQ(tint(*g, 11), colors.normal);
  EXPECT_EQ(tint(*g, 45), colors.normal);
  // Two free tiles of picture 6: a pair.
  tapTile(*g, 45);
  tapTile(*g, 48);
  EXPECT_FALSE(g->pTokens[45]);
  EXPECT_FALSE(g->pTokens[48]);
  EXPECT_EQ(g->tilesLeft(), 62);
  EXPECT_EQ(g->stars.points.size(), 2u);
  // No tile takes taps until the next turn, 500 ms later.
  tapTile(*g, 1);
  EXPECT_FALSE(g->pSelectedToken);
  advance(Mahjong::kCheckMs + 50);
  EXPECT_TRUE(g->isCandidate(46));
  tapTile(*g, 1);
  EXPECT_EQ(g->pSelectedToken, g->pTokens[1]);
}

TEST_F(MahjongTest, ABoardWithoutPairsSaysSoTakesTheTapsAndDealsAllAnew) {
  auto* g = started();
  ASSERT_TRUE(g);
  g->pTokens[42]->pIcon = g->pTokens[40]->pIcon;
  keepOnly(*g, {1, 25, 40, 42});
  tapTile(*g, 40);
  tapTile(*g, 42);
  advance(Mahjong::kCheckMs + 50);
  EXPECT_TRUE(g->messageShown());
  EXPECT_TRUE(g->rounds.pGameFinished);
  // The message takes the taps: the tiles under it neither select nor flash.
  tapTile(*g, 1);
  EXPECT_FALSE(g->pSelectedToken);
  EXPECT_EQ(tint(*g, 1), Mahjong::Colors{}.normal);
  advance(Mahjong::kRedealMs + 50);
  EXPECT_FALSE(g->messageShown());
  EXPECT_FALSE(g->rounds.pGameFinished);
  EXPECT_EQ(g->tilesLeft(), 64);
  EXPECT_EQ(countOf("gameCompleted"), 0);
}

TEST_F(MahjongTest, TheLastPairCompletesTheGameASecondLater) {
  auto* g = started();
  ASSERT_TRUE(g);
  g->pTokens[42]->pIcon = g->pTokens[40]->pIcon;
  keepOnly(*g, {40, 42});
  tapTile(*g, 40);
  tapTile(*g, 42);
  EXPECT_EQ(g->tilesLeft(), 0);
  advance(Mahjong::kCheckMs + Mahjong::kCompletedMs - 50);
  EXPECT_EQ(countOf("gameCompleted"), 0);
  advance(100);
  EXPECT_EQ(countOf("gameCompleted"), 1);
  EXPECT_FALSE(g->messageShown());
}

}  // namespace
