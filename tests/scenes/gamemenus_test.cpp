// The game menus: medals from the progress records, the game a button opens, and the whole
// road of a game (menu, level choice, completion, medal, back to the menu) with a game that
// only this test registers, over a restart of the app.
#include "scenes/gamemenus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/bookscript.h"
#include "core/booksystem/gameitem.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/progressmanager.h"
#include "main/main.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scriptrunner.h"
#include "platform/virtualaudio.h"
#include "scenes/gamecompleted.h"
#include "support/tempfolders.h"

namespace nolu {
namespace {

namespace fs = std::filesystem;
const fs::path kResources = fs::path(NOLU_BINARY_DIR) / "resource";

// A game that asks for its level and is won when the test says so.
class TestGame : public GameItem {
 public:
  static inline TestGame* last = nullptr;
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string&, pf::BaseDir,
                     SceneItem* parent) override {
    beginBuild(id, xml, parent);
    pf::newRect(pDisplayGroup.get(), 0, 0, 100, 100);
    last = this;
    return pDisplayGroup;
  }
  void startGame() override {
    pf::SceneOptions opts;
    opts.params = pf::Record{{"callback", pf::Callback([this](const pf::Value& level) { pLevel = level.asInt(1); })}};
    pf::engine().scenes().showOverlay("scenes.choosegamelevel", opts);
  }
  void win() {
    pf::Event e;
    e.name = "gameCompleted";
    pDisplayGroup->dispatchEvent(e);
  }
  void destroy() override {
    if (last == this) last = nullptr;
    scope.clear();
    removeDisplayObject(pDisplayGroup);
  }
};

// The built resource folder, but the first activity book's first game is the test game.
const char* kBook = R"XML(<?xml version="1.0"?>
<book id="nolu001b"><scenes>
  <scene id="gamescene0" type="bookscene" actions="enterScene:(startGame,[testgame])">
    <layers><layer id="game" deep="1">
      <item id="testgame" type="game" gamemodule="testgame" left="666" top="480" actions="gameCompleted:(notifyProgManager)"/>
    </layer></layers>
  </scene>
  <scene id="gamescene1" type="bookscene"><layers><layer id="game" deep="1"/></layers></scene>
</scenes></book>)XML";

class GameMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kResources / "bookactivities" / "activitiesbook1b.xml")) GTEST_SKIP() << "resources not built";
    gameModules().add(std::string(kGameModulePrefix) + "testgame", [] { return std::make_unique<TestGame>(); });
    const fs::path res = env.dir("resource");
    for (auto& entry : fs::directory_iterator(kResources))
      if (entry.path().filename() != "nolu001b") fs::create_directory_symlink(entry.path(), res / entry.path().filename());
    fs::create_directories(res / "nolu001b");
    std::ofstream(res / "nolu001b" / "scenes.xml") << kBook;
    start();
  }
  void TearDown() override { stopApp(); }
  void start() {
    pf::engine().setAudio(pf::makeVirtualAudio());
    pf::LaunchOptions o;
    o.locale = "en_GB";
    startApp(o);
    registerBookScriptCommands();
    pf::engine().advance(1000);
  }
  // Stops the app and starts it again on a new engine over the same folders.
  void restart() {
    stopApp();
    pf::EngineOptions o;
    o.resourceDir = env.dir("resource").string();
    o.documentsDir = env.dir("documents").string();
    o.temporaryDir = env.dir("temporary").string();
    pf::resetEngine(o);
    start();
  }
  int run(const std::string& script) {
    pf::ScriptRunner runner;
    std::ostringstream out, err;
    runner.setStreams(out, err);
    const int rc = runner.runText(script);
    errors = err.str();
    return rc;
  }
  GameMenuScreen* menu() const { return dynamic_cast<GameMenuScreen*>(pf::engine().scenes().currentScene()); }
  // Which of the menu's game buttons carry a medal, in order.
  std::vector<bool> medals() const {
    std::vector<bool> out;
    if (auto* m = menu())
      for (auto& b : m->gameButtons()) out.push_back(GameMenuScreen::medalOf(*b) != nullptr);
    return out;
  }
  nolu::testing::TempEngine env;
  std::string errors;
};

TEST_F(GameMenus, MedalsShowForTheGamesRecordedUnderThisPackOnly) {
  ASSERT_NE(gProgressManager, nullptr);
  const std::string user = gProgressManager->user;
  gProgressManager->completeGame(user, "nolu001b", "gamescene3", 1);
  gProgressManager->completeGame(user, "nolu001b", "gamescene9", 3);
  gProgressManager->completeGame(user, "nolu002", "gamescene5", 1);  // the other book
  gProgressManager->completeGame("someoneelse", "nolu001b", "gamescene1", 1);
  ASSERT_EQ(run("goto-screen scenes.bookactivities bookId 1b\nwait 1000\nexpect-scene scenes.bookactivities\n"), 0)
      << errors;
  std::vector<bool> want(10, false);
  want[3] = want[9] = true;
  EXPECT_EQ(medals(), want);
  // The medal sits left of and above the button's centre, inside its group, and the grid has
  // grown to full size.
  auto& b3 = *menu()->gameButtons()[3];
  auto medal = GameMenuScreen::medalOf(b3);
  EXPECT_DOUBLE_EQ(medal->x, GameMenuScreen::kMedalDx);
  EXPECT_DOUBLE_EQ(medal->y, GameMenuScreen::kMedalDy);
  EXPECT_DOUBLE_EQ(b3.xScale, 1);

  ASSERT_EQ(run("goto-screen scenes.boardgamesmenu\nwait 1000\ngoto-screen scenes.bookactivities bookId 2\nwait 1000\n"), 0)
      << errors;
  want.assign(12, false);
  want[5] = true;
  EXPECT_EQ(medals(), want);
}

TEST_F(GameMenus, AButtonOpensItsGameSceneAndSetsTheReturnTarget) {
  ASSERT_EQ(run("goto-screen scenes.bookactivities bookId 1b\nwait 1000\n"), 0) << errors;
  auto b1 = menu()->gameButtons()[1];
  const auto box = b1->contentBounds();
  pf::engine().tap((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
  pf::engine().advance(1500);
  EXPECT_EQ(gBackTo.scene, "bookactivities");
  EXPECT_EQ(gBackTo.bookId.asString(), "1b");
  ASSERT_EQ(run("expect-book-scene gamescene1\n"), 0) << errors;
  EXPECT_EQ(gBookManager->pId, "nolu001b");

  // Board games: through the ads manager (which calls back at once here) to the scene.
  ASSERT_EQ(run("goto-screen scenes.boardgamesmenu\nwait 1000\n"), 0) << errors;
  auto b5 = menu()->gameButtons()[4];
  EXPECT_EQ(b5->data["pGameId"].asString(), "bejeweled");
  const auto box5 = b5->contentBounds();
  pf::engine().tap((box5.xMin + box5.xMax) / 2, (box5.yMin + box5.yMax) / 2);
  pf::engine().advance(1500);
  EXPECT_EQ(gBackTo.bookId.asString(), "boardgames");
  EXPECT_EQ(gBookManager->getCurrentSceneName().value_or(""), "bejeweled");
}

TEST_F(GameMenus, AGameWonForTheFirstTimeBringsItsMedalToTheMenuAndKeepsItAfterARestart) {
  // Content units: the design stage's y less 105 on this screen.
  ASSERT_EQ(run("goto-screen scenes.bookactivities bookId 1b\n"
                "wait 1000\n"
                "tap 166 295\n"  // buttongame0
                "wait 1500\n"
                "expect-book-scene gamescene0\n"
                "expect-overlay scenes.choosegamelevel\n"
                "tap 426 395\n"  // easy
                "wait 600\n"
                "expect-overlay none\n"),
            0)
      << errors;
  ASSERT_NE(TestGame::last, nullptr);
  EXPECT_EQ(TestGame::last->pLevel.value_or(0), 1);
  TestGame::last->win();
  pf::engine().advance(100);
  ASSERT_EQ(run("expect-overlay scenes.gamecompleted\n"), 0) << errors;
  auto* popup = dynamic_cast<GameCompletedPopup*>(pf::engine().scenes().overlay());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->firstCompletion());
  ASSERT_TRUE(popup->medal());
  EXPECT_DOUBLE_EQ(popup->medal()->alpha, 0);  // flying in
  ASSERT_TRUE(popup->stars());
  EXPECT_EQ(popup->stars()->state(), pf::ParticleEmitter::State::Stopped);
  pf::engine().advance(2000);
  EXPECT_DOUBLE_EQ(popup->medal()->alpha, 1);
  EXPECT_DOUBLE_EQ(popup->medal()->xScale, 1);
  EXPECT_TRUE(popup->starsStarted());
  EXPECT_GT(popup->stars()->emittedCount(), 0u);
  // Both records: the game item's and the scene's, which the menu reads.
  EXPECT_TRUE(gProgressManager->isGameCompleted(gProgressManager->user, "nolu001b", "gamescene0"));
  EXPECT_TRUE(gProgressManager->isGameCompleted(gProgressManager->user, "nolu001b", "testgame"));

  ASSERT_EQ(run("tap 680 495\n"  // previous
                "wait 1500\n"
                "expect-overlay none\n"
                "expect-scene scenes.bookactivities\n"),
            0)
      << errors;
  std::vector<bool> want(10, false);
  want[0] = true;
  EXPECT_EQ(medals(), want);

  restart();
  ASSERT_EQ(run("goto-screen scenes.bookactivities bookId 1b\nwait 1000\n"), 0) << errors;
  EXPECT_EQ(medals(), want);
}

TEST_F(GameMenus, AGameWonAgainKeepsItsMedalAtRestAndWritesNoSceneRecord) {
  const std::string user = gProgressManager->user;
  gProgressManager->completeGame(user, "nolu001b", "gamescene0", 1);
  ASSERT_EQ(run("goto-screen scenes.bookactivities bookId 1b\nwait 1000\ntap 166 295\nwait 1500\n"
                "tap 906 395\nwait 600\n"),  // hard
            0)
      << errors;
  ASSERT_NE(TestGame::last, nullptr);
  EXPECT_EQ(TestGame::last->pLevel.value_or(0), 3);
  TestGame::last->win();
  pf::engine().advance(100);
  auto* popup = dynamic_cast<GameCompletedPopup*>(pf::engine().scenes().overlay());
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->firstCompletion());
  ASSERT_TRUE(popup->medal());
  EXPECT_DOUBLE_EQ(popup->medal()->alpha, 1);
  EXPECT_FALSE(popup->starsStarted());
  EXPECT_EQ(gProgressManager->isGameCompleted(user, "nolu001b", "gamescene0").value_or(0), 1);
  EXPECT_EQ(gProgressManager->isGameCompleted(user, "nolu001b", "testgame").value_or(0), 3);
  // Restart in a pack the library holds: the level choice again, at once.
  ASSERT_EQ(run("tap 880 495\nwait 400\nexpect-overlay scenes.choosegamelevel\n"), 0) << errors;
}

}  // namespace
}  // namespace nolu
