#pragma once
// Tweens: a display object's numeric properties eased to target values over time.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/easing.h"
#include "platform/fwd.h"
#include "platform/names.h"

namespace pf {

// A tween's target values, by property name (see DisplayObject::getProperty).
struct TweenSpec {
  std::map<std::string, double> props;
  double time = 500;
  double delay = 0;
  std::string easing;  // by name, see easing.h
  EasingFn easingFn = nullptr;  // overrides the name
  std::string tag;
  std::function<void()> onComplete;  // not run when cancelled
  std::function<void()> onStart;
  TweenSpec& set(const std::string& p, double v) {
    props[p] = v;
    return *this;
  }
};

}  // namespace pf
