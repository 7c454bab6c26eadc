#include "core/libs/instructions/cut.h"

#include "core/libs/instructions/drag.h"
#include "platform/log.h"

namespace nolu::instructions {

namespace {
std::uint64_t g_cuts = 0;
}

Cut::Cut(const CutOptions& o) : pDuration(o.duration) {
  if (!o.from || !o.to) {
    pf::print("[INSTRUCTIONS] - The cut hint needs from and to");
    pDisplayGroup = inertGroup(o.parent);
    return;
  }
  pFrom = orCentre(*o.from);
  pTo = orCentre(*o.to);
  tag_ = std::string(kTagPrefix) + "#" + std::to_string(++g_cuts);
  pDisplayGroup = pf::newGroup(o.parent);
  pFinger = pf::newImage(pDisplayGroup.get(), kFolder + Drag::kIcon, pf::BaseDir::Resource, Drag::kIconWidth,
                         Drag::kIconHeight);
  pDisplayGroup->alpha = 0;
  pDisplayGroup->isVisible = false;
  if (!pFinger) return;
  pFinger->anchorX = pFinger->anchorY = 0;
  pFinger->x = pFrom.x;
  pFinger->y = pFrom.y;
  // Listens from the start; returns at once while the trail is off.
  frame_ = pf::engine().addRuntimeListener("enterFrame", [this](pf::Event&) {
    onFrame();
    return false;
  });
}

Cut::~Cut() { destroy(); }

void Cut::stroke(double d) {
  auto& eng = pf::engine();
  pEndPoints.emplace();
  pf::TweenSpec fade;
  fade.set("alpha", 1);
  fade.time = kFadeMs;
  fade.delay = d;
  eng.transitionTo(pDisplayGroup, std::move(fade));
  pf::TweenSpec glide;
  glide.set("x", pTo.x).set("y", pTo.y);
  glide.time = pDuration + kFadeMs;
  glide.delay = kFadeMs + d;
  glide.easing = "inOutQuad";
  glide.onComplete = [this] { back(); };
  eng.transitionTo(pFinger, std::move(glide));
}

void Cut::back() {
  auto& eng = pf::engine();
  pEndPoints.reset();
  pf::TweenSpec fade;
  fade.set("alpha", 0);
  fade.time = kFadeMs;
  eng.transitionTo(pDisplayGroup, std::move(fade));
  pf::TweenSpec glide;
  glide.set("x", pFrom.x).set("y", pFrom.y);
  glide.time = pDuration + kFadeMs;
  glide.delay = kFadeMs;
  glide.onComplete = [this] { stroke(0); };
  eng.transitionTo(pFinger, std::move(glide));
}

void Cut::onFrame() {
  if (!pEndPoints || !pFinger || pFinger->isDestroyed()) return;
  auto& pts = *pEndPoints;
  if (static_cast<int>(pts.size()) > kTrailPoints) pts.erase(pts.begin());
  const pf::Point tip{pFinger->x, pFinger->y};
  for (const pf::Point& p : pts) {
    auto line = pf::newLine(nullptr, {p, tip});
    line->strokeWidth = kTrailWidth;
    line->stroke = {1, 1, 1, 1};
    pDisplayGroup->insertAt(0, line);  // under the finger
    pf::TweenSpec fade;
    fade.set("alpha", 0).set("strokeWidth", 0);
    fade.time = kTrailFadeMs;
    fade.tag = tag_;
    std::weak_ptr<pf::Line> weak = line;
    fade.onComplete = [weak] {
      if (auto l = weak.lock(); l && !l->isDestroyed()) l->removeSelf();
    };
    pf::engine().transitionTo(line, std::move(fade));
  }
  pts.push_back(tip);
}

void Cut::startAnimation(double delayMs) {
  if (!pFinger || pFinger->isDestroyed()) return;
  auto& eng = pf::engine();
  eng.cancelTweens(pDisplayGroup.get());
  eng.cancelTweens(pFinger.get());
  pDisplayGroup->alpha = 0;
  pDisplayGroup->isVisible = true;
  stroke(std::max(0.0, delayMs));
}

void Cut::hide() {
  if (!pFinger || pFinger->isDestroyed()) return;
  auto& eng = pf::engine();
  eng.cancelTweens(pDisplayGroup.get());
  eng.cancelTweens(pFinger.get());
  pEndPoints.reset();
  pf::TweenSpec fade;
  fade.set("alpha", 0);
  fade.time = kHideMs;
  fade.onComplete = [this] { pDisplayGroup->isVisible = false; };
  eng.transitionTo(pDisplayGroup, std::move(fade));
}

void Cut::destroy() {
  if (pf::hasEngine()) {
    auto& eng = pf::engine();
    if (frame_) eng.removeRuntimeListener(frame_);
    if (!tag_.empty()) eng.cancelTweens(tag_);
  }
  frame_ = 0;
  pEndPoints.reset();
  pFinger.reset();
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace nolu::instructions
