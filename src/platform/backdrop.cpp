/*
 * Blocks input by attaching listeners that report touches and taps as handled, either directly on
 * an object or through a scope, and builds the full-screen backdrop on top of that.
 */
#include "platform/backdrop.h"

#include "platform/engine.h"
#include "platform/scope.h"

namespace pf {

namespace {

Listener tapListener(std::function<void()> onTap) {
  return [onTap = std::move(onTap)](Event&) {
    // The tap counts as handled even without a callback.
    if (onTap) onTap();
    return true;
  };
}

bool swallow(Event&) { return true; }

}  // namespace

void swallowTouches(const ObjectPtr& obj, std::function<void()> onTap) {
  if (!obj) return;
  obj->addEventListener("touch", swallow);
  obj->addEventListener("tap", tapListener(std::move(onTap)));
}

void swallowTouches(Scope& scope, const ObjectPtr& obj, std::function<void()> onTap) {
  if (!obj) return;
  scope.addEventListener(obj, "touch", swallow);
  scope.addEventListener(obj, "tap", tapListener(std::move(onTap)));
}

std::shared_ptr<Rect> newBackdrop(Group& parent, double alpha, std::function<void()> onTap) {
  const auto& d = engine().display();
  // Three times the content size around its centre: a width of 1334 covers -1334 to 2668.
  auto back = newRect(nullptr, d.contentWidth / 2, d.contentHeight / 2, d.contentWidth * 3, d.contentHeight * 3);
  back->fill = {0, 0, 0, static_cast<float>(alpha)};
  back->isHitTestable = true;  // an invisible backdrop still blocks
  parent.insertAt(0, back);
  swallowTouches(back, std::move(onTap));
  return back;
}

}  // namespace pf
