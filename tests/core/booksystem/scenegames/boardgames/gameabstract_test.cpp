/*
 * Runs the shared base of the board games through a small probe subclass, with the clock moved on
 * by hand. The probe hands its build to the base and notes the puzzle chosen at each iteration, so
 * a test can tell from the length and content of that list which steps have run. Tests build a
 * game from XML attributes and inner elements, call startGame(), then mix goodAnswer(), injected
 * touches and advance(), checking just before and just after a delay is due. Events sent by the
 * game are read back as text or counted.
 */
#include "core/booksystem/scenegames/boardgames/gameabstract.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/booksystem/scenegames/gametestkit.h"

using namespace nolu;

namespace {

// A board game of the base alone: each iteration records its puzzle's id ("-" for none).
class ProbeBoard : public GameAbstract {
 public:
  ProbeBoard() { pGameModule = "boardgames.probe"; }
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& path, pf::BaseDir dir,
                     SceneItem* parent) override {
    return beforeBuild(id, xml, path, dir, parent);
  }
  // beforeNextIteration() has to come first: the puzzle is read after it, so the other order would
  // record the previous iteration's choice.
  void nextIteration() override {
    beforeNextIteration();
    played.push_back(puzzles.pCurrentPuzzle ? puzzles.pCurrentPuzzle->attrOr("id") : "-");
  }
  // Read from a plain field, so a test can switch the custom start on after the build, as long as
  // it does so before startGame().
  bool hasCustomStartGame() const override { return custom; }
  void customStartGame() override { ++customStarts; }
  bool custom = false;
  int customStarts = 0;
  std::vector<std::string> played;
};

class GameAbstractTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The factory must be registered before a test calls probe(), because the game is created from
    // its module name in the XML.
    gameModules().add(std::string(kGameModulePrefix) + "boardgames.probe", [] { return std::make_unique<ProbeBoard>(); });
    png("common/play.png");
  }
  ProbeBoard* probe(const std::string& attrs, const std::string& inner) {
    return game<ProbeBoard>("boardgames.probe", attrs, inner);
  }
  static constexpr const char* kPlay = "<playbutton width='200' height='200' left='666' top='480'>play.png</playbutton>";
  // The centre is taken once, so press and release land on the same point even if the press
  // changes the object's size.
  void pressAndRelease(const pf::DisplayObject& o) {
    const pf::Point c = centre(o);
    pf::engine().injectTouch("began", c.x, c.y);
    pf::engine().injectTouch("ended", c.x, c.y);
  }
  static int flashes(const GameAbstract& g) {
    int n = 0;
    for (const auto& c : g.pDisplayGroup->children()) n += c->name == "flash";
    return n;
  }
};

// The level filter comes before the order. With random='1' and puzzles a, c, b, where c is of
// level 2, the level 1 list is a, b; reversed it plays b, a, then wraps to b again.
TEST_F(GameAbstractTest, PuzzlesByLevel) {
  struct Case {
    const char* name;
    const char* attrs;
    const char* puzzles;
    std::vector<std::string> played;  // five iterations
  };
  const std::vector<Case> cases = {
      {"a lone puzzle of level 3 plays at level 1", "", "<puzzles><puzzle id='a' level='3'/></puzzles>", {"a", "a", "a", "a", "a"}},
      {"two of the level: the cursor wraps", "", "<puzzles><puzzle id='a'/><puzzle id='b' level='1'/><puzzle id='c' level='2'/></puzzles>",
       {"a", "b", "a", "b", "a"}},
      {"random with two of the level: reversed", "random='1'",
       "<puzzles><puzzle id='a' level='1'/><puzzle id='c' level='2'/><puzzle id='b' level='1'/></puzzles>", {"b", "a", "b", "a", "b"}},
      {"random with one: no shuffle", "random='1'", "<puzzles><puzzle id='a'/><puzzle id='c' level='2'/></puzzles>",
       {"a", "a", "a", "a", "a"}},
      {"none of the level", "", "<puzzles><puzzle id='a' level='2'/><puzzle id='b' level='3'/></puzzles>", {"-", "-", "-", "-", "-"}},
      {"no puzzles", "", "", {"-", "-", "-", "-", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's game, so its state cannot reach the next case.
    layers.clear();
    auto* g = probe(c.attrs, c.puzzles);
    ASSERT_TRUE(g);
    g->startGame();
    // startGame() has already played the first iteration, so four more calls make five.
    for (int i = 0; i < 4; ++i) g->nextIteration();
    EXPECT_EQ(g->played, c.played);
    EXPECT_EQ(g->rounds.pIteration, 5);
  }
}

TEST_F(GameAbstractTest, AStartWithoutALevelPlaysLevelOne) {
  auto* g = probe("", "");
  // Leftovers of an earlier run. Without the reset the iteration would go from 3 to 4 and the
  // coins would stay at 7.
  g->rounds.pIteration = 3;
  g->pCoins = 7;
  g->startGame();
  EXPECT_EQ(g->pLevel, 1);
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts[0].find("startgame"), std::string::npos);
  EXPECT_NE(texts[0].find("level=1"), std::string::npos);
  EXPECT_NE(texts[0].find("module=boardgames.probe"), std::string::npos);
  EXPECT_EQ(g->pCoins, 0);
  EXPECT_EQ(g->rounds.pIteration, 1) << "reset, then the first iteration";
}

TEST_F(GameAbstractTest, GoodAnswerGoesOnAfterItsDelayThenEndsTheGame) {
  auto* g = probe("iterations='2'", "");
  int completed = 0;
  // Minus one marks that no coins were reported, which a real count of 0 could not show.
  double coins = -1;
  g->pDisplayGroup->addEventListener("gameCompleted", [&](pf::Event& e) {
    ++completed;
    coins = e.field("params").isNil() ? -1 : e.field("params")["coins"].asNumber();
    return false;
  });
  g->startGame();
  // Set after startGame(), which puts the coins back to 0.
  g->pCoins = 4;
  g->goodAnswer(1000);
  EXPECT_TRUE(g->rounds.pGameFinished);
  EXPECT_EQ(texts.back(), "gameIterationOK iteration=1 maxiterations=2");
  EXPECT_EQ(flashes(*g), 1);
  advance(400);
  EXPECT_EQ(flashes(*g), 0) << "the flash goes when it has faded";
  // Now 950 ms of the 1000 have passed, so the second iteration is still waiting; the next 100 ms
  // take the clock to 1050.
  advance(550);
  EXPECT_EQ(g->played.size(), 1u);
  advance(100);
  EXPECT_EQ(g->played.size(), 2u);
  g->goodAnswer();  // the last iteration, the default delay
  EXPECT_EQ(texts.back(), "gameIterationOK iteration=2 maxiterations=2");
  advance(GameAbstract::kGoodAnswerDelayMs - 50);
  EXPECT_EQ(completed, 0);
  advance(100);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(coins, 4);
  EXPECT_EQ(g->played.size(), 2u);
  // A long wait shows that completion is sent once and that no further step follows it.
  advance(10000);
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

TEST_F(GameAbstractTest, ThePlayButtonHoldsTheFirstIterationUntilItsRelease) {
  auto* g = probe("", kPlay);
  g->custom = true;
  ASSERT_TRUE(g->pBlackBg);
  EXPECT_TRUE(g->pBlackBg->isVisible) << "up from the build";
  g->startGame();
  EXPECT_EQ(g->customStarts, 1) << "at once, behind the overlay";
  EXPECT_TRUE(g->played.empty());
  EXPECT_LT(g->pPlayButton->xScale, 0.01);
  advance(1300);
  EXPECT_NEAR(g->pPlayButton->xScale, 1, 0.05) << "popped in";
  pressAndRelease(*g->pPlayButton);
  EXPECT_FALSE(g->pBlackBg->isVisible);
  // The first iteration comes about 1000 ms after the release: none at 950, one at 1050.
  advance(950);
  EXPECT_TRUE(g->played.empty());
  advance(100);
  EXPECT_EQ(g->played.size(), 1u);

  // A restart while a solved iteration waits: the overlay and the popping button come back, the
  // counters start again, and the waiting step is dropped.
  g->goodAnswer(3000);
  g->pCoins = 2;
  g->startGame();
  // Zero here, not 1 as in a game without a play button, because the first iteration waits for the
  // release.
  EXPECT_EQ(g->rounds.pIteration, 0);
  EXPECT_EQ(g->pCoins, 0);
  EXPECT_TRUE(g->pBlackBg->isVisible);
  EXPECT_LT(g->pPlayButton->xScale, 0.01);
  advance(1300);
  pressAndRelease(*g->pPlayButton);
  // Long enough for the 3000 ms step to have fired too; had it survived the restart, a third entry
  // would have been recorded.
  advance(5000);
  EXPECT_EQ(g->played.size(), 2u) << "only the release's iteration ran";
  EXPECT_EQ(g->customStarts, 2);
}

// Files a and b are found in the app's root and in book/. File c is marked common, but its path
// attribute sends it to the book's folder, where b.wav lies. Files d and e each look in the folder
// that lacks their file, so they get no handler.
TEST_F(GameAbstractTest, SoundsFromTheBooksFolderOrTheAppsOwn) {
  wav("sound/common.wav", 100);
  wav("book/b.wav", 100);
  // The layer is built by hand here in order to pass the book's folder, "book/".
  layers.push_back(std::make_unique<SceneLayer>());
  auto group = layers.back()->build(
      nolu::testing::xml("<layer><item type='game' id='g' gamemodule='boardgames.probe'><sound>"
                   "<file id='a' iscommonresource='1'>sound/common.wav</file>"
                   "<file id='b'>b.wav</file>"
                   "<file id='c' iscommonresource='1' path='any'>b.wav</file>"
                   "<file id='d' iscommonresource='1'>b.wav</file>"
                   "<file id='e'>sound/common.wav</file>"
                   "</sound></item></layer>"),
      "scene1", nullptr, "book/");
  pf::engine().stage()->insert(group);
  auto* g = dynamic_cast<ProbeBoard*>(layers.back()->getItemById("g"));
  ASSERT_TRUE(g);
  std::vector<std::string> loaded;
  for (const auto& [id, sound] : g->pSoundHandlers) loaded.push_back(id);
  EXPECT_EQ(loaded, (std::vector<std::string>{"a", "b", "c"}));
  g->destroy();
  EXPECT_TRUE(g->pSoundHandlers.empty());
}

TEST_F(GameAbstractTest, TeardownLeavesNoTimerOrTween) {
  auto* g = probe("", kPlay);
  g->startGame();
  advance(1300);
  pressAndRelease(*g->pPlayButton);
  // Just past the release's delay, so one iteration has run before the teardown.
  advance(1001);
  // Leaves a step pending and a flash fading, so destroy() has something to cancel. The object
  // itself stays readable afterwards, and its list must still hold one entry.
  g->goodAnswer(500);
  g->destroy();
  EXPECT_TRUE(g->scope.empty());
  EXPECT_FALSE(g->pDisplayGroup);
  advance(5000);
  EXPECT_EQ(g->played.size(), 1u);
  EXPECT_EQ(countOf("gameCompleted"), 0);
}

TEST_F(GameAbstractTest, ACharacterWithoutASkeletonIsLeftOut) {
  // The capture must exist before probe(), since the missing file is reported during the build.
  pf::PrintCapture log;
  auto* g = probe("", "<character left='100' top='100'>character/none.json</character>");
  EXPECT_FALSE(g->pCharacter);
  EXPECT_TRUE(log.contains("File not found"));
  g->startGame();
  g->goodAnswer(100);  // no character to cheer: nothing breaks
  advance(200);
  EXPECT_EQ(g->played.size(), 2u);
}

}  // namespace
