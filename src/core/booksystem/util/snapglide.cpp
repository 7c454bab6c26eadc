#include "core/booksystem/util/snapglide.h"

#include <algorithm>
#include <numeric>

namespace nolu {

void SnapGlide::touchBegan(double fingerX) {
  currentSpeed = 0;
  speedHistory.clear();
  oldFingerPosition = fingerPosition = fingerX;
  snapping = false;
  acceleration = 0;
}

double SnapGlide::touchEnded() {
  const double mean = speedHistory.empty()
                          ? 0
                          : std::accumulate(speedHistory.begin(), speedHistory.end(), 0.0) / speedHistory.size();
  currentSpeed = mean;
  return mean;
}

double SnapGlide::nextStop(double x, double speed) const {
  const double k = x / p_.step;
  if (speed > 0) return std::ceil(k) * p_.step;
  const double below = std::floor(k) * p_.step;
  return below < x ? below : below - p_.step;
}

void SnapGlide::startGlide(double x, double target, double speed) {
  const double distance = target - x;
  // A target on the offset itself (or one the speed points away from) leaves nothing to glide:
  // the strip is at rest there. The deceleration u² / 2d has no value for d = 0.
  if (distance == 0 || speed == 0 || (distance > 0) != (speed > 0)) {
    currentSpeed = 0;
    snapping = false;
    acceleration = 0;
    return;
  }
  snapping = true;
  x0 = x;
  x1 = target;
  initialSpeed = speed;
  acceleration = -speed * speed / (2 * distance);
  initialTime = 1;
}

double SnapGlide::frame(double x, bool focused) {
  if (focused) {
    const double dx = fingerPosition - oldFingerPosition;
    speedHistory.push_back(dx);
    while (speedHistory.size() > kHistory) speedHistory.pop_front();
    oldFingerPosition = fingerPosition;
    return x + dx;
  }
  if (!currentSpeed || *currentSpeed == 0) return x;
  double& speed = *currentSpeed;
  if (std::fabs(speed) > p_.releaseThreshold) {
    speed = speed > 0 ? std::max(0.0, speed - p_.deceleration) : std::min(0.0, speed + p_.deceleration);
    return x + speed;
  }
  if (!snapping) {
    x += speed;
    double target = nextStop(x, speed);
    if (rule_) rule_(x, target, speed);
    startGlide(x, target, speed);  // at rest where it is when there is nothing to glide
    return x;
  }
  // The glide comes to rest on its target after 2d / u frames; it stops there, also between
  // frames, rather than turning back along the parabola.
  const double restFrames = 2 * (x1 - x0) / initialSpeed;
  if (std::fabs(x - x1) < 1 || initialTime >= restFrames) {
    speed = 0;
    snapping = false;
    acceleration = 0;
    return x1;
  }
  const double t = initialTime;
  ++initialTime;
  return x0 + initialSpeed * t + acceleration * t * t / 2;
}

}  // namespace nolu
