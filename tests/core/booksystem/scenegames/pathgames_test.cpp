/*
 * Drives the maze, gravity maze, series and shortest path games and the tilt hint through touches,
 * readings and time. game() builds a game from XML text, startGame() lays out a round, and input
 * then goes in through pf::engine(). advance() lets moves, flights and timers run, so a test calls
 * it where the next input must meet a game at rest. Results are read from the games' own fields
 * and from the events counted with countOf(). Messages about unplayable puzzles come while a game
 * is built, so PrintCapture is created before game().
 */
#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/scenegames/instructions/accelerometer.h"
#include "core/booksystem/scenegames/mazewitharrows.h"
#include "core/booksystem/scenegames/mazewithgravity.h"
#include "core/booksystem/scenegames/series.h"
#include "core/booksystem/scenegames/shortestpath.h"

using namespace nolu;
using gametest::GameFixture;
using gametest::kSounds;

namespace {

class PathGames : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* f : {"floor.png", "wall.png", "ch.png", "goal.png", "arrow.png", "common/accelerometericon.png",
                          "kind1.png", "kind2.png", "kind3.png", "slot.png"})
      png(f);
  }
  // Holds exactly one pair. The test with two pairs searches this text for that pair word for
  // word, so a change here has to be made there too.
  static std::string mazeElements() {
    return "<cell width='100' height='100'>floor.png</cell><wall width='100' height='16'>wall.png</wall>"
           "<maze x='500' y='334' maxwidth='800' maxheight='600'/>"
           "<objects><pair><character width='60' height='60'>ch.png</character>"
           "<object width='80' height='80'>goal.png</object></pair></objects>";
  }
  // Builds the game but does not start it, so tests can look at it, or clear the events, before
  // the first round.
  MazeWithArrows* arrows(const std::string& puzzles = "<puzzle rows='3' columns='4'/>") {
    std::string buttons = "<buttons left='1000' top='300'>";
    const char* ids[] = {"upbutton", "downbutton", "leftbutton", "rightbutton"};
    // Offsets from the buttons' common place, in the order of ids. With 130 between the places and
    // 110 for the size the pictures do not overlap, so a touch at one button's centre cannot hit
    // another.
    const int at[][2] = {{0, -130}, {0, 130}, {-130, 0}, {130, 0}};
    for (int i = 0; i < 4; ++i)
      buttons += std::string("<item id='") + ids[i] + "' type='image' left='" + std::to_string(at[i][0]) + "' top='" +
                 std::to_string(at[i][1]) + "' width='110' height='110'><file>arrow.png</file></item>";
    buttons += "</buttons>";
    return game<MazeWithArrows>("mazewitharrows", "iterations='2'",
                                kSounds + mazeElements() + buttons + "<puzzles>" + puzzles + "</puzzles>");
  }
  // Sends one phase of a touch to the centre of the arrow for d. "began" and "ended" need the same
  // id to count as one finger, and different ids hold several buttons at once.
  void press(MazeWithArrows& g, gridpath::Direction d, const std::string& phase, int id = 0) {
    const pf::Point c = centre(*g.arrowGroups.at(d));
    pf::engine().injectTouch(phase, c.x, c.y, id);
  }
};

// Column 0 is the entrance outside the maze, from which east is the one way in. The first maze
// column is 1.
TEST_F(PathGames, ArrowsOnlyEnterEastAndBumpOtherwise) {
  auto* g = arrows();
  ASSERT_TRUE(g);
  g->startGame();
  ASSERT_EQ(g->pMaze.rows(), 3);
  // Drops whatever the start has sent, so that the check for no events speaks of the bumps alone.
  events.clear();
  for (auto d : {gridpath::kNorth, gridpath::kSouth, gridpath::kWest}) {
    press(*g, d, "began");
    press(*g, d, "ended");
    EXPECT_EQ(g->pColumn, 0);
  }
  EXPECT_TRUE(events.empty());  // bumps send nothing
  press(*g, gridpath::kEast, "began");
  press(*g, gridpath::kEast, "ended");
  EXPECT_EQ(g->pColumn, 1);
  EXPECT_EQ(countOf("gameOK"), 1);
  // Lets the step finish. A press during a move is ignored, so without the wait the west press
  // would leave the column at 1 whether a wall stood there or not.
  advance(400);
  // The grid decides: the start cell's west wall stands although the picture shows it open.
  press(*g, gridpath::kWest, "began");
  press(*g, gridpath::kWest, "ended");
  EXPECT_EQ(g->pColumn, 1);
}

// Guards against reordering the previous game's list instead of the document's. With two pairs,
// swapping the last result each time would give second, first, second, and game 2 would fail.
TEST_F(PathGames, EveryNewGameDrawsThePairOrderFromTheDocument) {
  // Two pairs always play second first, in the first game and in every new one.
  std::string two = mazeElements();
  const std::string one = "<objects><pair><character width='60' height='60'>ch.png</character>"
                          "<object width='80' height='80'>goal.png</object></pair>";
  // The second pair goes in right behind the first, still inside the objects element. If the
  // search text were not found, replace() would throw.
  two.replace(two.find(one), one.size(),
              one + "<pair><character width='60' height='60'>kind1.png</character>"
                    "<object width='80' height='80'>kind2.png</object></pair>");
  std::string buttons = "<buttons left='1000' top='300'>";
  // These buttons have no offsets of their own, which does no harm because this test presses none
  // of them.
  for (const char* id : {"upbutton", "downbutton", "leftbutton", "rightbutton"})
    buttons += std::string("<item id='") + id + "' type='image' width='110' height='110'><file>arrow.png</file></item>";
  buttons += "</buttons>";
  auto* g = game<MazeWithArrows>("mazewitharrows", "iterations='2'",
                                 kSounds + two + buttons + "<puzzles><puzzle rows='3' columns='4'/></puzzles>");
  ASSERT_TRUE(g);
  const auto document = g->pItemXML->child("objects")->childList("pair");
  ASSERT_EQ(document.size(), 2u);
  for (int game = 1; game <= 3; ++game) {
    g->startGame();
    ASSERT_EQ(g->pXMLObjCharacterPairs.size(), 2u);
    EXPECT_EQ(g->pXMLObjCharacterPairs[0], document[1]) << "game " << game;
    EXPECT_EQ(g->pairCursor, 1u) << "game " << game;  // the first round plays the first of that order
  }
}

// Releases that arrive in mid-move must still undo the press: the button regains its size and the
// finger its freedom, but no step follows.
TEST_F(PathGames, ASecondButtonReleasedDuringAMoveIsLetGo) {
  auto* g = arrows();
  ASSERT_TRUE(g);
  g->startGame();
  // Finger 1 presses down while finger 2 enters the maze; finger 1 lets go during the move.
  press(*g, gridpath::kSouth, "began", 1);
  press(*g, gridpath::kEast, "began", 2);
  press(*g, gridpath::kEast, "ended", 2);
  // No time has passed since the release, so the step east is still running when finger 1 lets go.
  ASSERT_TRUE(g->pAnimating);
  press(*g, gridpath::kSouth, "ended", 1);
  for (auto& [d, b] : g->arrowGroups) EXPECT_EQ(b->xScale, 1) << gridpath::directionName(d);
  EXPECT_EQ(pf::engine().focus(1), nullptr);
  EXPECT_EQ(pf::engine().focus(2), nullptr);
  EXPECT_EQ(g->pColumn, 1);  // the release during the move moved nothing
  // A press during the move does not shrink its button.
  press(*g, gridpath::kSouth, "began", 3);
  EXPECT_EQ(g->arrowGroups.at(gridpath::kSouth)->xScale, 1);
  press(*g, gridpath::kSouth, "ended", 3);
}

// Plays a whole maze along the computed route. The route starts at the entrance, row 1 and column
// 0, and its first cell is no step, hence the loop from 1.
TEST_F(PathGames, FollowingTheWayOutWinsOnceAndTheNextMazeComes) {
  auto* g = arrows();
  ASSERT_TRUE(g);
  g->startGame();
  auto route = gridpath::routeToExit(g->pMaze, {1, 0});
  for (std::size_t i = 1; i < route.size(); ++i) {
    const auto a = route[i - 1], b = route[i];
    // Neighbouring cells of the route differ in either row or column, so the sign of that
    // difference gives the arrow.
    const auto d = b.row < a.row ? gridpath::kNorth : b.row > a.row ? gridpath::kSouth
                 : b.column < a.column ? gridpath::kWest : gridpath::kEast;
    press(*g, d, "began");
    press(*g, d, "ended");
    // Each step has to end before the next press, or that press would be dropped and the piece
    // would leave the route.
    advance(350);
  }
  EXPECT_TRUE(g->rounds.pGameFinished);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  // A route of six cells has five steps: four send gameOK and the fifth sends gameIterationOK
  // instead.
  EXPECT_EQ(countOf("gameOK"), static_cast<int>(route.size()) - 2);  // the winning step sends none
  EXPECT_FALSE(g->pObject->isVisible);
  press(*g, gridpath::kWest, "began");
  press(*g, gridpath::kWest, "ended");
  // With four maze columns, 5 is the place just outside the exit. The west press after the win has
  // not moved the piece back.
  EXPECT_EQ(g->pColumn, 5);
  advance(2500);
  EXPECT_EQ(g->rounds.pIteration, 2);
  EXPECT_EQ(g->pColumn, 0);
}

// Each of the three puzzles is refused for its own reason when the game is built, which leaves the
// list of puzzles empty.
TEST_F(PathGames, HopelessMazeSizesAreLeftOut) {
  pf::PrintCapture capture;
  auto* g = arrows("<puzzle rows='1' columns='5'/><puzzle rows='4' columns='2'/><puzzle rows='2' columns='3'/>");
  ASSERT_TRUE(g);
  EXPECT_TRUE(capture.contains("one row"));
  EXPECT_TRUE(capture.contains("two columns"));
  EXPECT_TRUE(capture.contains("2 x 3"));
  g->startGame();  // nothing to play, and no endless retry
  EXPECT_EQ(g->pMaze.rows(), 0);
}

TEST_F(PathGames, GravityTiltDismissesTheHintAndTheListenerGoesWithTheGame) {
  auto* g = game<MazeWithGravity>("mazewithgravity", "", kSounds + mazeElements() +
                                                             "<puzzles><puzzle rows='3' columns='4'/></puzzles>");
  ASSERT_TRUE(g);
  // The handle is copied so that the group can still be asked after destroy().
  auto hint = g->pAccelerometerInstructions->pDisplayGroup;
  ASSERT_TRUE(hint);
  // As a child of the stage the hint does not go away with the game's groups, so the game has to
  // remove it itself.
  EXPECT_EQ(hint->parent(), pf::engine().stage());  // outside the game's groups
  // Before a level: tilting already counts.
  for (int i = 0; i < 50; ++i) pf::engine().injectAccelerometer(0, 0, -1, 0.5, 0.5, 0);
  EXPECT_TRUE(g->hintReady);
  g->startGame();
  advance(600);
  EXPECT_EQ(hint->alpha, 0);  // it stays away once dismissed
  // Lying flat: no gravity; tilted: the ball rolls.
  pf::engine().injectAccelerometer(0, 0, -1);
  EXPECT_EQ(g->world->gravity().x, 0);
  pf::engine().injectAccelerometer(0, 0.5, -0.8);
  // The reading's second value drives the world's horizontal gravity with the sign turned: 0.5
  // times -9.8 gives -4.9.
  EXPECT_FLOAT_EQ(static_cast<float>(g->world->gravity().x), -4.9f);
  g->destroy();
  EXPECT_TRUE(hint->isDestroyed());
  // A listener still registered here would run on a destroyed game, and the time that follows
  // gives leftover timers their chance to fire.
  pf::engine().injectAccelerometer(0, 0.5, -0.8, 1, 1, 0);  // reaches nothing
  advance(100);
}

// Takes the hint through its life without a game: hidden when built, half transparent once
// started, faded out by hide(), and deaf to any later start.
TEST_F(PathGames, TiltHintShowsOnceAndStopsWithDestroy) {
  scenegames::MazeTiltHint hint;
  ASSERT_TRUE(hint.icon);
  const auto& d = pf::engine().display();
  EXPECT_EQ(hint.icon->x, d.contentWidth / 2);
  EXPECT_EQ(hint.icon->y, d.contentHeight / 2);
  EXPECT_FALSE(hint.icon->isVisible);
  hint.startAnimation();
  EXPECT_TRUE(hint.icon->isVisible);
  EXPECT_DOUBLE_EQ(hint.icon->alpha, 0.5);
  advance(1100);
  EXPECT_EQ(hint.step, 3);
  hint.hide();
  advance(600);
  EXPECT_EQ(hint.icon->alpha, 0);
  hint.startAnimation();
  EXPECT_EQ(hint.icon->alpha, 0);  // shows nothing again
  auto icon = hint.icon;
  hint.destroy();
  // The animation reached step 3 within 1100 ms, so a timer that outlived destroy() would change
  // the number during the next 2000 ms.
  const int step = hint.step;
  advance(2000);
  EXPECT_EQ(hint.step, step);
  EXPECT_TRUE(icon->isDestroyed());
}

// The first puzzle shows six pieces on six positions and is left out, so the round comes from the
// second.
TEST_F(PathGames, SeriesCopyFlyingHomeCannotBeGraspedAndLimitsAreRead) {
  pf::PrintCapture capture;
  std::string positions = "<seriespositions>";
  // Runs from right to left: x is 900 for the first position and 150 for the last.
  for (int k = 0; k < 6; ++k) positions += "<position x='" + std::to_string(900 - 150 * k) + "' y='450'/>";
  positions += "</seriespositions>";
  const std::string kinds = "<item left='300' top='150' width='100' height='100'><file>kind1.png</file></item>"
                            "<item left='600' top='150' width='100' height='100'><file>kind2.png</file></item>";
  auto* g = game<Series>("series", "",
                         kSounds + positions + "<puzzles><puzzle level='1' min='2' max='2' numpiecesatstart='6'>" +
                             kinds + "</puzzle><puzzle level='1' min='2' max='2'>" + kinds + "</puzzle></puzzles>");
  ASSERT_TRUE(g);
  EXPECT_TRUE(capture.contains("nothing to fill"));
  g->startGame();
  ASSERT_EQ(g->pSolution.size(), 6u);
  // Without numpiecesatstart a whole unit of two pieces is shown, so the third is the next to
  // fill. pIndex counts from 1, and its slot is therefore pSeriesPositions[2].
  EXPECT_EQ(g->pIndex, 3u);
  ASSERT_EQ(g->pSeriesPositions.front().x, 150);  // the last position is the first slot
  // A copy of the wrong kind dropped at the slot flies home and is removed; meanwhile it
  // cannot be taken again.
  const int wrong = g->pSolution[2] == 1 ? 2 : 1;
  auto& source = *g->pSourceItems[static_cast<std::size_t>(wrong - 1)];
  const pf::Point from = centre(source);
  // Slots are kept in the round group's coordinates while touches use content coordinates, hence
  // the conversion.
  const pf::Point slot = g->roundGroup->localToContent(g->pSeriesPositions[2].x, g->pSeriesPositions[2].y);
  auto& e = pf::engine();
  e.injectTouch("began", from.x, from.y);
  e.injectTouch("moved", slot.x, slot.y);
  e.injectTouch("ended", slot.x, slot.y);
  EXPECT_EQ(countOf("gameKO"), 1);
  ASSERT_EQ(g->copies.size(), 1u);
  auto copy = g->copies.front();
  // Stops in the middle of the flight home, where the copy still exists and can be touched. The
  // 200 ms further down complete the flight.
  advance(100);
  const pf::Point mid = centre(*copy->object);
  e.injectTouch("began", mid.x, mid.y, 4);
  EXPECT_NE(e.focus(4), copy->object.get());
  e.injectTouch("ended", mid.x, mid.y, 4);
  advance(200);
  EXPECT_TRUE(g->copies.empty());
  EXPECT_TRUE(copy->object->isDestroyed());
}

// The second puzzle wants four paths with three colours and is left out, so the round has three
// runners.
TEST_F(PathGames, ShortestPathRaceIsWonByTheShortest) {
  pf::PrintCapture capture;
  auto* g = game<ShortestPath>(
      "shortestpath", "iterations='2'",
      kSounds + std::string("<maze pathcolors=' #EF6F6C , #4FB3BF ,#8E6CC9' cellsize='90' x='500' y='334' "
                            "maxwidth='900' maxheight='600'/><object width='70' height='70'>ch.png</object>"
                            "<puzzles><puzzle rows='5' columns='5' numpaths='3'/><puzzle rows='5' columns='5' "
                            "numpaths='4'/></puzzles>"));
  ASSERT_TRUE(g);
  // The blanks around the commas in pathcolors are trimmed away.
  EXPECT_EQ(g->pPathColors, (std::vector<std::string>{"#EF6F6C", "#4FB3BF", "#8E6CC9"}));
  EXPECT_TRUE(capture.contains("4 paths and 3 colours"));
  g->startGame();
  ASSERT_EQ(g->runners.size(), 3u);
  const int wrong = g->solutionPath == 1 ? 2 : 1;
  g->onTapObject(wrong);
  g->onTapObject(g->solutionPath);  // only the first tap counts
  // Far longer than a race needs, so the result is in and the round is ready for another tap.
  advance(20000);
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_EQ(g->rounds.pIteration, 1);  // the same round again
  g->onTapObject(g->solutionPath);
  advance(20000);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
}

}  // namespace
