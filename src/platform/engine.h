#pragma once
// The engine: one clock in frames of 1000/30 ms, timers, tweens, touch input with focus and
// tap synthesis, application-wide events, the scene manager, storage and audio.
// It names the display tree, the scenes, storage and tweens only: a file that uses one of them
// includes its header (platform/displayobject.h, scenemanager.h, storage.h, tween.h...).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/displayconfig.h"
#include "platform/fwd.h"

namespace pf {

struct EngineOptions {
  int pixelWidth = 1334, pixelHeight = 750;
  std::string resourceDir, documentsDir, temporaryDir;
};

class Engine {
 public:
  explicit Engine(const EngineOptions& opts = {});
  ~Engine();

  // ---- clock ----
  double now() const { return nowMs_; }  // virtual ms since start
  std::uint64_t frameCount() const { return frame_; }
  // Runs every frame whose time falls within the next ms milliseconds: timers due, tweens,
  // sprites, audio completions, then "enterFrame".
  void advance(double ms);
  void stepFrame();
  WallClock& wallClock() const { return *wall_; }
  void setWallClock(std::unique_ptr<WallClock> c);

  // ---- timers ---- (iterations: 1 once, n times, 0 or -1 forever)
  TimerId performWithDelay(double ms, std::function<void(const TimerEvent&)> fn, int iterations = 1,
                           DisplayObject* owner = nullptr);
  TimerId performWithDelay(double ms, std::function<void()> fn) {
    return performWithDelay(ms, [f = std::move(fn)](const TimerEvent&) { f(); });
  }
  void cancelTimer(TimerId id);  // safe on fired, cancelled or unknown ids
  void pauseTimer(TimerId id);
  void resumeTimer(TimerId id);
  bool timerActive(TimerId id) const;

  // ---- tweens ----
  TweenId transitionTo(const ObjectPtr& obj, TweenSpec spec);
  TweenId transitionFrom(const ObjectPtr& obj, TweenSpec spec);  // from the given values to now
  void cancelTween(TweenId id);
  void cancelTweens(DisplayObject* obj);
  void cancelTweens(const std::string& tag);
  // Every tween of the group itself or of any object inside it, however deep; tweens of
  // objects elsewhere are left running.
  void cancelTweensUnder(const DisplayObject* group);
  void pauseTween(TweenId id);
  void resumeTween(TweenId id);
  void pauseTweens(const std::string& tag);
  void resumeTweens(const std::string& tag);
  bool tweenActive(TweenId id) const;
  std::size_t tweenCount() const;

  // ---- application-wide events ----
  // "enterFrame", "accelerometer", "system", "key", "touch"/"tap" not consumed by objects,
  // and any custom name ("library", "nextSequenceTask").
  ListenerId addRuntimeListener(const std::string& event, Listener fn);
  void removeRuntimeListener(ListenerId id);
  bool dispatchRuntimeEvent(Event& e);

  // ---- input ----
  // A touch in content coordinates. Hit objects, from the top-most visible down, get "touch"
  // until one returns true; a focused object gets every later phase of its finger. Touches
  // nothing consumed go to the runtime "touch" listeners. "ended"/"cancelled" end the finger's
  // focus. During a scene or overlay fade only focused fingers are delivered; a modal overlay
  // keeps touches from everything outside the overlay and top layers.
  void injectTouch(const std::string& phase, double x, double y, int id = 0);
  void tap(double x, double y);  // began + ended at one place
  void setFocus(const ObjectPtr& obj, int touchId = 0);  // null releases
  DisplayObject* focus(int touchId = 0) const;
  void injectKey(const std::string& keyName, const std::string& phase);  // "key" event
  void injectAccelerometer(double gx, double gy, double gz, double ix = 0, double iy = 0, double iz = 0);
  void injectSystem(const std::string& type);  // "applicationSuspend", "applicationResume"
  // Objects under a content point, top-most first (groups after their hit children).
  std::vector<ObjectPtr> hitObjects(double x, double y) const;
  double tapRadius = 20;  // a release within this distance of the press is a tap

  // ---- the tree and the services ----
  Group* stage() const { return stage_.get(); }
  SceneManager& scenes() { return *scenes_; }
  Storage& storage() { return *storage_; }
  const DisplayConfig& display() const { return display_; }
  void setDisplay(int pixelWidth, int pixelHeight);
  AudioSystem* audio() const { return audio_.get(); }
  void setAudio(std::unique_ptr<AudioSystem> a);
  // The network client (libcurl, made on first use); its answers are delivered by each frame.
  Http& http();
  std::weak_ptr<Http> httpHandle();
  void setHttp(std::shared_ptr<Http> h);

  // The app asks to end (the back key on its first screen): the host's loop and the runner stop
  // after the current step.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Called when an object is destroyed: drops its focus, tweens, timers.
  void objectDestroyed(DisplayObject* obj);
  // Sprites advanced each frame (a playing sprite adds itself).
  void addSprite(const std::shared_ptr<DisplayObject>& sprite);

 private:
  bool isModalReachable(const DisplayObject* o) const;
  struct Timer;
  struct Tween;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  double nowMs_ = 0;
  std::uint64_t frame_ = 0;
  std::unique_ptr<WallClock> wall_;
  GroupPtr stage_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Storage> storage_;
  DisplayConfig display_;
  std::unique_ptr<AudioSystem> audio_;
  bool quitRequested_ = false;
  std::shared_ptr<Http> http_;
};

// The current engine (one per run; tests make a fresh one per case).
Engine& engine();
bool hasEngine();
// Replaces the current engine; returns it.
Engine& resetEngine(const EngineOptions& opts = {});

}  // namespace pf
