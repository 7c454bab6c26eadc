/*
 * Draws a bar as a masked picture between a back and a front picture, and shows progress by
 * tweening the scale of that picture. One tween id is shared by all changes, so a change first
 * cancels the running tween and then starts its own. The bar exists only after build(), and the
 * methods that change it do nothing without it.
 */
#include "core/booksystem/sceneitems/progressbar.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/booknumber.h"
#include "platform/particleloader.h"

namespace nolu {

ProgressBar::ProgressBar(bool showParticles) : SceneItem("progressbar"), pShowParticles(showParticles) {}

ProgressBar::~ProgressBar() { destroy(); }

pf::GroupPtr ProgressBar::build(const std::string& id, const XmlNodePtr& xml, const std::string&, pf::BaseDir,
                                SceneItem* parent) {
  beginBuild(id, xml, parent);
  if (xml) endSize = readNumber(xml->attr("height")).value_or(endSize);
  const std::string folder = kFolder;
  if (auto back = pf::newImage(pDisplayGroup.get(), folder + "energybarback.png", pf::BaseDir::Resource, kWidth, kHeight))
    back->alpha = 0.5;
  pMaskGroup = pf::newGroup(pDisplayGroup.get());
  pMaskGroup->mask = std::make_shared<pf::Mask>();
  pMaskGroup->mask->file = folder + "energybarmask.png";
  pBar = pf::newImage(pMaskGroup.get(), folder + "energybar.png", pf::BaseDir::Resource, kWidth, kHeight);
  if (pBar) {
    // Anchored at its left edge, the bar grows to the right only; x = -237.5 centres the full 475
    // width on the group.
    pBar->anchorX = 0;
    pBar->x = -kWidth / 2;
    pBar->xScale = kEmpty;
  }
  if (auto front = pf::newImage(pDisplayGroup.get(), folder + "energybarfront.png", pf::BaseDir::Resource, 493, 78)) {
    front->x = -3;
    front->y = 3;
  }
  return pDisplayGroup;
}

void ProgressBar::tweenBar(const char* prop, double to) {
  pf::TweenSpec spec;
  spec.set(prop, to);
  spec.time = kTweenMs;
  spec.easing = "outQuad";
  tween_ = scope.transitionTo(pBar, std::move(spec));
}

void ProgressBar::reset() {
  if (!pBar) return;
  // A tween left running would go on filling the bar after it was emptied.
  scope.cancelTween(tween_);
  pBar->xScale = kEmpty;
}

void ProgressBar::update(double value, double max) {
  if (!pBar || !pDisplayGroup) return;
  scope.cancelTween(tween_);
  // For example 3 of 4 gives 0.75, and 5 of 4 gives 1.25, which is cut to 1 below.
  double fraction = max > 0 ? value / max : 1;
  if (!(fraction > 0)) fraction = kHair;  // zero, below zero, or not a number
  fraction = std::min(fraction, 1.0);
  // Read before the new tween starts: at an x scale of 0.5 the end is -237.5 + 237.5 = 0.
  const double endX = pBar->x + kWidth * pBar->xScale, endY = pBar->y;
  tweenBar("xScale", fraction);
  if (!pShowParticles) return;
  if (auto burst = pf::loadEmitter(pDisplayGroup.get(), kStars)) {
    burst->x = endX;
    burst->y = endY;
  }
}

void ProgressBar::updatePercent(double delta) {
  if (!pBar) return;
  scope.cancelTween(tween_);
  tweenBar("yScale", std::clamp(pBar->yScale + delta / 100, kEmpty, 1.0));
}

void ProgressBar::destroy() {
  // The tweens act on pBar, so they end before it is let go.
  scope.clear();
  pBar.reset();
  pMaskGroup.reset();
  if (pDisplayGroup) pDisplayGroup->removeAllChildren();
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
