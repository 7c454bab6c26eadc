/*
 * Checks finger tracing of a shape on three levels: the angle rules as static functions, a single
 * shape fed with touches, and a whole game built around shapes. The fixture writes a mask,
 * pictures and path files, puts a shape on the stage and gathers the events it sends as short
 * strings in one shared list. The tests inject touches and compare that list, the shape's state
 * and the game's own events. A shape has to be on the stage and tracing before the first finger
 * comes down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/scenegames/traceableshape.h"
#include "core/booksystem/scenegames/traceshapes.h"

using namespace nolu;
using gametest::GameFixture;

namespace {

TEST(TraceRules, AnglesAndDirection) {
  // Degrees counted with the y axis up: screen y grows downwards.
  EXPECT_DOUBLE_EQ(TraceableShape::angleOf({0, 0}, {10, 0}), 0);
  EXPECT_DOUBLE_EQ(TraceableShape::angleOf({0, 0}, {0, -10}), 90);
  EXPECT_DOUBLE_EQ(TraceableShape::angleOf({0, 0}, {-10, 0}), 180);
  EXPECT_DOUBLE_EQ(TraceableShape::angleOf({0, 0}, {0, 10}), 270);
  // A stroke going down (270) towards a point below: fine; the other way round: wrong.
  std::vector<pf::Point> down, up, sideways;
  // Twelve samples put each stroke past the ten that give no verdict. Measured against 270, the
  // way down, the three strokes are 0, 180 and 45 degrees off.
  for (int i = 0; i < 12; ++i) {
    down.push_back({0, i * 5.0});
    up.push_back({0, -i * 5.0});
    sideways.push_back({i * 5.0, i * 5.0});  // 45 degrees off the way down
  }
  EXPECT_FALSE(TraceableShape::headsWrongWay(down, {0, 0}, {0, 100}));
  EXPECT_TRUE(TraceableShape::headsWrongWay(up, {0, 0}, {0, 100}));
  EXPECT_FALSE(TraceableShape::headsWrongWay(sideways, {0, 0}, {0, 100}));
  // Ten samples or fewer are never judged.
  EXPECT_FALSE(TraceableShape::headsWrongWay(std::vector<pf::Point>(up.begin(), up.begin() + 10), {0, 0}, {0, 100}));
  // Across 0 and 360: 350 against 10 degrees is 20 apart.
  std::vector<pf::Point> slightlyDown;
  // Each step goes 10 right and 1.76 down, which is about 350 degrees, while the target lies 17.6
  // up over 100, about 10 degrees. A plain subtraction would give 340 and a fault; the short way
  // round gives 20.
  for (int i = 0; i < 12; ++i) slightlyDown.push_back({i * 10.0, i * 1.76});
  EXPECT_FALSE(TraceableShape::headsWrongWay(slightlyDown, {0, 0}, {100, -17.6}));
}

// A 200 x 200 shape whose white area is the box left of x = 40 (in the box's coordinates from
// its centre); path 1 runs down at x = −80 over three points, path 2 is one point.
class TraceTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    std::filesystem::create_directories(dir.path() / "shapes/placeholders");
    // Stretched over 200 units, each of the 20 mask pixels covers 10. White ends after 14 of them,
    // 140 from the left edge, which is x = 40 counted from the centre.
    pftest::writePng(dir.file("shapes/maskband.png"), 20, 20, [](int x, int) {
      return x < 14 ? pftest::Rgba{255, 255, 255, 255} : pftest::Rgba{0, 0, 0, 255};
    });
    png("shapes/placeholders/band.png");
    png("point.png");
    png("end.png");
    std::ofstream(dir.file("shapes/band.json"))
        << R"({"id":"band","mask":"maskband.png","paths":[[{"x":-80,"y":-60},{"x":-80,"y":0},{"x":-80,"y":60}],[{"x":-40,"y":60}]]})";
    // Three files that fail at different stages: one is no JSON, one names a mask that does not
    // exist, and one has a good mask but no picture of its own name under placeholders.
    std::ofstream(dir.file("shapes/broken.json")) << "{ not json";
    std::ofstream(dir.file("shapes/nomask.json")) << R"({"mask":"gone.png","paths":[[{"x":-80,"y":-60}]]})";
    std::ofstream(dir.file("shapes/nooutline.json")) << R"({"mask":"maskband.png","paths":[[{"x":-80,"y":-60}]]})";
  }
  // Hands out a shape that is already tracing, centred on (300, 300). The listener is attached
  // before init() and startTracing(), so whatever these two send is recorded as well.
  std::unique_ptr<TraceableShape> shape(const std::string& id = "band", const std::string& point = "point.png") {
    auto s = std::make_unique<TraceableShape>(layertest::xml("<shape id='" + id + "' width='200' height='200'/>"), "shapes/",
                                              layertest::xml("<referencepoints><progresspoint width='30' height='30'>" + point +
                                                             "</progresspoint><endpoint>end.png</endpoint></referencepoints>"),
                                              "", pf::BaseDir::Resource);
    s->pDisplayGroup->x = 300;
    s->pDisplayGroup->y = 300;
    pf::engine().stage()->insert(s->pDisplayGroup);
    // A fault carries its cause as a number, which is appended to the type: "wrong" with cause 1
    // is recorded as "wrong1". Events without a cause keep their bare type.
    s->pDisplayGroup->addEventListener("traceableshape", [this](pf::Event& e) {
      std::string t = e.fields["type"].asString();
      if (e.fields.count("cause")) t += std::to_string(e.fields["cause"].asInt());
      traced.push_back(t);
      return true;
    });
    s->init();
    s->startTracing();
    return s;
  }
  // Box coordinates to content ones.
  static pf::Point at(double x, double y) { return {300 + x, 300 + y}; }
  // A finger moved in steps of 4 units.
  static void glide(pf::Point from, pf::Point to) {
    // 60 units give 15 moves. The lower bound of 1 keeps the division below valid for very short
    // ways, and the last move, i == n, lands exactly on the target.
    const int n = std::max(1, static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / 4));
    for (int i = 1; i <= n; ++i)
      pf::engine().injectTouch("moved", from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n);
  }
  static bool shown(const pf::ObjectPtr& p) { return p->isVisible; }
  std::vector<std::string> traced;
};

// Follows one shape from the first touch to its end, over a path of three points and one of a
// single point.
TEST_F(TraceTest, TracingBothPaths) {
  auto s = shape();
  ASSERT_TRUE(s->canStart());
  EXPECT_TRUE(shown(s->pPaths[0][0]));
  EXPECT_FALSE(shown(s->pPaths[0][1]));
  auto& e = pf::engine();
  const pf::Point a = at(-80, -60), b = at(-80, 0), c = at(-80, 60);
  e.injectTouch("began", a.x, a.y);
  // The touch on the first point does two things at once: it starts the path and calls up the
  // second point.
  EXPECT_EQ(traced, (std::vector<std::string>{"startpath", "activatenextpoint"}));
  glide(a, b);
  glide(b, c);
  // Passing b calls up c, and reaching c completes the path while the finger is still down.
  EXPECT_EQ(traced, (std::vector<std::string>{"startpath", "activatenextpoint", "activatenextpoint", "pathcompleted"}));
  EXPECT_FALSE(s->pTracing);
  // The finished path's stroke is green; lifting now is no fault.
  ASSERT_FALSE(s->pKidLines[0].empty());
  EXPECT_FLOAT_EQ(s->pKidLines[0][0]->stroke.g, 167 / 255.0f);
  e.injectTouch("ended", c.x, c.y);
  // Still four events, so the lift after a completed path was not taken for a fault.
  EXPECT_EQ(traced.size(), 4u);
  // A path of one point: touching it begins and ends it.
  const pf::Point d = at(-40, 60);
  e.injectTouch("began", d.x, d.y);
  // As this is the shape's last path, its end is reported as "completed" and not as
  // "pathcompleted", and no next point is called up in between.
  EXPECT_EQ(traced.back(), "completed");
  EXPECT_EQ(traced[traced.size() - 2], "startpath");
  e.injectTouch("ended", d.x, d.y);
  EXPECT_EQ(traced.back(), "completed");
}

TEST_F(TraceTest, FaultsAndTheRestart) {
  struct Case {
    const char* name;
    // Runs after the touch on the first point and receives that point, so each case describes just
    // the rest of the gesture.
    std::function<void(const pf::Point&)> finger;
    const char* fault;
  };
  const pf::Point a = at(-80, -60);
  auto& e = pf::engine();
  // Cause 1 is a lift before the path's end, 2 leaving the white area and 3 the wrong direction.
  // The second case glides from x = -80 to 80 and so crosses the white edge at 40.
  const std::vector<Case> cases = {
      {"lifted on the shape", [&](const pf::Point& p) { glide(p, at(-80, -40)); e.injectTouch("ended", 220, 280); }, "wrong1"},
      {"off the shape", [&](const pf::Point& p) { glide(p, at(80, -60)); }, "wrong2"},
      // Down a little and long enough for the check to start, then back up.
      {"wrong way", [&](const pf::Point& p) {
         // These 20 units are five moves. The sideways loop then adds 40 moves of one step each,
         // far more than the check needs to begin judging.
         glide(p, at(-80, -40));
         // Sideways is 90 degrees off the way down: no fault yet.
         for (int i = 0; i < 20; ++i) glide(at(-82, -40), at(-78, -40)), glide(at(-78, -40), at(-82, -40));
         EXPECT_TRUE(traced.back() == "activatenextpoint");
         glide(at(-80, -40), at(-80, -99));
       }, "wrong3"},
      // Left the box and lifted outside: still ends the stroke.
      {"lifted outside", [&](const pf::Point& p) {
         // The glide ends at y = -99, one unit inside the box, whose top edge is at -100. The next
         // move, to content (300, 150), is y = -150 in the box and thus outside it.
         glide(p, at(-80, -99));
         e.injectTouch("moved", 300, 150);
         // Another finger lifted out there is not the one that draws.
         e.injectTouch("began", 900, 700, 2);
         e.injectTouch("ended", 900, 700, 2);
         EXPECT_TRUE(traced.back() == "activatenextpoint");
         e.injectTouch("ended", 300, 150);
       }, "wrong1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list belongs to the fixture and would otherwise still hold the events of the case
    // before.
    traced.clear();
    auto s = shape();
    e.injectTouch("began", a.x, a.y);
    c.finger(a);
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.back(), c.fault);
    EXPECT_FALSE(s->pTracing);
    // Red 0.8 is the colour of a faulty stroke. A stroke without any line yet has no colour to
    // compare.
    EXPECT_FLOAT_EQ(s->pKidLines[0].empty() ? 0.8f : s->pKidLines[0][0]->stroke.r, 0.8f);
    // No second fault while waiting.
    e.injectTouch("ended", a.x, a.y);
    EXPECT_EQ(std::count(traced.begin(), traced.end(), c.fault), 1);
    advance(1000);
    // A second after the fault the shape has reset itself: strokes gone, back at the first path
    // and point. The two counters start at 1, while pPaths is indexed from 0.
    EXPECT_TRUE(s->pKidLines.empty());
    EXPECT_EQ(s->pCurrentPath, 1);
    EXPECT_EQ(s->pCurrentPoint, 1);
    EXPECT_TRUE(shown(s->pPaths[0][0]));
    EXPECT_FALSE(shown(s->pPaths[0][1]));
    // Takes the shape off before the next one is put in the same place, so that touches reach one
    // shape alone.
    s->destroy();
  }
}

TEST_F(TraceTest, UnreadableShapeCannotStart) {
  struct Case {
    const char* id;
    const char* point;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"broken", "point.png", "shapes/broken.json cannot be read"},
      {"missing", "point.png", "shapes/missing.json cannot be read"},
      {"nomask", "point.png", "the mask gone.png cannot be read"},
      {"nooutline", "point.png", "placeholders/nooutline.png cannot be read"},
      {"band", "gone.png", "the picture gone.png cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Has to exist before the shape is built, because the message is printed while building or
    // starting.
    pf::PrintCapture log;
    auto s = shape(c.id, c.point);
    EXPECT_FALSE(s->canStart());
    EXPECT_TRUE(log.contains(c.said));
    pf::engine().injectTouch("began", 300, 300);
    pf::engine().injectTouch("ended", 300, 300);
    EXPECT_TRUE(traced.empty());
  }
}

TEST_F(TraceTest, GameTurnsShapeEventsIntoGameEvents) {
  auto* g = game<TraceShapes>(
      "traceshapes", "shapespath='shapes/'",
      "<sound><completed>snd/completed.wav</completed><progressok>snd/gameok.wav</progressok><wrong>snd/snap.wav</wrong></sound>"
      "<referencepoints><progresspoint width='30' height='30'>point.png</progresspoint><endpoint>end.png</endpoint></referencepoints>"
      "<puzzles><puzzle level='1' resultleft='-400' resulttop='250' resultxoffset='120' resultyoffset='0' resultscale='0.3'>"
      "<shape id='band' width='200' height='200' left='300' top='300'/>"
      "<shape id='band' width='200' height='200' left='700' top='300'/></puzzle></puzzles>");
  g->startGame2(1);
  ASSERT_TRUE(g->pCurrentShape);
  auto& e = pf::engine();
  // Traces both paths completely. Points go through localToContent(), so the same gesture fits the
  // shape at left 300 and the one at 700.
  const auto trace = [&](TraceableShape& s) {
    auto pt = [&](double x, double y) { return s.pDisplayGroup->localToContent(x, y); };
    e.injectTouch("began", pt(-80, -60).x, pt(-80, -60).y);
    glide(pt(-80, -60), pt(-80, 0));
    glide(pt(-80, 0), pt(-80, 60));
    e.injectTouch("ended", pt(-80, 60).x, pt(-80, 60).y);
    e.injectTouch("began", pt(-40, 60).x, pt(-40, 60).y);
    e.injectTouch("ended", pt(-40, 60).x, pt(-40, 60).y);
  };
  trace(*g->pCurrentShape);
  // "startpath" is no game event; the next point and the next path are; the end is not.
  EXPECT_EQ(countOf("gameOK"), 3);
  ASSERT_EQ(g->pResultShapes.size(), 1u);
  // Finished shapes are lined up from resultleft in steps of resultxoffset: the first at -400, the
  // second at -400 + 120 = -280.
  EXPECT_DOUBLE_EQ(g->pResultShapes[0]->x, -400);
  // The index moves on by 1900 ms; 200 ms later the next shape is there to be traced.
  advance(1900);
  EXPECT_EQ(g->pShapeIndex, 2);
  advance(200);
  ASSERT_TRUE(g->pCurrentShape);
  trace(*g->pCurrentShape);
  ASSERT_EQ(g->pResultShapes.size(), 2u);
  EXPECT_DOUBLE_EQ(g->pResultShapes[1]->x, -280);
  // Finishing the last shape is not reported as an iteration; what follows is a single
  // "gameCompleted" after the pause.
  EXPECT_EQ(countOf("gameIterationOK"), 0);
  advance(2500);
  EXPECT_EQ(countOf("gameCompleted"), 1);
  // A fault is a "gameKO".
  g->startGame2(1);
  EXPECT_TRUE(g->pResultShapes.empty());
  // Fetched anew, since starting the game again builds its shapes afresh.
  auto& s = *g->pCurrentShape;
  const pf::Point p = s.pDisplayGroup->localToContent(-80, -60);
  e.injectTouch("began", p.x, p.y);
  e.injectTouch("ended", p.x, p.y);
  EXPECT_EQ(countOf("gameKO"), 1);
}

}  // namespace
