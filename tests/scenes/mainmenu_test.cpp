/*
 * Drives the main menu on the virtual clock and checks where its buttons lead, when and where its
 * ribbon shows, and how its two characters slide in and then float. The tests open scenes by name
 * through the fixture, let time pass with advance or stepFrame, and then read the scene manager's
 * current name or the live scene that menu() finds. The print sink and the random source are
 * shared by whatever runs in the process, so the tests that replace them put them back before
 * their first assertion that can return early.
 */
#include "scenes/mainmenu.h"

#include "platform/random.h"
#include "platform/scriptrunner.h"
#include "support/screenfixture.h"

namespace nolu {
namespace {

class MainMenu : public testing::ShellScreenFixture {
 protected:
  // Looked up afresh on each call, because the scene may be removed and made again between two
  // opens. The result is null when the menu is not there, so open it before dereferencing.
  MainMenuScene* menu() { return dynamic_cast<MainMenuScene*>(sm().getScene(MainMenuScene::kName)); }
  void setDate(int year, int month) {
    auto clock = std::make_unique<pf::FixedWallClock>();
    clock->year = year;
    clock->month = month;
    // The fifteenth exists in every month and lies far from both ends, so the cases turn on year
    // and month alone.
    clock->day = 15;
    pf::engine().setWallClock(std::move(clock));
  }
};

TEST_F(MainMenu, ButtonsLeadToTheirScreensWithTheirParameters) {
  // The type of bookId matters: "1b" is text while 2 is a number, and the checks in the loop tell
  // them apart.
  struct Case {
    const char* button;
    const char* screen;
    pf::Value bookId;  // nil: no parameters
    bool prompt;
  } cases[] = {
      {"budgebook1", "scenes.bookactivities", "1b", false},
      {"budgebook2", "scenes.bookactivities", 2, false},
      {"bookbutton", "scenes.bookcover", {}, true},
      {"paintbutton", "scenes.paintgame.paint", {}, true},
      {"puzzlesbutton", "scenes.puzzlegame.choosepuzzle", {}, true},
      {"memorybutton", "scenes.memorygame.memory", {}, true},
      {"boardgamesbutton", "scenes.boardgamesmenu", {}, false},
  };
  for (const auto& c : cases) {
    open("scenes.mainmenu", 1500);
    // Silences what opening the menu may have started, so that voicesPlaying() counts only what
    // the tap starts.
    env.audio().stop(0);
    tapItem(c.button);
    pf::engine().advance(310);  // the elastic button's delay
    EXPECT_EQ(voicesPlaying() > 0, c.prompt) << c.button;  // the prompt is started with the change
    pf::engine().advance(400);
    ASSERT_EQ(sm().currentName(), c.screen) << c.button;
    auto* to = dynamic_cast<testing::StandIn*>(sm().currentScene());
    if (!to) continue;  // the book cover
    const pf::Value& got = to->params["bookId"];
    // The kind is compared as well as the content, because the content checks use fallbacks: nil
    // and a real 0 would both read as 0.
    EXPECT_EQ(got.isNil(), c.bookId.isNil()) << c.button;
    EXPECT_EQ(got.isString(), c.bookId.isString()) << c.button;
    EXPECT_EQ(got.asString(""), c.bookId.asString("")) << c.button;
    EXPECT_EQ(got.asNumber(0), c.bookId.asNumber(0)) << c.button;
  }
}

// A screen that cannot be made (as one of later work) leaves the menu where it is.
class MainMenuWithoutPaint : public MainMenu {
 protected:
  // gtest runs the constructor before SetUp, so the name is in place when SetUp begins.
  MainMenuWithoutPaint() { missing = {"scenes.paintgame.paint"}; }
};

TEST_F(MainMenuWithoutPaint, AScreenNotYetBuiltLeavesTheMenuUsable) {
  open("scenes.mainmenu", 1500);
  std::vector<std::string> printed;
  pf::setPrintSink([&](const std::string& line) { printed.push_back(line); });
  pf::setPrintEnabled(true);
  tapItem("paintbutton");
  pf::engine().advance(700);
  // The sink refers to the local vector, so it is taken out before an assertion can end the test
  // and leave it dangling.
  pf::setPrintSink(nullptr);
  pf::setPrintEnabled(false);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_NE(printed[0].find("scenes.paintgame.paint"), std::string::npos) << printed[0];
  // A second button shows that the failed change did not leave the menu locked.
  tapItem("bookbutton");
  pf::engine().advance(700);
  EXPECT_EQ(sm().currentName(), "scenes.bookcover");
}

// January 2020 and February 2026 are there to show that the year counts: the ribbon does not come
// back each winter.
TEST_F(MainMenu, TheRibbonFollowsTheDeviceDate) {
  struct Case {
    int year, month;
    bool shown;
  } cases[] = {{2018, 12, true}, {2019, 2, true}, {2019, 3, false}, {2020, 1, false}, {2026, 2, false}};
  for (const auto& c : cases) {
    setDate(c.year, c.month);
    // Removing the menu and passing through another screen forces a new one to be built under the
    // date just set.
    sm().removeScene(MainMenuScene::kName);
    open("scenes.bookcover");
    open("scenes.mainmenu");
    ASSERT_TRUE(menu()->ribbon());
    EXPECT_EQ(pf::shownOnStage(*menu()->ribbon()), c.shown) << c.year << "-" << c.month;
  }
}

TEST_F(MainMenu, TheRibbonSitsOnTheBoardGamesButtonWithoutMovingIt) {
  auto layoutOnly = [&] {
    open("scenes.mainmenu", 100);
    return find("boardgamesbutton");
  };
  auto button = layoutOnly();
  ASSERT_TRUE(button);
  auto* picture = static_cast<pf::Group&>(*button).childAt(0).get();
  const pf::Bounds pic = picture->contentBounds();
  // The picture keeps the layout's place (958, 745 on the stage), centred on the group's origin.
  const pf::Point origin = button->localToContent(0, 0);
  EXPECT_NEAR((pic.xMin + pic.xMax) / 2, origin.x, 0.01);
  EXPECT_NEAR((pic.yMin + pic.yMax) / 2, origin.y, 0.01);
  const pf::Bounds ribbon = menu()->ribbon()->contentBounds();
  EXPECT_NEAR((ribbon.xMin + ribbon.xMax) / 2, origin.x - 50, 0.01);
  EXPECT_NEAR((ribbon.yMin + ribbon.yMax) / 2, origin.y - 70, 2);  // the turned text widens it a little
  EXPECT_TRUE(picture->mask);
  EXPECT_FALSE(button->mask);  // the ribbon is not masked
  for (const char* id : {"paintbutton", "puzzlesbutton", "memorybutton"}) EXPECT_TRUE(find(id)->mask) << id;
}

TEST_F(MainMenu, CharactersSlideInThenFloatAroundWhereTheSlideEnded) {
  open("scenes.mainmenu", 10);
  auto nolu = find("nolu"), tovik = find("tovik");
  const double noluStart = nolu->x, tovikStart = tovik->x;
  pf::engine().advance(1200);  // both slides over
  ASSERT_EQ(menu()->floaters().size(), 2u);
  // The float may already have moved a character off the slide's end by its amplitude, at most 6,
  // hence the tolerance of 6.01.
  EXPECT_NEAR(nolu->x, noluStart - MainMenuScene::kNoluShift, 6.01);
  EXPECT_NEAR(tovik->x, tovikStart - MainMenuScene::kTovikShift, 6.01);
  for (const auto& f : menu()->floaters()) {
    EXPECT_GE(f.xAmplitude, 4);
    EXPECT_LE(f.xAmplitude, 6);
    EXPECT_GE(f.ySpeed, 3);
    EXPECT_LE(f.ySpeed, 5);
  }
  const auto& f = menu()->floaters()[0];
  double minX = 1e9, maxX = -1e9;
  // The frames must cover a full swing, because the spread is compared with twice the amplitude:
  // an amplitude of 4 must give about 8.
  for (int i = 0; i < 200; ++i) {
    pf::engine().stepFrame();
    minX = std::min(minX, f.group->x);
    maxX = std::max(maxX, f.group->x);
    EXPECT_LE(std::abs(f.group->y - f.yOriginal), f.yAmplitude + 1e-9);
  }
  EXPECT_NEAR(maxX - minX, 2 * f.xAmplitude, 0.5);
}

TEST_F(MainMenu, LeavingEarlyCancelsTheSlidesAndNothingRunsAfterwards) {
  open("scenes.mainmenu", 300);  // the slides have not begun
  auto nolu = find("nolu");
  const double x = nolu->x;
  sm().gotoScene("scenes.paintgame.paint");
  pf::engine().advance(2000);
  EXPECT_DOUBLE_EQ(nolu->x, x);  // held by the test: the menu no longer moves it
  EXPECT_EQ(sm().getScene(MainMenuScene::kName), nullptr);  // removed by the next screen
}

TEST_F(MainMenu, EachVisitDrawsItsOwnFloat) {
  // Low numbers come first and high ones after, within the ranges of 4 to 6 and 3 to 5 that the
  // floats keep to.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{4, 4, 3, 3, 4, 4, 3, 3, 6, 6, 5, 5, 6, 6, 5, 5}));
  open("scenes.mainmenu", 1300);
  // A copy, not a reference, because the menu it comes from is left before the comparison.
  const auto first = menu()->floaters();
  open("scenes.bookcover");
  open("scenes.mainmenu", 1300);
  const auto& second = menu()->floaters();
  pf::setRandom(nullptr);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_NE(first[0].xAmplitude, second[0].xAmplitude);
}

}  // namespace
}  // namespace nolu
