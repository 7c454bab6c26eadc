/*
 * Checks the round logic shared by the learning games: choosing puzzles by level, counting rounds,
 * sending events, opening the level choice and releasing sounds. A minimal game records the puzzle
 * of each round, and the tests call roundWon() and wrongAnswer() on it directly instead of
 * touching pieces. A win takes effect in two steps, first the finished state and then, after
 * kEndDelayMs, the next round or the game's end, so tests advance the engine past that delay.
 * Several tests end or restart the game inside it to prove that nothing is left running.
 */
#include "core/booksystem/scenegames/learninggame.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/abacus.h"
#include "core/booksystem/scenegames/gametestkit.h"
#include "platform/channelaudio.h"
#include "platform/scenemanager.h"

using namespace nolu;
using gametest::GameFixture;
using gametest::kSounds;

namespace {

// A game of the frame alone: each round records its puzzle's id; the tests win and lose it.
class ProbeGame : public LearningGame {
 public:
  ProbeGame() : LearningGame("probe") {}
  std::vector<std::string> played;
  // Only broken='1' spoils a puzzle; a missing attribute leaves it playable.
  bool playable(const XmlNode& p) const { return p.attrOr("broken") != "1"; }
  using LearningGame::roundWon;
  using LearningGame::wrongAnswer;

 protected:
  // kSounds also names "gameok"; leaving it out here lets a test see that only listed sounds are
  // loaded.
  std::vector<std::string> soundNames() const override { return {"completed", "snap"}; }
  // Without this the random attribute could not be tested through the probe.
  bool honoursRandom() const override { return true; }
  // The answer is the same with or without report, which only decides whether a refusal is logged.
  bool isPlayable(const XmlNode& p, bool report) const override {
    if (!playable(p) && report) diagnostic("broken puzzle " + p.attrOr("id"));
    return playable(p);
  }
  void buildRound(const XmlNode& p) override {
    played.push_back(p.attrOr("id"));
    // Exactly one child per round, so a count of two in roundGroup would mean the previous round
    // was not removed.
    auto piece = pf::newRect(roundGroup.get(), 100, 100, 50, 50);
    piece->name = "piece";
  }
};

// A stand-in level choice: keeps the callback the game hands it.
struct LevelPopup : pf::Scene {
  // Static, so that a test can still call the callback after the overlay and its scene have gone.
  static inline pf::Value callback;
  static inline int shown = 0;
  void create(pf::SceneEvent& e) override {
    callback = e.params["callback"];
    ++shown;
  }
};

class LearningGameTest : public GameFixture {
 public:
  // Public because the interrupt lambdas reach it through a LearningGameTest reference, which
  // protected access would not allow.
  void dropLayers() { layers.clear(); }

 protected:
  void SetUp() override {
    GameFixture::SetUp();
    gameModules().add(std::string(kGameModulePrefix) + "probe", [] { return std::make_unique<ProbeGame>(); });
    // Static members outlive a test, so the callback and count of an earlier one are cleared here.
    LevelPopup::callback = {};
    LevelPopup::shown = 0;
  }
  ProbeGame* probe(const std::string& attrs, const std::string& puzzles) {
    return game<ProbeGame>("probe", attrs, std::string(kSounds) + "<puzzles>" + puzzles + "</puzzles>");
  }
  // Plays n rounds, winning each at once; the puzzle ids in playing order.
  static std::vector<std::string> playRounds(ProbeGame& g, int n) {
    // Each win is followed by a wait just past the end delay, which starts the next round. With
    // the round already running, n wins give n + 1 ids: four wins return five.
    for (int i = 0; i < n; ++i) {
      g.roundWon();
      pf::engine().advance(LearningGame::kEndDelayMs + 50);
    }
    return g.played;
  }
};

TEST_F(LearningGameTest, PuzzlesByLevel) {
  struct Case {
    const char* name;
    const char* attrs;
    const char* puzzles;
    int level;
    std::vector<std::string> rounds;  // the first five rounds
  };
  const std::vector<Case> cases = {
      {"lone puzzle at another level", "", "<puzzle id='a' level='2'/>", 3, {"a", "a", "a", "a", "a"}},
      {"two of three at the level, cycling", "", "<puzzle id='a' level='1'/><puzzle id='b' level='1'/><puzzle id='c' level='2'/>",
       1, {"a", "b", "a", "b", "a"}},
      {"random with two: reversed", "random='1'", "<puzzle id='a' level='2'/><puzzle id='b' level='2'/><puzzle id='c' level='1'/>",
       2, {"b", "a", "b", "a", "b"}},
      {"random not 1: document order", "random='2'", "<puzzle id='a' level='2'/><puzzle id='b' level='2'/>", 2,
       {"a", "b", "a", "b", "a"}},
      {"level number read as a number", "", "<puzzle id='a' level='1'/><puzzle id='b' level='3.0'/>", 3,
       {"b", "b", "b", "b", "b"}},
      {"no puzzle at the level: the first", "", "<puzzle id='a' level='1'/><puzzle id='b' level='2'/>", 3,
       {"a", "a", "a", "a", "a"}},
      {"unplayable puzzles left out", "", "<puzzle id='a' level='1' broken='1'/><puzzle id='b' level='1'/><puzzle id='c' level='1'/>",
       1, {"b", "c", "b", "c", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layers.clear();
    // Nine iterations leave room for the five rounds compared, so the game does not end midway.
    auto* g = probe(std::string("iterations='9' ") + c.attrs, c.puzzles);
    ASSERT_TRUE(g);
    // Capturing starts after the build, so only messages from starting and playing are judged.
    pf::PrintCapture log;
    g->startGame2(c.level);
    EXPECT_EQ(playRounds(*g, 4), c.rounds);
    // The message is expected just for the case whose name contains "the first". A lone puzzle at
    // another level is played without it.
    EXPECT_EQ(log.contains("no puzzle to play at level"), std::string(c.name).find("the first") != std::string::npos);
  }
}

TEST_F(LearningGameTest, BrokenPuzzlesAreReportedAtBuildAndNothingPlays) {
  pf::PrintCapture log;
  auto* g = probe("", "<puzzle id='a' level='1' broken='1'/><puzzle id='b' level='2' broken='1'/>");
  EXPECT_TRUE(log.contains("broken puzzle a"));
  EXPECT_TRUE(log.contains("broken puzzle b"));
  // With every puzzle refused no round begins, so the iteration stays at 0.
  g->startGame2(1);
  EXPECT_TRUE(g->played.empty());
  EXPECT_EQ(g->rounds.pIteration, 0);
  EXPECT_TRUE(log.contains("no puzzle can be played"));
}

TEST_F(LearningGameTest, RoundsAndTheGamesEnd) {
  struct Case {
    const char* iterations;
    int rounds;
  };
  // Without the attribute a game has five rounds; 0 and -4 are raised to one.
  for (const Case& c : std::vector<Case>{{"", 5}, {"iterations='1'", 1}, {"iterations='3'", 3}, {"iterations='0'", 1},
                                         {"iterations='-4'", 1}}) {
    SCOPED_TRACE(c.iterations);
    layers.clear();
    events.clear();
    auto* g = probe(c.iterations, "<puzzle id='a' level='1'/>");
    // No level given counts as level 1.
    g->startGame2(std::nullopt);
    EXPECT_EQ(g->pLevel, 1);
    for (int r = 1; r <= c.rounds; ++r) {
      ASSERT_EQ(g->rounds.pIteration, r);
      g->roundWon();
      g->roundWon();  // a round is won once
      // Stops 100 ms short of the delay's end; the next step of 200 ms crosses it.
      advance(LearningGame::kEndDelayMs - 100);
      EXPECT_EQ(g->rounds.pIteration, r);  // still waiting
      advance(200);
    }
    // The last win is reported as gameCompleted in place of gameIterationOK: three rounds give
    // startgame, gameIterationOK twice, then gameCompleted.
    std::vector<std::string> expected{"startgame"};
    for (int r = 1; r < c.rounds; ++r) expected.push_back("gameIterationOK");
    expected.push_back("gameCompleted");
    EXPECT_EQ(events, expected);
    EXPECT_EQ(g->rounds.pIteration, c.rounds);
    advance(10000);
    EXPECT_EQ(events.size(), expected.size());
  }
}

TEST_F(LearningGameTest, EventsCarryTheirFields) {
  auto* g = probe("iterations='2'", "<puzzle id='a' level='1'/>");
  // The only puzzle has level 1, yet the event must report the level asked for, 2.
  g->startGame2(2);
  // A wrong answer leaves the round as it is, so the win that follows still carries iteration=1.
  g->wrongAnswer(false);
  g->roundWon();
  advance(3000);
  g->roundWon();
  advance(3000);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "startgame book= level=2 module=probe sceneName=");
  EXPECT_EQ(texts[1], "gameKO iteration=1 maxiterations=2");
  EXPECT_EQ(texts[2], "gameIterationOK iteration=1 maxiterations=2");
  EXPECT_EQ(texts[3], "gameCompleted iteration=2 maxiterations=2");
}

// Whatever ends a game during a round's end delay, nothing of the old game runs afterwards.
TEST_F(LearningGameTest, NothingRunsAfterTheGameIsLeftDuringTheEndDelay) {
  struct Case {
    const char* name;
    bool lastRound;
    std::function<void(LearningGameTest&, ProbeGame&)> interrupt;
    int iterationAfter;  // -1: the game is gone
  };
  const std::vector<Case> cases = {
      {"destroy", false, [](LearningGameTest&, ProbeGame& g) { g.destroy(); }, -1},
      {"destroy before completion", true, [](LearningGameTest&, ProbeGame& g) { g.destroy(); }, -1},
      {"layer torn down", true, [](LearningGameTest& t, ProbeGame&) { t.dropLayers(); }, -1},
      {"restart at a level", false, [](LearningGameTest&, ProbeGame& g) { g.startGame2(1); }, 1},
      {"restart before completion", true, [](LearningGameTest&, ProbeGame& g) { g.startGame2(3); }, 1},
      {"level choice opened", true,
       [](LearningGameTest&, ProbeGame& g) {
         // Registered only when this case runs, since a known popup scene changes startGame() from
         // starting at once to asking for a level.
         pf::engine().scenes().registerScene("scenes.choosegamelevel", [] { return std::make_unique<LevelPopup>(); });
         g.startGame();
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layers.clear();
    events.clear();
    auto* g = probe("iterations='2'", "<puzzle id='a' level='1'/>");
    g->startGame2(1);
    // Plays round one to its end, so the win left pending below belongs to round two of two and
    // would complete the game.
    if (c.lastRound) {
      g->roundWon();
      advance(3000);
    }
    g->roundWon();
    advance(1000);
    // Only what is logged after the interruption counts.
    events.clear();
    c.interrupt(*this, *g);
    advance(10000);
    // A restart logs its own startgame, so the check is for a completion and not for an empty
    // list.
    EXPECT_EQ(countOf("gameCompleted"), 0);
    // The negative value also guards the pointer: in those cases g must not be read any more.
    if (c.iterationAfter >= 0) EXPECT_EQ(g->rounds.pIteration, c.iterationAfter);
  }
}

TEST_F(LearningGameTest, LevelChoiceStartsTheGameAndIsSafeAfterDestroy) {
  pf::engine().scenes().registerScene("scenes.choosegamelevel", [] { return std::make_unique<LevelPopup>(); });
  auto* g = probe("", "<puzzle id='a' level='1'/><puzzle id='b' level='3'/>");
  g->startGame();
  EXPECT_EQ(LevelPopup::shown, 1);
  // Opening the choice is not yet a start; startgame is logged once the callback delivers a level.
  EXPECT_TRUE(events.empty());
  pf::engine().scenes().hideOverlay();
  LevelPopup::callback.call(3);
  EXPECT_EQ(g->pLevel, 3);
  EXPECT_EQ(g->played, std::vector<std::string>{"b"});
  EXPECT_EQ(texts.front(), "startgame book= level=3 module=probe sceneName=");

  // The popup's callback after the scene has gone does nothing.
  g->startGame();
  // Keeps the callback beyond the life of the game it was made for.
  auto cb = LevelPopup::callback;
  layers.clear();
  cb.call(1);
  // The single event is the startgame of the first choice; neither the second startGame() nor the
  // late call added one.
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(LearningGameTest, WithoutALevelPopupTheGameStartsAtLevelOne) {
  pf::PrintCapture log;
  auto* g = probe("", "<puzzle id='a' level='1'/><puzzle id='b' level='2'/>");
  // No popup scene is registered in this test, so startGame() falls back to level 1 and logs that.
  g->startGame();
  EXPECT_EQ(g->pLevel, 1);
  EXPECT_EQ(g->played, std::vector<std::string>{"a"});
  EXPECT_TRUE(log.contains("no level choice"));
}

TEST_F(LearningGameTest, NewRoundRemovesThePreviousOneAndKeepsTheFixedParts) {
  auto* g = probe("", "<puzzle id='a' level='1'/>");
  // Counted before any round, so round pieces added straight to pGameGroup would show as a
  // difference at the end.
  const std::size_t fixed = g->pGameGroup->numChildren();
  g->startGame2(1);
  EXPECT_EQ(g->roundGroup->numChildren(), 1u);
  g->roundWon();
  EXPECT_TRUE(g->rounds.pGameFinished);
  advance(3000);
  EXPECT_FALSE(g->rounds.pGameFinished);
  EXPECT_EQ(g->roundGroup->numChildren(), 1u);
  EXPECT_EQ(g->pGameGroup->numChildren(), fixed);
}

TEST_F(LearningGameTest, SoundsLoadedOnceAndReleasedWithTheGame) {
  auto& audio = dynamic_cast<pf::ChannelAudio&>(*pf::engine().audio());
  auto* g = probe("", "<puzzle id='a' level='1'/>");
  EXPECT_EQ(g->pSoundHandlers.size(), 2u);  // "gameok" is not one of the game's sounds
  EXPECT_EQ(audio.loadedCount(), 2u);
  layers.clear();
  EXPECT_EQ(audio.loadedCount(), 0u);
}

TEST_F(LearningGameTest, SpokenRetryIsReleasedWhenItEnds) {
  auto& audio = dynamic_cast<pf::ChannelAudio&>(*pf::engine().audio());
  // Both numbered recordings exist, so the test holds whichever of them is played.
  for (const char* lang : {"en"})
    for (int n : {1, 2}) {
      const std::string name = std::string("sound/speech/") + lang + "/gamerepeat" + std::to_string(n) + ".mp3";
      std::filesystem::create_directories((dir.path() / name).parent_path());
      std::ofstream(dir.file(name), std::ios::binary) << nolu::testing::tinyWav(300);
    }
  auto* g = probe("", "<puzzle id='a' level='1'/>");
  g->startGame2(1);
  // Taken after the start, so the sounds the game itself holds do not affect the comparison.
  const std::size_t before = audio.loadedCount();
  g->wrongAnswer(true);
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_EQ(audio.loadedCount(), before + 1);
  EXPECT_EQ(activeChannels(), 1);
  // Twice the length of the 300 ms recording, enough for it to end, free its channel and be
  // unloaded.
  advance(600);
  EXPECT_EQ(activeChannels(), 0);
  EXPECT_EQ(audio.loadedCount(), before);
}

TEST(DropTest, RadiusIsStrictAndTheFirstOfEquallyNearWins) {
  using games::nearestTarget;
  using games::withinRadius;
  EXPECT_TRUE(withinRadius({0, 0}, {99.99, 0}, 100));
  EXPECT_FALSE(withinRadius({0, 0}, {60, 80}, 100));  // exactly 100 away
  struct Case {
    const char* name;
    std::vector<pf::Point> targets;
    pf::Point drop;
    std::function<bool(std::size_t)> accepts;
    std::optional<std::size_t> expected;
  };
  // For "nearest" the distances from x 40 are 40, 10 and 160, so index 1 wins. In "nearest taken"
  // the target 10 away is refused and the one 20 away is not tried instead, so a drop never slips
  // to a neighbour. A null accepts refuses nothing.
  const std::vector<Case> cases = {
      {"nearest", {{0, 0}, {50, 0}, {200, 0}}, {40, 0}, nullptr, 1},
      {"equally near: first", {{-30, 0}, {30, 0}}, {0, 0}, nullptr, 0},
      {"at the radius: none", {{100, 0}}, {0, 0}, nullptr, std::nullopt},
      {"nearest taken: none", {{10, 0}, {20, 0}}, {0, 0}, [](std::size_t i) { return i != 0; }, std::nullopt},
      {"no targets", {}, {0, 0}, nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nearestTarget(c.targets, c.drop, 100, c.accepts), c.expected);
  }
}

TEST(GameEventText, FieldsInKeyOrder) {
  pf::Event e;
  e.name = "startgame";
  // Covers an integer, a string, a fraction and a bool, each with its own way of being written as
  // text.
  e.fields = {{"level", 2}, {"module", "abacus"}, {"ratio", 0.5}, {"won", true}};
  EXPECT_EQ(gameEventText(e), "startgame level=2 module=abacus ratio=0.5 won=true");
}

}  // namespace
