/*
 * Compares the library's easing functions with the same curves written out independently on
 * progress from 0 to 1. Helpers derive the out, inOut and outIn forms from an in-curve, and two
 * tables join each form to the names the library must accept. The tests call the functions
 * directly, check that unknown names fall back to linear, and run real tweens to compare positions
 * at chosen frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/displayobject.h"
#include "platform/easing.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using Curve = std::function<double(double)>;  // progress 0..1 -> eased 0..1

// The published in-curves, written out on normalised time.
double backIn(double p, double s) { return p * p * ((s + 1) * p - s); }
double elasticIn(double p, double period) {
  // The ends are returned exactly: with a period of 0.3 the formula gives about -0.0005 at p = 0
  // instead of 0.
  if (p == 0 || p == 1) return p;
  const double q = p - 1;
  return -(std::pow(2, 10 * q) * std::sin((q - period / 4) * 2 * kPi / period));
}
// With u = 2.75p each branch is a parabola in u, since 7.5625 is 2.75 squared. Neighbours meet at
// 1: at u = 1 the first gives 1 and the second gives 0.5 * 0.5 + 0.75 = 1.
double bounceOut(double p) {
  if (p < 1 / 2.75) return 7.5625 * p * p;
  if (p < 2 / 2.75) return 7.5625 * (p - 1.5 / 2.75) * (p - 1.5 / 2.75) + 0.75;
  if (p < 2.5 / 2.75) return 7.5625 * (p - 2.25 / 2.75) * (p - 2.25 / 2.75) + 0.9375;
  return 7.5625 * (p - 2.625 / 2.75) * (p - 2.625 / 2.75) + 0.984375;
}

// Turns the curve half a turn about its middle. For Quad, p = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
// The source curve is captured by value, so the result may outlive it.
Curve outOf(Curve in) {
  return [in](double p) { return 1 - in(1 - p); };
}
Curve inOutOf(Curve in) {
  return [in](double p) { return p < 0.5 ? in(2 * p) / 2 : 1 - in(2 - 2 * p) / 2; };
}
// Runs the out form over the first half and the in form over the second. Quad gives 0.375 at p =
// 0.25 and 0.625 at 0.75, and both halves meet at 0.5.
Curve outInOf(Curve in) {
  Curve out = outOf(in);
  return [in, out](double p) { return p < 0.5 ? out(2 * p) / 2 : 0.5 + in(2 * p - 1) / 2; };
}

struct Family {
  std::string name;
  Curve in;
  Curve inOut;  // only where the published inOut is not the mirrored in-curve
};

// Back and Elastic carry their own inOut because its constants differ: Back's overshoot grows to
// 1.70158 * 1.525, and Elastic's period goes from 0.3 to 0.45. A null inOut tells the caller to
// mirror the in-curve.
std::vector<Family> families() {
  return {
      {"Quad", [](double p) { return p * p; }, nullptr},
      {"Cubic", [](double p) { return p * p * p; }, nullptr},
      {"Quart", [](double p) { return std::pow(p, 4); }, nullptr},
      {"Quint", [](double p) { return std::pow(p, 5); }, nullptr},
      {"Sine", [](double p) { return 1 - std::cos(p * kPi / 2); }, nullptr},
      {"Expo", [](double p) { return p == 0 ? 0.0 : std::pow(2, 10 * (p - 1)); }, nullptr},
      {"Circ", [](double p) { return 1 - std::sqrt(1 - p * p); }, nullptr},
      {"Back", [](double p) { return backIn(p, 1.70158); },
       inOutOf([](double p) { return backIn(p, 1.70158 * 1.525); })},
      {"Elastic", [](double p) { return elasticIn(p, 0.3); },
       inOutOf([](double p) { return elasticIn(p, 0.45); })},
      {"Bounce", [](double p) { return 1 - bounceOut(1 - p); }, nullptr},
  };
}

struct NamedCurve {
  std::string name;
  Curve f;
};

std::vector<NamedCurve> allCurves() {
  std::vector<NamedCurve> v{{"linear", [](double p) { return p; }}};
  for (auto& f : families()) {
    v.push_back({"in" + f.name, f.in});
    v.push_back({"out" + f.name, outOf(f.in)});
    v.push_back({"inOut" + f.name, f.inOut ? f.inOut : inOutOf(f.in)});
    v.push_back({"outIn" + f.name, outInOf(f.in)});
  }
  // The book files' names.
  Curve cubic = [](double p) { return p * p * p; };
  v.push_back({"easeIn", cubic});
  v.push_back({"easeOut", outOf(cubic)});
  v.push_back({"easeInOut", inOutOf(cubic)});
  v.push_back({"easeOutIn", outInOf(cubic)});
  for (auto& f : families()) {
    // Just these three families have names with the ease prefix; a plain easeIn is the cubic.
    if (f.name != "Back" && f.name != "Elastic" && f.name != "Bounce") continue;
    v.push_back({"easeIn" + f.name, f.in});
    v.push_back({"easeOut" + f.name, outOf(f.in)});
    v.push_back({"easeInOut" + f.name, f.inOut ? f.inOut : inOutOf(f.in)});
    v.push_back({"easeOutIn" + f.name, outInOf(f.in)});
  }
  return v;
}

TEST(Easing, EveryNameFollowsThePublishedEquation) {
  for (auto& c : allCurves()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pf::isKnownEasing(c.name));
    // The functions take elapsed time, start, change and duration. For inQuad at p = 0.5 that is
    // fn(400, 10, 200, 800) = 10 + 200 * 0.25 = 60.
    pf::EasingFn fn = pf::easingByName(c.name);
    for (double p : {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0}) {
      // b = 10, c = 200, d = 800
      EXPECT_NEAR(fn(p * 800, 10, 200, 800), 10 + 200 * c.f(p), 1e-9) << "p=" << p;
    }
  }
}

TEST(Easing, UnknownNamesRunLinear) {
  for (const char* n : {"", "nil", "wobbly", "EaseIn", "in", "outIn"}) {
    SCOPED_TRACE(n);
    // The fallback is the linear function itself, so only isKnownEasing tells a misspelt name from
    // a wish for linear.
    EXPECT_EQ(pf::easingByName(n), &pf::linear);
    EXPECT_FALSE(pf::isKnownEasing(n));
  }
}

// A tween samples its easing at the engine's frame times.
TEST(Easing, TweenValuesAtFrameTimes) {
  for (auto& c : allCurves()) {
    SCOPED_TRACE(c.name);
    auto& e = pf::resetEngine();
    auto r = pf::newRect(e.stage(), 0, 0, 10, 10);
    pf::TweenSpec s;
    s.set("x", 300).time = 1000;
    s.easing = c.name;
    e.transitionTo(r, s);
    for (int frame : {6, 15, 24, 30}) {
      // Advances by the frames still missing, for example 9 to get from 6 to 15. The tween lasts
      // 30 frames, so inQuad at frame 15 gives 300 * 0.25 = 75.
      e.advance((frame - static_cast<double>(e.frameCount())) * pf::kFrameMs);
      EXPECT_NEAR(r->x, 300 * c.f(frame / 30.0), 1e-6) << "frame " << frame;
    }
    EXPECT_EQ(e.tweenCount(), 0u);
  }
}

}  // namespace
