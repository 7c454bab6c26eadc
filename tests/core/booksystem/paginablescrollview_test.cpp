// The paging strip frame by frame: the release nudges, glides to a page boundary, the ends,
// timed moves, the disabled state, and glides whose target is where the strip already is.
#include <gtest/gtest.h>

#include <cmath>

#include "core/booksystem/util/paginablescrollview.h"
#include "core/booksystem/util/snapglide.h"
#include "platform/engine.h"

namespace {

using nolu::PaginableScrollView;

constexpr double kW = 100;

class PagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng = &pf::resetEngine();
    view = std::make_unique<PaginableScrollView>(100, 0, kW, 80);
    for (int i = 0; i < 5; ++i) view->addItem(pf::newRect(nullptr, 0, 0, kW, 80), 0, 0);
    eng->stage()->insert(view->pDisplayGroup);
    view->init();
  }
  void TearDown() override {
    view.reset();
    pf::resetEngine();
  }
  // The finger drags the strip by `by`, `perFrame` units a frame (slower than a fling), from
  // the page at rest, and lifts at once; held: it stays still until the speed history is all
  // zeros first.
  void slowDrag(double by, double perFrame, bool held = false) {
    double x = 0;
    eng->injectTouch("began", x, 100);
    const int frames = static_cast<int>(std::ceil(std::fabs(by / perFrame)));
    for (int i = 0; i < frames; ++i) {
      x += by / frames;
      eng->injectTouch("moved", x, 100);
      eng->stepFrame();
    }
    if (held)
      for (int i = 0; i < 12; ++i) eng->stepFrame();
    eng->injectTouch("ended", x, 100);
  }
  double rest(int limit = 600) {
    for (int i = 0; i < limit && view->pMoveParams.moving(); ++i) eng->stepFrame();
    EXPECT_FALSE(view->pMoveParams.moving());
    return view->offset();
  }
  pf::Engine* eng = nullptr;
  std::unique_ptr<PaginableScrollView> view;
};

struct NudgeCase {
  double pagesBelowBoundary;  // d: how far the offset lies below the next boundary at or above it
  double releaseSpeed;
  double nudge;
};

class PagingNudge : public PagingTest, public ::testing::WithParamInterface<NudgeCase> {};

TEST_P(PagingNudge, ASlowReleasePicksItsSpeedByTheDistanceToTheBoundaryAbove) {
  const auto c = GetParam();
  const double offset = -2 * kW - c.pagesBelowBoundary * kW;  // boundary above: -200
  EXPECT_EQ(PaginableScrollView::nudge(offset, kW, c.releaseSpeed), c.nudge);
}

INSTANTIATE_TEST_SUITE_P(Table, PagingNudge,
                         ::testing::Values(NudgeCase{0, 0, 0}, NudgeCase{0.005, 3, 0}, NudgeCase{0.05, -3, 1},
                                           NudgeCase{0.2, 0, 5}, NudgeCase{0.5, 2, 15}, NudgeCase{0.5, -2, -15},
                                           NudgeCase{0.8, 0, -5}, NudgeCase{0.95, 0, -1}, NudgeCase{0.995, 0, 0}));

struct ReleaseCase {
  double dragBy;  // from page 3 (offset -200)
  bool held;      // still before the release: release speed 0
  double restsAt;
};

class PagingRelease : public PagingTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PagingRelease, ASlowReleaseComesToRestOnABoundary) {
  const auto c = GetParam();
  view->goToItem(3);
  slowDrag(c.dragBy, 5, c.held);
  EXPECT_DOUBLE_EQ(rest(), c.restsAt);
}

INSTANTIATE_TEST_SUITE_P(Table, PagingRelease,
                         ::testing::Values(ReleaseCase{-5, false, -200},    // 0.05 below -200: nudged up
                                           ReleaseCase{5, false, -200},     // 0.05 above -200: nudged down
                                           ReleaseCase{-50, false, -300},   // half-way, finger going left
                                           ReleaseCase{50, false, -100},    // half-way, finger going right
                                           ReleaseCase{-50, true, -200},    // half-way, finger still: up
                                           ReleaseCase{-0.4, true, -200},   // within 0.01: set at once
                                           ReleaseCase{-80, true, -300}));  // 0.2 above -300: -5, down to it

TEST_F(PagingTest, AFlingCoastsThenGlidesToAPageAndTheEndsHoldIt) {
  auto fling = [&](double perFrame) {
    double x = 0;  // on the page at rest
    eng->injectTouch("began", x, 100);
    for (int i = 0; i < 4; ++i) {
      x += perFrame;
      eng->injectTouch("moved", x, 100);
      eng->stepFrame();
    }
    eng->injectTouch("ended", x, 100);
  };
  fling(-40);
  const double r = rest();
  EXPECT_DOUBLE_EQ(std::fmod(r, kW), 0);
  EXPECT_LT(r, -100);
  // A hard fling to the right ends on the first page, one to the left on the last.
  fling(90);
  EXPECT_DOUBLE_EQ(rest(), 0);
  EXPECT_EQ(view->getCurrentPosition(), 1);
  fling(-90);
  fling(-90);
  EXPECT_DOUBLE_EQ(rest(), -4 * kW);
  EXPECT_EQ(view->getCurrentPosition(), 5);
}

TEST_F(PagingTest, GlidesNearTheEndsEndOnTheEndPages) {
  struct Case {
    double from, speed, restsAt;
  };
  for (auto c : {Case{60, 5, 0}, Case{30, -5, 0}, Case{-350, -5, -400}, Case{-330, 5, -400}, Case{-450, 5, -400}}) {
    view->pThumbsWrapper->x = c.from;
    view->pMoveParams.currentSpeed = c.speed;
    EXPECT_DOUBLE_EQ(rest(), c.restsAt) << "from " << c.from << " at " << c.speed;
  }
}

TEST_F(PagingTest, AGlideWhoseTargetIsTheOffsetStopsThere) {
  // Speed 1 from -101 reaches -100 in its first step: the next boundary not below is -100 itself.
  view->pThumbsWrapper->x = -101;
  view->pMoveParams.currentSpeed = 1;
  eng->stepFrame();
  EXPECT_FALSE(view->pMoveParams.moving());
  EXPECT_DOUBLE_EQ(view->offset(), -100);
  for (int i = 0; i < 30; ++i) eng->stepFrame();
  EXPECT_DOUBLE_EQ(view->offset(), -100);
  EXPECT_TRUE(std::isfinite(view->pMoveParams.acceleration));
}

TEST_F(PagingTest, AGlideTooShortForItsSpeedStopsOnItsTargetInsteadOfTurningBack) {
  nolu::SnapGlide g(nolu::SnapGlide::Params{100, 20, 3});
  g.currentSpeed = 10;
  double x = -112;  // one step of 10 lands 2 short of -100
  for (int i = 0; i < 20 && g.moving(); ++i) {
    x = g.frame(x, false);
    ASSERT_GE(x, -112);
    ASSERT_LE(x, -100);
  }
  EXPECT_FALSE(g.moving());
  EXPECT_DOUBLE_EQ(x, -100);
}

TEST_F(PagingTest, AnimatedMovesTakeHalfASecondAPageAtMostTwo) {
  struct Case {
    int from, to;
    double ms;
  };
  for (auto c : {Case{1, 2, 500}, Case{1, 5, 2000}, Case{4, 2, 1000}}) {
    view->goToItem(c.from);
    view->animateToItem(c.to);
    eng->advance(c.ms - 2 * pf::kFrameMs);
    EXPECT_NE(view->offset(), -(c.to - 1) * kW) << "not there yet: " << c.from << "->" << c.to;
    eng->advance(4 * pf::kFrameMs);
    EXPECT_DOUBLE_EQ(view->offset(), -(c.to - 1) * kW) << c.from << "->" << c.to;
  }
}

TEST_F(PagingTest, DisabledItIgnoresTheFingerButAGlideGoesOn) {
  view->pThumbsWrapper->x = -150;
  view->pMoveParams.currentSpeed = -15;
  view->pDisabled = true;
  slowDrag(-60, 5);
  EXPECT_DOUBLE_EQ(rest(), -200);
  view->goToItem(2);
  slowDrag(-60, 5);
  EXPECT_DOUBLE_EQ(view->offset(), -100);
}

}  // namespace
