/*
 * Loops a finger between two points on a single image. toTarget and backToStart each glide the
 * icon and start the other at the end, reading pFrom, pTo and pBackVisible afresh as they begin.
 * startAnimation cancels what runs and enters the loop at toTarget. Without both points or the
 * image, pIcon stays null and the hint is inert.
 */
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
  // The icon serves as its own display group, so destroy checks isDestroyed again before the
  // second removal.
  pDisplayGroup = pIcon;
}

Drag::~Drag() { destroy(); }

// The loop is a chain of tweens on the icon, held by the hint's scope.
void Drag::toTarget() {
  // Needed when pFrom changes during the way back: that glide still ends at the old start, and the
  // icon has to jump to the new one.
  pIcon->x = pFrom.x;
  pIcon->y = pFrom.y;
  fadeTo(scope_, pIcon, 1);
  glide(scope_, pIcon, {{pf::prop::x, pTo.x}, {pf::prop::y, pTo.y}}, pDuration, 0, "inOutQuad",
        [this] { backToStart(); });
}

void Drag::backToStart() {
  // With pBackVisible set the icon keeps its alpha on the way back. Otherwise it fades out while
  // it moves.
  if (!pBackVisible) fadeTo(scope_, pIcon, 0);
  glide(scope_, pIcon, {{pf::prop::x, pFrom.x}, {pf::prop::y, pFrom.y}}, pDuration, 0, "inOutQuad",
        [this] { toTarget(); });
}

void Drag::startAnimation() {
  if (!pIcon || pIcon->isDestroyed()) return;
  // Without this, a second call would leave the earlier loop's tweens running beside the new ones.
  pf::engine().cancelTweens(pIcon.get());
  pIcon->alpha = 0;
  pIcon->isVisible = true;
  toTarget();
}

void Drag::changePositions(std::optional<pf::Point> from, std::optional<pf::Point> to) {
  // Only the stored points change. A glide under way keeps the target it was given.
  if (from) pFrom = *from;
  if (to) pTo = *to;
}

void Drag::hide() {
  if (!pIcon || pIcon->isDestroyed()) return;
  fadeOutAndHide(scope_, pIcon, {pIcon.get()});
}

void Drag::destroy() {
  // The scope goes first, since its callbacks use pIcon without a null check.
  scope_.clear();
  if (pIcon && !pIcon->isDestroyed()) pIcon->removeSelf();
  pIcon.reset();
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace nolu::instructions
