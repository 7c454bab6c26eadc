/*
 * Computes eased values between a start and an end, and finds the curve for a name. The in, out
 * and inOut forms are written out per family, while outIn is built from a family's out and in
 * curves by a template. table() gathers them all in one map on first use, and both easingByName
 * and isKnownEasing read it. The curves scale t by d and expect d above 0; linear alone has a
 * branch for other durations.
 */
#include "platform/easing.h"

#include <cmath>
#include <map>

namespace pf {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBackS = 1.70158;

double inQuad(double t, double b, double c, double d) {
  t /= d;
  return c * t * t + b;
}
double outQuad(double t, double b, double c, double d) {
  t /= d;
  return -c * t * (t - 2) + b;
}
double inOutQuad(double t, double b, double c, double d) {
  // t now runs from 0 to 2, with the midpoint at 1. For b = 0, c = 100, d = 100, t = 75 becomes
  // 1.5, then 0.5 after the shift, and gives 87.5.
  t /= d / 2;
  if (t < 1) return c / 2 * t * t + b;
  t -= 1;
  return -c / 2 * (t * (t - 2) - 1) + b;
}

double inCubic(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t + b;
}
double outCubic(double t, double b, double c, double d) {
  // Shifted to run from -1 to 0, so the cube rises from -1 to 0 and the added 1 makes that 0 to 1.
  // Even powers, as in outQuart, need the sign of c flipped instead.
  t = t / d - 1;
  return c * (t * t * t + 1) + b;
}
double inOutCubic(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t + 2) + b;
}

double inQuart(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t + b;
}
double outQuart(double t, double b, double c, double d) {
  t = t / d - 1;
  return -c * (t * t * t * t - 1) + b;
}
double inOutQuart(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t + b;
  t -= 2;
  return -c / 2 * (t * t * t * t - 2) + b;
}

double inQuint(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t * t + b;
}
double outQuint(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t * t * t + 1) + b;
}
double inOutQuint(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t * t * t + 2) + b;
}

double inSine(double t, double b, double c, double d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }
double outSine(double t, double b, double c, double d) { return c * std::sin(t / d * (kPi / 2)) + b; }
double inOutSine(double t, double b, double c, double d) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }

double inExpo(double t, double b, double c, double d) {
  // At t = 0 the power is still 2^-10, about 0.001 of c, so the start is returned exactly; outExpo
  // has the same remainder at its end.
  return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b;
}
double outExpo(double t, double b, double c, double d) {
  return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b;
}
double inOutExpo(double t, double b, double c, double d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  t /= d / 2;
  if (t < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
  t -= 1;
  return c / 2 * (-std::pow(2, -10 * t) + 2) + b;
}

double inCirc(double t, double b, double c, double d) {
  t /= d;
  // The max keeps the root real when t / d lands slightly above 1; the curve then stays at its end
  // value instead of turning into NaN.
  return -c * (std::sqrt(std::max(0.0, 1 - t * t)) - 1) + b;
}
double outCirc(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * std::sqrt(std::max(0.0, 1 - t * t)) + b;
}
double inOutCirc(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return -c / 2 * (std::sqrt(std::max(0.0, 1 - t * t)) - 1) + b;
  t -= 2;
  return c / 2 * (std::sqrt(std::max(0.0, 1 - t * t)) + 1) + b;
}

double inBack(double t, double b, double c, double d) {
  const double s = kBackS;
  t /= d;
  // Dips below b before rising: the lowest point is about 10% of c under the start, near 42% of
  // the duration.
  return c * t * t * ((s + 1) * t - s) + b;
}
double outBack(double t, double b, double c, double d) {
  const double s = kBackS;
  t = t / d - 1;
  return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
double inOutBack(double t, double b, double c, double d) {
  // Each half is scaled by c / 2, which would shrink the overshoot; the larger s keeps it near 10%
  // of the whole change.
  const double s = kBackS * 1.525;
  t /= d / 2;
  if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

// Elastic with the amplitude equal to the change and a period of 0.3 of the duration.
double inElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d;
  if (t == 1) return b + c;
  // s is a quarter period, so the sine is -1 at the end, where t is 0 after the shift, and the
  // result meets b + c. With d = 1000, p is 300 and s is 75.
  const double p = d * 0.3, a = c, s = p / 4;
  t -= 1;
  return -(a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
double outElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d;
  if (t == 1) return b + c;
  const double p = d * 0.3, a = c, s = p / 4;
  return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
double inOutElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d / 2;
  if (t == 2) return b + c;
  const double p = d * (0.3 * 1.5), a = c, s = p / 4;
  // t now runs from -1 to 1: the swing grows up to the middle and decays after it, and both
  // branches give b + c / 2 at 0.
  t -= 1;
  if (t < 0) return -0.5 * (a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
  return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5 + c + b;
}

// Four parabolas, each entered at its own share of the duration, with the later ones shifted to
// their lowest points. At half time t becomes 0.5 - 1.5 / 2.75, about -0.045, and the result is
// 0.765625 of c.
double outBounce(double t, double b, double c, double d) {
  t /= d;
  if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return c * (7.5625 * t * t + 0.75) + b;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return c * (7.5625 * t * t + 0.9375) + b;
  }
  t -= 2.625 / 2.75;
  return c * (7.5625 * t * t + 0.984375) + b;
}
// outBounce run backwards in time and subtracted from c, so half time gives 1 - 0.765625 =
// 0.234375 of c.
double inBounce(double t, double b, double c, double d) { return c - outBounce(d - t, 0, c, d) + b; }
double inOutBounce(double t, double b, double c, double d) {
  if (t < d / 2) return inBounce(t * 2, 0, c, d) * 0.5 + b;
  return outBounce(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

// First half: the out curve to the midpoint; second half: the in curve from it.
template <EasingFn Out, EasingFn In>
double outIn(double t, double b, double c, double d) {
  // Each half plays a whole curve at double speed over half the change. With quad curves, b = 0
  // and c = d = 100, t = 25 gives 37.5 and t = 75 gives 62.5.
  if (t < d / 2) return Out(t * 2, b, c / 2, d);
  return In(t * 2 - d, b + c / 2, c / 2, d);
}

const std::map<std::string, EasingFn>& table() {
  static const std::map<std::string, EasingFn> t = [] {
    std::map<std::string, EasingFn> m;
    auto family = [&m](const std::string& name, EasingFn in, EasingFn out, EasingFn inOut, EasingFn oi) {
      m["in" + name] = in;
      m["out" + name] = out;
      m["inOut" + name] = inOut;
      m["outIn" + name] = oi;
      m["easeIn" + name] = in;
      m["easeOut" + name] = out;
      m["easeInOut" + name] = inOut;
      m["easeOutIn" + name] = oi;
    };
    family("Quad", inQuad, outQuad, inOutQuad, outIn<outQuad, inQuad>);
    family("Cubic", inCubic, outCubic, inOutCubic, outIn<outCubic, inCubic>);
    family("Quart", inQuart, outQuart, inOutQuart, outIn<outQuart, inQuart>);
    family("Quint", inQuint, outQuint, inOutQuint, outIn<outQuint, inQuint>);
    family("Sine", inSine, outSine, inOutSine, outIn<outSine, inSine>);
    family("Expo", inExpo, outExpo, inOutExpo, outIn<outExpo, inExpo>);
    family("Circ", inCirc, outCirc, inOutCirc, outIn<outCirc, inCirc>);
    family("Back", inBack, outBack, inOutBack, outIn<outBack, inBack>);
    family("Elastic", inElastic, outElastic, inOutElastic, outIn<outElastic, inElastic>);
    family("Bounce", inBounce, outBounce, inOutBounce, outIn<outBounce, inBounce>);
    // The book files' plain names are the cubic curves.
    family("", inCubic, outCubic, inOutCubic, outIn<outCubic, inCubic>);
    // The empty family name also wrote these four bare keys. Removing them leaves only the "ease"
    // forms, so "in" counts as unknown and resolves to linear.
    m.erase("in");
    m.erase("out");
    m.erase("inOut");
    m.erase("outIn");
    m["linear"] = linear;
    return m;
  }();
  return t;
}

}  // namespace

// A duration of zero or less jumps straight to the end value, which also avoids the division. t is
// not clamped, so past d the value runs beyond b + c.
double linear(double t, double b, double c, double d) { return d <= 0 ? b + c : c * t / d + b; }

EasingFn easingByName(const std::string& name) {
  auto& t = table();
  auto it = t.find(name);
  return it == t.end() ? linear : it->second;
}

// Tells a real "linear" from the fallback easingByName gives for a name it does not find.
bool isKnownEasing(const std::string& name) { return table().count(name) > 0; }

}  // namespace pf
