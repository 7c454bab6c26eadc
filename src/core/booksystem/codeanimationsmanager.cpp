/*
 * Keeps a list of animation records and advances the moving ones once per frame. addAnimation
 * turns an action's texts into a record, picking random values once at the start; step then moves
 * "ticker" and "float" items, while "thunder" runs on timers alone. The list exists only between
 * init and destroy, and its presence is what marks the manager as running. Records hold their
 * items weakly, so an animation never keeps an item alive.
 */
#include "core/booksystem/codeanimationsmanager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/booksystem/booknumber.h"
#include "platform/displayobject.h"
#include "platform/log.h"
#include "platform/random.h"

namespace nolu {

CodeAnimationManager* gCodeAnimationsManager = nullptr;

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// A parameter as a number: 0 when absent or not a number ("2x" is not one). Bounds, speeds,
// amplitudes and intervals all stay within the coordinate range.
double number(const std::vector<std::string>& params, std::size_t i) {
  return std::clamp(numberParamOr(params, i, 0), -booklimits::kMaxCoordinate, booklimits::kMaxCoordinate);
}

// A random whole number "between a and b": a + 1 to b, both included (the bounds taken whole,
// within the coordinate range so that neither the cast nor the + 1 can overflow).
int between(double a, double b) {
  constexpr int kLimit = static_cast<int>(booklimits::kMaxCoordinate);
  const int lo = wholeIn(a, -kLimit, kLimit) + 1;
  const int hi = wholeIn(b, -kLimit, kLimit);
  // Bounds 10 and 20 give 11 to 20. When both come out as the same whole number, lo passes hi and
  // hi is returned: 2 and 2 give 2.
  return lo > hi ? hi : pf::random().integer(lo, hi);
}

// Declared ahead because flash and scheduleFlash call each other, one timer at a time, until the
// burst ends.
void scheduleFlash(const std::weak_ptr<CodeAnimation>& weak, pf::Scope& scope);

void flash(const std::weak_ptr<CodeAnimation>& weak, pf::Scope& scope) {
  auto rec = weak.lock();
  if (!rec) return;
  rec->secondaryTimer = 0;
  auto obj = rec->displayObject.lock();
  if (!obj || obj->isDestroyed()) return;
  obj->isVisible = !obj->isVisible;
  // With numFlashes at 10 the item is toggled eleven times: ten toggles schedule another, and the
  // eleventh resets the count for the next burst and leaves the item hidden.
  if (rec->currentNumFlashes < rec->numFlashes) {
    ++rec->currentNumFlashes;
    scheduleFlash(weak, scope);
  } else {
    rec->currentNumFlashes = 0;
    obj->isVisible = false;
  }
}

void scheduleFlash(const std::weak_ptr<CodeAnimation>& weak, pf::Scope& scope) {
  auto rec = weak.lock();
  auto obj = rec ? rec->displayObject.lock() : nullptr;
  if (!obj) return;
  // The callback holds the record weakly, so a pending flash does nothing once the list is gone.
  // The scope reference stays good because the timer belongs to that same scope.
  rec->secondaryTimer = scope.performWithDelay(
      pf::random().integer(1, 75), [weak, &scope](const pf::TimerEvent&) { flash(weak, scope); }, 1, obj.get());
}
}  // namespace

CodeAnimationManager::~CodeAnimationManager() { destroy(); }

void CodeAnimationManager::init() {
  // Stopping first keeps a second init from adding a second frame listener, which would double
  // every speed.
  destroy();
  pAnimations.emplace();
  frameListener_ = scope.addRuntimeListener("enterFrame", [this](pf::Event&) {
    step();
    return false;
  });
}

void CodeAnimationManager::destroy() {
  if (!pAnimations) return;
  // The listener and timers go before the list they work on.
  scope.clear();
  frameListener_ = 0;
  pAnimations.reset();
}

void CodeAnimationManager::addAnimation(const pf::ObjectPtr& obj, const std::string& type,
                                        const std::vector<std::string>& params) {
  if (!pAnimations || !obj) return;
  auto rec = std::make_shared<CodeAnimation>();
  rec->displayObject = obj;
  rec->type = type;
  if (type == "ticker") {
    const double minSpeed = number(params, 2), maxSpeed = number(params, 3);
    // Speeds are given in tenths of a unit per frame: 10 and 20 give 1.1 to 2. Without a larger
    // maximum the minimum is used as it stands.
    const double speed = (maxSpeed > minSpeed ? between(minSpeed, maxSpeed) : minSpeed) / 10;
    const std::string direction = params.size() > 4 ? params[4] : std::string();
    rec->leftBound = number(params, 0);
    rec->rightBound = number(params, 1);
    if (direction == "left" || direction == "right") {
      rec->axis = CodeAnimation::Axis::X;
      rec->speedX = direction == "left" ? -speed : speed;
    } else if (direction == "top" || direction == "bottom") {
      rec->axis = CodeAnimation::Axis::Y;
      rec->speedY = direction == "top" ? -speed : speed;
    }
    // The position starts where the item stands, not at a bound.
    rec->realX = obj->x;
    rec->realY = obj->y;
  } else if (type == "float") {
    const double minAmp = number(params, 0), maxAmp = number(params, 1);
    const double minSpeed = number(params, 2), maxSpeed = number(params, 3);
    // Whole degrees divided by 2π, as books have always been tuned against.
    rec->yangle = pf::random().integer(1, 360) / kTwoPi;
    rec->xangle = pf::random().integer(1, 360) / kTwoPi;
    double xs = minSpeed, ys = minSpeed;
    if (maxSpeed > minSpeed) {
      xs = between(minSpeed, maxSpeed);
      ys = between(minSpeed, maxSpeed);
    }
    // A speed of 10 gives about 0.08 radians per frame, so one full sway takes about 79 frames.
    rec->xangleSpeed = xs * (1 / kTwoPi) / 20;
    rec->yangleSpeed = ys * (1 / kTwoPi) / 20;
    rec->xamplitude = rec->yamplitude = maxAmp;
    if (maxAmp > minAmp) {
      rec->xamplitude = between(minAmp, maxAmp);
      rec->yamplitude = between(minAmp, maxAmp);
    }
    rec->xinitial = obj->x;
    rec->yinitial = obj->y;
  } else if (type == "thunder") {
    const double interval = number(params, 0);
    if (!(interval > 0)) {
      // A zero interval would start a burst on every frame.
      pf::print("thunder: interval must be above 0", params.empty() ? std::string() : params[0]);
      return;
    }
    // A weak pointer, since the repeating timer would otherwise keep the record alive by itself.
    std::weak_ptr<CodeAnimation> weak = rec;
    rec->currentNumFlashes = 0;
    rec->mainTimer = scope.performWithDelay(
        interval, [weak, this](const pf::TimerEvent&) { scheduleFlash(weak, scope); }, 0, obj.get());
  } else {
    // An unknown type adds no record.
    return;
  }
  pAnimations->push_back(std::move(rec));
}

void CodeAnimationManager::step() {
  if (!pAnimations) return;
  for (const auto& rec : *pAnimations) {
    auto obj = rec->displayObject.lock();
    if (!obj || obj->isDestroyed()) continue;
    if (rec->type == "ticker") {
      double* real = nullptr;
      double speed = 0;
      double* coord = nullptr;
      if (rec->axis == CodeAnimation::Axis::X) {
        real = &rec->realX, speed = rec->speedX, coord = &obj->x;
      } else if (rec->axis == CodeAnimation::Axis::Y) {
        real = &rec->realY, speed = rec->speedY, coord = &obj->y;
      } else {
        // A ticker without a known direction stays in the list but never moves.
        continue;
      }
      *real += speed;
      // Passing a bound lands exactly on the opposite one and drops the overshoot: with bounds 0
      // and 100 and speed 2, 99 becomes 101 and then 0.
      if (*real < rec->leftBound)
        *real = rec->rightBound;
      else if (*real > rec->rightBound)
        *real = rec->leftBound;
      *coord = *real;
    } else if (rec->type == "float") {
      // Both coordinates are computed from the starting point each frame, so a move made elsewhere
      // is overwritten on the next step.
      obj->x = rec->xinitial + std::sin(rec->xangle) * rec->xamplitude;
      obj->y = rec->yinitial + std::sin(rec->yangle) * rec->yamplitude;
      rec->xangle += rec->xangleSpeed;
      rec->yangle += rec->yangleSpeed;
      if (rec->xangle > kTwoPi) rec->xangle = 0;
      if (rec->yangle > kTwoPi) rec->yangle = 0;
    }
  }
}

}  // namespace nolu
