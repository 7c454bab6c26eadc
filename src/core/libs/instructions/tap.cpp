/*
 * Places a looping hand skeleton at a point and lets callers show or hide it. The constructor
 * borrows the skeleton object's group, or takes an inert one when the skeleton can't be made, so
 * pDisplayGroup is usable either way until destroy.
 */
#include "core/libs/instructions/tap.h"

namespace nolu::instructions {

Tap::Tap(const TapOptions& o) {
  const pf::Point c = contentCentre();
  SkeletonObjectOptions so;
  so.skeletonFile = kFolder + kSkeleton;
  so.atlasFile = kFolder + kAtlas;
  so.imagesPath = kFolder;
  so.x = o.x.value_or(c.x);
  so.y = o.y.value_or(c.y);
  so.parent = o.parent;
  skeleton = newSkeletonObject(so);  // a missing hand is reported there
  if (!skeleton) {
    pDisplayGroup = inertGroup(o.parent);
    return;
  }
  pDisplayGroup = skeleton->pDisplayGroup;
  skeleton->setAnimation(0, kAnimation, true);
  pDisplayGroup->isVisible = false;
}

Tap::~Tap() { destroy(); }

void Tap::startAnimation() {
  if (!skeleton || !pDisplayGroup) return;
  // The loop has run since construction, so the hand may appear in mid-tap.
  pDisplayGroup->isVisible = true;
  pDisplayGroup->alpha = 1;
}

void Tap::hide() {
  if (skeleton && pDisplayGroup) pDisplayGroup->isVisible = false;
}

void Tap::destroy() {
  if (skeleton) skeleton->removeSelf();
  skeleton.reset();
  // An inert group has no skeleton to remove it.
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace nolu::instructions
