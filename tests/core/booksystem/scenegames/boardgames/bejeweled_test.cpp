/*
 * Plays a match-three game on a simulated clock, from dealing and swapping to levels, time and
 * teardown. Many tests call started, which deals a board through startGame and then lays a known
 * one over it, so that runs and refills can be worked out by hand. Touches go to the centre of a
 * gem's image, and advance then lets the glides, the removal of runs and the one-second clock take
 * place. Results are read from the grid, the score and the reported events.
 */
#include "core/booksystem/scenegames/boardgames/bejeweled.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/sceneitems/simpletextitem.h"

using namespace nolu;
using matchthree::Grid;

namespace {

class BejeweledTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (int i = 1; i <= 6; ++i) png("bejeweled/gem" + std::to_string(i) + ".png");
    png("common/play.png");
    for (const char* s : {"levelup", "beep", "gameover", "gameok"}) wav(std::string("snd/") + s + ".wav", 100);
  }
  // A match-three item of six kinds on a board of that size; `inner` adds elements.
  Bejeweled* matchThree(int rows = 8, int columns = 8, const std::string& inner = "") {
    const std::string board = "<board rows='" + std::to_string(rows) + "' columns='" + std::to_string(columns) +
                              "' squaresize='84' left='0' top='0'/>";
    return game<Bejeweled>("boardgames.bejeweled", "",
                           board +
                               "<gems><gem/><gem/><gem/><gem/><gem/><gem/></gems>"
                               "<sound><file id='levelup'>snd/levelup.wav</file><file id='beep'>snd/beep.wav</file>"
                               "<file id='gameover'>snd/gameover.wav</file><file id='gameok'>snd/gameok.wav</file></sound>"
                               "<score left='-500' top='0'><text/><floatingmessage/></score>"
                               "<time left='-500' top='150'><text/></time><message left='0' top='-40'/>" +
                               inner);
  }
  // Started, with the given board laid over the dealt one.
  Bejeweled* started(const char* board, const std::string& inner = "") {
    // The text fixes the size of the game: "112/341" gives 2 rows and 3 columns. The board is laid
    // after startGame because that call deals one of its own.
    const Grid g = Grid::fromText(board);
    auto* game = matchThree(g.rows(), g.columns(), inner);
    game->startGame();
    game->layBoard(g);
    return game;
  }
  // The gem is looked up at each call, so the touch lands wherever its image stands at that
  // moment. The assertion leaves only this helper; the calling test goes on.
  void touchGem(Bejeweled& g, int row, int column, const char* phase = "began") {
    auto gem = g.gemAt(row, column);
    ASSERT_TRUE(gem);
    const pf::Point c = centre(*gem->image);
    pf::engine().injectTouch(phase, c.x, c.y);
  }
  void tapGem(Bejeweled& g, int row, int column) {
    touchGem(g, row, column, "began");
    touchGem(g, row, column, "ended");
  }
  static std::vector<std::string> comboTexts(const Bejeweled& g) {
    std::vector<std::string> out;
    for (const auto& t : g.pFloatingMessages) out.push_back(t->pTextAsString);
    return out;
  }
};

TEST_F(BejeweledTest, ASwapScoresItsRunsAtTheComboReached) {
  struct Case {
    const char* name;
    const char* board;
    matchthree::Cell from, to;
    int points;
    std::vector<std::string> combos;
    const char* shared;  // the diagnostic, or empty
  };
  // In the first case, swapping the 2 at row 1, column 3 with the 1 below it turns "112/341" into
  // "111/342", one run worth 1. The two-run case becomes "111/222", where the second run counts 2,
  // giving 3. In the L case the swap is sideways, and the 1 arriving at row 1, column 3 belongs to
  // a row run and a column run.
  const std::vector<Case> cases = {
      {"run of three", "112/341", {1, 3}, {2, 3}, 1, {}, ""},
      {"run of four", "1121/3415", {1, 3}, {2, 3}, 2, {"Combo!"}, ""},
      {"run of five", "11211/34156", {1, 3}, {2, 3}, 3, {"Super Combo!"}, ""},
      {"two runs of one swap: 1 and 2", "112/221", {1, 3}, {2, 3}, 3, {"Combo!"}, ""},
      {"L: the corner shared", "1121/3415/6314", {1, 3}, {1, 4}, 3, {"Combo!"}, "Gem is in two or more groups at 1 3"},
      {"T: the middle shared", "1121/3145/6154", {1, 3}, {1, 4}, 3, {"Combo!"}, "Gem is in two or more groups at 1 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layers.clear();
    auto* g = started(c.board);
    ASSERT_TRUE(g);
    pf::PrintCapture log;
    tapGem(*g, c.from.row, c.from.column);
    touchGem(*g, c.to.row, c.to.column);
    EXPECT_TRUE(g->pAnimating);
    // The first step runs when the gems have glided over; a second would come 600 ms later.
    advance(Bejeweled::kSwapMs + 50);
    EXPECT_EQ(g->score.total, c.points);
    EXPECT_EQ(g->scoreText(), std::to_string(c.points));
    EXPECT_EQ(comboTexts(*g), c.combos);
    EXPECT_EQ(log.contains("Gem is in two or more groups"), *c.shared != 0);
    if (*c.shared) EXPECT_TRUE(log.contains(c.shared));
  }
}

TEST_F(BejeweledTest, ASwapWithoutARunGoesBackAndCostsNothing) {
  auto* g = started("123/456");
  // The gems and their places are kept from before the swap, because gemAt answers by cell and the
  // same two gems must be followed there and back.
  auto a = g->gemAt(1, 1), b = g->gemAt(1, 2);
  const pf::Point pa{a->image->x, a->image->y}, pb{b->image->x, b->image->y};
  tapGem(*g, 1, 1);
  tapGem(*g, 1, 2);
  advance(Bejeweled::kSwapMs);
  EXPECT_TRUE(g->pAnimating);
  EXPECT_NEAR(a->image->x, pb.x, 1e-6) << "over to the other cell";
  // The way back takes a second kSwapMs, and pAnimating stays set until it ends.
  advance(Bejeweled::kSwapMs + 50);
  EXPECT_FALSE(g->pAnimating);
  EXPECT_EQ(g->gemAt(1, 1), a);
  EXPECT_EQ(a->image->name, "gem1_1");
  EXPECT_NEAR(a->image->x, pa.x, 1e-6);
  EXPECT_NEAR(b->image->x, pb.x, 1e-6);
  EXPECT_EQ(g->score.total, 0);
  EXPECT_EQ(g->grid.text(), "123/456");
}

TEST_F(BejeweledTest, TouchesSelectAndClear) {
  auto* g = started("123/456/123");
  tapGem(*g, 1, 1);
  EXPECT_EQ(g->pSelectedSquare, g->gemAt(1, 1));
  tapGem(*g, 1, 1);  // the selected gem again
  EXPECT_FALSE(g->pSelectedSquare);
  tapGem(*g, 1, 1);
  tapGem(*g, 3, 3);  // not a neighbour: only the selection goes
  EXPECT_FALSE(g->pSelectedSquare);
  EXPECT_FALSE(g->pAnimating);
  EXPECT_EQ(g->grid.text(), "123/456/123");
}

TEST_F(BejeweledTest, LevelTargetsAndTheClock) {
  auto* g = matchThree();
  g->startGame();
  EXPECT_EQ(g->rounds.pIteration, 1);
  EXPECT_EQ(g->pMessage->pTextAsString, "Level 1");
  EXPECT_EQ(g->pTime, 45);
  EXPECT_EQ(g->timeText(), "0:45");
  advance(1000);
  EXPECT_EQ(g->timeText(), "0:44");
  // Level 1 needs 10 points. Adding 12 opens level 2 and drops the 2 left over; 5 and then 6 reach
  // the 11 of level 2 exactly; 11 stops one short of 12.
  struct Step {
    int points;
    int level, target, levelScore;
  };
  // Surplus points are not carried into the next level.
  for (const auto& s : std::vector<Step>{{12, 2, 11, 0}, {5, 2, 11, 5}, {6, 3, 12, 0}, {11, 3, 12, 11}}) {
    g->updateScore(s.points);
    EXPECT_EQ(g->rounds.pIteration, s.level);
    EXPECT_EQ(g->score.target, s.target);
    EXPECT_EQ(g->score.level, s.levelScore);
  }
  // The total keeps what the levels drop: 12 + 5 + 6 + 11.
  EXPECT_EQ(g->score.total, 34);
  EXPECT_EQ(g->pMessage->pTextAsString, "Level 3");
  EXPECT_EQ(g->pTime, 45) << "a new level brings 45 seconds";
  advance(35000);
  EXPECT_EQ(g->timeText(), "0:10");
  EXPECT_LT(g->pTimeText->pDisplayGroup->xScale, 0.5) << "the last ten seconds pulse";
}

TEST_F(BejeweledTest, TheTimeRunningOutDuringACascadeOpensNoLevel) {
  auto* g = started("112/341/562");
  advance(44800);  // one second left, nearly gone
  ASSERT_EQ(g->pTime, 1);
  g->score.level = 9;  // the next point reaches level 1's target
  // At 44.8 s the last tick is 200 ms away and the swap takes longer than that, so the time ends
  // with the gems still gliding.
  tapGem(*g, 1, 3);
  touchGem(*g, 2, 3);
  advance(400);  // the tick at 45 s, then the gems arrive and the run goes
  EXPECT_TRUE(g->timeIsUp());
  // Only a lower bound is given because the refill is not scripted and may form further runs.
  EXPECT_GE(g->score.total, 1) << "points after the time still count";
  EXPECT_EQ(g->rounds.pIteration, 1) << "but open no level";
  EXPECT_TRUE(g->rounds.pGameFinished);
  EXPECT_FALSE(g->clockRunning());
  EXPECT_EQ(g->pMessage->pTextAsString, "Game Over");
  advance(10000);
  EXPECT_EQ(countOf("gameCompleted"), 1);
  EXPECT_EQ(texts.back(), "gameCompleted score=" + std::to_string(g->score.total));
  EXPECT_EQ(g->rounds.pIteration, 1);
}

TEST_F(BejeweledTest, ABoardWithoutAMoveLeftStaysLockedToTheEndOfTheClock) {
  // Swapping the 1 at row 2, column 3 with the 3 below makes "234/563/111". The bottom row goes,
  // the two rows above fall by one and the top row is refilled. The script is installed after
  // started, so dealing uses up none of its numbers.
  auto* g = started("234/561/113");
  // The refill of the emptied top row: 6 1 2, leaving "612/234/563", where nothing lines up.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{6, 1, 2}));
  pf::PrintCapture log;
  tapGem(*g, 2, 3);
  touchGem(*g, 3, 3);
  advance(Bejeweled::kSwapMs + 50);
  EXPECT_EQ(g->grid.text(), "612/234/563");
  EXPECT_TRUE(log.contains("No More Solutions"));
  EXPECT_TRUE(g->pAnimating);
  tapGem(*g, 2, 1);
  tapGem(*g, 3, 1);
  advance(1000);
  EXPECT_EQ(g->grid.text(), "612/234/563") << "touches do nothing";
  EXPECT_EQ(countOf("gameCompleted"), 0);
  // Another 46 s outlasts the 45 s clock, which is what finally ends the game.
  advance(46000);
  EXPECT_EQ(countOf("gameCompleted"), 1);
  EXPECT_EQ(texts.back(), "gameCompleted score=1");
}

TEST_F(BejeweledTest, WithAPlayButtonTheBoardWaitsBehindItAndLevelOneStartsAtTheRelease) {
  auto* g = matchThree(8, 8, "<playbutton width='200' height='200' left='666' top='480'>play.png</playbutton>");
  g->startGame();
  EXPECT_EQ(events, (std::vector<std::string>{"startgame"}));
  EXPECT_TRUE(g->pBlackBg->isVisible);
  EXPECT_TRUE(g->pBoardGroup) << "dealt behind the overlay";
  EXPECT_LT(g->pDisplayGroup->indexOf(g->pBoardGroup.get()), g->pDisplayGroup->indexOf(g->pBlackBg.get()));
  EXPECT_EQ(g->rounds.pIteration, 0);
  EXPECT_FALSE(g->clockRunning());
  advance(1500);  // the button has popped in
  EXPECT_EQ(g->pTime, 0);
  const pf::Point c = centre(*g->pPlayButton);
  pf::engine().injectTouch("began", c.x, c.y);
  pf::engine().injectTouch("ended", c.x, c.y);
  EXPECT_FALSE(g->pBlackBg->isVisible);
  // 950 ms and then 100 ms bracket the start of level 1, about one second after the release.
  advance(950);
  EXPECT_EQ(g->rounds.pIteration, 0);
  advance(100);
  EXPECT_EQ(g->rounds.pIteration, 1);
  EXPECT_TRUE(g->clockRunning());
  EXPECT_EQ(g->pMessage->pTextAsString, "Level 1");
  advance(1000);
  EXPECT_EQ(g->pTime, 44);
}

TEST_F(BejeweledTest, ARestartDealsANewBoardWithOneClock) {
  auto* g = matchThree();
  g->startGame();
  g->updateScore(14);
  advance(5000);
  g->startGame();  // the popup's restart
  EXPECT_EQ(g->rounds.pIteration, 1);
  EXPECT_EQ(g->score.total, 0);
  EXPECT_EQ(g->scoreText(), "0");
  // A dealt board must offer at least four solutions and contain no finished run.
  EXPECT_GE(g->solutions().size(), 4u);
  EXPECT_TRUE(matchthree::getExplosionGroups(g->grid).empty());
  advance(3000);
  // This is 45 minus the 3 s just passed. A clock left over from the first game would have counted
  // the time down further.
  EXPECT_EQ(g->pTime, 42);
  EXPECT_EQ(countOf("startgame"), 2);
}

TEST_F(BejeweledTest, TheDragHintGoesForGoodAfterFourShowings) {
  auto* g = matchThree();
  g->startGame();
  ASSERT_TRUE(g->hint);
  g->pShowed = Bejeweled::kHintShowings + 1;
  // The swap below turns the first row into "11134343", the successful move after which the hint
  // is gone. pShowed was set past the limit by hand instead of waiting for the showings.
  g->layBoard(Grid::fromText("11234343/34125656/56565656/65656565/56565656/65656565/56565656/65656565"));
  tapGem(*g, 1, 3);
  touchGem(*g, 2, 3);
  advance(Bejeweled::kSwapMs + 50);
  EXPECT_FALSE(g->hint);
  EXPECT_FALSE(g->pInstructions);
  g->startGame();
  EXPECT_FALSE(g->hint) << "not even after a restart";
}

TEST_F(BejeweledTest, TeardownLeavesNothingRunning) {
  auto* g = started("112/341/562");
  tapGem(*g, 1, 3);
  touchGem(*g, 2, 3);
  // The game is destroyed with a swap in flight and the clock running. The minute that follows
  // outlasts both, so a leftover timer would have time to report.
  g->destroy();
  EXPECT_TRUE(g->scope.empty());
  EXPECT_FALSE(g->pDisplayGroup);
  advance(60000);
  EXPECT_EQ(countOf("gameCompleted"), 0);
}

}  // namespace
