// The popups around games: where the game-completed popup and an abandoned level choice lead
// by the return target, and the level choice's one callback per showing.
#include <gtest/gtest.h>

#include "platform/channelaudio.h"

#include <filesystem>

#include "core/booksystem/navigation.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/virtualaudio.h"
#include "scenes/choosegamelevel.h"
#include "scenes/popupkit.h"
#include "support/tempfolders.h"

namespace nolu {
namespace {

using screens::GameExit;

// Leaves the kind at its default, which describe prints as a screen; an exit to a book scene has
// to set the kind itself.
GameExit screen(const char* name, pf::Value params = {}) {
  GameExit e;
  e.target = name;
  e.params = std::move(params);
  return e;
}

struct ExitCase {
  const char* name;
  BackTo backTo;
  std::optional<std::string> related;
  GameExit completed;  // the previous button
  GameExit levelWayOut;
};

// The two ways out differ for a tale game. Completion leads to the related scene, or to the main
// menu if there is none, while giving up the level choice leads to the book cover. For activity
// books both lead back to the menu with its book id, and a related scene is ignored, as the "x" of
// the board game shows.
std::vector<ExitCase> exitCases() {
  GameExit related;
  related.kind = GameExit::Kind::BookScene;
  related.target = "scene4";
  return {
      {"tale game with its related scene", {"book", "nolutale"}, "scene4", related, screen("scenes.bookcover")},
      {"tale game without one", {"book", "nolutale"}, std::nullopt, screen("scenes.mainmenu"), screen("scenes.bookcover")},
      {"board game", {"bookactivities", "boardgames"}, "x",
       screen("scenes.boardgamesmenu", pf::Record{{"bookId", "boardgames"}}),
       screen("scenes.boardgamesmenu", pf::Record{{"bookId", "boardgames"}})},
      {"first activity book", {"bookactivities", "1b"}, std::nullopt,
       screen("scenes.bookactivities", pf::Record{{"bookId", "1b"}}),
       screen("scenes.bookactivities", pf::Record{{"bookId", "1b"}})},
      {"second activity book", {"bookactivities", 2}, std::nullopt,
       screen("scenes.bookactivities", pf::Record{{"bookId", 2}}),
       screen("scenes.bookactivities", pf::Record{{"bookId", 2}})},
      // Start-up's target, before any menu set one: the main menu, not a dead button.
      {"start-up's target", {}, std::nullopt, screen("scenes.mainmenu"), screen("scenes.mainmenu")},
  };
}

// Turns an exit into text so that kind, target and book id are compared in one step and a failure
// prints both sides readably. Without a parameter record no id is added, so an exit that lost its
// parameters does not match one that has them.
std::string describe(const GameExit& e) {
  std::string s = (e.kind == GameExit::Kind::BookScene ? "scene " : "screen ") + e.target;
  if (e.params.isRecord()) {
    const pf::Value& id = e.params["bookId"];
    s += " bookId=" + (id.isString() ? id.asString() : std::to_string(id.asNumber(-1)));
  }
  return s;
}

// The exits are computed from the arguments alone, so this needs no engine, and gBackTo is left
// untouched.
TEST(GameExits, FollowTheReturnTarget) {
  for (const auto& c : exitCases()) {
    EXPECT_EQ(describe(screens::gameCompletedExit(c.backTo, c.related)), describe(c.completed)) << c.name;
    EXPECT_EQ(describe(screens::levelChoiceExit(c.backTo)), describe(c.levelWayOut)) << c.name;
  }
}

// ---- the level choice ----------------------------------------------------------------------

const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

class LevelChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    registerModules();
    gBackTo = BackTo{};
  }
  void TearDown() override { gBackTo = BackTo{}; }

  // A base screen and the popup over it; the callback counts its calls.
  void open(const std::string& resources) {
    pf::EngineOptions o;
    o.resourceDir = resources;
    o.documentsDir = env.dir("documents").string();
    // A fresh engine for each call lets one test open the popup several times. Audio, scenes and
    // the popup's screen belong to the engine and have to be set up again after this.
    pf::resetEngine(o);
    pf::engine().setAudio(pf::makeVirtualAudio());
    auto& sm = pf::engine().scenes();
    sm.registerScene("base", [] { return std::make_unique<pf::Scene>(); });
    // The screen that the way out leads to in the test without a layout.
    sm.registerScene("scenes.bookactivities", [] { return std::make_unique<pf::Scene>(); });
    registerScreen<ChooseGameLevelPopup>(sm);
    sm.gotoScene("base");
    pf::SceneOptions opts;
    opts.params = pf::Record{{"callback", pf::Callback([this](const pf::Value& level) {
                                ++calls;
                                lastLevel = level.asInt();
                                overlayAtCall = pf::engine().scenes().overlayName();
                              })}};
    sm.showOverlay(ChooseGameLevelPopup::kName, opts);
    // The scene manager owns the popup. The pointer is good until the popup closes or the next
    // open, and is null if the popup is not showing.
    popup = dynamic_cast<ChooseGameLevelPopup*>(sm.overlay());
  }
  // Takes the position from the button's picture as laid out, so the taps do not depend on fixed
  // coordinates. The popup must be open and have a button of that id.
  pf::Point centreOf(const std::string& id) const {
    auto b = popup->item<ElasticButton>(id)->pMainImage->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  nolu::testing::TempEngine env;
  ChooseGameLevelPopup* popup = nullptr;
  int calls = 0, lastLevel = 0;
  std::string overlayAtCall;
};

TEST_F(LevelChoice, ASecondButtonReleasedBeforeTheCloseCallsNoSecondTime) {
  // Without the layout the popup would take its other form, with a way out and no buttons, so
  // there would be nothing to test here.
  if (!std::filesystem::exists(kResources + "/popups/chooselevel.xml")) GTEST_SKIP() << "resources not built";
  open(kResources);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->hasWayOut());
  const pf::Point easy = centreOf("easybutton"), hard = centreOf("hardbutton");
  // Two fingers at once: both buttons' 300 ms end in the same frame.
  pf::engine().injectTouch("began", easy.x, easy.y, 0);
  pf::engine().injectTouch("began", hard.x, hard.y, 1);
  // The easy button is released first, and its level, 1, is the one that must be reported.
  pf::engine().injectTouch("ended", easy.x, easy.y, 0);
  pf::engine().injectTouch("ended", hard.x, hard.y, 1);
  pf::engine().advance(1000);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastLevel, 1);
  EXPECT_EQ(overlayAtCall, "");  // the popup was closed before the game heard of the level
  EXPECT_EQ(pf::engine().scenes().overlayName(), "");
}

TEST_F(LevelChoice, EachButtonGivesItsLevelAndTheBackdropDoesNothing) {
  if (!std::filesystem::exists(kResources + "/popups/chooselevel.xml")) GTEST_SKIP() << "resources not built";
  const std::pair<const char*, int> buttons[] = {{"easybutton", 1}, {"mediumbutton", 2}, {"hardbutton", 3}};
  for (auto [id, level] : buttons) {
    // The count belongs to the fixture and not to the popup, so it has to start from zero for each
    // button.
    calls = 0;
    open(kResources);
    // With a layout this tap must neither close the popup nor choose a level; without one the same
    // kind of tap leads out.
    pf::engine().tap(5, 5);  // the dark backdrop
    pf::engine().advance(500);
    EXPECT_EQ(calls, 0) << id;
    EXPECT_EQ(pf::engine().scenes().overlayName(), ChooseGameLevelPopup::kName) << id;
    const pf::Point p = centreOf(id);
    pf::engine().tap(p.x, p.y);
    // Longer than the 300 ms a button takes to answer after its release.
    pf::engine().advance(400);
    EXPECT_EQ(calls, 1) << id;
    EXPECT_EQ(lastLevel, level) << id;
  }
}

TEST_F(LevelChoice, TheQuestionEndsWithTheAnswerSoTheGamesInstructionSpeaksAlone) {
  if (!std::filesystem::exists(kResources + "/popups/chooselevel.xml")) GTEST_SKIP() << "resources not built";
  struct Case {
    double chooseAtMs;  // a tap on "easy" at this time after the popup opened; < 0: never
    // A tap at 300 ms is answered at about 600, before the question has begun, so it must not
    // start at all. A tap at 1200 is answered at about 1500, while the question is being spoken,
    // and must cut it off. With no tap it starts as usual, and its end is not checked.
    bool started, endedByTheAnswer;
  } cases[] = {{300, false, false}, {1200, true, true}, {-1, true, false}};
  for (const auto& c : cases) {
    open(kResources);
    std::vector<std::string> log;
    double endedAt = -1;
    auto* audio = dynamic_cast<pf::ChannelAudio*>(pf::engine().audio());
    ASSERT_NE(audio, nullptr);
    // Set on this round's audio, since open has just made a new engine. The log keeps the
    // question's starts and ends and skips other sounds.
    audio->setSoundLog([&](double ms, int, bool started, const std::string& file) {
      if (file.find("yearsquestion") == std::string::npos) return;
      log.push_back(started ? "start" : "end");
      if (!started) endedAt = ms;
    });
    const double opened = pf::engine().now();
    if (c.chooseAtMs >= 0) {
      pf::engine().advance(c.chooseAtMs);
      const pf::Point p = centreOf("easybutton");
      pf::engine().tap(p.x, p.y);
    }
    // Long enough for a question that was only delayed to start after all and be caught by the
    // log.
    pf::engine().advance(5000);
    EXPECT_EQ(!log.empty() && log[0] == "start", c.started) << c.chooseAtMs;
    if (c.endedByTheAnswer) {
      ASSERT_EQ(log, (std::vector<std::string>{"start", "end"})) << c.chooseAtMs;
      // Stopped as the level was chosen (the button answers 300 ms after its release).
      EXPECT_LE(endedAt - opened, c.chooseAtMs + 400) << c.chooseAtMs;
    }
  }
}

TEST_F(LevelChoice, WithoutItsLayoutATapOnTheBackdropReturnsToTheMenu) {
  // Has to exist before open, because the message is printed while the popup is being built.
  pf::PrintCapture capture;
  gBackTo = BackTo{"bookactivities", "1b"};
  open(env.dir("resource").string());  // no layout there
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(capture.contains("[Login Scene] - Error: Login XML file doesn't exist"));
  EXPECT_TRUE(popup->hasWayOut());
  pf::engine().tap(600, 300);
  pf::engine().advance(500);
  EXPECT_EQ(pf::engine().scenes().overlayName(), "");
  // The return target set above decides this: an activity book leads back to its menu.
  EXPECT_EQ(pf::engine().scenes().currentName(), "scenes.bookactivities");
  EXPECT_EQ(calls, 0);  // no level was chosen: the game does not start
}

}  // namespace
}  // namespace nolu
