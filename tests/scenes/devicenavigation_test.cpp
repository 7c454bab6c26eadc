/*
 * Sends the device's back key through a running engine and checks which scene is current
 * afterwards, or whether the engine was asked to quit. The fixture registers empty scenes under
 * the real names; a test opens one, sends a press and a release, and advances engine time until
 * the fade is over. The outcome also depends on the globals gBackTo and gConfig, so both are reset
 * after a test.
 */
#include "scenes/devicenavigation.h"

#include <gtest/gtest.h>

#include "core/booksystem/config.h"
#include "core/booksystem/navigation.h"
#include "platform/engine.h"
#include "platform/scenemanager.h"
#include "util/tempdirs.h"

namespace nolu {
namespace {

// Every screen the key leads between, as empty scenes that keep their parameters.
class Blank : public pf::Scene {
 public:
  void create(pf::SceneEvent& e) override { params = e.params; }
  pf::Value params;
};

class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"scenes.licensesplash", "scenes.vrksplash", "scenes.mainmenu", "scenes.bookcover",
                          "scenes.bookactivities", "scenes.boardgamesmenu", "scenes.memorygame.memory",
                          "scenes.puzzlegame.choosepuzzle", "scenes.puzzlegame.puzzle",
                          "core.booksystem.scenes.bookscene", "core.booksystem.scenes.onebyonepuzzle", "popup"})
      sm().registerScene(n, [] { return std::make_unique<Blank>(); });
    gBackTo = BackTo{};
  }
  void TearDown() override {
    gBackTo = BackTo{};
    // The config a test points this at is a local of its body and is already destroyed here, so
    // the pointer must not be left for the next test.
    gConfig = nullptr;
  }
  pf::SceneManager& sm() { return pf::engine().scenes(); }
  void open(const std::string& name) {
    sm().gotoScene(name);
    pf::engine().advance(50);
  }
  void back() {
    pf::engine().injectKey("back", "down");
    pf::engine().injectKey("back", "up");
    pf::engine().advance(400);  // past the longest fade
  }
  // Declared before the manager, because members are built in order and destroyed in reverse: the
  // manager is created after temp and gone before it.
  nolu::testing::TempEngine temp;
  DeviceNavigationButtonsManager manager;
};

TEST_F(BackKeyTest, ReleaseLeadsFromEachScreenWhereItsWayBackGoes) {
  struct Case {
    BackTo target;
    const char* from;
    const char* to;  // the screen shown afterwards
  } cases[] = {
      {{}, "scenes.vrksplash", "scenes.vrksplash"},
      {{}, "scenes.mainmenu", "scenes.licensesplash"},
      {{}, "scenes.bookcover", "scenes.mainmenu"},
      {{}, "scenes.boardgamesmenu", "scenes.mainmenu"},
      {{}, "scenes.memorygame.memory", "scenes.mainmenu"},
      {{}, "scenes.puzzlegame.puzzle", "scenes.puzzlegame.choosepuzzle"},
      {{"book", pf::Value()}, "core.booksystem.scenes.bookscene", "scenes.bookcover"},
      {{"bookactivities", "boardgames"}, "core.booksystem.scenes.bookscene", "scenes.boardgamesmenu"},
      {{"bookactivities", "1b"}, "core.booksystem.scenes.onebyonepuzzle", "scenes.bookactivities"},
  };
  // The cases share one engine. Opening the case's own start screen makes it independent of where
  // the last one ended.
  for (const auto& c : cases) {
    gBackTo = c.target;
    open(c.from);
    back();
    EXPECT_EQ(sm().currentName(), c.to) << c.from;
  }
  // Checked once after the loop, so a quit requested in whichever case fails here.
  EXPECT_FALSE(pf::engine().quitRequested());
}

TEST_F(BackKeyTest, TheTitleScreenQuits) {
  open("scenes.licensesplash");
  back();
  EXPECT_TRUE(pf::engine().quitRequested());
  EXPECT_EQ(sm().currentName(), "scenes.licensesplash");
}

TEST_F(BackKeyTest, BookScenesPassTheReturnTargetsBook) {
  gBackTo = {"bookactivities", "1b"};
  open("core.booksystem.scenes.bookscene");
  back();
  // The cast holds for whichever scene is current, since the fixture registers all its names as
  // Blank; the name is checked before the pointer is used.
  auto* menu = static_cast<Blank*>(sm().currentScene());
  ASSERT_EQ(sm().currentName(), "scenes.bookactivities");
  EXPECT_EQ(menu->params["bookId"].asString(), "1b");
}

// One press does both things: it leads from the main menu to the title screen and takes the popup
// away with it.
TEST_F(BackKeyTest, AnOverlayDoesNotChangeWhatTheKeyDoes) {
  open("scenes.mainmenu");
  sm().showOverlay("popup");
  pf::engine().advance(50);
  back();
  EXPECT_EQ(sm().currentName(), "scenes.licensesplash");
  EXPECT_EQ(sm().overlayName(), "");
}

TEST_F(BackKeyTest, OnlyTheReleaseOfTheBackKeyActs) {
  open("scenes.bookcover");
  pf::engine().injectKey("back", "down");
  pf::engine().injectKey("menu", "up");
  pf::engine().advance(400);
  EXPECT_EQ(sm().currentName(), "scenes.bookcover");
  manager.destroy();
  // Destroying twice must do no harm, and the key press that follows must find no listener.
  manager.destroy();
  back();
  EXPECT_EQ(sm().currentName(), "scenes.bookcover");
}

TEST_F(BackKeyTest, BackButtonExitsQuitsFromAnyScreen) {
  ConfigFlags flags;
  flags.backButtonExits = true;
  Config config(flags);
  gConfig = &config;
  open("scenes.bookcover");
  back();
  EXPECT_TRUE(pf::engine().quitRequested());
  EXPECT_EQ(sm().currentName(), "scenes.bookcover");
}

}  // namespace
}  // namespace nolu
