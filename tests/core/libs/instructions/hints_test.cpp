// The gesture hints' loops, step by step on the engine clock.
#include <fstream>

#include <gtest/gtest.h>

#include "core/libs/instructions/accelerometer.h"
#include "core/libs/instructions/circulardrag.h"
#include "core/libs/instructions/countdown.h"
#include "core/libs/instructions/cut.h"
#include "core/libs/instructions/drag.h"
#include "core/libs/instructions/tap.h"
#include "platform/log.h"
#include "support/png.h"
#include "support/tempfolders.h"

namespace nolu::instructions {
namespace {

class HintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto dir = env.dir("resource") / "common/instructions";
    testing::writePngHeader(dir / "dragicon.png", 109, 96);
    testing::writePngHeader(dir / "accelerometericon.png", 226, 168);
    testing::writePngHeader(dir / "cowntdownback.png", 261, 263);
    testing::writePngHeader(dir / "cowntdownfront.png", 261, 263);
    centre = contentCentre();
  }
  // To an absolute time on the engine clock (ms since the engine started).
  void at(double ms) { pf::engine().advance(ms - pf::engine().now()); }
  testing::TempEngine env;
  pf::Point centre;
};

struct DragSample {
  double ms, x, y, alpha;
};

TEST_F(HintsTest, DragLoopsFadeGlideFadeGlideBack) {
  DragOptions o;
  o.from = HintPoint{100, 200};
  o.to = HintPoint{500, 600};
  Drag d(o);
  ASSERT_FALSE(d.isInert());
  EXPECT_FALSE(d.pIcon->isVisible);
  EXPECT_EQ(d.pIcon->anchorX, 0);  // placed by its top-left corner
  d.startAnimation();
  EXPECT_TRUE(d.pIcon->isVisible);
  // Fade in 300; glide after 300 for 800 (in-out: halfway at 700); fade out 300; back the same.
  const DragSample samples[] = {
      {0, 100, 200, 0},    {300, 100, 200, 1}, {700, 300, 400, 1},  {1100, 500, 600, 1},
      {1400, 500, 600, 0}, {1800, 300, 400, 0}, {2200, 100, 200, 0}, {2500, 100, 200, 1},
      {3300, 500, 600, 1},
  };
  for (const auto& s : samples) {
    at(s.ms);
    SCOPED_TRACE(s.ms);
    EXPECT_NEAR(d.pIcon->x, s.x, 1e-6);
    EXPECT_NEAR(d.pIcon->y, s.y, 1e-6);
    EXPECT_NEAR(d.pIcon->alpha, s.alpha, 1e-6);
  }
}

TEST_F(HintsTest, DragWithBackVisibleNeverFadesBetweenLoops) {
  DragOptions o;
  o.from = HintPoint{0, 0};
  o.to = HintPoint{100, 0};
  o.backvisible = true;
  Drag d(o);
  d.startAnimation();
  for (double ms : {300.0, 1400.0, 1800.0, 2200.0, 2500.0, 3600.0}) {
    at(ms);
    EXPECT_NEAR(d.pIcon->alpha, 1, 1e-6) << ms;
  }
}

TEST_F(HintsTest, DragChangedPointsShowFromTheNextStep) {
  DragOptions o;
  o.from = HintPoint{};  // both coordinates missing: the centre
  o.to = HintPoint{std::nullopt, 50.0};
  Drag d(o);
  EXPECT_NEAR(d.pFrom.x, centre.x, 1e-9);
  EXPECT_NEAR(d.pFrom.y, centre.y, 1e-9);
  EXPECT_NEAR(d.pTo.x, centre.x, 1e-9);
  EXPECT_FALSE(o.from->x);  // the caller's options are left as they were
  d.changePositions(std::nullopt, pf::Point{10, 20});
  d.startAnimation();
  at(500);
  d.changePositions(std::nullopt, pf::Point{900, 900});  // mid-glide: this glide keeps its end
  EXPECT_NEAR(d.pFrom.x, centre.x, 1e-9);
  at(1100);
  EXPECT_NEAR(d.pIcon->x, 10, 1e-6);
  at(3300);
  EXPECT_NEAR(d.pIcon->x, 900, 1e-6);
  // hide fades over 500 ms, then hides; startAnimation restarts at the start point at alpha 0.
  at(3500);
  d.hide();
  at(4000);
  EXPECT_NEAR(d.pIcon->alpha, 0, 1e-6);
  EXPECT_FALSE(d.pIcon->isVisible);
  const double x = d.pIcon->x;
  at(6000);
  EXPECT_EQ(d.pIcon->x, x);  // the loop stopped
  d.startAnimation();
  EXPECT_NEAR(d.pIcon->x, centre.x, 1e-9);
  EXPECT_EQ(d.pIcon->alpha, 0);
  d.destroy();
  d.destroy();
  at(8000);
}

TEST_F(HintsTest, MissingRequiredOptionsGiveAnInertHint) {
  pf::PrintCapture cap;
  DragOptions dro;
  dro.from = HintPoint{1, 2};
  Drag drag(dro);
  CutOptions co;
  co.to = HintPoint{1, 2};
  Cut cut(co);
  CircularDragOptions cdo;
  cdo.center = pf::Point{1, 2};
  CircularDrag circ(cdo);
  EXPECT_TRUE(cap.contains("The drag hint needs from and to"));
  EXPECT_TRUE(cap.contains("The cut hint needs from and to"));
  EXPECT_TRUE(cap.contains("The circular drag hint needs center and radius"));
  for (bool inert : {drag.isInert(), cut.isInert(), circ.isInert()}) EXPECT_TRUE(inert);
  drag.startAnimation();
  drag.changePositions(pf::Point{}, pf::Point{});
  drag.hide();
  cut.startAnimation(100);
  cut.hide();
  circ.startAnimation();
  circ.hide();
  at(3000);
  ASSERT_TRUE(drag.pDisplayGroup);  // callers may still move it
  drag.pDisplayGroup->x = 5;
}

TEST_F(HintsTest, CutLoopStrokesWithATrailThenGoesBackLinearly) {
  CutOptions o;
  o.from = HintPoint{0, 0};
  o.to = HintPoint{800, 0};
  Cut c(o);
  ASSERT_FALSE(c.isInert());
  c.startAnimation(200);
  struct Sample {
    double ms, x, alpha;
    bool trail;
  };
  // With a delay of 200: fade in 200..500, stroke 500..1300; fade out, back 1600..2400 (linear);
  // the next loop has no delay: fade in to 2700.
  const Sample samples[] = {{200, 0, 0, true},      {500, 0, 1, true},      {900, 400, 1, true},
                            {1300, 800, 1, false},  {1600, 800, 0, false},  {2000, 400, 0, false},
                            {2400, 0, 0, true},     {2700, 0, 1, true}};
  for (const auto& s : samples) {
    at(s.ms);
    SCOPED_TRACE(s.ms);
    EXPECT_NEAR(c.pFinger->x, s.x, 1e-6);
    EXPECT_NEAR(c.pDisplayGroup->alpha, s.alpha, 1e-6);
    EXPECT_EQ(c.pEndPoints.has_value(), s.trail);
  }
}

TEST_F(HintsTest, CutTrailKeepsFivePointsAndDestroySparesOtherHints) {
  CutOptions o;
  o.from = HintPoint{0, 0};
  o.to = HintPoint{800, 0};
  Cut a(o), b(o);
  EXPECT_NE(a.trailTag(), b.trailTag());
  a.startAnimation();
  b.startAnimation();
  at(700);
  ASSERT_TRUE(b.pEndPoints);
  EXPECT_LE(b.pEndPoints->size(), 6u);
  const auto lines = [](Cut& c) { return static_cast<int>(c.pDisplayGroup->numChildren()) - 1; };
  // A line lives 250 ms, at most five come a frame: at most 5 x 8 frames' worth.
  EXPECT_GT(lines(b), 0);
  EXPECT_LE(lines(b), 5 * 8);
  auto line = std::static_pointer_cast<pf::Line>(b.pDisplayGroup->childAt(0));
  EXPECT_EQ(line->points.size(), 2u);
  EXPECT_NEAR(line->points[1].x, b.pFinger->x, 1e-6);  // the newest line ends at the finger
  b.hide();  // no new lines; the old ones fade on
  a.destroy();
  at(1000);
  EXPECT_EQ(lines(b), 0);  // b's fades ran to their end and took their lines away
}

TEST_F(HintsTest, CircularDragSwingsAlongTheArcAndStartsEachLoopAlike) {
  CircularDragOptions o;
  o.center = pf::Point{500, 400};
  o.radius = 100;
  CircularDrag c(o);
  ASSERT_FALSE(c.isInert());
  EXPECT_NEAR(c.pIcon->x, 0, 1e-9);  // -90: straight above the centre
  EXPECT_NEAR(c.pIcon->y, -100, 1e-9);
  c.startAnimation();
  struct Sample {
    double ms, groupTurn, iconTurn, alpha;
  };
  const Sample samples[] = {{300, 0, 0, 1},     {700, 45, -45, 1},  {1100, 90, -90, 1}, {1400, 90, -90, 0},
                            {1800, 45, -45, 0}, {2200, 0, 0, 0},    {2500, 0, 0, 1},    {3300, 90, -90, 1},
                            {4400, 0, 0, 0}};
  for (const auto& s : samples) {
    at(s.ms);
    SCOPED_TRACE(s.ms);
    EXPECT_NEAR(c.pDisplayGroup->rotation, s.groupTurn, 1e-6);
    EXPECT_NEAR(c.pIcon->rotation, s.iconTurn, 1e-6);
    EXPECT_NEAR(c.pDisplayGroup->alpha, s.alpha, 1e-6);
    if (s.groupTurn == 90) {
      // A quarter turn clockwise carries the icon from above the centre to its right.
      const pf::Point p = c.pIcon->localToContent(0, 0);
      EXPECT_NEAR(p.x, 600, 1e-6);
      EXPECT_NEAR(p.y, 400, 1e-6);
    }
  }
}

TEST_F(HintsTest, TiltIconRocksOrWobblesAndHideKeepsItLooping) {
  AccelerometerOptions o;
  o.animationtype = "ROTATION";
  Accelerometer rock(o);
  o.animationtype = "CORNERS";
  Accelerometer wobble(o);
  ASSERT_FALSE(rock.isInert());
  EXPECT_NEAR(rock.pIcon->alpha, 0.8, 1e-9);
  EXPECT_FALSE(rock.pIcon->isVisible);
  EXPECT_NEAR(rock.pIcon->x, centre.x, 1e-9);
  rock.startAnimation();
  wobble.startAnimation();
  struct Corners {
    double ms, x1, y1, x2, y2, x3, y3, x4, y4;
  };
  const Corners steps[] = {
      {500, 30, 30, 0, 0, 0, 0, -30, 30}, {1000, 0, 0, 0, 0, 0, 0, 0, 0},     {1500, -30, 0, 0, 0, 0, 0, 30, 0},
      {2000, 0, 0, 0, 0, 0, 0, 0, 0},     {2500, 30, 30, 30, -30, 0, 0, 0, 0}, {3000, 0, 0, 0, 0, 0, 0, 0, 0},
      {3500, 0, 0, 0, 0, -30, -30, -30, 30}, {4000, 0, 0, 0, 0, 0, 0, 0, 0},  {4500, 30, 30, 0, 0, 0, 0, -30, 30},
  };
  const double rockAt[] = {30, 0, -30, 0, 30, 0, -30, 0, 30};  // 30 at 500, then 1000 ms a swing
  int i = 0;
  for (const auto& s : steps) {
    at(s.ms);
    SCOPED_TRACE(s.ms);
    const double want[8] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
    const char* names[8] = {"x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"};
    for (int k = 0; k < 8; ++k) {
      double v = 0;
      ASSERT_TRUE(wobble.pIcon->getProperty(names[k], v));
      EXPECT_NEAR(v, want[k], 1e-6) << names[k];
    }
    if (static_cast<int>(s.ms) % 1000 == 500) EXPECT_NEAR(rock.pIcon->rotation, rockAt[i], 1e-6);
    ++i;
  }
  rock.hide();
  at(5000);
  EXPECT_NEAR(rock.pIcon->alpha, 0, 1e-9);
  EXPECT_TRUE(rock.pIcon->isVisible);
  at(5500);
  EXPECT_NEAR(rock.pIcon->rotation, -30, 1e-6);  // still rocking, unseen
}

TEST_F(HintsTest, CountdownFillsItsPieAndStaysFull) {
  auto parent = pf::newGroup();
  Countdown c({parent.get()});
  EXPECT_TRUE(c.pDisplayGroup->isVisible);
  EXPECT_EQ(c.pDisplayGroup->numChildren(), 2u);  // back and front, shown at once
  at(1000);
  c.start(4000);
  EXPECT_NEAR(c.pDegreesPerMillisecond, 0.09, 1e-12);
  at(3000);  // half the time
  ASSERT_TRUE(c.pColorCircle);
  EXPECT_EQ(c.pColorCircle->vertices().size(), 1u + 180u);
  EXPECT_EQ(c.pDisplayGroup->childAt(2), c.pFrontImage);  // the front stays on top
  // The right half: its points keep their place around the group's origin.
  const pf::Bounds b = c.pColorCircle->contentBounds();
  EXPECT_NEAR(b.xMin, 0, 1e-6);
  EXPECT_NEAR(b.xMax, 100, 1e-6);
  EXPECT_NEAR(b.yMin, -100, 1e-6);
  EXPECT_NEAR(b.yMax, 100, 0.02);
  at(5000);
  EXPECT_EQ(c.pColorCircle->vertices().size(), 361u);
  EXPECT_FALSE(c.pActive);
  at(7000);
  ASSERT_TRUE(c.pColorCircle);
  EXPECT_EQ(c.pColorCircle->vertices().size(), 361u);
  c.reset();
  EXPECT_FALSE(c.pColorCircle);
  EXPECT_EQ(c.pTotalTime, 1000);
  EXPECT_EQ(c.pCurrentTime, 0);
  EXPECT_EQ(c.pDisplayGroup->numChildren(), 2u);
}

// A hand of one bone that taps once a second.
const char* kHand = R"({"bones": [{"name": "root"}, {"name": "finger", "parent": "root"}],
  "animations": {"animation": {"bones": {"finger": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}})";

TEST_F(HintsTest, TapHandLoopsHiddenFromTheStartAndShowsOnDemand) {
  std::ofstream(env.dir("resource") / "common/instructions/hand.json") << kHand;
  std::ofstream(env.dir("resource") / "common/instructions/hand.atlas") << "page hand.png\nsize 4 4\n";
  auto parent = pf::newGroup();
  Tap t({std::nullopt, 100.0, parent.get()});
  ASSERT_TRUE(t.skeleton);
  EXPECT_EQ(t.pDisplayGroup->parent(), parent.get());
  EXPECT_NEAR(t.pDisplayGroup->x, centre.x, 1e-9);
  EXPECT_EQ(t.pDisplayGroup->y, 100);
  EXPECT_FALSE(t.pDisplayGroup->isVisible);
  int loops = 0;
  t.pDisplayGroup->addEventListener("skeleton", [&](pf::Event& e) {
    if (e.phase == "complete") loops = e.field("loopCount").asInt();
    return false;
  });
  at(1000 + pf::kFrameMs);  // 30 steps after the first: one whole loop, unseen
  EXPECT_EQ(loops, 1);
  t.startAnimation();
  EXPECT_TRUE(t.pDisplayGroup->isVisible);
  EXPECT_EQ(t.pDisplayGroup->alpha, 1);
  at(1500 + pf::kFrameMs);
  EXPECT_NEAR(t.skeleton->findBone("finger")->rotation, 45, 1e-6);
  t.hide();
  EXPECT_FALSE(t.pDisplayGroup->isVisible);
  t.destroy();
  EXPECT_EQ(parent->numChildren(), 0u);
  t.destroy();
}

TEST_F(HintsTest, TapWithoutTheHandShowsNothingAndDoesNothing) {
  pf::PrintCapture cap;
  Tap t;
  EXPECT_TRUE(cap.contains("[SKELETON] - File not found\tresource/common/instructions/hand.json"));
  EXPECT_FALSE(t.skeleton);
  t.startAnimation();
  EXPECT_FALSE(t.pDisplayGroup->isVisible);
  t.hide();
  t.destroy();
}

}  // namespace
}  // namespace nolu::instructions
