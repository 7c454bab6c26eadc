#pragma once
// One owner's timers, tweens and listeners. Everything started through a scope is cancelled on
// clear() and when the scope goes, so an owner's callbacks never outlive it: scenes, screens,
// items and games each hold one and need no "alive" checks of their own.
//
// clear() may run twice, from inside one of the scope's own callbacks, and after the engine the
// things were started on has been replaced (tests): what belongs to a gone engine is forgotten.
// A scope is tied to its owner's address (its callbacks capture it), so it neither copies nor
// moves.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/displayobject.h"
#include "platform/tween.h"

namespace pf {

class Engine;
class Drag;
struct DragSpec;

class Scope {
 public:
  Scope() = default;
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // As the engine's (iterations: 1 once, n times, 0 or -1 forever; a timer with an owner also
  // ends when that object is destroyed).
  TimerId performWithDelay(double ms, std::function<void(const TimerEvent&)> fn, int iterations = 1,
                           DisplayObject* owner = nullptr);
  TimerId performWithDelay(double ms, std::function<void()> fn);
  TweenId transitionTo(const ObjectPtr& obj, TweenSpec spec);
  TweenId transitionFrom(const ObjectPtr& obj, TweenSpec spec);
  // A listener on obj, removed with the scope (the object may go first).
  ListenerId addEventListener(const ObjectPtr& obj, const std::string& event, Listener fn);
  ListenerId addRuntimeListener(const std::string& event, Listener fn);

  // A drag of obj by one finger (platform/drag.h); it ends with the scope, letting go of its
  // finger. Null when obj is.
  std::shared_ptr<Drag> drag(const ObjectPtr& obj, DragSpec spec);

  // Ends one early; ids the scope does not hold (0, fired, cancelled) are ignored.
  void cancelTimer(TimerId id);
  void cancelTween(TweenId id);
  void removeEventListener(ListenerId id);
  void removeRuntimeListener(ListenerId id);

  // A callback for hands the scope does not hold (an overlay, a sound's end, a network or ads
  // answer): it runs fn while the scope lives and does nothing once the scope is cleared or
  // gone. Guards made after a clear() live again until the next one.
  template <class F>
  auto guard(F fn) {
    std::weak_ptr<char> token = guardToken();
    return [token, fn = std::move(fn)](auto&&... args) {
      if (!token.expired()) fn(std::forward<decltype(args)>(args)...);
    };
  }

  // Cancels everything still held, ends every drag (its finger let go, nothing called) and kills
  // every guard made so far. The scope stays usable.
  void clear();
  // Things held (fired timers and finished tweens may still count until the next start; live
  // guards count as one; a drag counts itself and its listeners).
  std::size_t size() const;
  bool empty() const { return size() == 0; }

 private:
  struct ObjectListener {
    std::weak_ptr<DisplayObject> obj;
    ListenerId id;
  };
  // The engine the held timers, tweens and runtime listeners live in; null when none is held
  // or that engine is gone.
  Engine* liveEngine() const;
  Engine& bind();  // the current engine; held things of a replaced engine are forgotten
  void prune();
  void forgetEngineBound();
  const std::shared_ptr<char>& guardToken();

  Engine* engine_ = nullptr;
  // The engine's stage lives exactly as long as the engine: an expired or destroyed stage
  // says the engine was replaced, even when a new one sits at the same address.
  std::weak_ptr<DisplayObject> stage_;
  std::vector<TimerId> timers_;
  std::vector<TweenId> tweens_;
  std::vector<ListenerId> runtime_;
  std::vector<ObjectListener> objects_;
  std::vector<std::shared_ptr<Drag>> drags_;
  std::size_t pruneAt_ = 16;
  std::shared_ptr<char> guard_;  // expires every guard handed out when reset
};

}  // namespace pf
