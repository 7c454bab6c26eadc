// The scroll view on the virtual clock: drag along one axis, fling and its slowing down,
// bounce back at both ends, timed moves, the listener's phases, clipping and lifetimes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scrollview.h"

namespace {

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override { eng = &pf::resetEngine(); }
  void TearDown() override { pf::resetEngine(); }

  // A horizontal strip 400 x 100 at (100, 50) holding content 3000 wide.
  pf::ScrollViewPtr strip(bool bounce = true) {
    pf::ScrollViewOptions o;
    o.left = 100, o.top = 50, o.width = 400, o.height = 100;
    o.verticalScrollDisabled = true;
    o.leftPadding = 20, o.rightPadding = 20;
    o.isBounceEnabled = bounce;
    o.listener = [this](pf::Event& e) {
      phases.push_back(e.phase);
      return true;
    };
    o.parent = eng->stage();
    auto v = pf::newScrollView(o);
    auto r = pf::newRect(nullptr, 0, 0, 3000, 80);
    r->anchorX = r->anchorY = 0;
    v->insertContent(r);
    return v;
  }
  // The finger goes down at (x, 100), moves dx a frame for `frames` frames, then lifts.
  void drag(double x, double dx, int frames, bool holdBeforeLift = false) {
    eng->injectTouch("began", x, 100);
    for (int i = 0; i < frames; ++i) {
      eng->stepFrame();
      x += dx;
      eng->injectTouch("moved", x, 100);
    }
    if (holdBeforeLift) eng->advance(300);
    eng->injectTouch("ended", x, 100);
  }
  // Frames until the view rests; -1 when it does not within the limit.
  int settle(pf::ScrollView& v, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (!v.isMoving()) return i;
      eng->stepFrame();
    }
    return -1;
  }

  pf::Engine* eng = nullptr;
  std::vector<std::string> phases;
};

TEST_F(ScrollViewTest, StartsAtThePaddingAndBoundsFollowTheContent) {
  auto v = strip();
  EXPECT_EQ(v->getContentPosition().x, 20);
  EXPECT_EQ(v->maxX(), 20);
  EXPECT_EQ(v->minX(), 400 - 20 - 3000);
  // Content shorter than the view rests at the start only.
  auto r = pf::newRect(nullptr, 0, 0, 10, 10);
  v->content().removeAllChildren();
  v->insertContent(r);
  EXPECT_EQ(v->minX(), v->maxX());
  // The view's bounds are its window, whatever the content's size.
  EXPECT_DOUBLE_EQ(v->contentBounds().width(), 400);
}

TEST_F(ScrollViewTest, DragFollowsTheFingerOnItsAxisOnlyAndTellsTheListener) {
  auto v = strip();
  eng->injectTouch("began", 300, 100);
  eng->injectTouch("moved", 250, 140);
  EXPECT_EQ(v->getContentPosition().x, 20 - 50);
  EXPECT_EQ(v->getContentPosition().y, 0);
  eng->injectTouch("moved", 200, 60);
  EXPECT_EQ(v->getContentPosition().x, 20 - 100);
  eng->advance(300);  // held still: no fling
  eng->injectTouch("ended", 200, 60);
  EXPECT_FALSE(v->isMoving());
  EXPECT_EQ(v->getContentPosition().x, -80);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
}

TEST_F(ScrollViewTest, TouchesThatBeginOnTheViewGoNoFurtherButOthersDo) {
  auto under = pf::newRect(eng->stage(), 300, 300, 2000, 2000);
  int below = 0;
  under->addEventListener("touch", [&](pf::Event&) {
    ++below;
    return true;
  });
  eng->stage()->toBack(under.get());
  auto v = strip();
  eng->tap(300, 100);  // on the view
  EXPECT_EQ(below, 0);
  eng->tap(300, 200);  // beside it
  EXPECT_EQ(below, 2);
}

TEST_F(ScrollViewTest, AFlingGoesOnTheWayTheFingerWentSlowsDownAndStops) {
  auto v = strip();
  drag(400, -20, 5);  // 20 units a frame: 0.6 units per ms
  ASSERT_TRUE(v->isMoving());
  const double atRelease = v->getContentPosition().x;
  EXPECT_NEAR(v->velocity().x, -20 / pf::kFrameMs, 1e-9);
  eng->stepFrame();
  const double firstStep = atRelease - v->getContentPosition().x;
  EXPECT_NEAR(firstStep, 20, 1e-6);
  for (int i = 0; i < 10; ++i) eng->stepFrame();
  const double later = v->getContentPosition().x;
  eng->stepFrame();
  EXPECT_LT(later - v->getContentPosition().x, firstStep);  // slower now
  ASSERT_GE(settle(*v), 0);
  // The distance of a geometric slow-down: about v / (1 - friction) per frame.
  const double travelled = atRelease - v->getContentPosition().x;
  EXPECT_GT(travelled, 500);
  EXPECT_LT(travelled, 20 / (1 - 0.972) + 1);
  EXPECT_GE(v->getContentPosition().x, v->minX());
}

TEST_F(ScrollViewTest, AFingerHeldStillBeforeLiftingMakesNoFling) {
  auto v = strip();
  drag(400, -20, 5, true);
  EXPECT_FALSE(v->isMoving());
  EXPECT_EQ(v->getContentPosition().x, 20 - 100);
}

struct BounceCase {
  const char* name;
  double startX;      // where the finger goes down
  double dxPerFrame;  // its move each frame
  int frames;
  bool hold;      // held still before lifting (a drag past the end), else a fling into it
  bool atStart;   // which end it comes back to
};

class ScrollViewBounce : public ScrollViewTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(ScrollViewBounce, OverscrollComesBackToTheEndExactly) {
  const auto c = GetParam();
  auto v = strip();
  if (!c.atStart) v->scrollTo(pf::ScrollView::Edge::Right);  // flings start near the far end
  drag(c.startX, c.dxPerFrame, c.frames, c.hold);
  const double end = c.atStart ? v->maxX() : v->minX();
  // It went past the end on the way.
  double furthest = v->getContentPosition().x;
  const int frames = [&] {
    for (int i = 0; i < 600; ++i) {
      if (!v->isMoving()) return i;
      eng->stepFrame();
      const double x = v->getContentPosition().x;
      furthest = c.atStart ? std::max(furthest, x) : std::min(furthest, x);
    }
    return -1;
  }();
  ASSERT_GE(frames, 0);
  EXPECT_TRUE(c.atStart ? furthest > end + 5 : furthest < end - 5);
  EXPECT_DOUBLE_EQ(v->getContentPosition().x, end);
  if (c.hold) EXPECT_LE(frames * pf::kFrameMs, pf::ScrollView::kBounceMs + 2 * pf::kFrameMs);
}

INSTANTIATE_TEST_SUITE_P(BothEnds, ScrollViewBounce,
                         ::testing::Values(BounceCase{"DragPastStart", 150, 30, 5, true, true},
                                           BounceCase{"DragPastEnd", 450, -30, 5, true, false},
                                           BounceCase{"FlingIntoStart", 150, 40, 3, false, true},
                                           BounceCase{"FlingIntoEnd", 450, -40, 3, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtTheEnds) {
  auto v = strip(false);
  drag(150, 30, 5, true);
  EXPECT_EQ(v->getContentPosition().x, v->maxX());
  drag(150, 40, 3);
  settle(*v);
  EXPECT_EQ(v->getContentPosition().x, v->maxX());
}

TEST_F(ScrollViewTest, TimedMovesEaseToTheTargetAndATouchStopsThem) {
  auto v = strip();
  int done = 0;
  v->scrollToPosition(-300, std::nullopt, 500, [&] { ++done; });
  eng->advance(250);
  const double mid = v->getContentPosition().x;
  EXPECT_LT(mid, 20);
  EXPECT_GT(mid, -300);
  eng->advance(300);
  EXPECT_EQ(v->getContentPosition().x, -300);
  EXPECT_EQ(done, 1);
  // Out of bounds on request, and left there.
  v->scrollToPosition(-900, std::nullopt);
  eng->advance(1000);
  EXPECT_EQ(v->getContentPosition().x, -900);

  v->scrollToPosition(0, std::nullopt, 500, [&] { ++done; });
  eng->advance(100);
  eng->injectTouch("began", 300, 100);
  const double held = v->getContentPosition().x;
  eng->advance(1000);
  EXPECT_EQ(v->getContentPosition().x, held);
  eng->injectTouch("ended", 300, 100);
  eng->advance(1000);
  EXPECT_EQ(done, 1);
}

TEST_F(ScrollViewTest, ContentOutsideTheWindowTakesNoTaps) {
  auto v = strip();
  auto button = pf::newRect(nullptr, 600, 40, 80, 80);  // content x 600: beyond the window at first
  int taps = 0;
  button->addEventListener("tap", [&](pf::Event&) {
    ++taps;
    return true;
  });
  v->insertContent(button);
  // Content 600 lies at 100 + 20 + 600 = 720 on the stage: right of the window (100..500).
  eng->tap(720, 100);
  EXPECT_EQ(taps, 0);
  v->scrollToPosition(-300, std::nullopt);  // now at 400
  eng->tap(400, 100);
  EXPECT_EQ(taps, 1);
}

TEST_F(ScrollViewTest, AChildHandsItsTouchOverWithTakeFocus) {
  auto v = strip();
  auto knob = pf::newRect(nullptr, 200, 40, 80, 80);
  knob->addEventListener("touch", [&](pf::Event& e) {
    if (e.phase == "moved") v->takeFocus(e);
    return true;
  });
  v->insertContent(knob);
  eng->injectTouch("began", 320, 100);  // on the knob (content 200 at 320)
  eng->injectTouch("moved", 300, 100);
  EXPECT_EQ(v->getContentPosition().x, 0);
  eng->injectTouch("moved", 280, 100);
  EXPECT_EQ(v->getContentPosition().x, -20);
  EXPECT_EQ(phases.front(), "began");
}

TEST_F(ScrollViewTest, ALockedViewIgnoresTouches) {
  auto v = strip();
  v->setIsLocked(true);
  drag(400, -20, 5);
  EXPECT_EQ(v->getContentPosition().x, 20);
  EXPECT_TRUE(phases.empty());
}

TEST_F(ScrollViewTest, RemovedWhileFlingingItStopsListeningToFrames) {
  auto v = strip();
  drag(400, -20, 5);
  ASSERT_TRUE(v->isMoving());
  v->removeSelf();
  v.reset();
  eng->advance(2000);  // a frame handler left behind would touch freed memory
  // Dropped without ever being in the tree, mid-move, likewise.
  pf::ScrollViewOptions o;
  o.width = o.height = 100;
  auto loose = pf::newScrollView(o);
  loose->scrollToPosition(0, -50, 500);
  loose.reset();
  eng->advance(1000);
}

}  // namespace
