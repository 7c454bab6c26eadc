/*
 * Plays a find-the-places picture game on a running engine and checks which taps count, how
 * puzzles follow one another and what the hint does. Each engine test builds one game from puzzle
 * XML, starts it, taps the centres of its display objects and reads the result from the game's
 * fields and the recorded event names. Steps of advance() carry the game through the stages of a
 * hint.
 */
#include "core/booksystem/scenegames/findthedifferences.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"

using namespace nolu;
using gametest::GameFixture;
using gametest::kSounds;

namespace {

TEST(FindTheDifferencesJudging, TapOnAPlace) {
  struct Case {
    bool won, hinting, found, finds;
  };
  // A tap finds a place only while all three flags are down; each later row raises a single flag,
  // which is enough to block it.
  for (const Case& c : std::vector<Case>{{false, false, false, true},
                                         {true, false, false, false},
                                         {false, true, false, false},
                                         {false, false, true, false}})
    EXPECT_EQ(FindTheDifferences::tapFinds(c.won, c.hinting, c.found), c.finds);
}

class FindTheDifferencesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* f : {"pic1.png", "pic2.png", "marker.png", "hint.png", "hinton.png"}) png(f);
  }
  // Places stand 150 apart in one row, so three of them get x 300, 450 and 600, all at y 250. A
  // tap well below that row hits the picture but no place.
  static std::string puzzle(int level, const char* file, int places) {
    std::string s = "<puzzle level='" + std::to_string(level) + "'><image width='600' height='400' x='500' y='300'>" +
                    file + "</image><differences>";
    for (int i = 0; i < places; ++i) s += "<position x='" + std::to_string(300 + 150 * i) + "' y='250'/>";
    return s + "</differences></puzzle>";
  }
  FindTheDifferences* differences(const std::string& puzzles, const std::string& attrs = "") {
    auto* g = game<FindTheDifferences>(
        "findthedifferences", attrs,
        std::string(kSounds) +
            "<hint image='hint.png' selectedimage='hinton.png' width='80' height='80' left='1000' top='60'/>"
            "<marker width='60' height='60'>marker.png</marker><puzzles>" + puzzles + "</puzzles>");
    return g;
  }
  void tapOn(const pf::DisplayObject& o) {
    const pf::Point c = centre(o);
    pf::engine().tap(c.x, c.y);
  }
  std::string pictureFile(FindTheDifferences& g) {
    auto img = std::dynamic_pointer_cast<pf::Image>(g.pBackgroundImage);
    return img ? img->file : "";
  }
};

TEST_F(FindTheDifferencesTest, StartsAtOnceAndPlaysEveryPuzzleWhateverItsLevel) {
  // The levels run 3, 1, 2, so a game that filtered or sorted by level would show pic2.png first.
  auto* g = differences(puzzle(3, "pic1.png", 1) + puzzle(1, "pic2.png", 1) + puzzle(2, "pic1.png", 1));
  g->startGame();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "startgame");
  EXPECT_NE(texts[0].find("level=1"), std::string::npos);
  // The event reports level 1 although the game itself holds no level.
  EXPECT_FALSE(g->pLevel);
  std::vector<std::string> seen;
  for (int r = 0; r < 4; ++r) {
    // Keeps the last eight characters, the length of "pic1.png", so a folder in front of the name
    // does not matter.
    seen.push_back(pictureFile(*g).substr(pictureFile(*g).size() - 8));
    // Moves on without winning. The fourth round comes back to the first puzzle, hence pic1.png
    // twice at the end.
    g->nextIteration();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"pic1.png", "pic2.png", "pic1.png", "pic1.png"}));
}

TEST_F(FindTheDifferencesTest, FindingThePlaces) {
  // Two iterations keep this round from being the last, so winning it logs gameIterationOK and not
  // gameCompleted.
  auto* g = differences(puzzle(1, "pic1.png", 3), "iterations='2'");
  g->startGame();
  ASSERT_EQ(g->pDifferences.size(), 3u);
  // A miss on the picture, away from every place.
  pf::engine().tap(centre(*g->pBackgroundImage).x, centre(*g->pBackgroundImage).y + 150);
  EXPECT_EQ(countOf("gameKO"), 1);
  tapOn(*g->pDifferences[0]);
  EXPECT_EQ(g->pDifferences[0]->alpha, 1);
  EXPECT_EQ(countOf("gameOK"), 1);
  EXPECT_EQ(g->stars.points.size(), 1u);
  // A found place again: nothing at all.
  advance(800);
  tapOn(*g->pDifferences[0]);
  EXPECT_EQ(countOf("gameOK"), 1);
  EXPECT_EQ(countOf("gameKO"), 1);
  tapOn(*g->pDifferences[1]);
  tapOn(*g->pDifferences[2]);
  // The last place wins the round instead of a third "gameOK".
  EXPECT_EQ(countOf("gameOK"), 2);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  // Misses still count after the win; the hint does not start.
  pf::engine().tap(centre(*g->pBackgroundImage).x, centre(*g->pBackgroundImage).y + 150);
  EXPECT_EQ(countOf("gameKO"), 2);
  tapOn(*g->pHintButton);
  EXPECT_FALSE(g->pShowingHint);
  EXPECT_TRUE(g->pNormal->isVisible);
}

TEST_F(FindTheDifferencesTest, HintFlashesThePlacesNotFound) {
  auto* g = differences(puzzle(1, "pic1.png", 3));
  g->startGame();
  // One place is found beforehand, to tell places the hint must leave alone from those it flashes.
  tapOn(*g->pDifferences[0]);
  advance(800);
  tapOn(*g->pHintButton);
  EXPECT_TRUE(g->pShowingHint);
  EXPECT_TRUE(g->pSelected->isVisible);
  advance(300);
  EXPECT_NEAR(g->pDifferences[1]->alpha, 1, 1e-6);
  // Taps on places do nothing during the hint; a second hint neither.
  tapOn(*g->pDifferences[1]);
  tapOn(*g->pHintButton);
  EXPECT_EQ(countOf("gameOK"), 1);
  // 1500 ms after the hint began it is over and the places not found are transparent again.
  advance(1200);
  EXPECT_FALSE(g->pShowingHint);
  EXPECT_TRUE(g->pNormal->isVisible);
  EXPECT_NEAR(g->pDifferences[1]->alpha, 0, 1e-6);
  EXPECT_NEAR(g->pDifferences[0]->alpha, 1, 1e-6);  // found places stay
  tapOn(*g->pDifferences[1]);
  EXPECT_EQ(countOf("gameOK"), 2);
}

}  // namespace
