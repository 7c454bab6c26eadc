#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "platform/audio.h"
#include "platform/log.h"

namespace pf {

namespace {

constexpr double kEps = 1e-6;

Engine* g_current = nullptr;
std::unique_ptr<Engine> g_owned;

struct ListenerSlot {
  ListenerId id;
  std::string event;
  std::shared_ptr<Listener> fn;
};

std::uint64_t g_nextRuntimeListener = 1ull << 40;  // apart from object listener ids

}  // namespace

// ---------------------------------------------------------------- wall clock

std::int64_t WallClock::secondsSinceEpoch() const { return static_cast<std::int64_t>(std::time(nullptr)); }

void WallClock::localTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  std::time_t t = static_cast<std::time_t>(secondsSinceEpoch());
  std::tm tm{};
  localtime_r(&t, &tm);
  year = tm.tm_year + 1900;
  month = tm.tm_mon + 1;
  day = tm.tm_mday;
  hour = tm.tm_hour;
  minute = tm.tm_min;
  second = tm.tm_sec;
}

// ---------------------------------------------------------------- engine state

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
  std::vector<ListenerSlot> runtime;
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
    const bool modal = eng.scenes_.overlayIsModal();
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

Engine::Engine(const EngineOptions& opts) : impl_(std::make_unique<Impl>()), wall_(std::make_unique<WallClock>()) {
  stage_ = std::make_shared<Group>();
  stage_->name = "stage";
  scenes_.engine_ = this;
  scenes_.attach(stage_.get());
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path tmp = fs::temp_directory_path(ec);
  storage_.setRoot(BaseDir::Resource, opts.resourceDir.empty() ? "resource" : opts.resourceDir);
  storage_.setRoot(BaseDir::Documents,
                   opts.documentsDir.empty() ? (tmp / "nolu" / "documents").string() : opts.documentsDir);
  storage_.setRoot(BaseDir::Temporary,
                   opts.temporaryDir.empty() ? (tmp / "nolu" / "temporary").string() : opts.temporaryDir);
  setDisplay(opts.pixelWidth, opts.pixelHeight);
}

Engine::~Engine() {
  // At process exit the current engine goes quietly: app code may already be torn down.
  const bool current = g_current == this;
  if (current) g_current = nullptr;
  scenes_.clear(false);
  impl_->tweens.clear();
  impl_->timers.clear();
  impl_->runtime.clear();
  if (stage_) stage_->removeSelf();
}

void Engine::setWallClock(std::unique_ptr<WallClock> c) {
  if (c) wall_ = std::move(c);
}

void Engine::setDisplay(int pixelWidth, int pixelHeight) { display_ = computeDisplayConfig(pixelWidth, pixelHeight); }

void Engine::setAudio(std::unique_ptr<AudioSystem> a) { audio_ = std::move(a); }

// ---------------------------------------------------------------- clock

void Engine::advance(double ms) {
  if (ms > 0) impl_->targetMs += ms;
  if (impl_->inFrame) return;  // called from inside a frame: the outer loop catches up
  while ((static_cast<double>(frame_) + 1) * kFrameMs <= impl_->targetMs + kEps) stepFrame();
}

void Engine::stepFrame() {
  if (impl_->inFrame) return;
  impl_->inFrame = true;
  ++frame_;
  nowMs_ = static_cast<double>(frame_) * 1000.0 / 30.0;
  if (impl_->targetMs < nowMs_) impl_->targetMs = nowMs_;
  const double now = nowMs_;

  // Timers due, in due order then creation order; each fires at most once per frame.
  {
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& t : impl_->timers)
      if (!t->dead && !t->paused && t->due <= now + kEps) due.push_back(t);
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) {
      return a->due < b->due - kEps || (std::abs(a->due - b->due) <= kEps && a->id < b->id);
    });
    for (auto& t : due) {
      if (t->dead || t->paused) continue;
      ++t->count;
      const bool last = t->iterations > 0 && t->count >= t->iterations;
      if (last) {
        t->dead = true;
      } else {
        t->due += t->interval;
        if (t->due <= now + kEps) t->due = now + std::max(t->interval, kEps * 10);
      }
      TimerEvent ev{t->id, t->count};
      auto fn = t->fn;  // the timer may be dropped by its own callback
      if (fn) fn(ev);
    }
    std::erase_if(impl_->timers, [](auto& t) { return t->dead; });
  }

  // Tweens.
  {
    auto run = impl_->tweens;
    for (auto& tw : run) {
      if (tw->dead || tw->paused) continue;
      auto obj = tw->obj.lock();
      if (!obj || obj->isDestroyed()) {
        tw->dead = true;
        continue;
      }
      const double elapsed = now - tw->start;
      if (elapsed + kEps < tw->delay) continue;
      if (!tw->started) {
        tw->started = true;
        if (tw->captureFrom) {
          for (auto& [p, v] : tw->to) {
            double cur = 0;
            if (obj->getProperty(p, cur)) tw->from[p] = cur;
          }
        }
        if (tw->onStart) {
          auto f = tw->onStart;
          f();
          if (tw->dead || obj->isDestroyed()) {
            tw->dead = true;
            continue;
          }
        }
      }
      const double t = elapsed - tw->delay;
      const bool done = t + kEps >= tw->time;
      for (auto& [p, target] : tw->to) {
        auto f = tw->from.find(p);
        if (f == tw->from.end()) continue;
        const double b = f->second;
        const double v = done || tw->time <= 0 ? target : tw->ease(std::max(0.0, t), b, target - b, tw->time);
        obj->setProperty(p, v);
      }
      if (done) {
        tw->dead = true;
        if (tw->onComplete) {
          auto f = std::move(tw->onComplete);
          f();
        }
      }
    }
    std::erase_if(impl_->tweens, [](auto& t) { return t->dead; });
  }

  // Sprites.
  {
    auto run = impl_->sprites;
    for (auto& w : run) {
      auto s = std::static_pointer_cast<Sprite>(w.lock());
      if (s && !s->isDestroyed()) s->advance(now);
    }
    std::erase_if(impl_->sprites, [](auto& w) {
      auto s = w.lock();
      return !s || s->isDestroyed();
    });
  }

  if (audio_) audio_->update(now);

  Event e;
  e.name = "enterFrame";
  e.fields["time"] = now;
  e.fields["frame"] = static_cast<double>(frame_);
  dispatchRuntimeEvent(e);
  impl_->inFrame = false;
  scenes_.flushRemoved();
}

void Engine::addSprite(const std::shared_ptr<DisplayObject>& sprite) {
  if (!sprite || sprite->kind() != ObjectKind::Sprite) return;
  impl_->sprites.push_back(sprite);
}

// ---------------------------------------------------------------- timers

TimerId Engine::performWithDelay(double ms, std::function<void(const TimerEvent&)> fn, int iterations,
                                 DisplayObject* owner) {
  auto t = std::make_shared<Timer>();
  t->id = impl_->nextTimer++;
  t->interval = std::max(0.0, ms);
  t->due = nowMs_ + t->interval;
  t->iterations = iterations < 0 ? 0 : iterations;
  t->fn = std::move(fn);
  t->owner = owner;
  impl_->timers.push_back(t);
  return t->id;
}

void Engine::cancelTimer(TimerId id) {
  if (auto* t = impl_->findTimer(id)) t->dead = true;
}

void Engine::pauseTimer(TimerId id) {
  auto* t = impl_->findTimer(id);
  if (!t || t->paused) return;
  t->paused = true;
  t->remaining = std::max(0.0, t->due - nowMs_);
}

void Engine::resumeTimer(TimerId id) {
  auto* t = impl_->findTimer(id);
  if (!t || !t->paused) return;
  t->paused = false;
  t->due = nowMs_ + t->remaining;
}

bool Engine::timerActive(TimerId id) const { return impl_->findTimer(id) != nullptr; }

// ---------------------------------------------------------------- tweens

TweenId Engine::transitionTo(const ObjectPtr& obj, TweenSpec spec) {
  if (!obj || obj->isDestroyed()) return 0;
  auto tw = std::make_shared<Tween>();
  tw->id = impl_->nextTween++;
  tw->obj = obj;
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

TweenId Engine::transitionFrom(const ObjectPtr& obj, TweenSpec spec) {
  if (!obj || obj->isDestroyed()) return 0;
  std::map<std::string, double> from = spec.props, to;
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

void Engine::pauseTween(TweenId id) {
  auto* t = impl_->findTween(id);
  if (!t || t->paused) return;
  t->paused = true;
  t->pausedAt = nowMs_;
}

void Engine::resumeTween(TweenId id) {
  auto* t = impl_->findTween(id);
  if (!t || !t->paused) return;
  t->paused = false;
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

std::size_t Engine::tweenCount() const {
  std::size_t n = 0;
  for (auto& t : impl_->tweens)
    if (!t->dead) ++n;
  return n;
}

// ---------------------------------------------------------------- runtime events

ListenerId Engine::addRuntimeListener(const std::string& event, Listener fn) {
  if (!fn) return 0;
  ListenerId id = g_nextRuntimeListener++;
  impl_->runtime.push_back({id, event, std::make_shared<Listener>(std::move(fn))});
  return id;
}

void Engine::removeRuntimeListener(ListenerId id) {
  std::erase_if(impl_->runtime, [id](const ListenerSlot& s) { return s.id == id; });
}

bool Engine::dispatchRuntimeEvent(Event& e) {
  std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> run;
  for (auto& s : impl_->runtime)
    if (s.event == e.name) run.emplace_back(s.id, s.fn);
  for (auto& [id, fn] : run) {
    const bool present = std::any_of(impl_->runtime.begin(), impl_->runtime.end(),
                                     [id = id](const ListenerSlot& s) { return s.id == id; });
    if (!present) continue;
    if ((*fn)(e)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- input

namespace {

bool takesHits(const DisplayObject& o) { return (o.isVisible && o.alpha > 0) || o.isHitTestable; }

// Returns whether anything in o's subtree was hit.
bool collectHits(const ObjectPtr& o, const Affine& parentM, double x, double y, std::vector<ObjectPtr>& out) {
  if (o->isDestroyed() || !takesHits(*o)) return false;
  const Affine m = parentM * o->localTransform();
  if (o->kind() == ObjectKind::Group) {
    auto* g = static_cast<Group*>(o.get());
    const Point off = g->childOffset();
    const Affine cm = m * Affine{1, 0, 0, 1, off.x, off.y};
    bool any = false;
    const auto kids = g->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) any = collectHits(*it, cm, x, y, out) || any;
    if (any) out.push_back(o);
    return any;
  }
  const Point l = m.inverse().apply(x, y);
  if (o->hitTestLocal(l.x, l.y)) {
    out.push_back(o);
    return true;
  }
  return false;
}

}  // namespace

std::vector<ObjectPtr> Engine::hitObjects(double x, double y) const {
  std::vector<ObjectPtr> out;
  const auto kids = stage_->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, stage_->localTransform(), x, y, out);
  return out;
}

void Engine::injectTouch(const std::string& phase, double x, double y, int id) {
  if (phase == "began") impl_->press[id] = {x, y};
  const auto pressIt = impl_->press.find(id);
  const bool hadPress = pressIt != impl_->press.end();
  const Point start = hadPress ? pressIt->second : Point{x, y};
  const bool ending = phase == "ended" || phase == "cancelled";

  Event e;
  e.name = "touch";
  e.phase = phase;
  e.x = x, e.y = y;
  e.xStart = start.x, e.yStart = start.y;
  e.id = id;

  ObjectPtr focused;
  if (auto f = impl_->focus.find(id); f != impl_->focus.end()) {
    focused = f->second.lock();
    if (!focused || focused->isDestroyed()) {
      impl_->focus.erase(f);
      focused = nullptr;
    }
  }

  if (focused) {
    // The finger belongs to the focused object wherever it goes (also during a fade).
    e.target = focused;
    focused->dispatchEvent(e);
  } else if (scenes_.inTransition()) {
    impl_->press.erase(id);  // a press during a fade makes no tap later
  } else {
    Impl::dispatchToHits(*this, e);
  }

  if (ending) {
    // A focus left behind would steal the next finger with this id.
    impl_->focus.erase(id);
    impl_->press.erase(id);
    const double dx = x - start.x, dy = y - start.y;
    if (phase == "ended" && hadPress && !scenes_.inTransition() && std::sqrt(dx * dx + dy * dy) <= tapRadius) {
      Event t;
      t.name = "tap";
      t.x = x, t.y = y;
      t.xStart = start.x, t.yStart = start.y;
      t.id = id;
      t.numTaps = 1;
      Impl::dispatchToHits(*this, t);
    }
  }
  if (!impl_->inFrame) scenes_.flushRemoved();
}

bool Engine::isModalReachable(const DisplayObject* o) const {
  for (const DisplayObject* p = o; p; p = p->parent())
    if (p == scenes_.overlayLayer() || p == scenes_.topLayer()) return true;
  return false;
}

void Engine::tap(double x, double y) {
  injectTouch("began", x, y, 0);
  injectTouch("ended", x, y, 0);
}

void Engine::setFocus(const ObjectPtr& obj, int touchId) {
  if (!obj || obj->isDestroyed()) {
    impl_->focus.erase(touchId);
    return;
  }
  impl_->focus[touchId] = obj;
}

DisplayObject* Engine::focus(int touchId) const {
  auto f = impl_->focus.find(touchId);
  if (f == impl_->focus.end()) return nullptr;
  auto o = f->second.lock();
  return o && !o->isDestroyed() ? o.get() : nullptr;
}

void Engine::injectKey(const std::string& keyName, const std::string& phase) {
  Event e;
  e.name = "key";
  e.phase = phase;
  e.fields["keyName"] = keyName;
  e.fields["phase"] = phase;
  dispatchRuntimeEvent(e);
  if (!impl_->inFrame) scenes_.flushRemoved();
}

void Engine::injectAccelerometer(double gx, double gy, double gz, double ix, double iy, double iz) {
  Event e;
  e.name = "accelerometer";
  e.fields["xGravity"] = gx;
  e.fields["yGravity"] = gy;
  e.fields["zGravity"] = gz;
  e.fields["xInstant"] = ix;
  e.fields["yInstant"] = iy;
  e.fields["zInstant"] = iz;
  dispatchRuntimeEvent(e);
  if (!impl_->inFrame) scenes_.flushRemoved();
}

void Engine::injectSystem(const std::string& type) {
  Event e;
  e.name = "system";
  e.phase = type;
  e.fields["type"] = type;
  dispatchRuntimeEvent(e);
  if (!impl_->inFrame) scenes_.flushRemoved();
}

void Engine::objectDestroyed(DisplayObject* obj) {
  for (auto it = impl_->focus.begin(); it != impl_->focus.end();) {
    auto o = it->second.lock();
    if (!o || o.get() == obj) it = impl_->focus.erase(it);
    else ++it;
  }
  for (auto& t : impl_->tweens)
    if (t->raw == obj) t->dead = true;
  for (auto& t : impl_->timers)
    if (t->owner == obj) t->dead = true;
}

// ---------------------------------------------------------------- the current engine

Engine& engine() {
  if (!g_current) resetEngine();
  return *g_current;
}

bool hasEngine() { return g_current != nullptr; }

Engine& resetEngine(const EngineOptions& opts) {
  if (g_owned) {
    // Scenes hear their destroy while the old engine is still the current one.
    g_owned->scenes().clear(true);
    g_current = nullptr;
    g_owned.reset();
  }
  g_owned = std::make_unique<Engine>(opts);
  g_current = g_owned.get();
  return *g_current;
}

}  // namespace pf
