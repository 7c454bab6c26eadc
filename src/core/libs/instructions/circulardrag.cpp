/*
 * Swings a finger along an arc by turning a group placed at the arc's centre, with the icon set
 * off from it by the radius. swing and back call each other when the group's turn ends, and that
 * forms the loop. Group and icon are tweened side by side for the same duration in opposite
 * directions. Without a centre, a radius or the image, pIcon stays null and startAnimation and
 * hide do nothing.
 */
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
  // Offsets are relative to the group, and y grows downwards: at -90 degrees with radius 100 the
  // icon sits at (0, -100), above the centre.
  const double a = pAngle * M_PI / 180;
  pIcon->x = pRadius * std::cos(a);
  pIcon->y = pRadius * std::sin(a);
  // Kept as the base for the counter-turn, so that a restart in mid-swing can restore it.
  iconTurn_ = pIcon->rotation;
}

CircularDrag::~CircularDrag() { destroy(); }

void CircularDrag::swing() {
  fadeTo(scope_, pDisplayGroup, 1);
  // The icon turns back as the group turns, so it keeps its look on the screen.
  glide(scope_, pIcon, {{pf::prop::rotation, iconTurn_ - pMaxAngle}}, pDuration, 0, "inOutQuad", nullptr);
  // Only the group's glide carries the callback. A second one on the icon's glide would start two
  // loops. With pMaxAngle 90, an icon that began above the centre ends to its right.
  glide(scope_, pDisplayGroup, {{pf::prop::rotation, pMaxAngle}}, pDuration, 0, "inOutQuad", [this] { back(); });
}

void CircularDrag::back() {
  fadeTo(scope_, pDisplayGroup, 0);
  glide(scope_, pIcon, {{pf::prop::rotation, iconTurn_}}, pDuration, 0, "", nullptr);
  glide(scope_, pDisplayGroup, {{pf::prop::rotation, 0}}, pDuration, 0, "", [this] { swing(); });
}

void CircularDrag::startAnimation() {
  if (!pIcon || pIcon->isDestroyed()) return;
  auto& eng = pf::engine();
  // The loop tweens both objects, so both have to be stopped before the pose is set.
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
  fadeOutAndHide(scope_, pDisplayGroup, {pDisplayGroup.get(), pIcon.get()});
}

void CircularDrag::destroy() {
  // Clearing the scope first keeps loop callbacks from reaching a hint that is being taken down.
  // The icon goes with the group it was created in.
  scope_.clear();
  pIcon.reset();
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace nolu::instructions
