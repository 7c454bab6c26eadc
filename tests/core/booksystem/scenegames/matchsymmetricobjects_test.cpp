/*
 * Exercises a game in which pictures are dragged from a left and a right field into two-column
 * rows of cells, where a check button judges whether each row holds a mirror pair. The first two
 * tests call the static dealing, puzzle reading and cell layout functions directly. The others go
 * through a fixture that builds a board from XML, starts round 1, and then drives it by drags,
 * taps and an advanced clock. They read back the object and cell state, the recorded events and
 * the log, so the clock has to be advanced before a snap or a flight home can be checked.
 */
#include "core/booksystem/scenegames/matchsymmetricobjects.h"

#include <gtest/gtest.h>

#include <set>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/sceneitems/buttonitem.h"

using namespace nolu;
using gametest::GameFixture;
using Side = MatchSymmetricObjects::Side;

namespace {

// Runs each shape under 80 fixed seeds, so a failure can be repeated. The shapes include the tight
// ones: as many places or pictures as objects, and 4 objects with 4 pairs, which leaves no
// fillers.
TEST(SymmetricDeal, OnlyTheRowsPairsAreMirrorImages) {
  struct Case {
    int objects, solutions, positions, pictures;
  };
  const std::vector<Case> cases = {{5, 1, 5, 8}, {5, 2, 6, 5}, {6, 3, 6, 10}, {4, 4, 4, 4}, {3, 1, 3, 3}};
  pf::setRandom(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.objects) + " objects, " + std::to_string(c.solutions) + " pairs");
    int leftMirrored = 0;
    for (std::uint64_t seed = 1; seed <= 80; ++seed) {
      pf::random().seed(seed);
      const auto d = MatchSymmetricObjects::deal({c.objects, c.solutions}, c.positions, c.positions, c.pictures);
      ASSERT_EQ(d.size(), static_cast<std::size_t>(2 * c.objects));
      // The deal is one flat list, left objects first and then as many right ones. Within each
      // half the pairs come first, so index i below c.solutions means the same pair on both sides.
      std::vector<MatchSymmetricObjects::Dealt> left(d.begin(), d.begin() + c.objects), right(d.begin() + c.objects, d.end());
      std::set<int> leftNumbers, leftPlaces, rightPlaces;
      for (const auto& l : left) {
        EXPECT_EQ(l.side, Side::Left);
        EXPECT_TRUE(l.number >= 1 && l.number <= c.pictures);
        leftNumbers.insert(l.number);
        leftPlaces.insert(l.position);
      }
      for (const auto& r : right) {
        EXPECT_EQ(r.side, Side::Right);
        rightPlaces.insert(r.position);
      }
      // A repeated number or place would collapse in its set and make it smaller than the list.
      // Right numbers get no such check.
      EXPECT_EQ(leftNumbers.size(), left.size());
      EXPECT_EQ(leftPlaces.size(), left.size());
      EXPECT_EQ(rightPlaces.size(), right.size());
      EXPECT_LE(*rightPlaces.rbegin(), c.positions);
      // Pair i: the same picture, exactly one of the two mirrored.
      for (int i = 0; i < c.solutions; ++i) {
        EXPECT_EQ(left[i].number, right[i].number);
        EXPECT_NE(left[i].mirrored, right[i].mirrored);
        leftMirrored += left[i].mirrored ? 1 : 0;
      }
      // Fillers on the right are drawn from 1 to N and never mirror a left object.
      for (int i = c.solutions; i < c.objects; ++i) {
        EXPECT_TRUE(right[i].number >= 1 && right[i].number <= c.objects);
        // A filler may share its picture with a left object, but only in the same orientation; the
        // opposite one would form an extra mirror pair that the puzzle does not count.
        for (const auto& l : left)
          if (l.number == right[i].number) EXPECT_EQ(l.mirrored, right[i].mirrored);
      }
      // Compares every left object with every right one, 25 combinations for 5 objects, so an
      // accidental pair at differing indices is caught too.
      int pairs = 0;
      for (const auto& l : left)
        for (const auto& r : right) pairs += l.number == r.number && l.mirrored != r.mirrored ? 1 : 0;
      EXPECT_EQ(pairs, c.solutions);
    }
    // Either side of a pair is the mirrored one, by chance.
    EXPECT_GT(leftMirrored, 0);
    // 80 times the pairs is the total if the left one were mirrored every time, 160 for two pairs.
    // Staying strictly between 0 and that proves both outcomes occur.
    EXPECT_LT(leftMirrored, 80 * c.solutions);
  }
}

TEST(SymmetricPuzzle, ShapesAndTheirLimits) {
  struct Case {
    const char* xml;
    std::size_t left, right;
    int pictures;
    // No value means that the puzzle must be refused.
    std::optional<std::pair<int, int>> shape;
    const char* why;
  };
  // Limits are inclusive: 3 objects pass with 3 left positions and 3 pictures. A puzzle without
  // attributes reads as 5 objects and 1 pair.
  const std::vector<Case> cases = {
      {"<puzzle/>", 5, 5, 5, std::pair{5, 1}, ""},
      {"<puzzle numobjects='3' numsolutions='2'/>", 3, 4, 3, std::pair{3, 2}, ""},
      {"<puzzle numobjects='4'/>", 3, 4, 6, std::nullopt, "3 left positions for 4 objects"},
      {"<puzzle numobjects='4'/>", 4, 2, 6, std::nullopt, "2 right positions for 4 objects"},
      {"<puzzle numobjects='4'/>", 4, 4, 3, std::nullopt, "objectsnum 3 for 4 objects"},
      {"<puzzle numobjects='2' numsolutions='3'/>", 4, 4, 6, std::nullopt, "below numsolutions"},
      {"<puzzle numsolutions='0'/>", 5, 5, 5, std::nullopt, "a board needs a row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    std::string why;
    auto s = MatchSymmetricObjects::readPuzzle(*layertest::xml(c.xml), c.left, c.right, c.pictures, &why);
    ASSERT_EQ(s.has_value(), c.shape.has_value());
    if (s) EXPECT_EQ(std::pair(s->objects, s->solutions), *c.shape);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  // The point is the middle of the whole block: two columns of 120 lie at 600 ± 60 and two rows of
  // 100 at 400 ± 50. Cells run row by row, so even indices are left cells and odd ones right
  // cells.
  const auto cells = MatchSymmetricObjects::cellCentres({600, 400}, 120, 100, 2);
  const std::vector<pf::Point> expected = {{540, 350}, {660, 350}, {540, 450}, {660, 450}};
  ASSERT_EQ(cells.size(), expected.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_DOUBLE_EQ(cells[i].x, expected[i].x);
    EXPECT_DOUBLE_EQ(cells[i].y, expected[i].y);
  }
}

class SymmetricTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (int k = 1; k <= 6; ++k) png("objects/object" + std::to_string(k) + ".png");
    png("cell.png");
    wav("sound/speech/en/gamerepeat1.mp3", 300);
    wav("sound/speech/en/gamerepeat2.mp3", 300);
  }
  // Lays out five positions a side, which caps a playable puzzle at 5 objects, and starts round 1
  // before returning. The default of two iterations leaves a round to come after the first win.
  MatchSymmetricObjects* board(const std::string& puzzle, bool check = true, const std::string& attrs = "iterations='2'") {
    std::string left, right;
    for (int i = 0; i < 5; ++i) {
      left += "<position x='150' y='" + std::to_string(100 + 180 * i) + "'/>";
      right += "<position x='1180' y='" + std::to_string(100 + 180 * i) + "'/>";
    }
    auto* g = game<MatchSymmetricObjects>(
        "matchsymmetricobjects", attrs,
        std::string(gametest::kSounds) + "<leftpositions>" + left + "</leftpositions><rightpositions>" + right +
            "</rightpositions><objects objectspath='objects/' objectsnum='6' width='100' height='100'/>"
            "<solutioncell left='666' top='480' width='140' height='140'>cell.png</solutioncell>" +
            (check ? "<checkbutton left='666' top='880' width='100' height='100'><btnimage>check.png</btnimage></checkbutton>"
                   : "") +
            "<puzzles>" + puzzle + "</puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  // Cell centres are in the round group's coordinates, while drags need content coordinates. The
  // offset aims a drop beside the centre.
  pf::Point cell(MatchSymmetricObjects& g, std::size_t j, double dx = 0, double dy = 0) {
    const pf::Point c = g.cells[j].centre;
    return g.roundGroup->localToContent(c.x + dx, c.y + dy);
  }
  // Left object i and right object i (1-based) of the deal: mirror pair i for i <= S.
  static std::size_t leftObject(int i) { return static_cast<std::size_t>(i - 1); }
  // The right objects fill the second half of the list: with 10 objects, right object 1 is at
  // index 5.
  std::size_t rightObject(MatchSymmetricObjects& g, int i) { return g.objects.size() / 2 + static_cast<std::size_t>(i - 1); }
  // Takes zero-based indices and does not check that the cell accepted the object; the caller
  // must.
  void place(MatchSymmetricObjects& g, std::size_t object, std::size_t cellIndex) {
    dragTo(*g.objects[object].image, cell(g, cellIndex));
    advance(150);
  }
  // Needs a board built with its check button, since the pointer is dereferenced.
  void tapCheck(MatchSymmetricObjects& g) {
    const pf::Point b = centre(*g.pCheckButton->pDisplayGroup);
    pf::engine().tap(b.x, b.y);
  }
};

TEST_F(SymmetricTest, RoundLaysOutObjectsAndTheColumnOfCells) {
  auto* g = board("<puzzle numobjects='5' numsolutions='2'/>");
  ASSERT_EQ(g->objects.size(), 10u);
  ASSERT_EQ(g->cells.size(), 4u);
  // Two rows of 140 around y 480 have their centres at 410 and 550; the columns around x 666 lie
  // at 596 and 736.
  EXPECT_DOUBLE_EQ(g->cells[0].centre.y, 480 - 70);
  EXPECT_DOUBLE_EQ(g->cells[3].centre.x, 666 + 70);
  for (const auto& o : g->objects) {
    EXPECT_DOUBLE_EQ(o.image->xScale, o.mirrored ? -1 : 1);
    EXPECT_DOUBLE_EQ(o.image->x, o.side == Side::Left ? 150 : 1180);
  }
  EXPECT_EQ(g->objects[0].image->name, "leftobject1");
  EXPECT_EQ(g->objects[5].image->name, "rightobject1");
  // The whole stage is the game's area.
  auto area = g->pGameGroup->childAt(0);
  EXPECT_EQ(area->name, "gamearea");
  EXPECT_DOUBLE_EQ(area->contentBounds().width(), 1332);
  EXPECT_DOUBLE_EQ(area->contentBounds().height(), 960);
}

TEST_F(SymmetricTest, ObjectsGoOnlyIntoFreeCellsOfTheirSide) {
  auto* g = board("<puzzle numobjects='5' numsolutions='2'/>");
  auto& l1 = g->objects[leftObject(1)];
  // A right cell does not take a left object.
  dragTo(*l1.image, cell(*g, 1));
  advance(450);
  EXPECT_FALSE(l1.cell);
  EXPECT_NEAR(l1.image->x, l1.home.x, 1e-6);
  // Lifted and placed, a mirrored object stays mirrored.
  const double xScale = l1.image->xScale;
  place(*g, leftObject(1), 0);
  EXPECT_EQ(l1.cell, std::optional<std::size_t>(0));
  EXPECT_DOUBLE_EQ(l1.image->xScale, xScale);
  EXPECT_EQ(activeChannels(), 1);  // "snap"
  // The nearest cell is taken: home, though cell 3 (140 below) lies within 150 too.
  auto& l2 = g->objects[leftObject(2)];
  // The drop lands at y 470, 60 from the taken cell 0 and 80 from the free one below it. It would
  // snap there if the game looked for the nearest free cell.
  dragTo(*l2.image, cell(*g, 0, 0, 60));
  advance(450);
  EXPECT_FALSE(l2.cell);
  EXPECT_NEAR(l2.image->y, l2.home.y, 1e-6);
  // Picking the placed object up empties its cell for the next.
  dragTo(*l1.image, {l1.home.x, l1.home.y});
  // The cell must be free without any advance of the clock, or the next object would be refused.
  EXPECT_FALSE(g->cells[0].object);
  place(*g, leftObject(2), 0);
  EXPECT_EQ(g->cells[0].object, std::optional<std::size_t>(leftObject(2)));
  EXPECT_EQ(events.size(), 1u);  // placing sends nothing
}

TEST_F(SymmetricTest, CheckJudgesEachRow) {
  struct Case {
    const char* name;
    // Alters the dealt data once the objects are placed, so the drags are the same in each case
    // and only the judgement differs. Adding 100 to a number puts it beyond the six pictures,
    // where nothing can match it.
    std::function<void(MatchSymmetricObjects&)> spoil;  // on row 1 after it is filled
    bool fillRight;
    bool row1Stays;
  };
  const std::vector<Case> cases = {
      {"a mirror pair", nullptr, true, true},
      {"the same object twice, same orientation",
       [](MatchSymmetricObjects& g) { g.objects[g.objects.size() / 2].mirrored = g.objects[0].mirrored; }, true, false},
      {"two different objects", [](MatchSymmetricObjects& g) { g.objects[0].number += 100; }, true, false},
      {"a half-filled row", nullptr, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's board and events, so the counts below belong to one check.
    layers.clear();
    events.clear();
    auto* g = board("<puzzle numobjects='4' numsolutions='2'/>");
    // Row 2 always holds pair 2.
    place(*g, leftObject(2), 2);
    place(*g, rightObject(*g, 2), 3);
    place(*g, leftObject(1), 0);
    if (c.fillRight) place(*g, rightObject(*g, 1), 1);
    if (c.spoil) c.spoil(*g);
    tapCheck(*g);
    advance(450);
    EXPECT_EQ(countOf("gameIterationOK"), c.row1Stays ? 1 : 0);
    EXPECT_EQ(countOf("gameKO"), c.row1Stays ? 0 : 1);
    // One point for each of the four filled cells, and none if a row is wrong, even though row 2
    // is right.
    EXPECT_EQ(g->stars.points.size(), c.row1Stays ? 4u : 0u);
    EXPECT_EQ(g->cells[0].object.has_value(), c.row1Stays);
    EXPECT_EQ(g->cells[1].object.has_value(), c.row1Stays);
    // A wrong check clears only the wrong row; the correct one keeps its objects.
    EXPECT_TRUE(g->cells[2].object && g->cells[3].object);
    if (!c.row1Stays) {
      auto& l1 = g->objects[leftObject(1)];
      EXPECT_NEAR(l1.image->x, l1.home.x, 1e-6);
      EXPECT_FALSE(l1.cell);
    }
  }
}

TEST_F(SymmetricTest, EmptyBoardIsWrongAndAFullOneWins) {
  auto* g = board("<puzzle numobjects='3' numsolutions='1'/>");
  tapCheck(*g);
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_EQ(activeChannels(), 1);  // the spoken retry
  // Outlasts the 300 ms retry sound. The round goes on after a wrong check, so the same board can
  // still be won.
  advance(400);
  place(*g, leftObject(1), 0);
  place(*g, rightObject(*g, 1), 1);
  tapCheck(*g);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  // A second check while the round waits, and the round's end delay: the drop contract's
  // table (dropcontract_test.cpp).
}

TEST_F(SymmetricTest, LeavingAfterAWonCheckStartsNoRound) {
  auto* g = board("<puzzle numobjects='3' numsolutions='1'/>");
  place(*g, leftObject(1), 0);
  place(*g, rightObject(*g, 1), 1);
  tapCheck(*g);
  advance(1000);
  // Leaves while the second round is still pending; the 3 seconds after it would let a surviving
  // timer start that round and raise pIteration to 2.
  g->destroy();
  advance(3000);
  EXPECT_EQ(g->rounds.pIteration, 1);
  EXPECT_EQ(events.back(), "gameIterationOK");
}

TEST_F(SymmetricTest, LayoutWithoutACheckButtonIsNotPlayed) {
  // Has to exist before the board is built, because the missing button is reported while board()
  // runs.
  pf::PrintCapture log;
  auto* g = board("<puzzle numobjects='3'/>", false);
  EXPECT_TRUE(log.contains("no checkbutton"));
  g->startGame();
  EXPECT_TRUE(log.contains("not played"));
  EXPECT_TRUE(g->objects.empty());
  EXPECT_EQ(g->rounds.pIteration, 0);
}

TEST_F(SymmetricTest, PuzzleTooBigForTheFieldsIsLeftOut) {
  pf::PrintCapture log;
  auto* g = board("<puzzle numobjects='6' level='1'/><puzzle numobjects='3' level='2'/>");
  EXPECT_TRUE(log.contains("5 left positions for 6 objects: puzzle left out"));
  // Six objects are three a side, from the level 2 puzzle; the refused one would have given
  // twelve.
  EXPECT_EQ(g->objects.size(), 6u);  // level 1 falls back on the playable puzzle
}

}  // namespace
