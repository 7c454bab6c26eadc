/*
 * Plays the gap-filling game through simulated drags and taps, moving the clock by hand so that
 * animations and delays finish before positions are read. Without a check button each drop is
 * judged at once against the piece's own gap; with one, a drop only seats the piece in a gap or
 * sends it home, and the tap on the button judges them together. The fixture builds the puzzle and
 * starts round 1, and the tests then compare the pieces, the gap holders, the stars and the events
 * raised.
 */
#include "core/booksystem/scenegames/fillthegaps.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/sceneitems/buttonitem.h"

using namespace nolu;
using gametest::GameFixture;

namespace {

// Passing this as `extra` to gaps() is what puts a round into check mode.
constexpr const char* kCheck =
    "<checkbutton left='1000' top='600' width='100' height='100'><btnimage>check.png</btnimage></checkbutton>";

class FillTheGapsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    wav("snd/pieceplaced.wav", 200);
    wav("sound/speech/en/gamerepeat1.mp3", 300);
    wav("sound/speech/en/gamerepeat2.mp3", 300);
  }
  // Three gaps in a row at y 200 (x 300, 500, 700), the pieces at home below them.
  static std::string pieces(int n = 3) {
    std::string out;
    // Piece 0 has its gap at x 300 and its home at 200, piece 1 both at 500, piece 2 at 700 and
    // 800. With n at 0 the list is empty, which the last test relies on.
    for (int i = 0; i < n; ++i)
      out += "<item left='" + std::to_string(300 + 200 * i) + "' top='200' originalleft='" + std::to_string(200 + 300 * i) +
             "' originaltop='600' width='80' height='80'>piece.png</item>";
    return out;
  }
  // `attrs` goes on the game's element, `puzzleAttrs` on its single puzzle, and `extra` in front
  // of the puzzles. The round is already started when the game is returned.
  FillTheGaps* gaps(const std::string& attrs, const std::string& puzzleAttrs, const std::string& extra = "", int n = 3) {
    auto* g = game<FillTheGaps>(
        "fillthegaps", attrs,
        "<sound><completed>snd/completed.wav</completed><snap>snd/snap.wav</snap><pieceplaced>snd/pieceplaced.wav</pieceplaced></sound>" +
            extra + "<puzzles><puzzle " + puzzleAttrs +
            "><base left='500' top='250' width='700' height='300'>bg1.png</base><pieces>" + pieces(n) +
            "</pieces></puzzle></puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  // Gap i is found through piece i's target. The offsets are in the round group's units and are
  // converted because drags take content coordinates.
  pf::Point gap(FillTheGaps& g, std::size_t i, double dx = 0, double dy = 0) {
    const pf::Point t = g.pieces[i].target;
    return g.roundGroup->localToContent(t.x + dx, t.y + dy);
  }
  // Needs a round built with kCheck, as it reads the button without testing for it.
  void tapCheck(FillTheGaps& g) {
    const pf::Point b = centre(*g.pCheckButton->pDisplayGroup);
    pf::engine().tap(b.x, b.y);
  }
};

TEST_F(FillTheGapsTest, PiecesLieAtHomeAtTheirInitialScale) {
  auto* g = gaps("", "initscale='0.5'");
  ASSERT_EQ(g->pieces.size(), 3u);
  EXPECT_EQ(g->roundGroup->childAt(0)->name, "base");
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& p = g->pieces[i];
    EXPECT_EQ(p.group->name, "puzzlepiece" + std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(p.group->x, p.home.x);
    EXPECT_DOUBLE_EQ(p.group->xScale, 0.5);
    EXPECT_EQ(p.target.x, 300 + 200 * static_cast<double>(i));
  }
  // Picked up it grows to full size; sent home it shrinks back.
  auto& p = g->pieces[0];
  // The touch ends where it began, at the home (200, 600). That is about 412 units from the gap at
  // (300, 200), so the drop misses and the piece goes back.
  const pf::Point c = centre(*p.group);
  pf::engine().injectTouch("began", c.x, c.y);
  advance(150);
  EXPECT_DOUBLE_EQ(p.group->xScale, 1);
  EXPECT_DOUBLE_EQ(p.group->alpha, 0.7);
  pf::engine().injectTouch("ended", c.x, c.y);
  advance(450);
  EXPECT_DOUBLE_EQ(p.group->xScale, 0.5);
  EXPECT_DOUBLE_EQ(p.group->alpha, 1);
}

TEST_F(FillTheGapsTest, ImmediateDropsAreJudgedAgainstTheOwnGap) {
  struct Case {
    const char* name;
    std::size_t onGap;
    double dx, dy;
    bool right;
  };
  // The radius of 100 is exclusive: (40, -50) is about 64 away and counts, while (60, 80) is
  // exactly 100 and does not. The neighbouring gap is 200 from the piece's own.
  const std::vector<Case> cases = {
      {"99 units away", 0, 99, 0, true},
      {"inside, diagonally", 0, 40, -50, true},
      {"exactly 100 away", 0, 60, 80, false},
      {"another piece's gap", 1, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layers.clear();
    events.clear();
    auto* g = gaps("", "initscale='0.5'");
    auto& p = g->pieces[0];
    dragTo(*p.group, gap(*g, c.onGap, c.dx, c.dy));
    // Read before the clock moves, while the sound started by the drop is still playing.
    EXPECT_EQ(activeChannels(), 1);  // "pieceplaced" or "snap"
    advance(450);
    EXPECT_EQ(p.solved, c.right);
    EXPECT_EQ(countOf("gameOK"), c.right ? 1 : 0);
    EXPECT_EQ(countOf("gameKO"), c.right ? 0 : 1);
    const pf::Point at = c.right ? p.target : p.home;
    EXPECT_NEAR(p.group->x, at.x, 1e-6);
    EXPECT_NEAR(p.group->y, at.y, 1e-6);
    EXPECT_DOUBLE_EQ(p.group->xScale, c.right ? 1 : 0.5);
    EXPECT_EQ(g->stars.points.size(), c.right ? 1u : 0u);
  }
}

TEST_F(FillTheGapsTest, ImmediateRoundIsWonByTheLastPiece) {
  auto* g = gaps("iterations='2'", "");
  // The drops follow each other without advancing the clock, so a win does not depend on earlier
  // pieces having finished their snap.
  for (std::size_t i = 0; i < 3; ++i) dragTo(*g->pieces[i].group, gap(*g, i));
  EXPECT_EQ(countOf("gameOK"), 2);  // none for the last
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  EXPECT_EQ(g->stars.points.size(), 3u);
  // What the won round leaves to touch and its end delay: the drop contract's table
  // (dropcontract_test.cpp).
}

TEST_F(FillTheGapsTest, CheckModePlacesIntoTheNearestFreeGap) {
  struct Case {
    const char* name;
    bool takeGap2First;
    double dx, dy;  // the drop, from gap 2 (x 500; gap 1 at 300, gap 3 at 700)
    std::optional<std::size_t> gap;
  };
  // Gap numbers in the expected column count from 0. A drop at x 680 is 20 from gap 3, so piece 1
  // lands in index 2. At x 410 the taken gap 2 is 90 away and the free gap 1 is 110 away, yet the
  // piece goes home: a taken nearest gap is not replaced by the next one.
  const std::vector<Case> cases = {
      {"nearest gap, not its own", false, 180, 0, 2},
      {"the nearest gap is taken", true, -90, 0, std::nullopt},  // gap 1 lies within 300 too
      {"far from every gap", false, 0, 400, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layers.clear();
    events.clear();
    auto* g = gaps("", "", kCheck);
    if (c.takeGap2First) dragTo(*g->pieces[1].group, gap(*g, 1));
    auto& p = g->pieces[0];
    dragTo(*p.group, gap(*g, 1, c.dx, c.dy));
    advance(450);
    EXPECT_EQ(p.gap, c.gap);
    const pf::Point at = c.gap ? g->pieces[*c.gap].target : p.home;
    EXPECT_NEAR(p.group->x, at.x, 1e-6);
    EXPECT_NEAR(p.group->y, at.y, 1e-6);
    // The events were cleared before the game was built, so the single one comes from setting up
    // the round.
    EXPECT_EQ(events.size(), 1u);  // drops send nothing
  }
  // A drop 250 units from the only free gap snaps into it.
  layers.clear();
  auto* g = gaps("", "", kCheck, 1);
  // (150, 200) is 250 units away: too far for an immediate drop, but within the check mode radius
  // of 300.
  dragTo(*g->pieces[0].group, gap(*g, 0, 150, 200));
  EXPECT_EQ(activeChannels(), 1);  // "snap"
  advance(150);
  EXPECT_EQ(g->pieces[0].gap, std::optional<std::size_t>(0));
}

TEST_F(FillTheGapsTest, CheckSendsMisplacedPiecesHomeAndKeepsTheRight) {
  auto* g = gaps("iterations='2'", "", kCheck);
  // Pieces 1 and 2 swapped, piece 3 in its own gap.
  dragTo(*g->pieces[0].group, gap(*g, 1));
  // Gap 1 is still free at this point, because piece 1 was put into gap 2.
  dragTo(*g->pieces[1].group, gap(*g, 0));
  dragTo(*g->pieces[2].group, gap(*g, 2));
  advance(150);
  tapCheck(*g);
  // One wrong answer for the whole check, although two pieces are misplaced.
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_GE(activeChannels(), 1);  // the spoken retry
  advance(450);
  for (std::size_t i : {0u, 1u}) {
    EXPECT_FALSE(g->pieces[i].gap);
    EXPECT_NEAR(g->pieces[i].group->x, g->pieces[i].home.x, 1e-6);
  }
  EXPECT_EQ(g->pieces[2].gap, std::optional<std::size_t>(2));
  EXPECT_FALSE(g->gapHolder[0] || g->gapHolder[1]);
  // Picking a placed piece up frees its gap for another.
  dragTo(*g->pieces[2].group, gap(*g, 2, 0, 400));
  // The gap is free as soon as the piece is lifted out and dropped 400 below, beyond the radius;
  // the wait that follows lets it get home before the next drags.
  EXPECT_FALSE(g->gapHolder[2]);
  advance(450);
  for (std::size_t i = 0; i < 3; ++i) dragTo(*g->pieces[i].group, gap(*g, i));
  advance(150);
  tapCheck(*g);
  tapCheck(*g);  // during the wait: nothing
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  EXPECT_EQ(countOf("gameKO"), 1);
  // Check mode gives no stars for drops; the winning check brings one for each piece.
  EXPECT_EQ(g->stars.points.size(), 3u);
  advance(2600);
  EXPECT_EQ(g->rounds.pIteration, 2);
}

TEST_F(FillTheGapsTest, LeavingAfterAWonCheckStartsNoRound) {
  // Two ways to leave: destroying the game while its object stays readable, and clearing the
  // layers, after which `g` must not be touched.
  for (bool destroyOnly : {true, false}) {
    SCOPED_TRACE(destroyOnly);
    layers.clear();
    events.clear();
    auto* g = gaps("iterations='2'", "", kCheck);
    for (std::size_t i = 0; i < 3; ++i) dragTo(*g->pieces[i].group, gap(*g, i));
    advance(150);
    tapCheck(*g);
    // Stops inside the end delay, with the next round still pending; the 3000 that follow would be
    // long enough for it to start.
    advance(1000);
    if (destroyOnly) {
      g->destroy();
      advance(3000);
      EXPECT_EQ(g->rounds.pIteration, 1);
    } else {
      layers.clear();  // the scene is left
      advance(3000);
    }
    EXPECT_EQ(countOf("gameCompleted"), 0);
    EXPECT_EQ(events.back(), "gameIterationOK");
  }
}

TEST_F(FillTheGapsTest, PuzzleWithoutPiecesIsLeftOut) {
  // The capture has to exist before gaps(), since the message is printed while the game is being
  // built and started.
  pf::PrintCapture log;
  auto* g = gaps("", "", "", 0);
  EXPECT_TRUE(log.contains("puzzle without pieces"));
  // Round 1 was asked for, but with the only puzzle left out no round begins.
  EXPECT_EQ(g->rounds.pIteration, 0);
}

}  // namespace
