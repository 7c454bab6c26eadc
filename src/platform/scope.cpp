/*
 * Keeps what one owner starts, on the engine or on display objects, as lists of ids, so that all
 * of it can be cancelled in one go. Engine starts go through bind(), which ties the scope to the
 * current engine, while object listeners and drags only prune. An early cancel takes the id off
 * its list before it tells the engine or the object. The destructor ends with clear(), which
 * empties the lists before it cancels anything.
 */
#include "platform/scope.h"

#include <algorithm>

#include "platform/drag.h"
#include "platform/engine.h"

namespace pf {

Scope::~Scope() { clear(); }

// An id means something only to the engine that issued it, so the address, the weak stage pointer
// and the engine's present stage must all agree before one is used.
Engine* Scope::liveEngine() const {
  if (!engine_ || !hasEngine() || &engine() != engine_) return nullptr;
  auto stage = stage_.lock();
  if (!stage || stage->isDestroyed() || stage.get() != engine_->stage()) return nullptr;
  return engine_;
}

// Object listeners and drags stay: they hang on display objects, not on ids of the engine.
void Scope::forgetEngineBound() {
  timers_.clear();
  tweens_.clear();
  runtime_.clear();
  engine_ = nullptr;
  stage_.reset();
}

Engine& Scope::bind() {
  Engine& eng = engine();
  if (liveEngine() != &eng) {
    // Whatever is held belongs to an engine that is gone (its ids mean nothing here).
    forgetEngineBound();
    engine_ = &eng;
    stage_ = eng.stage()->weak_from_this();
  }
  prune();
  return eng;
}

// Drops fired timers, finished tweens and listeners of gone objects, now and then, so that an
// owner that starts things all its life does not grow its lists without end.
void Scope::prune() {
  if (size() < pruneAt_) return;
  // addEventListener() and drag() come here without bind(), so the engine may be gone. The timer
  // and tween ids are then left for the next bind() to forget.
  if (Engine* eng = liveEngine()) {
    std::erase_if(timers_, [eng](TimerId id) { return !eng->timerActive(id); });
    std::erase_if(tweens_, [eng](TweenId id) { return !eng->tweenActive(id); });
  }
  std::erase_if(objects_, [](const ObjectListener& l) {
    auto o = l.obj.lock();
    return !o || o->isDestroyed();
  });
  std::erase_if(drags_, [](const std::shared_ptr<Drag>& d) {
    auto o = d->obj_.lock();
    return !o || o->isDestroyed();
  });
  // With 40 things left the next sweep waits for 80, with 3 left for 16, so sweeps stay rare
  // however long the lists get.
  pruneAt_ = std::max<std::size_t>(16, 2 * size());
}

TimerId Scope::performWithDelay(double ms, std::function<void(const TimerEvent&)> fn, int iterations,
                                DisplayObject* owner) {
  Engine& eng = bind();
  const TimerId id = eng.performWithDelay(ms, std::move(fn), iterations, owner);
  if (id) timers_.push_back(id);
  return id;
}

TimerId Scope::performWithDelay(double ms, std::function<void()> fn) {
  return performWithDelay(ms, [f = std::move(fn)](const TimerEvent&) { f(); });
}

TweenId Scope::transitionTo(const ObjectPtr& obj, TweenSpec spec) {
  Engine& eng = bind();
  const TweenId id = eng.transitionTo(obj, std::move(spec));
  if (id) tweens_.push_back(id);
  return id;
}

TweenId Scope::transitionFrom(const ObjectPtr& obj, TweenSpec spec) {
  Engine& eng = bind();
  const TweenId id = eng.transitionFrom(obj, std::move(spec));
  if (id) tweens_.push_back(id);
  return id;
}

ListenerId Scope::addEventListener(const ObjectPtr& obj, const std::string& event, Listener fn) {
  if (!obj || !fn) return 0;
  prune();
  const ListenerId id = obj->addEventListener(event, std::move(fn));
  if (id) objects_.push_back({obj, id});
  return id;
}

ListenerId Scope::addRuntimeListener(const std::string& event, Listener fn) {
  Engine& eng = bind();
  const ListenerId id = eng.addRuntimeListener(event, std::move(fn));
  if (id) runtime_.push_back(id);
  return id;
}

std::shared_ptr<Drag> Scope::drag(const ObjectPtr& obj, DragSpec spec) {
  if (!obj) return nullptr;
  prune();
  const bool listens = spec.listens;
  auto d = std::make_shared<Drag>(obj, std::move(spec));
  if (listens) addEventListener(obj, "touch", [d](Event& e) { return d->touch(e); });
  // Held weakly, unlike in the touch listener, so this listener does not keep a drag alive that
  // the scope has let go.
  addEventListener(obj, "finalize", [weak = std::weak_ptr<Drag>(d)](Event&) {
    if (auto held = weak.lock()) held->objectGone();
    return false;
  });
  drags_.push_back(d);
  return d;
}

namespace {

// Removes id from ids; whether it was there.
template <class Id>
bool take(std::vector<Id>& ids, Id id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  if (id == 0 || it == ids.end()) return false;
  ids.erase(it);
  return true;
}

}  // namespace

void Scope::cancelTimer(TimerId id) {
  if (take(timers_, id))
    if (Engine* eng = liveEngine()) eng->cancelTimer(id);
}

void Scope::cancelTween(TweenId id) {
  if (take(tweens_, id))
    if (Engine* eng = liveEngine()) eng->cancelTween(id);
}

void Scope::removeRuntimeListener(ListenerId id) {
  if (take(runtime_, id))
    if (Engine* eng = liveEngine()) eng->removeRuntimeListener(id);
}

void Scope::removeEventListener(ListenerId id) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [id](const ObjectListener& l) { return l.id == id; });
  if (id == 0 || it == objects_.end()) return;
  // Locked before the erase, which makes the iterator invalid.
  auto obj = it->obj.lock();
  objects_.erase(it);
  if (obj) obj->removeEventListener(id);
}

const std::shared_ptr<char>& Scope::guardToken() {
  if (!guard_) guard_ = std::make_shared<char>(0);
  return guard_;
}

void Scope::clear() {
  // The token goes first, so earlier guards already do nothing while the rest is being cancelled.
  guard_.reset();
  // Taken out first: cancelling runs no callbacks, but an owner may start anew right after.
  auto timers = std::move(timers_);
  auto tweens = std::move(tweens_);
  auto runtime = std::move(runtime_);
  auto objects = std::move(objects_);
  auto drags = std::move(drags_);
  Engine* eng = liveEngine();
  // A moved-from vector has no promised content, so each is emptied explicitly.
  timers_.clear();
  tweens_.clear();
  runtime_.clear();
  objects_.clear();
  drags_.clear();
  pruneAt_ = 16;
  // The local list keeps each drag alive while its listeners are removed below.
  for (auto& d : drags) d->retire();
  if (eng) {
    for (TimerId id : timers) eng->cancelTimer(id);
    for (TweenId id : tweens) eng->cancelTween(id);
    for (ListenerId id : runtime) eng->removeRuntimeListener(id);
  }
  for (auto& l : objects)
    if (auto o = l.obj.lock()) o->removeEventListener(l.id);
}

std::size_t Scope::size() const {
  // A listening drag adds 3, one without a touch listener 2.
  return timers_.size() + tweens_.size() + runtime_.size() + objects_.size() + drags_.size() + (guard_ ? 1 : 0);
}

}  // namespace pf
