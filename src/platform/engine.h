#pragma once
// The engine: one clock in frames of 1000/30 ms, timers, tweens, touch input with focus and
// tap synthesis, application-wide events, the scene manager, storage and audio.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/displayconfig.h"
#include "platform/easing.h"
#include "platform/registry.h"
#include "platform/storage.h"
#include "platform/value.h"

namespace pf {

class AudioSystem;
class Engine;

constexpr double kFrameMs = 1000.0 / 30.0;

struct Event {
  std::string name;
  std::string phase;              // touch: "began", "moved", "ended", "cancelled"; others free
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // touch: where the finger went down
  int id = 0;                     // touch id (finger); the mouse is 0
  int numTaps = 1;
  ObjectPtr target;               // object the event is dispatched to
  Record fields;                  // anything else (game events, sprite phases, key names...)
  const Value& field(const std::string& k) const {
    auto it = fields.find(k);
    return it == fields.end() ? nilValue() : it->second;
  }
};

using TimerId = std::uint64_t;

struct TimerEvent {
  TimerId id = 0;
  int count = 0;  // 1-based firing count
};

// A tween's target values, by property name (see DisplayObject::getProperty).
struct TweenSpec {
  std::map<std::string, double> props;
  double time = 500;
  double delay = 0;
  std::string easing;  // by name, see easing.h
  EasingFn easingFn = nullptr;  // overrides the name
  std::string tag;
  std::function<void()> onComplete;  // not run when cancelled
  std::function<void()> onStart;
  TweenSpec& set(const std::string& p, double v) {
    props[p] = v;
    return *this;
  }
};

using TweenId = std::uint64_t;

// Wall time and date, injectable for time stamps and seeds.
struct WallClock {
  virtual ~WallClock() = default;
  virtual std::int64_t secondsSinceEpoch() const;  // real time by default
  // Local broken-down time of secondsSinceEpoch().
  virtual void localTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
};

struct FixedWallClock : WallClock {
  int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::int64_t seconds = 0;
  std::int64_t secondsSinceEpoch() const override { return seconds; }
  void localTime(int& y, int& mo, int& d, int& h, int& mi, int& s) const override {
    y = year, mo = month, d = day, h = hour, mi = minute, s = second;
  }
};

// ---- Scenes ----
struct SceneEvent {
  std::string phase;  // "will" or "did" for show and hide
  Value params;       // the parameters given to gotoScene / showOverlay
  std::string name;   // the scene's own name
};

class Scene {
 public:
  virtual ~Scene() = default;
  // The scene's view group; made by the scene manager before create.
  GroupPtr view;
  std::string sceneName;
  virtual void create(SceneEvent&) {}
  virtual void show(SceneEvent&) {}
  virtual void hide(SceneEvent&) {}
  virtual void destroy(SceneEvent&) {}
  // Notices to the scene below an overlay.
  virtual void overlayBegan(const std::string& /*overlayName*/) {}
  virtual void overlayEnded(const std::string& /*overlayName*/) {}
};

struct SceneOptions {
  std::string effect;  // "fade" or empty for none
  double time = 0;
  Value params;
  bool isModal = false;  // overlays: swallow touches outside the overlay
};

// Phase order of gotoScene(new) from a current scene old, with effect "fade" and time T:
//   new.create (when not built) ; old.hide(will) ; new.show(will) ;
//   old view fades out over T/2, then new view fades in over T/2 ;
//   old.hide(did) ; new.show(did).
// Without an effect the same order runs at once. Touches are ignored during the fade.
// Going to the current scene again does nothing.
class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;
  void registerScene(const std::string& name, Factory f);
  bool hasScene(const std::string& name) const;
  // False (with a diagnostic) when the name is not registered.
  bool gotoScene(const std::string& name, const SceneOptions& opts = {});
  // Destroys a built scene (destroy event); the next visit builds it anew. Not the current one.
  void removeScene(const std::string& name);
  void removeHidden();  // every built scene but the current one
  Scene* getScene(const std::string& name) const;  // built scene or null
  Scene* currentScene() const;
  std::string currentName() const;   // "" before the first scene
  std::string previousName() const;  // the scene shown before the current one
  bool inTransition() const;

  // Overlay order: overlay.create (when not built), overlay.show(will), below.overlayBegan,
  // fade in over opts.time, overlay.show(did). Hiding: overlay.hide(will), fade out,
  // overlay.hide(did), below.overlayEnded, then overlay.destroy unless recycled.
  // A new gotoScene hides the overlay at once first.
  bool showOverlay(const std::string& name, const SceneOptions& opts = {});
  void hideOverlay(bool recycle = false, const std::string& effect = "", double time = 0);
  Scene* overlay() const;
  std::string overlayName() const;  // "" when none
  bool overlayIsModal() const { return !overlay_.empty() && overlayModal_; }

  Group* scenesLayer() const { return scenesLayer_.get(); }
  Group* overlayLayer() const { return overlayLayer_.get(); }
  // Above every scene and overlay for the whole run (side bars).
  Group* topLayer() const { return topLayer_.get(); }

  void attach(Group* stage);  // made by the engine
  // Scenes removed meanwhile are freed here, at a point where none of their code is running
  // (the engine calls it after each frame and each injected input).
  void flushRemoved();
  void clear(bool notify = true);  // destroys every scene (engine reset); notify: send destroy

 private:
  struct Built {
    std::unique_ptr<Scene> scene;
  };
  Scene* build(const std::string& name, const Value& params);
  void finishGoto();
  void finishOverlayShow();
  void finishOverlayHide();
  void completePending();  // runs a running transition to its end at once
  std::unique_ptr<Scene> make(const std::string& name, Group* layer);
  void destroyScene(std::unique_ptr<Scene> s, bool notify);
  friend class Engine;
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<Scene>> graveyard_;
  TimerId midTimer_ = 0, endTimer_ = 0, overlayTimer_ = 0;
  TweenId fadeOutTween_ = 0, fadeInTween_ = 0, overlayTween_ = 0;
  bool overlayModal_ = false, overlayTransition_ = false, overlayHiding_ = false, overlayRecycle_ = false;
  Value overlayParams_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> built_;
  std::string current_, previous_, pendingTo_, pendingFrom_;
  Value pendingParams_;
  bool transition_ = false;
  std::string overlay_;
  std::unique_ptr<Scene> overlayScene_;
  GroupPtr scenesLayer_, overlayLayer_, topLayer_;
};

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
  SceneManager& scenes() { return scenes_; }
  Storage& storage() { return storage_; }
  const DisplayConfig& display() const { return display_; }
  void setDisplay(int pixelWidth, int pixelHeight);
  AudioSystem* audio() const { return audio_.get(); }
  void setAudio(std::unique_ptr<AudioSystem> a);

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
  SceneManager scenes_;
  Storage storage_;
  DisplayConfig display_;
  std::unique_ptr<AudioSystem> audio_;
};

// The current engine (one per run; tests make a fresh one per case).
Engine& engine();
bool hasEngine();
// Replaces the current engine; returns it.
Engine& resetEngine(const EngineOptions& opts = {});

}  // namespace pf
