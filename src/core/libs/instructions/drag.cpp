#include "core/libs/instructions/drag.h"

#include "platform/log.h"

namespace nolu::instructions {

Drag::Drag(const DragOptions& o) : pDuration(o.duration), pBackVisible(o.backvisible) {
  if (!o.from || !o.to) {
    pf::print("[INSTRUCTIONS] - The drag hint needs from and to");
    pDisplayGroup = inertGroup(o.parent);
    return;
  }
  // The caller's options stay as they were; the hint keeps points of its own.
  pFrom = orCentre(*o.from);
  pTo = orCentre(*o.to);
  pIcon = pf::newImage(o.parent, kFolder + kIcon, pf::BaseDir::Resource, kIconWidth, kIconHeight);
  if (!pIcon) {
    pDisplayGroup = inertGroup(o.parent);
    return;
  }
  pIcon->anchorX = pIcon->anchorY = 0;
  pIcon->x = pFrom.x;
  pIcon->y = pFrom.y;
  pIcon->alpha = 0;
  pIcon->isVisible = false;
  pDisplayGroup = pIcon;
}

Drag::~Drag() { destroy(); }

// The loop is a chain of tweens on the icon: they die with it, so no step outlives the hint.
void Drag::toTarget() {
  auto& eng = pf::engine();
  pIcon->x = pFrom.x;
  pIcon->y = pFrom.y;
  pf::TweenSpec fade;
  fade.set("alpha", 1);
  fade.time = kFadeMs;
  eng.transitionTo(pIcon, std::move(fade));
  pf::TweenSpec glide;
  glide.set("x", pTo.x).set("y", pTo.y);
  glide.time = pDuration + kFadeMs;
  glide.delay = kFadeMs;
  glide.easing = "inOutQuad";
  glide.onComplete = [this] { backToStart(); };
  eng.transitionTo(pIcon, std::move(glide));
}

void Drag::backToStart() {
  auto& eng = pf::engine();
  if (!pBackVisible) {
    pf::TweenSpec fade;
    fade.set("alpha", 0);
    fade.time = kFadeMs;
    eng.transitionTo(pIcon, std::move(fade));
  }
  pf::TweenSpec glide;
  glide.set("x", pFrom.x).set("y", pFrom.y);
  glide.time = pDuration + kFadeMs;
  glide.delay = kFadeMs;
  glide.easing = "inOutQuad";
  glide.onComplete = [this] { toTarget(); };
  eng.transitionTo(pIcon, std::move(glide));
}

void Drag::startAnimation() {
  if (!pIcon || pIcon->isDestroyed()) return;
  pf::engine().cancelTweens(pIcon.get());
  pIcon->alpha = 0;
  pIcon->isVisible = true;
  toTarget();
}

void Drag::changePositions(std::optional<pf::Point> from, std::optional<pf::Point> to) {
  if (from) pFrom = *from;
  if (to) pTo = *to;
}

void Drag::hide() {
  if (!pIcon || pIcon->isDestroyed()) return;
  auto& eng = pf::engine();
  eng.cancelTweens(pIcon.get());
  pf::TweenSpec fade;
  fade.set("alpha", 0);
  fade.time = kHideMs;
  fade.onComplete = [this] { pIcon->isVisible = false; };
  eng.transitionTo(pIcon, std::move(fade));
}

void Drag::destroy() {
  if (pIcon && !pIcon->isDestroyed()) pIcon->removeSelf();  // its tweens go with it
  pIcon.reset();
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace nolu::instructions
