/*
 * Keeps the engine's list of tweens: starting one appends a record, and the other calls find
 * records by id, tag or object and change their flags or start time. Cancelling only marks a
 * record dead and leaves it in the list, so walks over the list stay valid. Times are read from
 * the engine clock.
 */
#include "platform/engineimpl.h"

#include <algorithm>

#include "platform/log.h"

namespace pf {

// ---------------------------------------------------------------- tweens

namespace {
// A property the object does not have would be eased in silence forever: say so once, at the
// start, and leave it out.
void dropUnknownProperties(const DisplayObject& obj, std::map<std::string, double>& props) {
  for (auto it = props.begin(); it != props.end();) {
    double unused = 0;
    if (obj.getProperty(it->first, unused)) {
      ++it;
      continue;
    }
    print("A tween of an unknown property:", it->first);
    // erase returns the next entry; the erased iterator must not be advanced.
    it = props.erase(it);
  }
}
}  // namespace

TweenId Engine::transitionTo(const ObjectPtr& obj, TweenSpec spec) {
  if (!obj || obj->isDestroyed()) return 0;
  dropUnknownProperties(*obj, spec.props);
  auto tw = std::make_shared<Tween>();
  tw->id = impl_->nextTween++;
  tw->obj = obj;
  // Kept for comparing in cancelTweens; the object itself is reached by locking obj.
  tw->raw = obj.get();
  tw->start = nowMs_;
  tw->delay = std::max(0.0, spec.delay);
  tw->time = std::max(0.0, spec.time);
  tw->to = std::move(spec.props);
  tw->ease = spec.easingFn ? spec.easingFn : easingByName(spec.easing);
  tw->tag = std::move(spec.tag);
  tw->onComplete = std::move(spec.onComplete);
  tw->onStart = std::move(spec.onStart);
  impl_->tweens.push_back(tw);
  return tw->id;
}

// Eases from the given values to the current ones. With x at 100 and a spec of x = 0, the target
// becomes 100, the object jumps to 0 at once, even when there is a delay, and the tween runs from
// 0 to 100.
TweenId Engine::transitionFrom(const ObjectPtr& obj, TweenSpec spec) {
  if (!obj || obj->isDestroyed()) return 0;
  dropUnknownProperties(*obj, spec.props);
  std::map<std::string, double> from = spec.props, to;
  // All targets are read before the first value is set, so a setter that affects another property
  // cannot spoil a target.
  for (auto& [p, v] : from) {
    double cur = 0;
    if (obj->getProperty(p, cur)) to[p] = cur;
  }
  for (auto& [p, v] : from) obj->setProperty(p, v);
  spec.props = to;
  TweenId id = transitionTo(obj, std::move(spec));
  if (auto* tw = impl_->findTween(id)) {
    tw->from = std::move(from);
    tw->captureFrom = false;
  }
  return id;
}

void Engine::cancelTween(TweenId id) {
  if (auto* t = impl_->findTween(id)) t->dead = true;
}

void Engine::cancelTweens(DisplayObject* obj) {
  for (auto& t : impl_->tweens)
    if (t->raw == obj) t->dead = true;
}

void Engine::cancelTweens(const std::string& tag) {
  for (auto& t : impl_->tweens)
    if (t->tag == tag) t->dead = true;
}

void Engine::cancelTweensUnder(const DisplayObject* group) {
  if (!group) return;
  for (auto& t : impl_->tweens) {
    if (t->dead) continue;
    // A gone object is no longer under anything.
    auto obj = t->obj.lock();
    if (!obj) continue;
    // The walk begins at the object itself, so tweens of the group are cancelled along with those
    // of its descendants.
    for (const DisplayObject* o = obj.get(); o; o = o->parent()) {
      if (o == group) {
        t->dead = true;
        break;
      }
    }
  }
}

void Engine::pauseTween(TweenId id) {
  auto* t = impl_->findTween(id);
  // A second pause must not overwrite pausedAt, or the time already spent paused would count as
  // running.
  if (!t || t->paused) return;
  t->paused = true;
  t->pausedAt = nowMs_;
}

void Engine::resumeTween(TweenId id) {
  auto* t = impl_->findTween(id);
  if (!t || !t->paused) return;
  t->paused = false;
  // Started at 1000, paused at 1200 and resumed at 1700, the start moves to 1500: 200 ms have
  // still passed.
  t->start += nowMs_ - t->pausedAt;
}

void Engine::pauseTweens(const std::string& tag) {
  for (auto& t : impl_->tweens)
    if (!t->dead && t->tag == tag) pauseTween(t->id);
}

void Engine::resumeTweens(const std::string& tag) {
  for (auto& t : impl_->tweens)
    if (!t->dead && t->tag == tag) resumeTween(t->id);
}

bool Engine::tweenActive(TweenId id) const {
  auto* t = impl_->findTween(id);
  if (!t) return false;
  auto o = t->obj.lock();
  return o && !o->isDestroyed();
}

// Goes by the dead flag alone: paused tweens count, and so does one whose object is gone, though
// tweenActive denies it.
std::size_t Engine::tweenCount() const {
  std::size_t n = 0;
  for (auto& t : impl_->tweens)
    if (!t->dead) ++n;
  return n;
}

}  // namespace pf
