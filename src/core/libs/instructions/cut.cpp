/*
 * Loops a slashing finger and draws a trail behind it. stroke moves the finger to the target with
 * the trail on, back returns it with the trail off, and each starts the other when its glide ends.
 * pEndPoints is the switch they share with the frame listener: while it holds a vector, onFrame
 * draws lines from recent finger positions to the present one. Each line fades and removes itself,
 * apart from the finger's loop.
 */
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
  // The counter makes the tag unique in the run: the first working hint gets "cutinstructions#1",
  // the next one "#2".
  tag_ = std::string(kTagPrefix) + "#" + std::to_string(++g_cuts);
  pDisplayGroup = pf::newGroup(o.parent);
  pFinger = pf::newImage(pDisplayGroup.get(), kFolder + Drag::kIcon, pf::BaseDir::Resource, Drag::kIconWidth,
                         Drag::kIconHeight);
  pDisplayGroup->alpha = 0;
  pDisplayGroup->isVisible = false;
  if (!pFinger) return;
  // With both anchors at 0, x and y refer to the picture's corner, and that is the point the trail
  // ends on.
  pFinger->anchorX = pFinger->anchorY = 0;
  pFinger->x = pFrom.x;
  pFinger->y = pFrom.y;
  // Listens from the start; returns at once while the trail is off.
  scope_.addRuntimeListener("enterFrame", [this](pf::Event&) {
    onFrame();
    return false;
  });
}

Cut::~Cut() { destroy(); }

void Cut::stroke(double d) {
  // An empty vector turns the trail on and drops the points of any earlier stroke.
  pEndPoints.emplace();
  fadeTo(scope_, pDisplayGroup, 1, d);
  glide(scope_, pFinger, {{pf::prop::x, pTo.x}, {pf::prop::y, pTo.y}}, pDuration, d, "inOutQuad", [this] { back(); });
}

// The way back is unseen (the group fades out) and goes at an even pace.
void Cut::back() {
  // No new lines from here on, while those already drawn finish their own fades.
  pEndPoints.reset();
  fadeTo(scope_, pDisplayGroup, 0);
  glide(scope_, pFinger, {{pf::prop::x, pFrom.x}, {pf::prop::y, pFrom.y}}, pDuration, 0, "", [this] { stroke(0); });
}

void Cut::onFrame() {
  if (!pEndPoints || !pFinger || pFinger->isDestroyed()) return;
  auto& pts = *pEndPoints;
  // The present point is added after drawing, so the list may reach six between frames and is cut
  // to five here. The first frame of a stroke draws no line, the second one, and from the sixth on
  // each draws five.
  if (static_cast<int>(pts.size()) > kTrailPoints) pts.erase(pts.begin());
  const pf::Point tip{pFinger->x, pFinger->y};
  for (const pf::Point& p : pts) {
    auto line = pf::newLine(nullptr, {p, tip});
    line->strokeWidth = kTrailWidth;
    line->stroke = {1, 1, 1, 1};
    pDisplayGroup->insertAt(0, line);  // under the finger
    pf::TweenSpec fade;
    fade.set(pf::prop::alpha, 0).set(pf::prop::strokeWidth, 0);
    fade.time = kTrailFadeMs;
    fade.tag = tag_;
    // A weak pointer, so the callback doesn't keep the line alive and does nothing if the line has
    // already gone.
    std::weak_ptr<pf::Line> weak = line;
    fade.onComplete = [weak] {
      if (auto l = weak.lock(); l && !l->isDestroyed()) l->removeSelf();
    };
    scope_.transitionTo(line, std::move(fade));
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
  // A negative delay counts as none.
  stroke(std::max(0.0, delayMs));
}

void Cut::hide() {
  if (!pFinger || pFinger->isDestroyed()) return;
  // The trail must go off first, or onFrame would go on adding lines during the fade.
  pEndPoints.reset();
  fadeOutAndHide(scope_, pDisplayGroup, {pDisplayGroup.get(), pFinger.get()});
}

void Cut::destroy() {
  // Stops the frame listener and the tweens before the objects they use are released.
  scope_.clear();
  pEndPoints.reset();
  pFinger.reset();
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace nolu::instructions
