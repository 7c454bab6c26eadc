/*
 * Plays a drag game in which pictures are dropped on one shared spot while their silhouettes fly
 * to it one after another. The dealing rules are checked as static calls over seeded random
 * numbers; the other tests build a game from XML, start it with startGame2, then drag pictures and
 * move the clock with advance. A drop is judged at once, so events, solved flags and
 * silhouetteCursor are read straight after it, while flights, shrinking and the next round need
 * the clock to run first. silhouetteCursor counts from 1 and names the object whose silhouette is
 * due.
 */
#include "core/booksystem/scenegames/silouettes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/booksystem/scenegames/gametestkit.h"

using namespace nolu;
using gametest::GameFixture;

namespace {

TEST(SilouettesDeal, ObjectsAndPlaces) {
  struct Case {
    const char* xml;
    std::size_t positions;
    int count;
  };
  // Without the attribute three objects are asked for. The number of positions is the upper limit,
  // so five asked with three positions gives 3, and three asked with none gives 0.
  const std::vector<Case> cases = {
      {"<puzzle/>", 4, 3},
      {"<puzzle numobjects='5'/>", 3, 3},  // cut down to the positions
      {"<puzzle numobjects='2'/>", 6, 2},
      {"<puzzle numobjects='3'/>", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(Silouettes::objectCount(*layertest::xml(c.xml), c.positions), c.count);
  }
  pf::setRandom(nullptr);
  std::set<int> firstPlaces;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    pf::random().seed(seed);
    const auto d = Silouettes::deal(3, 5, 4);
    ASSERT_EQ(d.size(), 3u);
    // Three of five objects go to three of four places, both numbered from 1. The sets end up with
    // three entries only if no object and no place is dealt twice.
    std::set<int> elements, places;
    for (const auto& o : d) {
      EXPECT_TRUE(o.element >= 1 && o.element <= 5);
      EXPECT_TRUE(o.position >= 1 && o.position <= 4);
      elements.insert(o.element);
      places.insert(o.position);
    }
    EXPECT_EQ(elements.size(), 3u);
    EXPECT_EQ(places.size(), 3u);
    firstPlaces.insert(d[0].position);
  }
  // The first silhouette's object may stand anywhere.
  EXPECT_EQ(firstPlaces.size(), 4u);
}

class SilouettesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // These names match the ones game3 writes into its XML, so every object it can ask for has
    // both pictures.
    for (int k = 1; k <= 4; ++k) {
      png("orig" + std::to_string(k) + ".png");
      png("sil" + std::to_string(k) + ".png");
    }
    wav("sound/speech/en/gamerepeat1.mp3", 300);
    wav("sound/speech/en/gamerepeat2.mp3", 300);
  }
  // The XML always has four positions, while objects sets how many picture pairs it offers. A
  // puzzle asking for more than four is cut down to four, but one asking for more than the pairs
  // on offer does not start.
  Silouettes* game3(const std::string& puzzles = "<puzzle numobjects='3'/>", int objects = 4,
                    const std::string& attrs = "iterations='2'") {
    std::string objs;
    for (int k = 1; k <= objects; ++k)
      objs += "<object><original width='200' height='100'>orig" + std::to_string(k) +
              ".png</original><silouette width='200' height='100'>sil" + std::to_string(k) + ".png</silouette></object>";
    auto* g = game<Silouettes>(
        "silouettes", attrs,
        std::string(gametest::kSounds) +
            "<objectspositions><position x='200' y='850'/><position x='500' y='850'/><position x='800' y='850'/>"
            "<position x='1100' y='850'/></objectspositions><objects>" + objs +
            "</objects><silouette initialx='1250' initialy='100' finalx='666' finaly='350'/><puzzles>" + puzzles +
            "</puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  // Touches use content coordinates, while finalPoint is in roundGroup's own. The offsets are
  // added before the conversion, so 99 and 100 are distances in the game's units.
  pf::Point spot(Silouettes& g, double dx = 0, double dy = 0) {
    return g.roundGroup->localToContent(g.finalPoint.x + dx, g.finalPoint.y + dy);
  }
  void drop(Silouettes& g, std::size_t i, double dx = 0, double dy = 0) { dragTo(*g.objects[i].image, spot(g, dx, dy)); }
};

TEST_F(SilouettesTest, ObjectsDropInAndTheFirstSilhouetteFliesToItsSpot) {
  auto* g = game3("<puzzle numobjects='5'/>");
  ASSERT_EQ(g->objects.size(), 4u);  // five asked, four positions
  std::set<double> xs;
  for (auto& o : g->objects) {
    EXPECT_DOUBLE_EQ(o.image->y, -300);
    EXPECT_DOUBLE_EQ(o.home.y, 850 - 45);  // standing on the point, drawn at 0.9 of 100 high
    xs.insert(o.home.x);
    // The picture is 200 wide and is shown at 0.9 while it waits.
    EXPECT_DOUBLE_EQ(o.image->contentBounds().width(), 180);
    EXPECT_DOUBLE_EQ(o.silhouette->x, 1250);
    EXPECT_LT(o.silhouette->xScale, 0.001);
  }
  EXPECT_EQ(xs.size(), 4u);
  EXPECT_EQ(g->silhouetteCursor, 1);
  EXPECT_TRUE(g->objects[0].silhouette->isVisible);
  EXPECT_FALSE(g->objects[1].silhouette->isVisible);
  // The first silhouette waits at its initial point: at 1400 ms it has not moved, and by 1900 ms
  // it has landed at full size.
  advance(1400);
  EXPECT_DOUBLE_EQ(g->objects[0].silhouette->x, 1250);  // still waiting
  advance(500);
  EXPECT_DOUBLE_EQ(g->objects[0].silhouette->x, 666);
  EXPECT_DOUBLE_EQ(g->objects[0].silhouette->xScale, 1);
  advance(1000);  // every fall (at most 4 x 200 ms late) is over
  for (auto& o : g->objects) EXPECT_DOUBLE_EQ(o.image->y, o.home.y);
}

TEST_F(SilouettesTest, WrongDrops) {
  struct Case {
    const char* name;
    std::size_t object;
    double dx;
    int channels;  // "snap", and the prompt for a wrong object on the spot
  };
  // The offsets 99 and 100 lie on either side of the radius. Object 2 at 99 is still on the spot
  // and earns the prompt as well, whereas the right object at 100 is already outside and gets only
  // the snap.
  const std::vector<Case> cases = {
      {"object 2 on the spot", 1, 0, 2},
      {"object 2 just inside the radius", 1, 99, 2},
      {"the right object beside the spot", 0, 100, 1},
      {"another object far away", 2, 400, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case plays its own game. Events left from the case before would make the count of
    // "gameKO" 2 instead of 1.
    layers.clear();
    events.clear();
    auto* g = game3();
    advance(2000);
    drop(*g, c.object, c.dx);
    EXPECT_EQ(activeChannels(), c.channels);
    EXPECT_EQ(countOf("gameKO"), 1);
    // The way home takes less than 450 ms and must also bring back full scale and alpha; a wrong
    // drop leaves the cursor on the first silhouette.
    advance(450);
    auto& o = g->objects[c.object];
    EXPECT_FALSE(o.solved);
    EXPECT_NEAR(o.image->x, o.home.x, 1e-6);
    EXPECT_NEAR(o.image->y, o.home.y, 1e-6);
    EXPECT_DOUBLE_EQ(o.image->xScale, 1);
    EXPECT_DOUBLE_EQ(o.image->alpha, 1);
    EXPECT_EQ(g->silhouetteCursor, 1);
  }
}

TEST_F(SilouettesTest, RoundOfRightDropsEndsAfter2100Ms) {
  auto* g = game3();
  advance(2000);
  drop(*g, 0);
  EXPECT_TRUE(g->objects[0].solved);
  EXPECT_EQ(countOf("gameOK"), 1);
  EXPECT_EQ(g->stars.points.size(), 1u);
  // The star appears at the spot, x 666, and not where the object came from.
  EXPECT_DOUBLE_EQ(g->stars.points[0].x, 666);
  EXPECT_EQ(g->silhouetteCursor, 2);
  // The right object dropped before its silhouette has even set off counts; that silhouette's
  // flight, still to come, is called off when it leaves with its object.
  drop(*g, 1);
  EXPECT_EQ(countOf("gameOK"), 2);
  EXPECT_EQ(g->silhouetteCursor, 3);
  advance(2500);  // 1000 ms, then the 300 ms shrink towards the initial point
  for (std::size_t i : {0u, 1u})
    for (const auto& obj : {g->objects[i].image, g->objects[i].silhouette}) {
      EXPECT_NEAR(obj->x, 1250, 1e-6);
      EXPECT_NEAR(obj->xScale, Silouettes::kHidden, 1e-9);
    }
  drop(*g, 2);
  EXPECT_EQ(countOf("gameOK"), 2);  // none for the last
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  EXPECT_EQ(countOf("gameKO"), 0);
  // The next round comes 2100 ms after the last drop: 2050 ms is just short of it, and 100 more is
  // past it.
  advance(2050);
  EXPECT_EQ(g->rounds.pIteration, 1);
  advance(100);
  EXPECT_EQ(g->rounds.pIteration, 2);
  EXPECT_EQ(g->silhouetteCursor, 1);
}

TEST_F(SilouettesTest, MissingPicturesStandInAndTheRoundIsStillWon) {
  // The files must go before game3 builds the game, so that loading finds neither picture of any
  // pair.
  for (int k = 1; k <= 4; ++k) {
    std::filesystem::remove(dir.file("orig" + std::to_string(k) + ".png"));
    std::filesystem::remove(dir.file("sil" + std::to_string(k) + ".png"));
  }
  auto* g = game3();
  ASSERT_EQ(g->objects.size(), 3u);
  for (auto& o : g->objects) {
    ASSERT_TRUE(o.image && o.silhouette);
    EXPECT_DOUBLE_EQ(o.image->contentBounds().width(), 180);  // the stand-in keeps the size
  }
  advance(2000);
  for (std::size_t i = 0; i < 3; ++i) {
    drop(*g, i);
    // The pause lets each solved object leave and the next silhouette arrive. After the last drop
    // it is shorter than the 2100 ms to the next round.
    advance(1500);
  }
  EXPECT_EQ(countOf("gameIterationOK"), 1);
}

TEST_F(SilouettesTest, GrabDuringTheDropInFollowsTheFinger) {
  auto* g = game3();
  advance(300);
  auto& o = g->objects[2];
  const pf::Point c = centre(*o.image);
  auto& e = pf::engine();
  e.injectTouch("began", c.x, c.y);
  e.injectTouch("moved", c.x + 50, c.y + 20);
  // The finger stays down for longer than any fall lasts. A fall still running would have pulled
  // the object to its home instead of leaving it 50 and 20 away from where it was grabbed.
  advance(1500);
  const pf::Point now = centre(*o.image);
  EXPECT_NEAR(now.x, c.x + 50, 1e-6);
  EXPECT_NEAR(now.y, c.y + 20, 1e-6);
  e.injectTouch("ended", c.x + 50, c.y + 20);
  advance(450);
  EXPECT_NEAR(o.image->y, o.home.y, 1e-6);
}

TEST_F(SilouettesTest, ANewGameRightAfterARightDropKeepsItsOwnSilhouettes) {
  auto* g = game3();
  advance(2000);
  drop(*g, 0);
  // The right drop had moved the cursor to 2 and left a shrink due 1000 ms later. The restart must
  // set the cursor back to 1, and that shrink, due within the 2000 ms waited here, must not reach
  // the new silhouette, which has to stand at 666 in full size.
  g->startGame2(1);  // the old round's object is still to shrink away
  advance(2000);
  EXPECT_EQ(g->silhouetteCursor, 1);
  EXPECT_DOUBLE_EQ(g->objects[0].silhouette->x, 666);
  EXPECT_DOUBLE_EQ(g->objects[0].silhouette->xScale, 1);
  EXPECT_EQ(countOf("gameOK"), 1);
}

TEST_F(SilouettesTest, TooFewObjectsForAPuzzleIsCaughtWhenRead) {
  pf::PrintCapture log;
  auto* g = game3("<puzzle numobjects='3'/>", 2);
  EXPECT_TRUE(log.contains("2 objects for 3 a round needs"));
  EXPECT_TRUE(g->objects.empty());
  // No round has begun: the iteration stays at 0, although the game itself exists.
  EXPECT_EQ(g->rounds.pIteration, 0);
}

TEST_F(SilouettesTest, LastRoundCompletesTheGame) {
  auto* g = game3("<puzzle numobjects='1'/>", 4, "iterations='1'");
  advance(2000);
  drop(*g, 0);
  // The only object of the only round is also the last of the game, so the round is not announced
  // by "gameIterationOK"; "gameCompleted" alone follows after the delay.
  EXPECT_EQ(countOf("gameIterationOK"), 0);
  advance(2150);
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

}  // namespace
