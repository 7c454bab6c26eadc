#pragma once
// What the gesture hints share: their folder, points with coordinates that may be missing, and
// the centre of the content area that stands in for them; the steps of their loops, started
// through the hint's own scope, so that none outlives the hint.
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/names.h"
#include "platform/scope.h"

namespace nolu::instructions {

inline const std::string kFolder = "resource/common/instructions/";
constexpr double kFadeMs = 300;  // the fades and pauses of every loop
constexpr double kHideMs = 500;

struct HintPoint {
  std::optional<double> x, y;
};

inline pf::Point contentCentre() {
  const auto& d = pf::engine().display();
  return {d.contentWidth / 2, d.contentHeight / 2};
}

// A point with each missing coordinate at the centre of the content area.
inline pf::Point orCentre(const HintPoint& p) {
  const pf::Point c = contentCentre();
  return {p.x.value_or(c.x), p.y.value_or(c.y)};
}

// The stand-in of a hint that could not be made: an empty, hidden group that callers may still
// move, raise or hide.
inline pf::GroupPtr inertGroup(pf::Group* parent) {
  auto g = pf::newGroup(parent);
  g->isVisible = false;
  return g;
}

// A fade of the hint to `alpha` over kFadeMs, after `delayMs`.
inline void fadeTo(pf::Scope& scope, const pf::ObjectPtr& obj, double alpha, double delayMs = 0) {
  pf::TweenSpec fade;
  fade.set(pf::prop::alpha, alpha);
  fade.time = kFadeMs;
  fade.delay = delayMs;
  scope.transitionTo(obj, std::move(fade));
}

// One leg of a gesture loop: `props` reached over duration + kFadeMs once a fade's pause (and
// `delayMs`) has passed, then `next`.
inline void glide(pf::Scope& scope, const pf::ObjectPtr& obj, const std::map<std::string, double>& props,
                  double duration, double delayMs, const char* easing, std::function<void()> next) {
  pf::TweenSpec g;
  g.props = props;
  g.time = duration + kFadeMs;
  g.delay = kFadeMs + delayMs;
  g.easing = easing;
  g.onComplete = std::move(next);
  scope.transitionTo(obj, std::move(g));
}

// Stops the loop's tweens on `moving` and fades `shown` out over kHideMs, hidden at the end.
inline void fadeOutAndHide(pf::Scope& scope, const pf::ObjectPtr& shown,
                           std::initializer_list<pf::DisplayObject*> moving) {
  for (auto* o : moving) pf::engine().cancelTweens(o);
  pf::TweenSpec fade;
  fade.set(pf::prop::alpha, 0);
  fade.time = kHideMs;
  std::weak_ptr<pf::DisplayObject> weak = shown;
  fade.onComplete = [weak] {
    if (auto o = weak.lock()) o->isVisible = false;
  };
  scope.transitionTo(shown, std::move(fade));
}

}  // namespace nolu::instructions
