/*
 * Shows a looping tilt hint on a single image. startAnimation resets the pose and enters swing or
 * wobble, and each of these starts its successor from its tween's onComplete, so the loop runs
 * until the tweens are cancelled or the scope is cleared. The tweens belong to scope_, which
 * destroy clears before it lets the image go. If the image can't be made, an inert group stands in
 * and the animation calls return at once.
 */
#include "core/libs/instructions/accelerometer.h"

#include <map>
#include <vector>

namespace nolu::instructions {

// Corner offsets of each wobble step: 1 top-left, 2 bottom-left, 3 bottom-right, 4 top-right.
const std::vector<std::map<std::string, double>>& wobbleSteps() {
  // Every second step brings the moved corners back to 0, so the last step ends at rest and joins
  // the first without a jump. A step names only the properties it tweens.
  static const std::vector<std::map<std::string, double>> steps = {
      {{"x1", 30}, {"y1", 30}, {"x4", -30}, {"y4", 30}},
      {{"x1", 0}, {"y1", 0}, {"x4", 0}, {"y4", 0}},
      {{"x1", -30}, {"y1", 0}, {"x4", 30}, {"y4", 0}},
      {{"x1", 0}, {"y1", 0}, {"x4", 0}, {"y4", 0}},
      {{"x1", 30}, {"y1", 30}, {"x2", 30}, {"y2", -30}, {"x4", 0}},
      {{"x1", 0}, {"y1", 0}, {"x2", 0}, {"y2", 0}, {"x4", 0}},
      {{"x3", -30}, {"y3", -30}, {"x4", -30}, {"y4", 30}},
      {{"x3", 0}, {"y3", 0}, {"x4", 0}, {"y4", 0}},
  };
  return steps;
}

Accelerometer::Accelerometer(const AccelerometerOptions& o) : pAnimationType(o.animationtype) {
  const pf::Point c = contentCentre();
  pIcon = pf::newImage(o.parent, kFolder + kIcon, pf::BaseDir::Resource, kWidth, kHeight);
  if (!pIcon) {
    pDisplayGroup = inertGroup(o.parent);
    return;
  }
  pIcon->x = o.x.value_or(c.x);
  pIcon->y = o.y.value_or(c.y);
  pIcon->alpha = kAlpha;
  pIcon->isVisible = false;
  // Both pointers hold the same object, which is why destroy tests isDestroyed again before the
  // second removal.
  pDisplayGroup = pIcon;
}

Accelerometer::~Accelerometer() { destroy(); }

void Accelerometer::swing(double to, double ms, const char* easing) {
  pf::TweenSpec t;
  t.set(pf::prop::rotation, to);
  t.time = ms;
  t.easing = easing;
  // The first leg goes from 0 to 30 degrees in 500 ms. Each later one crosses 60 degrees, 30 to
  // -30 or back, in 1000 ms, so the average pace stays the same.
  t.onComplete = [this, to] { swing(-to, kSwingMs, "inOutQuad"); };
  scope_.transitionTo(pIcon, std::move(t));
}

void Accelerometer::wobble(int step) {
  const auto& steps = wobbleSteps();
  pf::TweenSpec t;
  t.props = steps[step];
  t.time = kStepMs;
  t.easing = "outQuad";
  // After step 7 of the eight, (7 + 1) % 8 gives 0 and the cycle begins again.
  t.onComplete = [this, step] { wobble((step + 1) % static_cast<int>(wobbleSteps().size())); };
  scope_.transitionTo(pIcon, std::move(t));
}

void Accelerometer::startAnimation() {
  if (!pIcon || pIcon->isDestroyed()) return;
  // Tweens of an earlier start must go before the pose is reset, or they would pull against the
  // new loop. Rotation and corners are both cleared, whichever animation ran before.
  pf::engine().cancelTweens(pIcon.get());
  pIcon->rotation = 0;
  for (int i = 0; i < 4; ++i) pIcon->cx[i] = pIcon->cy[i] = 0;
  pIcon->alpha = kAlpha;
  pIcon->isVisible = true;
  if (pAnimationType == "ROTATION")
    swing(kSwingDegrees, kStepMs, "outQuad");
  else
    wobble(0);
}

void Accelerometer::hide() {
  if (!pIcon || pIcon->isDestroyed()) return;
  pf::TweenSpec fade;
  fade.set(pf::prop::alpha, 0);
  fade.time = kHideMs;
  // Only alpha is tweened, which the loop doesn't touch, and startAnimation sets it back to
  // kAlpha.
  scope_.transitionTo(pIcon, std::move(fade));
}

void Accelerometer::destroy() {
  scope_.clear();
  if (pIcon && !pIcon->isDestroyed()) pIcon->removeSelf();
  pIcon.reset();
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace nolu::instructions
