/*
 * Runs one finger's hold on an object, and builds the tween that settles an object after it. touch
 * routes the events: a began goes to take, moves place the object by the stored offset, and an end
 * or cancel goes to release. All of them turn on finger_, which is cleared before the ended and
 * cancelled callbacks, so these find the drag idle.
 */
#include "platform/drag.h"

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "platform/scope.h"

namespace pf {

// Members initialise in declaration order, so moves_ reads spec.moves before spec_ takes the
// contents of spec.
Drag::Drag(const std::shared_ptr<DisplayObject>& obj, DragSpec spec)
    : obj_(obj), moves_(spec.moves ? spec.moves : obj), spec_(std::move(spec)) {
  spec_.moves.reset();  // held weakly, as the touched object is
}

std::shared_ptr<DisplayObject> Drag::moving() const {
  auto m = moves_.lock();
  return m && !m->isDestroyed() ? m : nullptr;
}

bool Drag::touch(const Event& e) {
  if (retired_ || !enabled_) return false;
  auto keep = shared_from_this();  // a callback may drop the owner's handle
  if (e.phase == phase::began) {
    if (finger_) {
      // Our finger's focus was taken from us (nothing of it comes any more): it is gone.
      if (hasEngine() && engine().focus(*finger_) == obj_.lock().get()) return true;  // a second finger
      finger_.reset();
    }
    if (spec_.canBegin && !spec_.canBegin()) return !spec_.passThrough;
    return take(e) || !spec_.passThrough;
  }
  if (!finger_ || e.id != *finger_) return !spec_.passThrough;
  if (e.phase == phase::moved) {
    auto m = moving();
    Group* parent = m ? m->parent() : nullptr;
    if (!parent) return true;
    // Converted to the parent's space because x and y are in it: finger at 120, offset 20, object
    // at 100.
    const Point f = parent->contentToLocal(e.x, e.y);
    const Point to{f.x - offset_.x, f.y - offset_.y};
    if (spec_.follow) {
      m->x = to.x;
      m->y = to.y;
    }
    if (spec_.moved) spec_.moved(e, to);
    return true;
  }
  if (e.phase == phase::ended || e.phase == phase::cancelled) {
    release();
    if (spec_.ended) spec_.ended(e);
  }
  return true;
}

bool Drag::take(const Event& e) {
  auto obj = obj_.lock();
  auto m = moving();
  if (!obj || obj->isDestroyed() || !m || !m->parent() || !hasEngine()) return false;
  Group* parent = m->parent();
  engine().setFocus(obj, e.id);
  // Set before the began callback, which may itself call release.
  finger_ = e.id;
  const Point f = parent->contentToLocal(e.x, e.y);
  offset_ = {f.x - m->x, f.y - m->y};
  if (spec_.toFront) parent->toFront(m.get());
  if (spec_.began) spec_.began(e);
  return true;
}

bool Drag::start(const Event& began) {
  if (retired_ || !enabled_ || finger_) return false;
  auto keep = shared_from_this();
  return take(began);
}

void Drag::release() {
  if (!finger_) return;
  const int id = *finger_;
  finger_.reset();
  auto obj = obj_.lock();
  // Focus is given back only if it is still this object's; another may have taken the finger
  // since.
  if (obj && hasEngine() && engine().focus(id) == obj.get()) engine().setFocus(nullptr, id);
}

void Drag::setEnabled(bool on) {
  // Ends a running drag without calling ended.
  if (!on) release();
  enabled_ = on;
}

void Drag::objectGone() {
  if (!finger_) return;
  finger_.reset();  // the engine drops the object's focus itself
  auto keep = shared_from_this();
  if (spec_.cancelled) spec_.cancelled();
}

void Drag::retire() {
  release();
  retired_ = true;
}

TweenId glideTo(Scope& scope, const ObjectPtr& obj, Point to, double scale, double ms, std::function<void()> done) {
  TweenSpec t;
  t.set(prop::x, to.x).set(prop::y, to.y).set(prop::alpha, 1).set(prop::xScale, scale).set(prop::yScale, scale);
  t.time = ms;
  t.easing = "outQuad";
  t.onComplete = std::move(done);
  return scope.transitionTo(obj, std::move(t));
}

}  // namespace pf
