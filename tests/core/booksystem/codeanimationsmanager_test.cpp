/*
 * Runs the ticker, float and thunder animations frame by frame on the engine's virtual clock and
 * compares positions and visibility with exact values. Scripted random numbers replace the real
 * ones wherever speeds, phases or delays are drawn, so the order of the draws is part of what is
 * checked. The manager accepts animations between init and destroy; a stopped manager ignores them
 * until init is called again. The last test reaches the same manager through the action callbacks
 * and its global pointer.
 */
#include "core/booksystem/codeanimationsmanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/booksystem/soundmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "support/tempfolders.h"

namespace nolu::testing {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

class CodeAnimationsTest : public ::testing::Test {
 protected:
  void SetUp() override { cam.init(); }
  // The random source is global, so a scripted one left in place would leak into the next test.
  void TearDown() override { pf::setRandom(nullptr); }
  pf::GroupPtr item(double x, double y) {
    auto g = pf::newGroup(pf::engine().stage());
    g->x = x, g->y = y;
    return g;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) pf::engine().stepFrame();
  }
  TempEngine env;
  CodeAnimationManager cam;
};

TEST_F(CodeAnimationsTest, TickerDriftsAndWrapsToTheOppositeBound) {
  auto g = item(100, 50);
  // The parameters are lower bound, upper bound, slowest speed, fastest speed and direction.
  // Speeds are in tenths of a unit per frame, so 20 moves the item by 2: from 100 to 98 after one
  // frame and to 0 after fifty. Standing exactly on the bound does not wrap yet; only the step to
  // -2 does.
  cam.addAnimation(g, "ticker", {"0", "1332", "20", "20", "left"});
  frames(1);
  EXPECT_DOUBLE_EQ(g->x, 98);
  EXPECT_DOUBLE_EQ(g->y, 50);
  frames(49);
  EXPECT_NEAR(g->x, 0, 1e-9);
  frames(1);  // below 0: the maximum bound
  EXPECT_DOUBLE_EQ(g->x, 1332);
  frames(1);
  EXPECT_DOUBLE_EQ(g->x, 1330);
}

TEST_F(CodeAnimationsTest, TickerDirectionsAndStartOutsideTheBounds) {
  struct Case {
    const char* direction;
    double dx, dy;
  };
  // The speed of 15 gives 1.5 units a frame. "up" and an empty direction are not known, and the
  // item stays where it is.
  for (const Case& c : {Case{"right", 1.5, 0}, Case{"top", 0, -1.5}, Case{"bottom", 0, 1.5}, Case{"up", 0, 0},
                        Case{"", 0, 0}}) {
    auto g = item(500, 400);
    cam.addAnimation(g, "ticker", {"0", "1000", "15", "15", c.direction});
    frames(2);
    EXPECT_DOUBLE_EQ(g->x, 500 + 2 * c.dx) << c.direction;
    EXPECT_DOUBLE_EQ(g->y, 400 + 2 * c.dy) << c.direction;
    cam.init();
  }
  // An item that starts outside the bounds goes to the opposite one on the first frame, whatever
  // its direction: -50 lands on 1332 and 2000 on 0.
  auto below = item(-50, 0), above = item(2000, 0);
  cam.addAnimation(below, "ticker", {"0", "1332", "10", "10", "right"});
  cam.addAnimation(above, "ticker", {"0", "1332", "10", "10", "right"});
  frames(1);
  EXPECT_DOUBLE_EQ(below->x, 1332);
  EXPECT_DOUBLE_EQ(above->x, 0);
}

TEST_F(CodeAnimationsTest, TickerRandomSpeedIsAWholeNumberAboveTheMinimumOverTen) {
  // "Between 10 and 30" draws from 11 to 30: 1.1 to 3.0 units a frame.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{0, 30, 17}));
  for (double expected : {1.1, 3.0, 1.7}) {
    auto g = item(500, 0);
    cam.addAnimation(g, "ticker", {"0", "1332", "10", "30", "right"});
    frames(1);
    EXPECT_NEAR(g->x, 500 + expected, 1e-9);
    cam.init();
  }
}

TEST_F(CodeAnimationsTest, FloatSwaysWithinItsAmplitudeOnBothAxes) {
  // Phases drawn y first, then x: 90 and 180 whole degrees divided by 2π.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{90, 180}));
  auto g = item(300, 200);
  cam.addAnimation(g, "float", {"5", "5", "3", "3"});
  // A reference to the live record, so the checks after the frame read its updated phases.
  const auto& rec = *cam.animations()->front();
  EXPECT_DOUBLE_EQ(rec.yangle, 90 / kTwoPi);
  EXPECT_DOUBLE_EQ(rec.xangle, 180 / kTwoPi);
  // The speed 3 becomes 3 / (40π), about 0.024 radians a frame.
  EXPECT_DOUBLE_EQ(rec.xangleSpeed, 3 / (40 * std::numbers::pi));
  EXPECT_DOUBLE_EQ(rec.yangleSpeed, 3 / (40 * std::numbers::pi));
  EXPECT_DOUBLE_EQ(rec.xamplitude, 5);
  EXPECT_DOUBLE_EQ(rec.yamplitude, 5);
  frames(1);
  // The position is taken from the phase as drawn, and only then does the phase move on; the other
  // order would give the sine of a different angle here.
  EXPECT_DOUBLE_EQ(g->x, 300 + std::sin(180 / kTwoPi) * 5);
  EXPECT_DOUBLE_EQ(g->y, 200 + std::sin(90 / kTwoPi) * 5);
  // Both phases were above 2π and start again from 0.
  EXPECT_DOUBLE_EQ(rec.xangle, 0);
  EXPECT_DOUBLE_EQ(rec.yangle, 0);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  // One sway takes about 263 frames at this speed, so 2000 frames cover more than seven and come
  // within 0.01 of both extremes.
  for (int i = 0; i < 2000; ++i) {
    frames(1);
    minX = std::min(minX, g->x), maxX = std::max(maxX, g->x);
    minY = std::min(minY, g->y), maxY = std::max(maxY, g->y);
  }
  EXPECT_GE(minX, 295 - 1e-9);
  EXPECT_LE(maxX, 305 + 1e-9);
  EXPECT_NEAR(minX, 295, 0.01);
  EXPECT_NEAR(maxX, 305, 0.01);
  EXPECT_NEAR(minY, 195, 0.01);
  EXPECT_NEAR(maxY, 205, 0.01);
}

TEST_F(CodeAnimationsTest, FloatDrawsSpeedsAndAmplitudesWhenTheRangesAreOpen) {
  // Phases (y, x), then speeds (x, y) from 3..6, then amplitudes (x, y) from 3..10.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{1, 1, 3, 6, 4, 10}));
  auto g = item(0, 0);
  cam.addAnimation(g, "float", {"2", "10", "2", "6"});
  const auto& rec = *cam.animations()->front();
  EXPECT_DOUBLE_EQ(rec.xangleSpeed, 3 / (40 * std::numbers::pi));
  EXPECT_DOUBLE_EQ(rec.yangleSpeed, 6 / (40 * std::numbers::pi));
  EXPECT_DOUBLE_EQ(rec.xamplitude, 4);
  EXPECT_DOUBLE_EQ(rec.yamplitude, 10);
}

TEST_F(CodeAnimationsTest, ThunderBurstsEveryIntervalAndLeavesTheItemHidden) {
  auto g = item(0, 0);
  cam.addAnimation(g, "thunder", {"3000"});
  // Takes a point on the clock instead of a duration, which keeps the times below readable as
  // moments since the start.
  auto until = [](double t) { pf::engine().advance(t - pf::engine().now()); };
  until(2990);
  EXPECT_TRUE(g->isVisible);  // nothing before the first tick
  // The tick at 3000, then eleven delays of at most 75 ms, 825 in all, plus 34 ms for each toggle
  // to allow for frame steps.
  until(3000 + 825 + 11 * 34);
  // Eleven is odd, so a burst that starts on a visible item ends on a hidden one.
  EXPECT_FALSE(g->isVisible);
  EXPECT_EQ(cam.animations()->front()->currentNumFlashes, 0);
  // Shown again by hand, so that the next burst also starts from a visible item and has something
  // to hide.
  g->isVisible = true;
  until(5990);
  EXPECT_TRUE(g->isVisible);
  until(6000 + 825 + 11 * 34);
  EXPECT_FALSE(g->isVisible);
}

TEST_F(CodeAnimationsTest, ThunderBurstIsElevenTogglesOneTo75MsApart) {
  // Every flash delay drawn as 75, longer than a frame, so each toggle lands on its own frame.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{75}));
  auto g = item(0, 0);
  std::vector<double> at;
  bool last = true;
  cam.addAnimation(g, "thunder", {"5000"});
  // Notes the time of each change seen from one frame to the next. Two toggles within one frame
  // would cancel out and go unseen.
  pf::engine().addRuntimeListener("enterFrame", [&](pf::Event&) {
    if (g->isVisible != last) at.push_back(pf::engine().now()), last = g->isVisible;
    return false;
  });
  // Long enough for one whole burst, ending near 6300 ms, and well before the second tick at
  // 10000.
  pf::engine().advance(5000 + 11 * (75 + 34) + 100);
  ASSERT_EQ(at.size(), 11u);
  for (std::size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 75 - 1e-6) << i;
    EXPECT_LE(at[i] - at[i - 1], 75 + 34) << i;
  }
  EXPECT_GE(at.front(), 5075 - 1e-6);
  EXPECT_FALSE(g->isVisible);
  EXPECT_EQ(cam.animations()->front()->currentNumFlashes, 0);
}

TEST_F(CodeAnimationsTest, DestroyIsIdempotentCancelsThunderAndStopsEverything) {
  auto g = item(100, 0), t = item(0, 0);
  cam.addAnimation(g, "ticker", {"0", "1332", "20", "20", "left"});
  cam.addAnimation(t, "thunder", {"500"});
  pf::engine().advance(530);  // a burst has begun
  cam.destroy();
  EXPECT_FALSE(cam.isRunning());
  const double x = g->x;
  // The burst may have stopped on either state, so the test keeps whichever it finds and demands
  // only that it no longer changes.
  const bool visible = t->isVisible;
  pf::engine().advance(3000);
  EXPECT_DOUBLE_EQ(g->x, x);
  EXPECT_EQ(t->isVisible, visible);
  cam.destroy();
  // Nothing starts while stopped, not even a thunder timer.
  cam.addAnimation(t, "thunder", {"100"});
  cam.addAnimation(g, "ticker", {"0", "1332", "20", "20", "left"});
  pf::engine().advance(1000);
  EXPECT_DOUBLE_EQ(g->x, x);
  EXPECT_EQ(t->isVisible, visible);
  // A stopped manager has no list at all, not an empty one, so callers must check for null.
  EXPECT_EQ(cam.animations(), nullptr);
  cam.init();
  cam.addAnimation(g, "ticker", {"0", "1332", "20", "20", "left"});
  frames(1);
  EXPECT_DOUBLE_EQ(g->x, x - 2);
}

TEST_F(CodeAnimationsTest, RemovedItemsAndBadParametersAreSafe) {
  auto g = item(0, 0);
  cam.addAnimation(g, "thunder", {"100"});
  cam.addAnimation(g, "float", {"5", "5", "3", "3"});
  cam.addAnimation(g, "ticker", {});
  cam.addAnimation(g, "spin", {"1"});
  cam.addAnimation(nullptr, "ticker", {"0", "10", "1", "1", "left"});
  pf::PrintCapture capture;
  cam.addAnimation(g, "thunder", {"0"});
  cam.addAnimation(g, "thunder", {"fast"});
  // Seven calls leave three records: a refused call adds nothing to the list.
  EXPECT_EQ(cam.animations()->size(), 3u);
  // The clock stops inside the first burst, begun at 100 ms, so the item vanishes while flashes
  // are still due.
  pf::engine().advance(150);
  g->removeSelf();
  // Dropping the test's own reference as well means that nothing here keeps the group alive for
  // the manager.
  g.reset();
  pf::engine().advance(2000);
  cam.destroy();
  SUCCEED();
}

// Parameters must be wholly numbers: "1000ms" is no interval, so no thunder starts; huge bounds
// and speeds are clamped before the whole-number casts.
TEST_F(CodeAnimationsTest, ParametersThatAreNotWhollyNumbersAreMissing) {
  cam.init();
  auto g = item(100, 0);
  pf::PrintCapture capture;
  cam.addAnimation(g, "thunder", {"1000ms"});
  EXPECT_TRUE(cam.animations()->empty());
  EXPECT_TRUE(capture.contains("thunder: interval must be above 0"));
  cam.addAnimation(g, "ticker", {"0", "1e300", "1", "1e300", "left"});
  cam.addAnimation(g, "float", {"1e300", "-1e300", "-1e300", "1e300"});
  ASSERT_EQ(cam.animations()->size(), 2u);
  pf::engine().advance(100);
  EXPECT_TRUE(std::isfinite(g->x));
  cam.destroy();
}

TEST_F(CodeAnimationsTest, ActionCallbacksStartAnimationsOnTheItemsGroup) {
  // The smallest item that can be created: only its display group matters to the callbacks.
  struct Item : SceneItem {
    pf::GroupPtr build(const std::string&, const XmlNodePtr&, const std::string&, pf::BaseDir, SceneItem*) override {
      return pDisplayGroup;
    }
  } it;
  it.pDisplayGroup = item(100, 0);
  // Has to come before the lookups, because at() throws for a name that is not registered.
  registerSoundCallbacks();
  gCodeAnimationsManager = &cam;
  TriggersManager tm;
  ActionRecord rec;
  rec.params = {"0", "1332", "20", "20", "left"};
  actionCallbacks().at("ticker")(tm, &it, rec, nullptr);
  actionCallbacks().at("ticker")(tm, nullptr, rec, nullptr);  // no item: nothing
  rec.params = {"5", "5", "3", "3"};
  actionCallbacks().at("float")(tm, &it, rec, nullptr);
  rec.params = {"1000"};
  actionCallbacks().at("thunder")(tm, &it, rec, nullptr);
  // The global pointer is cleared before cam goes out of scope, so it does not outlive the
  // manager. The three records also show that the call without an item added nothing.
  gCodeAnimationsManager = nullptr;
  ASSERT_EQ(cam.animations()->size(), 3u);
  EXPECT_EQ((*cam.animations())[0]->type, "ticker");
  EXPECT_EQ((*cam.animations())[1]->type, "float");
  EXPECT_EQ((*cam.animations())[2]->type, "thunder");
}

}  // namespace
}  // namespace nolu::testing
