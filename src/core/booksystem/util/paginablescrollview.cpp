/*
 * Moves a strip of pages inside an optionally masked group. Offsets run downwards: page 1 rests at
 * 0 and page k at -(k - 1) page widths. Touch callbacks only feed the finger's position and
 * release to the SnapGlide; the frame handler asks it for the next offset and applies the bounds.
 * Timed moves change the same x, so they yield once a finger or a glide is active. Pages go in
 * first, then init, and after destroy the strip ignores further calls to move it.
 */
#include "core/booksystem/util/paginablescrollview.h"

#include <algorithm>
#include <cmath>

#include "platform/names.h"

namespace nolu {

PaginableScrollView::PaginableScrollView(double top, double left, double pageWidth, double height,
                                         const std::string& maskFile, double maskX, double maskY,
                                         pf::BaseDir maskFolder, double scaleFactor, double alphaFactor)
    : pItemsWidth(pageWidth),
      pHeight(height),
      // Near either end a glide aims at that end's page, and from beyond the first page it
      // comes back to it, whichever way the finger went.
      pMoveParams(SnapGlide::Params{pageWidth > 0 ? pageWidth : 1, kReleaseThreshold, kDeceleration},
                  [this](double x, double& target, double& speed) {
                    if (x > 0) {
                      target = 0;
                      speed = -kBounceSpeed;
                    } else if (x < lastRest() + kOverscroll) {
                      target = lastRest();
                      speed = kBounceSpeed;
                    }
                    // SnapGlide drops a glide whose speed points away from its target, so the sign
                    // is made to agree. From 40 at speed -10 the strip reaches 0 in 8 frames.
                    speed = target < x ? -std::fabs(speed) : std::fabs(speed);
                  }),
      pScaleFactor(scaleFactor),
      pAlphaFactor(alphaFactor) {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->x = left;
  pDisplayGroup->y = top;
  if (!maskFile.empty()) {
    auto m = std::make_shared<pf::Mask>();
    m->file = maskFile;
    m->dir = maskFolder;
    m->x = maskX;
    m->y = maskY;
    pDisplayGroup->mask = m;
  }
  pThumbsWrapper = pf::newGroup(pDisplayGroup.get());
}

PaginableScrollView::~PaginableScrollView() { destroy(); }

void PaginableScrollView::addItem(const pf::ObjectPtr& object, double xOffset, double y) {
  if (!object || !pThumbsWrapper) return;
  const double x = static_cast<double>(pItems.size()) * pItemsWidth + xOffset;
  // A touchable pane of the page's size under it, so that its gaps still drag the strip.
  auto pane = pf::newRect(pThumbsWrapper.get(), x, y, object->width(), object->height());
  pane->isVisible = false;
  pane->isHitTestable = true;
  pThumbsWrapper->insert(object);
  object->x = x;
  object->y = y;
  pItems.push_back(object);
}

void PaginableScrollView::init() {
  if (!pThumbsWrapper || pEnterFrameHandler) return;
  const double n = static_cast<double>(pItems.size());
  // Its width is fixed by the pages present now, which is why they must be added before init.
  // Index 0 keeps it behind them.
  auto back = pf::newRect(nullptr, -pItemsWidth / 2, 0, pItemsWidth * n, pHeight);
  back->isVisible = false;
  back->isHitTestable = true;
  pThumbsWrapper->insertAt(0, back);
  pf::DragSpec swipe;
  swipe.follow = false;  // the glide moves it, bounds and fling included
  swipe.canBegin = [this] { return !pDisabled; };
  swipe.began = [this](const pf::Event& e) { pMoveParams.touchBegan(e.x); };
  swipe.moved = [this](const pf::Event& e, pf::Point) {
    if (!pDisabled) pMoveParams.touchMoved(e.x);
  };
  swipe.ended = [this](const pf::Event&) {
    if (!pDisabled) onRelease();
  };
  swipe_ = scope_.drag(pThumbsWrapper, std::move(swipe));
  pEnterFrameHandler = scope_.addRuntimeListener("enterFrame", [this](pf::Event&) {
    onFrame();
    return false;
  });
}

int PaginableScrollView::getCurrentPosition() const {
  if (pItemsWidth <= 0) return 1;
  // With width 300, offset -430 rounds to -1 and gives page 2.
  return 1 - static_cast<int>(std::lround(offset() / pItemsWidth));
}

void PaginableScrollView::animateToItem(int k) {
  if (!pThumbsWrapper) return;
  scope_.cancelTween(tween_);
  const double target = -(k - 1) * pItemsWidth;
  const double pages = pItemsWidth > 0 ? std::fabs(target - offset()) / pItemsWidth : 0;
  pf::TweenSpec spec;
  spec.set(pf::prop::x, target);
  // Three pages take 1500 ms; from four pages on the time stays at 2000 ms.
  spec.time = std::min(kMaxAnimationMs, kMsPerPage * pages);
  spec.easing = "inOutQuad";
  spec.onComplete = [this] { tween_ = 0; };
  tween_ = scope_.transitionTo(pThumbsWrapper, std::move(spec));
}

void PaginableScrollView::goToItem(int k) {
  if (!pThumbsWrapper) return;
  scope_.cancelTween(tween_);
  tween_ = 0;
  pThumbsWrapper->x = -(k - 1) * pItemsWidth;
}

void PaginableScrollView::destroy() {
  // Goes first because the handlers and tweens use this object and the strip. A second call, as
  // from the destructor, finds nothing left to release.
  scope_.clear();
  pEnterFrameHandler = 0;
  tween_ = 0;
  pItems.clear();
  pThumbsWrapper.reset();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

double PaginableScrollView::nudge(double offset, double w, double releaseSpeed) {
  const double k = offset / w;
  // d is the distance, in pages, to the boundary above the offset: small values push up, large
  // ones down, and the middle follows the release direction. With width 300, -360 gives 0.2 and
  // speed 5, back to -300; -555 gives 0.85 and -5, on to -600.
  const double d = std::fabs(k - std::ceil(k));
  if (d < 0.01) return 0;
  if (d < 0.1) return 1;
  if (d < 0.3) return 5;
  if (d > 0.99) return 0;
  if (d > 0.9 && d < 0.99) return -1;
  if (d > 0.7 && d < 0.9) return -5;
  return releaseSpeed < 0 ? -15 : 15;
}

void PaginableScrollView::onRelease() {
  const double released = pMoveParams.touchEnded();
  // A faster release keeps its mean speed and coasts: -26 slows to -23, then -20, and glides from
  // there. Nudge speeds stay below the threshold, so they glide at once.
  if (std::fabs(released) < kReleaseThreshold) {
    const double speed = nudge(offset(), pItemsWidth, released);
    pMoveParams.currentSpeed = speed;
    // No frame moves a strip at speed 0, so the last hundredth of a page is closed here: -298
    // becomes -300.
    if (speed == 0) pThumbsWrapper->x = std::round(offset() / pItemsWidth) * pItemsWidth;
  }
}

void PaginableScrollView::onFrame() {
  if (!pThumbsWrapper || pItemsWidth <= 0) return;
  const bool held = swipe_ && swipe_->dragging();
  // An idle strip is left alone, which lets a timed move run undisturbed.
  if (!held && !pMoveParams.moving()) return;
  if (tween_) {
    scope_.cancelTween(tween_);  // the finger or a fling takes over from a timed move
    tween_ = 0;
  }
  setOffset(pMoveParams.frame(offset(), held));
}

void PaginableScrollView::setOffset(double x) {
  // Thrown past 100, the strip is held at 100 with speed -10; the next frame moves it to 90 and
  // starts an 18-frame glide to 0.
  if (x > kOverscroll) {
    x = kOverscroll;
    pMoveParams.bounce(-kBounceSpeed);
  } else if (x < lastRest() - kOverscroll) {
    x = lastRest() - kOverscroll;
    pMoveParams.bounce(kBounceSpeed);
  }
  pThumbsWrapper->x = x;
}

}  // namespace nolu
