#pragma once
// The engine's private state, shared by the files that implement its parts (clock and timers,
// tweens, input). Only those include it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/scenemanager.h"
#include "platform/storage.h"

namespace pf {

namespace detail {

inline constexpr double kEps = 1e-6;

struct ListenerSlot {
  ListenerId id;
  std::string event;
  std::shared_ptr<Listener> fn;
};

}  // namespace detail

using detail::kEps;

struct Engine::Timer {
  TimerId id = 0;
  double due = 0, interval = 0, remaining = 0;
  int iterations = 1, count = 0;
  std::function<void(const TimerEvent&)> fn;
  DisplayObject* owner = nullptr;
  bool paused = false, dead = false;
};

struct Engine::Tween {
  TweenId id = 0;
  std::weak_ptr<DisplayObject> obj;
  DisplayObject* raw = nullptr;
  double start = 0, delay = 0, time = 0, pausedAt = 0;
  std::map<std::string, double> from, to;
  bool captureFrom = true;  // transitionTo reads the start values when the delay ends
  EasingFn ease = linear;
  std::string tag;
  std::function<void()> onComplete, onStart;
  bool started = false, paused = false, dead = false;
};

struct Engine::Impl {
  double targetMs = 0;
  TimerId nextTimer = 1;
  TweenId nextTween = 1;
  std::vector<std::shared_ptr<Timer>> timers;
  std::vector<std::shared_ptr<Tween>> tweens;
  std::vector<detail::ListenerSlot> runtime;
  std::map<int, std::weak_ptr<DisplayObject>> focus;
  std::map<int, Point> press;
  std::vector<std::weak_ptr<DisplayObject>> sprites;
  bool inFrame = false;

  Timer* findTimer(TimerId id) {
    for (auto& t : timers)
      if (t->id == id && !t->dead) return t.get();
    return nullptr;
  }
  Tween* findTween(TweenId id) {
    for (auto& t : tweens)
      if (t->id == id && !t->dead) return t.get();
    return nullptr;
  }

  // Hands e to the objects under its point that listen for its name, top-most first, until one
  // consumes it; nothing consumed, it goes to the runtime listeners unless a modal overlay is up.
  static void dispatchToHits(Engine& eng, Event& e) {
    const std::string name = e.name;  // listeners get e to change
    const bool modal = eng.scenes_->overlayIsModal();
    for (auto& o : eng.hitObjects(e.x, e.y)) {
      if (o->isDestroyed()) continue;
      if (modal && !eng.isModalReachable(o.get())) continue;
      if (!o->hasEventListener(name)) continue;
      e.target = o;
      if (o->dispatchEvent(e)) return;
    }
    if (modal) return;
    e.target = nullptr;
    eng.dispatchRuntimeEvent(e);
  }
};

}  // namespace pf
