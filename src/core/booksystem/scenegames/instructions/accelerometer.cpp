#include "core/booksystem/scenegames/instructions/accelerometer.h"

#include <map>
#include <string>
#include <vector>

#include "core/libs/instructions/accelerometer.h"
#include "platform/engine.h"
#include "platform/names.h"

namespace nolu::scenegames {

MazeTiltHint::MazeTiltHint(std::optional<double> x, std::optional<double> y) {
  const auto& d = pf::engine().display();
  // On the stage itself: the hint belongs to no group of the game or the scene.
  icon = pf::newImage(pf::engine().stage(), kIcon, pf::BaseDir::Resource, kWidth, kHeight);
  pf::ObjectPtr shown = icon;
  if (!icon) shown = pf::newGroup(pf::engine().stage());
  shown->x = x.value_or(d.contentWidth / 2);
  shown->y = y.value_or(d.contentHeight / 2);
  shown->alpha = kAlpha;
  shown->isVisible = false;
  shown->name = "mazetilthint";
  pDisplayGroup = shown;
}

MazeTiltHint::~MazeTiltHint() { destroy(); }

void MazeTiltHint::animationStep(int k) {
  if (!icon || icon->isDestroyed()) return;
  step = k;
  pf::TweenSpec t;
  t.props = instructions::wobbleSteps()[static_cast<std::size_t>(k - 1)];
  t.time = kStepMs;
  t.easing = "outCubic";
  t.onComplete = [this, k] { animationStep(k % kSteps + 1); };
  scope_.transitionTo(icon, std::move(t));
}

void MazeTiltHint::startAnimation() {
  if (!pDisplayGroup || pDisplayGroup->isDestroyed()) return;
  pDisplayGroup->isVisible = true;
  if (!icon) return;
  // A second start begins the wobble afresh rather than running two at once; the fade of a
  // hint already hidden goes on, so it stays unseen.
  scope_.clear();
  for (int i = 0; i < 4; ++i) icon->cx[i] = icon->cy[i] = 0;
  if (hidden_) icon->alpha = 0;
  animationStep(1);
}

void MazeTiltHint::hide() {
  if (!pDisplayGroup || pDisplayGroup->isDestroyed()) return;
  hidden_ = true;
  pf::TweenSpec fade;
  fade.set(pf::prop::alpha, 0);
  fade.time = kHideMs;
  scope_.transitionTo(pDisplayGroup, std::move(fade));
}

void MazeTiltHint::destroy() {
  scope_.clear();
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
  icon.reset();
}

}  // namespace nolu::scenegames
