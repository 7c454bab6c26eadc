#include "platform/frameloop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock.h"

namespace {

// A host on a fake clock: steps and drawings cost what the case says, sleeps take exactly what
// they ask for.
struct FakeHost {
  double t = 0, stepMs = 0.2, drawMs = 1;
  bool changing = true;
  int steps = 0, presents = 0, passes = 0, idlePasses = 0, sleeps = 0;
  pf::FrameLoop loop{hooks()};

  pf::FrameLoopHooks hooks() {
    pf::FrameLoopHooks h;
    h.nowMs = [this] { return t; };
    h.sleepMs = [this](int ms) {
      EXPECT_GT(ms, 0);
      t += ms;
      ++sleeps;
    };
    h.pump = [] { return true; };
    h.suspended = [] { return false; };
    h.step = [this] {
      t += stepMs;
      ++steps;
    };
    h.wantsFrame = [this] { return changing || presents == 0; };
    h.draw = [this] {
      t += drawMs;
      ++presents;
    };
    return h;
  }
  void runFor(double ms) {
    while (t < ms) {
      const int before = steps;
      loop.pass();
      ++passes;
      if (steps == before) ++idlePasses;
    }
  }
};

TEST(FrameLoopTest, StepsKeepThirtyASecondAndEachIsPresentedAtMostOnce) {
  const double k = pf::kFrameMs;
  struct Case {
    const char* name;
    double drawMs;
    bool changing;
    int minPresents, maxPresents;  // over ten seconds
  };
  // The three waits are what is left of a frame period after the step and the drawing: a loop
  // that truncated them drew the same step again instead of sleeping.
  const Case cases[] = {
      {"fast draw", 2, true, 300, 300},
      {"wait 1.5 ms", k - 0.2 - 1.5, true, 285, 300},
      {"wait 0.9 ms", k - 0.2 - 0.9, true, 285, 300},
      {"wait 0.3 ms", k - 0.2 - 0.3, true, 285, 300},
      {"slow draw (50 ms)", 50, true, 190, 205},
      {"fast draw, nothing changes", 2, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost host;
    host.drawMs = c.drawMs;
    host.changing = c.changing;
    host.runFor(10000);
    EXPECT_GE(host.steps, 299);
    EXPECT_LE(host.steps, 301);
    EXPECT_LE(host.presents, host.steps);
    EXPECT_GE(host.presents, c.minPresents);
    EXPECT_LE(host.presents, c.maxPresents);
    // Waking early and passing again without a step is spinning.
    EXPECT_LE(host.idlePasses, 2);
  }
}

TEST(FrameLoopTest, AStallIsSkippedNotRacedThrough) {
  FakeHost host;
  host.runFor(1000);
  const int before = host.steps;
  host.t += 2000;  // the machine stalled for two seconds
  host.runFor(host.t + 1);
  EXPECT_LE(host.steps - before, pf::FrameLoop::kMaxStepsPerPass);
  host.runFor(host.t + 1000);
  EXPECT_NEAR(host.steps - before, 30 + pf::FrameLoop::kMaxStepsPerPass, 2);
}

TEST(FrameLoopTest, SuspendedWindowNeitherStepsNorDraws) {
  FakeHost host;
  bool away = true;
  pf::FrameLoopHooks h = host.hooks();
  h.suspended = [&] { return away; };
  pf::FrameLoop loop(h);
  while (host.t < 1000) loop.pass();
  EXPECT_EQ(host.steps, 0);
  EXPECT_EQ(host.presents, 0);
  EXPECT_LE(host.sleeps, 21);
  away = false;
  const double back = host.t;
  while (host.t < back + 1000) loop.pass();
  EXPECT_LE(host.steps, 32);  // no burst for the second spent away
  EXPECT_GE(host.steps, 30);
}

}  // namespace
