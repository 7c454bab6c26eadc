#include "core/booksystem/sceneitems/elasticbutton.h"

#include "core/booksystem/sceneitems/picture.h"
#include "util/appsounds.h"

namespace nolu {

// The button's own listeners sit on its picture, not on the group: the picture is hit first,
// so the button always sees a press, then hands the event to the group's listeners itself
// and consumes it. Trigger listeners on the group can thus be switched off and on without
// touching the press handling, and still run when they are on. The focus is on the picture
// too, so the release arrives wherever the finger lifts.

ElasticButton::ElasticButton() : PressableItem("elasticbutton") {}

ElasticButton::~ElasticButton() { destroy(); }

pf::GroupPtr ElasticButton::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                                  pf::BaseDir baseDir, SceneItem* parent) {
  beginBuild(id, xml, parent);
  pDisplayGroup->anchorChildren = true;
  if (!xml) return pDisplayGroup;
  pMainImage = loadPicture(pDisplayGroup.get(), *xml, resourcesPath, baseDir, xml->attrOr("blend", "normal"));
  if (!pMainImage) return pDisplayGroup;
  press_ = elasticPress(scope, pMainImage, pDisplayGroup, pTimer, kCallbackDelayMs, [this] { animationEnd(); });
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
  if (!pDisplayGroup || !pMainImage || !press_) return false;
  return press_->touch(e);
}

pf::DragPtr elasticPress(pf::Scope& scope, const pf::ObjectPtr& target, const pf::GroupPtr& group, pf::TimerId& timer,
                         double delayMs, std::function<void()> then) {
  std::weak_ptr<pf::Group> weak = group;
  pf::DragSpec press;
  press.follow = false;
  press.listens = false;
  press.began = [&scope, &timer, weak](const pf::Event&) {
    auto g = weak.lock();
    if (!g) return;
    pf::engine().cancelTweens(g.get());
    scope.cancelTimer(timer);
    timer = 0;
    g->xScale = ElasticButton::kPressXScale;
    g->yScale = ElasticButton::kPressYScale;
  };
  press.ended = [&scope, &timer, weak, delayMs, then = std::move(then)](const pf::Event&) {
    auto g = weak.lock();
    if (!g) return;
    playAppSound("tap");
    pf::TweenSpec spring;
    spring.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
    spring.time = ElasticButton::kSpringMs;
    spring.easing = "easeOutElastic";
    scope.transitionTo(g, std::move(spring));
    timer = scope.performWithDelay(
        delayMs,
        [&timer, then](const pf::TimerEvent&) {
          timer = 0;
          then();
        },
        1, g.get());
  };
  return scope.drag(target, std::move(press));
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

}  // namespace nolu
