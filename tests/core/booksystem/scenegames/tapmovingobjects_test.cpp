/*
 * Plays a game of tapping objects that are created on a timer and move across the screen, until a
 * target count is reached. Two static rules are tested first: when an object has passed its end
 * line, and when a kind would be made beyond it. The other tests build a game from XML, tap the
 * middle of an object's picture and move the clock, which drives creation, motion, the progress
 * bar and the end delay. pObjects holds the objects on screen; a tap or a passed end line takes
 * one out and makes room for another.
 */
#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/scenegames/tapmovingobjects.h"
#include "support/xml.h"

using namespace nolu;
using gametest::GameFixture;

namespace {

TEST(TapRules, EndLines) {
  struct Case {
    double x, y, dx, dy;
    bool passed;
  };
  // End lines at x 500, y 400.
  const std::vector<Case> cases = {
      {501, 0, 5, 0, true},    {499, 0, 5, 0, false}, {499, 0, -5, 0, true}, {600, 0, 0, 0, false},
      {0, 401, 0, 3, true},    {0, 399, 0, -3, true}, {0, 401, 0, -3, false}, {600, 0, 0, 2, false},
  };
  // A line counts only for movement towards it. At x 501 moving right the line at 500 is passed,
  // as it is at 499 moving left, but at x 600 an object that stands still or moves only down has
  // passed nothing.
  for (const auto& c : cases)
    EXPECT_EQ(TapMovingObjects::passedEnd(c.x, c.y, c.dx, c.dy, 500, 400), c.passed) << c.x << "," << c.y;
}

// A kind made past an end line it heads for would leave before it is ever seen.
TEST(TapRules, KindsMadePastTheirEndLine) {
  struct Case {
    const char* box;
    const char* end;
    const char* speed;
    bool gravity;
    bool past;
  };
  // A creation box is two corners, x and y each, and a speed is the least and greatest step in x,
  // then in y. With "-7,-4,-1,1" the object moves left and may go up or down, so both directions
  // of y have to be considered.
  const std::vector<Case> cases = {
      {"-60,300,-60,780", "1400,0", "3,6,0,0", false, false},     // crosses to the right
      {"1400,290,1400,480", "-60,0", "-7,-4,-1,1", false, true},  // may drift down, already below y 0
      {"1400,290,1400,480", "-60,1000", "-7,-4,-1,1", false, false},
      {"100,200,100,200", "50,0", "5,5,0,0", false, true},      // moves right from past x 50
      {"100,200,100,200", "50,0", "-5,-5,0,0", false, false},   // moves left towards x 50
      {"200,1040,1130,1040", "0,0", "-1,1,0,0", true, false},   // thrown: no end lines
  };
  for (const auto& c : cases) {
    auto node = nolu::testing::xml(std::string("<item creationbox='") + c.box + "' endcoordinates='" + c.end + "' speed='" +
                                  c.speed + "'" + (c.gravity ? " gravity='400,400'" : "") + ">a.png</item>");
    EXPECT_EQ(TapMovingObjects::madePastEnd(TapMovingObjects::readKind(node)), c.past) << c.box << " " << c.end << " " << c.speed;
  }
}

class TapTest : public GameFixture {
 protected:
  // The same kind is repeated copies times, so the default gives a list of two and 1 gives the
  // lone element.
  TapMovingObjects* tapping(const std::string& puzzle, const std::string& kind, int iterations = 2, int copies = 2) {
    std::string kinds;
    for (int i = 0; i < copies; ++i) kinds += kind;
    auto* g = game<TapMovingObjects>(
        "tapmovingobjects", "iterations='" + std::to_string(iterations) + "'",
        std::string(gametest::kSounds) +
            "<progressbar width='400' height='40' startx='100' endx='700' starty='80'>slot.png</progressbar>"
            "<score left='1000' top='80' fontsize='40'/><mask>bg1.png</mask><objects>" +
            kinds + "</objects><puzzles><puzzle level='1' " + puzzle + "/></puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  void tapObject(const TapMovingObjects& g, std::size_t i = 0) {
    // A failed assertion here ends only this helper; the test that called it goes on.
    ASSERT_LT(i, g.pObjects.size());
    const pf::Point c = centre(*g.pObjects[i]->picture);
    pf::engine().tap(c.x, c.y);
  }
  // Objects of this kind stand on one point and never leave by themselves, so only taps remove
  // them.
  static constexpr const char* kStill =
      "<item width='60' height='60' creationbox='300,400,300,400' endcoordinates='2000,2000' speed='0,0,0,0'>apple.png</item>";
};

TEST_F(TapTest, TapsCountToTheTargetAndFastTapsFillTheBar) {
  auto* g = tapping("numitemstocomplete='3' creationdelay='100' maxitemsonscreen='5'", kStill);
  EXPECT_EQ(g->scoreText, "0/3");
  // The first object is there as soon as the round starts, without waiting for the creation delay.
  ASSERT_EQ(g->pObjects.size(), 1u);
  // A creation box of one point puts every object there.
  EXPECT_DOUBLE_EQ(g->pObjects[0]->picture->x, 300);
  EXPECT_DOUBLE_EQ(g->pObjects[0]->picture->y, 400);
  advance(250);
  ASSERT_GE(g->pObjects.size(), 2u);
  // Three taps 100 ms apart, each well inside the last one's bar tween.
  tapObject(*g);
  EXPECT_EQ(g->scoreText, "1/3");
  advance(100);
  tapObject(*g);
  EXPECT_EQ(g->scoreText, "2/3");
  EXPECT_EQ(countOf("gameOK"), 2);
  // Slightly more than one creation delay, so that there is an object left for the third tap.
  advance(120);
  ASSERT_FALSE(g->pObjects.empty());
  tapObject(*g);
  EXPECT_EQ(g->scoreText, "3/3");
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  EXPECT_EQ(g->stars.points.size(), 3u);
  advance(400);
  // Three taps cover the way from 100 to 700. Each one starts while the bar is still moving from
  // the last, and the bar must reach the full end all the same.
  EXPECT_NEAR(g->pProgressBar->x, 700, 1e-9);
  // No more spawns while the round waits; the next round puts the bar back.
  const auto left = g->pObjects.size();
  advance(1000);
  EXPECT_EQ(g->pObjects.size(), left);
  advance(800);
  EXPECT_EQ(g->rounds.pIteration, 2);
  EXPECT_DOUBLE_EQ(g->pProgressBar->x, 100);
  EXPECT_EQ(g->pObjects.size(), 1u);
}

TEST_F(TapTest, SpawnsStopAtTheMaximumOnScreen) {
  auto* g = tapping("creationdelay='100' maxitemsonscreen='2'", kStill);
  // Ten creation delays pass, but the limit of two holds. A tap then frees one place, and the next
  // delay fills it.
  advance(1000);
  EXPECT_EQ(g->pObjects.size(), 2u);
  tapObject(*g);
  EXPECT_EQ(g->pObjects.size(), 1u);
  advance(120);
  EXPECT_EQ(g->pObjects.size(), 2u);
}

TEST_F(TapTest, MovingObjectLeavesPastItsEndLine) {
  // The long creation delay keeps the first object the only one, so an empty list later means that
  // this object has left.
  auto* g = tapping("creationdelay='100000' maxitemsonscreen='2' speedfactor='2'",
                    "<item width='60' height='60' creationbox='100,300,100,300' endcoordinates='200,0' speed='5,5,0,0'>apple.png</item>");
  ASSERT_EQ(g->pObjects.size(), 1u);
  auto picture = g->pObjects[0]->picture;
  // Three frames at 30 a second, in steps of 10, bring it from 100 to 130.
  advance(1000.0 / 30 * 3);
  EXPECT_DOUBLE_EQ(picture->x, 130);  // 10 a frame: the speed factor doubles the step
  EXPECT_DOUBLE_EQ(picture->y, 300);
  // Eleven frames in all put it at 210, past the end line at 200.
  advance(1000.0 / 30 * 8);
  EXPECT_TRUE(g->pObjects.empty());
}

TEST_F(TapTest, ThrownObjectRisesFallsAndGoes) {
  auto* g = tapping("creationdelay='100000' maxitemsonscreen='2'",
                    "<item width='60' height='60' creationbox='300,900,300,900' endcoordinates='0,0' speed='5,5,0,0' gravity='400,400'>apple.png</item>");
  ASSERT_EQ(g->pObjects.size(), 1u);
  auto picture = g->pObjects[0]->picture;
  advance(400);
  // Made at y 900, it is now well up the screen. The end line at y 0 would remove an object moving
  // down at this height, but thrown ones ignore end lines and go only after falling back.
  EXPECT_TRUE(picture->y >= 300 && picture->y <= 600);
  advance(450);
  EXPECT_TRUE(g->pObjects.empty());
}

TEST_F(TapTest, LastRoundClearsTheScreenAndCompletesLater) {
  auto* g = tapping("numitemstocomplete='1' creationdelay='50' maxitemsonscreen='4'", kStill, 1);
  advance(300);
  ASSERT_GE(g->pObjects.size(), 2u);
  tapObject(*g);
  // The winning tap of the last round removes the untapped objects too, at once and not after the
  // delay.
  EXPECT_TRUE(g->pObjects.empty());
  EXPECT_EQ(countOf("gameIterationOK"), 0);
  advance(2000);
  EXPECT_EQ(countOf("gameCompleted"), 0);
  // The end delay runs out between 2000 and 2150 ms after the tap.
  advance(150);
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

TEST_F(TapTest, DestroyDuringTheEndDelayLeavesNothingRunning) {
  auto* g = tapping("numitemstocomplete='1' creationdelay='50' maxitemsonscreen='4'", kStill);
  tapObject(*g);
  ASSERT_EQ(countOf("gameIterationOK"), 1);
  g->destroy();
  // The end delay was pending when the game was destroyed, so an empty scope shows that it was
  // cancelled and not merely left to run out.
  EXPECT_TRUE(g->scope.empty());
  advance(3000);
  EXPECT_EQ(countOf("gameCompleted"), 0);
}

// A lone object kind is a list of one.
TEST_F(TapTest, LoneObjectKindPlays) {
  auto* g = tapping("numitemstocomplete='2' creationdelay='100' maxitemsonscreen='3'", kStill, 2, 1);
  ASSERT_EQ(g->pXMLObjects.size(), 1u);
  ASSERT_EQ(g->pObjects.size(), 1u);
  tapObject(*g);
  EXPECT_EQ(g->scoreText, "1/2");
}

// A picture that cannot be read leaves a stand-in of its size: the round still plays.
TEST_F(TapTest, MissingObjectPictureStillPlays) {
  auto* g = tapping("numitemstocomplete='2' creationdelay='100' maxitemsonscreen='3'",
                    "<item width='60' height='40' creationbox='300,400,300,400' endcoordinates='2000,2000' speed='0,0,0,0'>gone.png</item>");
  ASSERT_EQ(g->pObjects.size(), 1u);
  const pf::Bounds b = g->pObjects[0]->picture->contentBounds();
  EXPECT_NEAR(b.width(), 60, 1e-9);
  EXPECT_NEAR(b.height(), 40, 1e-9);
  tapObject(*g);
  EXPECT_EQ(g->scoreText, "1/2");
}

}  // namespace
