// The tool menu's stickers: pictures pulled out of the sticker strip and laid anywhere on the
// canvas, moved again, or removed with their small close button. A pull that is clearly
// sideways scrolls the strip instead; the strip keeps its thumbnail.
#include <cmath>

#include "core/booksystem/sceneitems/picture.h"
#include "platform/engine.h"
#include "platform/scrollview.h"
#include "platform/tween.h"
#include "scenes/paintgame/paintcanvas.h"
#include "scenes/paintgame/paintmenu.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {

constexpr double kHeldScale = 1.07, kHeldAlpha = 0.7;
constexpr double kHoldMs = 100, kCloseFadeMs = 200, kCloseShownMs = 2000;

pf::TweenSpec held(bool holding) {
  pf::TweenSpec s;
  s.set(pf::prop::xScale, holding ? kHeldScale : 1).set(pf::prop::yScale, holding ? kHeldScale : 1);
  s.set(pf::prop::alpha, holding ? kHeldAlpha : 1);
  s.time = kHoldMs;
  return s;
}

}  // namespace

PaintMenu::Pull PaintMenu::stickerDirection(double sumX, double sumY) {
  if (std::sqrt(sumX * sumX + sumY * sumY) < kPullDistance) return Pull::Undecided;
  return sumY == 0 || sumX > 4 * sumY ? Pull::Scroll : Pull::Sticker;
}

void PaintMenu::stickerTouch(Option& thumb, const pf::Event& e) {
  thumb.pDirections.x += std::abs(e.x - thumb.pLastPosition.x);
  thumb.pDirections.y += std::abs(e.y - thumb.pLastPosition.y);
  thumb.pLastPosition = {e.x, e.y};
  const Pull pull = stickerDirection(thumb.pDirections.x, thumb.pDirections.y);
  if (pull == Pull::Undecided) return;
  if (thumb.press) thumb.press->release();
  if (pull == Pull::Scroll) {
    if (thumb.pScrollView) thumb.pScrollView->takeFocus(e);
    return;
  }
  createSticker(thumb, e);
}

pf::GroupPtr PaintMenu::createSticker(Option& thumb, const pf::Event& e) {
  if (!thumb.pXML || !thumb.image || !looseParent_) return nullptr;
  // Loose until its first release: on top of the whole screen, in the screen's own view.
  auto sticker = pf::newGroup(looseParent_);
  sticker->name = "sticker";
  auto creator = pf::newGroup(sticker.get());
  creator->name = "creator";
  creator->anchorChildren = true;
  loadPicture(creator.get(), *thumb.pXML, pResourcesPath, pBasePath, "normal");
  const double w = creator->width(), h = creator->height();
  auto close = pf::newImage(sticker.get(), pResourcesPath + "stickers/closebutton.png", pBasePath, kCloseSize, kCloseSize);
  std::weak_ptr<pf::Group> weak = sticker;
  if (close) {
    close->name = "stickerclose";
    close->x = w / 2;
    close->y = -h / 2;
    close->alpha = 0;
    scope.addEventListener(close, "tap", [this, weak](pf::Event&) {
      playSoundHandler("snap");
      removeSticker(weak.lock());
      return false;
    });
  }
  const pf::Point at = looseParent_->contentToLocal(thumb.image->localToContent(0, 0).x, thumb.image->localToContent(0, 0).y);
  sticker->x = at.x;
  sticker->y = at.y;
  sticker->xScale = sticker->yScale = thumb.image->xScale;
  scope.transitionTo(sticker, held(true));
  loose_.push_back(sticker);

  // The close button shows while the sticker is held and for a while after it is let go.
  auto closeTweens = std::make_shared<std::vector<pf::TweenId>>();
  auto fadeClose = [this, closeTweens, close](bool thenHide) {
    if (!close) return;
    for (auto id : *closeTweens) scope.cancelTween(id);
    closeTweens->clear();
    pf::TweenSpec in;
    in.set(pf::prop::alpha, 1);
    in.time = kCloseFadeMs;
    if (thenHide)
      in.onComplete = [this, closeTweens, close] {
        pf::TweenSpec out;
        out.set(pf::prop::alpha, 0);
        out.time = kCloseFadeMs;
        out.delay = kCloseShownMs;
        closeTweens->push_back(scope.transitionTo(close, std::move(out)));
      };
    closeTweens->push_back(scope.transitionTo(close, std::move(in)));
  };
  pf::DragSpec spec;
  spec.toFront = true;
  spec.passThrough = true;  // a touch without its press on the sticker goes on beneath
  spec.began = [this, weak, fadeClose](const pf::Event&) {
    auto s = weak.lock();
    if (!s) return;
    fadeClose(false);
    scope.transitionTo(s, held(true));
  };
  spec.ended = [this, weak, fadeClose](const pf::Event&) {
    auto s = weak.lock();
    if (!s) return;
    scope.transitionTo(s, held(false));
    fadeClose(true);
    std::erase(loose_, s);
    if (pCanvas) pCanvas->placeSticker(s);
  };
  auto drag = scope.drag(sticker, std::move(spec));
  pf::Event began = e;
  began.phase = pf::phase::began;
  began.xStart = e.x;
  began.yStart = e.y;
  if (drag) drag->start(began);
  toggleMenu();
  return sticker;
}

void PaintMenu::removeSticker(const pf::GroupPtr& sticker) {
  if (!sticker) return;
  if (pCanvas) pCanvas->unlistSticker(sticker.get());
  std::erase(loose_, sticker);
  sticker->removeSelf();
}

}  // namespace nolu
