#include "core/booksystem/sceneitems/elasticbutton.h"

#include "core/booksystem/sceneitems/picture.h"
#include "util/appsounds.h"

namespace nolu {

// The button's own listeners sit on its picture, not on the group: the picture is hit first,
// so the button always sees a press, then hands the event to the group's listeners itself
// and consumes it. Trigger listeners on the group can thus be switched off and on without
// touching the press handling, and still run when they are on. The focus is on the picture
// too, so the release arrives wherever the finger lifts.

ElasticButton::ElasticButton() : SceneItem("elasticbutton") {}

ElasticButton::~ElasticButton() { destroy(); }

pf::GroupPtr ElasticButton::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                                  pf::BaseDir baseDir, SceneItem* parent) {
  beginBuild(id, xml, parent);
  pDisplayGroup->anchorChildren = true;
  if (!xml) return pDisplayGroup;
  pMainImage = loadPicture(pDisplayGroup.get(), *xml, resourcesPath, baseDir, xml->attrOr("blend", "normal"));
  if (!pMainImage) return pDisplayGroup;
  pMainImage->addEventListener("touch", [this](pf::Event& e) {
    onButtonTouch(e);
    forwardToGroup(e);
    return true;
  });
  pMainImage->addEventListener("tap", [this](pf::Event& e) {
    forwardToGroup(e);
    return true;
  });
  return pDisplayGroup;
}

bool ElasticButton::forwardToGroup(pf::Event& e) {
  auto group = pDisplayGroup;  // the listeners may destroy the button
  if (!group || group->isDestroyed()) return false;
  auto target = e.target;
  e.target = group;
  const bool consumed = group->dispatchEvent(e);
  e.target = target;
  return consumed;
}

void ElasticButton::setCallback(std::function<void()> callback) { pCallback = std::move(callback); }

bool ElasticButton::onButtonTouch(const pf::Event& e) {
  if (!pDisplayGroup || !pMainImage) return false;
  auto& eng = pf::engine();
  if (e.phase == pf::phase::began) {
    eng.setFocus(pMainImage, e.id);
    eng.cancelTweens(pDisplayGroup.get());
    scope.cancelTimer(pTimer);
    pTimer = 0;
    pDisplayGroup->xScale = kPressXScale;
    pDisplayGroup->yScale = kPressYScale;
    return true;
  }
  if ((e.phase == pf::phase::ended || e.phase == pf::phase::cancelled) && eng.focus(e.id) == pMainImage.get()) {
    eng.setFocus(nullptr, e.id);
    playAppSound("tap");
    pf::TweenSpec spring;
    spring.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
    spring.time = kSpringMs;
    spring.easing = "easeOutElastic";
    scope.transitionTo(pDisplayGroup, std::move(spring));
    // Held by the button and owned by its group: a destroyed button never calls back.
    pTimer = scope.performWithDelay(
        kCallbackDelayMs,
        [this](const pf::TimerEvent&) {
          pTimer = 0;
          animationEnd();
        },
        1, pDisplayGroup.get());
    return true;
  }
  return e.phase == pf::phase::moved;
}

void ElasticButton::animationEnd() {
  // A copy: the callback may destroy the button (its owner leaves the screen).
  if (auto cb = pCallback) cb();
}

void ElasticButton::destroy() {
  pCallback = nullptr;
  scope.clear();
  pTimer = 0;
  removeDisplayObject(pMainImage);
  removeDisplayObject(pDisplayGroup);
}

void registerElasticButton() {
  registerItemKind<ElasticButton>("elasticbutton");
}

}  // namespace nolu
