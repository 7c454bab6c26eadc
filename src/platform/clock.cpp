// The clock, the frame loop and the timers.
#include "platform/engineimpl.h"
#include "platform/http.h"
#include "platform/sprite.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/audio.h"

namespace pf {

// ---------------------------------------------------------------- wall clock

std::int64_t WallClock::secondsSinceEpoch() const { return static_cast<std::int64_t>(std::time(nullptr)); }

void WallClock::localTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  // Goes through the virtual call, so a subclass that overrides only the seconds changes the date
  // too.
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

// ---------------------------------------------------------------- clock

void Engine::advance(double ms) {
  if (ms > 0) impl_->targetMs += ms;
  if (impl_->inFrame) return;  // called from inside a frame: the outer loop catches up
  while ((static_cast<double>(frame_) + 1) * kFrameMs <= impl_->targetMs + kEps) stepFrame();
}

// Runs one frame in a fixed order: timers, tweens, sprites, audio, HTTP answers, then enterFrame
// listeners. A nested call from any of their callbacks returns at once.
void Engine::stepFrame() {
  if (impl_->inFrame) return;
  impl_->inFrame = true;
  ++frame_;
  // Computed from the frame number, not summed, so rounding errors do not build up: frame 3 is at
  // 100 ms.
  nowMs_ = static_cast<double>(frame_) * 1000.0 / 30.0;
  // A direct call can pass the target; without this, the next advance() would count from a time
  // already behind and run too few frames.
  if (impl_->targetMs < nowMs_) impl_->targetMs = nowMs_;
  const double now = nowMs_;

  // Timers due, in due order then creation order; each fires at most once per frame.
  {
    // Callbacks may add timers while this separate list is walked; a timer added now waits for a
    // later frame.
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& t : impl_->timers)
      if (!t->dead && !t->paused && t->due <= now + kEps) due.push_back(t);
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) {
      return a->due < b->due - kEps || (std::abs(a->due - b->due) <= kEps && a->id < b->id);
    });
    for (auto& t : due) {
      // Checked again because an earlier callback of this frame may have cancelled or paused it.
      if (t->dead || t->paused) continue;
      ++t->count;
      const bool last = t->iterations > 0 && t->count >= t->iterations;
      if (last) {
        t->dead = true;
      } else {
        // Counts from the due time, not from now, to keep the average rate: a 50 ms timer fires at
        // 66.7 and then at 100. If it is still behind, the missed firings are dropped: a 10 ms
        // timer due at 10 fires at 33.3 and is next due at 43.3.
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
    // A copy, so callbacks can start tweens during the loop; those first run next frame.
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
        // Start values are read when the delay is over, so changes made during the delay count. A
        // property that cannot be read gets no start value and is skipped below.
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
        // The last step writes the target itself, so easing error cannot leave the object slightly
        // off, and a tween of zero time never reaches the easing function.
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
      // The cast relies on addSprite() admitting only objects of kind Sprite.
      auto s = std::static_pointer_cast<Sprite>(w.lock());
      if (s && !s->isDestroyed()) s->advance(now);
    }
    std::erase_if(impl_->sprites, [](auto& w) {
      auto s = w.lock();
      return !s || s->isDestroyed();
    });
  }

  if (audio_) audio_->update(now);
  if (auto h = http_) h->poll();  // kept alive while its answers run

  Event e;
  e.name = "enterFrame";
  e.fields["time"] = now;
  e.fields["frame"] = static_cast<double>(frame_);
  dispatchRuntimeEvent(e);
  // Still set while enterFrame listeners run, so an advance() from one of them only raises the
  // target.
  impl_->inFrame = false;
  scenes_->flushRemoved();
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
  // Zero means repeat without end, and negative counts are folded into it.
  t->iterations = iterations < 0 ? 0 : iterations;
  t->fn = std::move(fn);
  t->owner = owner;
  impl_->timers.push_back(t);
  return t->id;
}

void Engine::cancelTimer(TimerId id) {
  // Only marked here; stepFrame() erases it later, so cancelling from a callback does not disturb
  // the list.
  if (auto* t = impl_->findTimer(id)) t->dead = true;
}

void Engine::pauseTimer(TimerId id) {
  auto* t = impl_->findTimer(id);
  if (!t || t->paused) return;
  t->paused = true;
  // A 500 ms timer paused after 200 keeps 300; resumed at 1000, it is due at 1300.
  t->remaining = std::max(0.0, t->due - nowMs_);
}

void Engine::resumeTimer(TimerId id) {
  auto* t = impl_->findTimer(id);
  if (!t || !t->paused) return;
  t->paused = false;
  t->due = nowMs_ + t->remaining;
}

bool Engine::timerActive(TimerId id) const { return impl_->findTimer(id) != nullptr; }

}  // namespace pf
