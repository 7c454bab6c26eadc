/*
 * Shows a picture, optionally with an endless glow or fade. Both effects are a pair of methods
 * that hand over to each other through step: each fade's completion starts the opposite one. The
 * loop ends when its target is gone or destroy clears the scope.
 */
#include "core/booksystem/sceneitems/imageitem.h"

#include "core/booksystem/sceneitems/picture.h"
#include "platform/engine.h"

namespace nolu {

ImageItem::ImageItem() : SceneItem("image") {}

ImageItem::~ImageItem() { destroy(); }

pf::GroupPtr ImageItem::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                              pf::BaseDir baseDir, SceneItem* parent) {
  beginBuild(id, xml, parent);
  pDisplayGroup->anchorChildren = true;
  if (!xml) return pDisplayGroup;
  pOriginalAlpha = readNumber(xml->attr("alpha")).value_or(1);
  pEffectDelay = readNumber(xml->attr("effectdelay")).value_or(0);

  pMainImage = loadPicture(pDisplayGroup.get(), *xml, resourcesPath, baseDir, xml->attrOr("blend", "normal"));
  if (!pMainImage) return pDisplayGroup;
  const std::string effect = xml->attrOr("effect");
  if (effect == "animatedglow") {
    // The glow is a second copy of the picture, blended additively over the first and starting
    // invisible; the main picture is left alone.
    pEffectImage = loadPicture(pDisplayGroup.get(), *xml, resourcesPath, baseDir, "add");
    if (pEffectImage) {
      pEffectImage->alpha = 0;
      forwardGlowEffect();
    }
  } else if (effect == "fadeinout") {
    pMainImage->alpha = 0;
    forwardFadeInOut();
  }
  return pDisplayGroup;
}

// Each fade takes 1000 ms, so a full cycle is 2000. effectdelay applies once: with 500 the first
// forward fade waits 500 ms, then the field is zeroed and later ones start at once.
void ImageItem::step(const std::shared_ptr<pf::Image>& target, double alpha, bool forward,
                     void (ImageItem::*next)()) {
  if (!target || target->isDestroyed()) return;
  pf::TweenSpec spec;
  spec.set(pf::prop::alpha, alpha);
  spec.time = 1000;
  spec.easing = "linear";
  if (forward) {
    spec.delay = pEffectDelay;
    pEffectDelay = 0;
  }
  spec.onComplete = [this, next] { (this->*next)(); };
  scope.transitionTo(target, std::move(spec));
}

void ImageItem::forwardGlowEffect() { step(pEffectImage, 0.5, true, &ImageItem::backwardGlowEffect); }
void ImageItem::backwardGlowEffect() { step(pEffectImage, 0, false, &ImageItem::forwardGlowEffect); }
void ImageItem::forwardFadeInOut() { step(pMainImage, pOriginalAlpha, true, &ImageItem::backwardFadeInOut); }
void ImageItem::backwardFadeInOut() { step(pMainImage, 0, false, &ImageItem::forwardFadeInOut); }

void ImageItem::destroy() {
  // The scope goes first, so no running fade can complete and call back into the item.
  scope.clear();
  removeDisplayObject(pEffectImage);
  removeDisplayObject(pMainImage);
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
