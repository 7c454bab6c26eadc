#include "core/libs/instructions/circulardrag.h"

#include <cmath>

#include "core/libs/instructions/drag.h"
#include "platform/log.h"

namespace nolu::instructions {

CircularDrag::CircularDrag(const CircularDragOptions& o)
    : pAngle(o.angle), pMaxAngle(o.maxangle), pDuration(o.duration) {
  if (!o.center || !o.radius) {
    pf::print("[INSTRUCTIONS] - The circular drag hint needs center and radius");
    pDisplayGroup = inertGroup(o.parent);
    return;
  }
  pCenter = *o.center;
  pRadius = *o.radius;
  pDisplayGroup = pf::newGroup(o.parent);
  pDisplayGroup->x = pCenter.x;
  pDisplayGroup->y = pCenter.y;
  pDisplayGroup->alpha = 0;
  pDisplayGroup->isVisible = false;
  pIcon = pf::newImage(pDisplayGroup.get(), kFolder + Drag::kIcon, pf::BaseDir::Resource, Drag::kIconWidth,
                       Drag::kIconHeight);
  if (!pIcon) return;
  const double a = pAngle * M_PI / 180;
  pIcon->x = pRadius * std::cos(a);
  pIcon->y = pRadius * std::sin(a);
  iconTurn_ = pIcon->rotation;
}

CircularDrag::~CircularDrag() { destroy(); }

void CircularDrag::swing() {
  auto& eng = pf::engine();
  pf::TweenSpec fade;
  fade.set("alpha", 1);
  fade.time = kFadeMs;
  eng.transitionTo(pDisplayGroup, std::move(fade));
  // The icon turns back as the group turns, so it keeps its look on the screen.
  pf::TweenSpec own;
  own.set("rotation", iconTurn_ - pMaxAngle);
  own.time = pDuration + kFadeMs;
  own.delay = kFadeMs;
  own.easing = "inOutQuad";
  eng.transitionTo(pIcon, std::move(own));
  pf::TweenSpec turn;
  turn.set("rotation", pMaxAngle);
  turn.time = pDuration + kFadeMs;
  turn.delay = kFadeMs;
  turn.easing = "inOutQuad";
  turn.onComplete = [this] { back(); };
  eng.transitionTo(pDisplayGroup, std::move(turn));
}

void CircularDrag::back() {
  auto& eng = pf::engine();
  pf::TweenSpec fade;
  fade.set("alpha", 0);
  fade.time = kFadeMs;
  eng.transitionTo(pDisplayGroup, std::move(fade));
  pf::TweenSpec own;
  own.set("rotation", iconTurn_);
  own.time = pDuration + kFadeMs;
  own.delay = kFadeMs;
  eng.transitionTo(pIcon, std::move(own));
  pf::TweenSpec turn;
  turn.set("rotation", 0);
  turn.time = pDuration + kFadeMs;
  turn.delay = kFadeMs;
  turn.onComplete = [this] { swing(); };
  eng.transitionTo(pDisplayGroup, std::move(turn));
}

void CircularDrag::startAnimation() {
  if (!pIcon || pIcon->isDestroyed()) return;
  auto& eng = pf::engine();
  eng.cancelTweens(pDisplayGroup.get());
  eng.cancelTweens(pIcon.get());
  // Every loop starts from the same pose, a restart included.
  pDisplayGroup->rotation = 0;
  pIcon->rotation = iconTurn_;
  pDisplayGroup->alpha = 0;
  pDisplayGroup->isVisible = true;
  swing();
}

void CircularDrag::hide() {
  if (!pIcon || pIcon->isDestroyed()) return;
  auto& eng = pf::engine();
  eng.cancelTweens(pDisplayGroup.get());
  eng.cancelTweens(pIcon.get());
  pf::TweenSpec fade;
  fade.set("alpha", 0);
  fade.time = kHideMs;
  fade.onComplete = [this] { pDisplayGroup->isVisible = false; };
  eng.transitionTo(pDisplayGroup, std::move(fade));
}

void CircularDrag::destroy() {
  pIcon.reset();
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace nolu::instructions
