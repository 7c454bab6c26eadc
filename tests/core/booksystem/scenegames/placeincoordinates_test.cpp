/*
 * Checks the game in which pieces are dragged to the board box named by their labels. The two
 * static judges, dropBox() and misplaced(), are tested on plain values first, without a game. The
 * other tests build a game from XML, drag pieces with dragTo() or dragBy() and press the check
 * button. A drop only records the box in placedInto, and it is the check that compares it with the
 * piece's solution and either ends the round or sends wrong pieces home.
 */
#include "core/booksystem/scenegames/placeincoordinates.h"

#include <gtest/gtest.h>

#include <set>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/sceneitems/buttonitem.h"
#include "platform/log.h"

using namespace nolu;
using gametest::GameFixture;
using gametest::kSounds;

namespace {

// Only the nearest box counts, and it must be free and less than 150 away. At x 110 the nearest
// box is the full one at 100, so the drop is refused although the free box at 200 is just 90 away.
TEST(PlaceInCoordinatesJudging, DropBox) {
  const std::vector<pf::Point> boxes{{0, 0}, {100, 0}, {200, 0}};
  struct Case {
    const char* what;
    std::vector<bool> empty;
    pf::Point drop;
    // Index of the box that takes the piece, or empty when the drop is refused.
    std::optional<std::size_t> box;
  };
  for (const Case& c : std::vector<Case>{
           {"on a free box", {true, true, true}, {95, 10}, 1},
           {"nearest box full, a free one in reach", {true, false, true}, {110, 0}, std::nullopt},
           {"exactly at the radius", {true, true, true}, {350, 0}, std::nullopt},
           {"just inside the radius", {true, true, true}, {349.9, 0}, 2},
           {"two boxes equally near: the first", {true, true, true}, {50, 0}, 0},
           {"far from every box", {true, true, true}, {100, 400}, std::nullopt},
       })
    EXPECT_EQ(PlaceInCoordinates::dropBox(boxes, c.empty, c.drop), c.box) << c.what;
}

// The result lists pieces, not boxes. With solutions 0 and 4, a first piece in box 0 and a second
// one not placed give 1, the index of the second piece. An unplaced piece counts as wrong.
TEST(PlaceInCoordinatesJudging, Misplaced) {
  using Placed = std::vector<std::optional<std::size_t>>;
  struct Case {
    Placed placed;
    std::vector<std::size_t> solutions, wrong;
  };
  for (const Case& c : std::vector<Case>{
           {{0, 4}, {0, 4}, {}},
           {{0, std::nullopt}, {0, 4}, {1}},
           {{4, 0}, {0, 4}, {0, 1}},
           {{}, {}, {}},  // no pieces: solved at once
       })
    EXPECT_EQ(PlaceInCoordinates::misplaced(c.placed, c.solutions), c.wrong);
}

class PlaceInCoordinatesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* f : {"box.png", "a.png", "b.png", "c.png", "d.png"}) png(f);
  }
  // Builds the game and starts its round at once, so a test gets pieces that are ready to drag.
  // There are three pictures and six colours, and several tests rely on these numbers. The homes
  // zigzag between x 900 and 960, to the right of the board, which is centred on 300 and at most
  // 400 wide.
  PlaceInCoordinates* coordinates(const std::string& puzzles, const std::string& attrs = "iterations='1'",
                                  bool check = true, int positions = 4) {
    std::string homes;
    for (int i = 0; i < positions; ++i)
      homes += "<position x='" + std::to_string(900 + 60 * (i % 2)) + "' y='" + std::to_string(100 + 120 * i) + "'/>";
    auto* g = game<PlaceInCoordinates>(
        "placeincoordinates", attrs,
        std::string(kSounds) +
            "<board width='100' height='100' maxwidth='400' maxheight='400' left='300' top='334' fontsize='40' "
            "fontcolor='#333333' colors='#ff0000,#00ff00,#0000ff,#ffff00,#00ffff,#ff00ff'>box.png</board>"
            "<initialpositions>" + homes + "</initialpositions>"
            "<objects><item width='60' height='60'>a.png</item><item width='60' height='60'>b.png</item>"
            "<item width='60' height='60'>c.png</item></objects>" +
            (check ? "<checkbutton left='1000' top='600' width='100' height='100'><btnimage>check.png</btnimage></checkbutton>" : "") +
            "<puzzles>" + puzzles + "</puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  // Box centres are kept in the round group's coordinates, and the drag helpers need content
  // coordinates.
  pf::Point boxOf(PlaceInCoordinates& g, std::size_t box) {
    return g.roundGroup->localToContent(g.pBoxes[box].centre.x, g.pBoxes[box].centre.y);
  }
  void tapCheck(PlaceInCoordinates& g) {
    const pf::Point c = centre(*g.pCheckButton->pDisplayGroup);
    pf::engine().tap(c.x, c.y);
  }
};

TEST_F(PlaceInCoordinatesTest, BoardOfLettersAndPiecesWithTheirBoxes) {
  auto* g = coordinates("<puzzle rows='2' columns='3' numobjects='3'/>");
  // Two rows of three. Index 3 is row 1, column 0 when counted from zero, which reads A2, and
  // index 2 ends the first row as C1.
  ASSERT_EQ(g->pBoxes.size(), 6u);
  // Row-major: the second row starts at the fourth box.
  EXPECT_EQ(g->pBoxes[3].columnValue, "A");
  EXPECT_EQ(g->pBoxes[3].rowValue, "2");
  EXPECT_EQ(g->pBoxes[2].columnValue, "C");
  ASSERT_EQ(g->pObjects.size(), 3u);
  std::set<std::size_t> solutions;
  for (const auto& p : g->pObjects) {
    solutions.insert(p.solution);
    EXPECT_TRUE(p.labels->isVisible);
    EXPECT_DOUBLE_EQ(p.group->x, p.home.x);
  }
  EXPECT_EQ(solutions.size(), 3u);  // no two pieces share a box
  // The whole board fitted into 400 x 400 around its place.
  const pf::Bounds b = g->pBoard->contentBounds();
  // The half unit above 400 leaves room for rounding in the scaled board.
  EXPECT_LE(b.width(), 400.5);
  EXPECT_LE(b.height(), 400.5);
}

// Seven pieces would also be too many for the four initial positions, yet the puzzle is played.
// The number is therefore cut to the three pictures before it is held against the positions.
TEST_F(PlaceInCoordinatesTest, MorePiecesThanPicturesGiveOnePerPicture) {
  auto* g = coordinates("<puzzle rows='3' columns='3' numobjects='7'/>");
  EXPECT_EQ(g->pObjects.size(), 3u);
}

TEST_F(PlaceInCoordinatesTest, FailedCheckKeepsRightPiecesAndSendsTheOthersHome) {
  auto* g = coordinates("<puzzle rows='2' columns='2' numobjects='2'/>");
  auto& p1 = g->pObjects[0];
  auto& p2 = g->pObjects[1];
  // p1 in its box, p2 in p1's... no: in a box that is not its own.
  std::size_t other = 0;
  while (other == p1.solution || other == p2.solution) ++other;
  // Two solutions can rule out at most two of the four boxes, so the search above ends at index 2
  // or earlier.
  dragTo(*p1.group, boxOf(*g, p1.solution));
  dragTo(*p2.group, boxOf(*g, other));
  advance(200);
  EXPECT_EQ(p1.placedInto, p1.solution);
  EXPECT_EQ(p2.placedInto, other);
  // The labels disappear in a wrong box as well, so they do not give the answer away before the
  // check.
  EXPECT_FALSE(p2.labels->isVisible);
  tapCheck(*g);
  EXPECT_EQ(countOf("gameKO"), 1);
  // Time for the wrong piece to fly home. Its box is free again and its labels are back
  // afterwards.
  advance(450);
  EXPECT_EQ(p1.placedInto, p1.solution);
  EXPECT_FALSE(p2.placedInto);
  EXPECT_TRUE(g->pBoxes[other].empty);
  EXPECT_TRUE(p2.labels->isVisible);
  EXPECT_NEAR(p2.group->x, p2.home.x, 1e-6);
  // Right at last: solved, stars on every piece, and the game ends 2500 ms later.
  dragTo(*p2.group, boxOf(*g, p2.solution));
  // No time passes between drop and check, because the placement counts from the release and not
  // from the end of the piece's slide.
  tapCheck(*g);
  EXPECT_EQ(g->stars.points.size(), 2u);
  // With a single iteration the win is reported by gameCompleted, after the pause.
  EXPECT_EQ(countOf("gameIterationOK"), 0);
  // Solved: dragging and the button do nothing.
  dragBy(*p1.group, 300, 0);
  tapCheck(*g);
  EXPECT_EQ(p1.placedInto, p1.solution);
  // No time has passed since the winning check, so 2400 and then 200 more lie on either side of
  // the 2500 ms.
  advance(2400);
  EXPECT_EQ(countOf("gameCompleted"), 0);
  advance(200);
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

// The box has to become free when its piece leaves, even if the piece lands nowhere. Otherwise
// dropBox() would go on refusing that box.
TEST_F(PlaceInCoordinatesTest, PickingUpAPlacedPieceFreesItsBox) {
  auto* g = coordinates("<puzzle rows='2' columns='2' numobjects='2'/>");
  auto& p1 = g->pObjects[0];
  dragTo(*p1.group, boxOf(*g, p1.solution));
  advance(200);
  EXPECT_FALSE(g->pBoxes[p1.solution].empty);
  dragBy(*p1.group, 0, 600);  // out of every box's reach
  EXPECT_TRUE(g->pBoxes[p1.solution].empty);
  EXPECT_FALSE(p1.placedInto);
  EXPECT_TRUE(p1.labels->isVisible);
}

// Each puzzle breaks one limit and keeps the others, so the message shows which rule refused it.
// In the last case three rows and four columns need seven header colours, and the board has six.
TEST_F(PlaceInCoordinatesTest, PuzzlesThatDoNotFitAreLeftOutWhenRead) {
  struct Case {
    std::string puzzle, said;
    int positions;
  };
  for (const Case& c : std::vector<Case>{
           {"<puzzle rows='1' columns='2' numobjects='3'/>", "3 pieces for 2 boxes", 4},
           {"<puzzle rows='3' columns='3' numobjects='3'/>", "3 pieces for 2 initial positions", 2},
           {"<puzzle rows='2' columns='14' numobjects='1'/>", "14 columns but only 13 letters", 4},
           {"<puzzle rows='10' columns='2' numobjects='1'/>", "10 rows but only 9 digits", 4},
           {"<puzzle rows='3' columns='4' numobjects='1' type='colors'/>", "6 colours for 7 headers", 4},
       }) {
    // Clears away the previous pass before the next game is built, while a fresh capture keeps its
    // messages from satisfying this case.
    layers.clear();
    pf::PrintCapture log;
    auto* g = coordinates(c.puzzle, "iterations='1'", true, c.positions);
    EXPECT_TRUE(log.contains(c.said)) << c.puzzle;
    EXPECT_TRUE(g->pObjects.empty()) << c.puzzle;
    // The helper has already tried to start the game, so 0 means that no round began.
    EXPECT_EQ(g->rounds.pIteration, 0) << c.puzzle;
  }
}

// The check is the one way to finish a round here, so without the button nothing is laid out even
// though the puzzle itself would fit.
TEST_F(PlaceInCoordinatesTest, WithoutCheckButtonTheGameIsRefused) {
  pf::PrintCapture log;
  auto* g = coordinates("<puzzle rows='2' columns='2' numobjects='2'/>", "", false);
  EXPECT_TRUE(log.contains("no checkbutton"));
  EXPECT_TRUE(g->pObjects.empty());
  EXPECT_EQ(g->rounds.pIteration, 0);
}

// Two rows and two columns take four of the six colours. A piece is matched to its box by a pair
// of colours, so no two boxes may share the same pair.
TEST_F(PlaceInCoordinatesTest, ColoursModeLabelsPiecesWithTheirBoxColours) {
  auto* g = coordinates("<puzzle rows='2' columns='2' numobjects='2' type='colors'/>");
  ASSERT_TRUE(g->colorsMode);
  std::set<std::string> headers;
  for (const auto& box : g->pBoxes)
    headers.insert(std::to_string(box.columnColor.r) + std::to_string(box.columnColor.g) + std::to_string(box.columnColor.b) +
                   "/" + std::to_string(box.rowColor.r) + std::to_string(box.rowColor.g) + std::to_string(box.rowColor.b));
  EXPECT_EQ(headers.size(), 4u);  // every box a distinct pair of colours
  for (const auto& p : g->pObjects) {
    // The first child of the labels stands for the column. The cast gives null if it is not a
    // circle, as it would be with letters.
    auto col = std::dynamic_pointer_cast<pf::Circle>(p.labels->childAt(0));
    ASSERT_TRUE(col);
    EXPECT_EQ(col->fill.r, g->pBoxes[p.solution].columnColor.r);
    EXPECT_EQ(col->fill.b, g->pBoxes[p.solution].columnColor.b);
  }
}

}  // namespace
