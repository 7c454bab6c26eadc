#pragma once
// Easing functions: linear and Robert Penner's equations, f(t, b, c, d).
#include <functional>
#include <string>

namespace pf {

// t: elapsed, b: start value, c: change, d: duration.
using EasingFn = double (*)(double t, double b, double c, double d);

// By name: "linear", "inQuad", "outQuad", "inOutQuad", "outInQuad", "inCubic", "outCubic",
// "inOutCubic", "outInCubic", and "in"/"out"/"inOut"/"outIn" + "Quart", "Quint", "Sine",
// "Expo", "Circ", "Back", "Elastic", "Bounce". Also the book files' names: "easeIn", "easeOut",
// "easeInOut", "easeOutIn" (cubic) and "inBack", ... Unknown, empty or "nil": linear.
EasingFn easingByName(const std::string& name);
bool isKnownEasing(const std::string& name);

double linear(double t, double b, double c, double d);

}  // namespace pf
