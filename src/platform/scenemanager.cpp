/*
 * Moves the app from scene to scene and shows at most one overlay above them. Built scenes are
 * owned by built_ under their names, the overlay by overlayScene_. A change sends the will events
 * first, then finishes at once or after a timed fade, and the finishing method sends the did
 * events. Scene callbacks may call back into the manager, so state is set before them and checked
 * again after them. Destroyed scenes wait in graveyard_ until flushRemoved frees them.
 */
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scenemanager.h"

namespace pf {

namespace {

SceneEvent sceneEvent(const std::string& phase, const Value& params, const std::string& name) {
  SceneEvent e;
  e.phase = phase;
  e.params = params;
  e.name = name;
  return e;
}

// A scene that has left the screen: hidden, and at full alpha for when it shows again.
void park(Scene& s) {
  s.view->isVisible = false;
  s.view->alpha = 1;
}

// Stops an overlay fade that is still running and forgets it.
void stopFade(Engine* engine, TweenId& tween, TimerId& timer) {
  if (engine) {
    engine->cancelTween(tween);
    engine->cancelTimer(timer);
  }
  tween = 0;
  timer = 0;
}

}  // namespace

void SceneManager::attach(Group* stage) {
  scenesLayer_ = newGroup(stage);
  scenesLayer_->name = "scenes";
  overlayLayer_ = newGroup(stage);
  overlayLayer_->name = "overlay";
  topLayer_ = newGroup(stage);
  topLayer_->name = "top";
}

void SceneManager::registerScene(const std::string& name, Factory f) { factories_[name] = std::move(f); }

bool SceneManager::hasScene(const std::string& name) const { return factories_.count(name) > 0; }

Scene* SceneManager::getScene(const std::string& name) const {
  if (name.empty()) return nullptr;
  // built_ goes first: when an overlay has the same name as a built scene, this returns the built
  // one, and the overlay is reached through overlay().
  auto it = built_.find(name);
  if (it != built_.end()) return it->second.get();
  if (name == overlay_ && overlayScene_) return overlayScene_.get();
  return nullptr;
}

Scene* SceneManager::currentScene() const { return getScene(current_); }
std::string SceneManager::currentName() const { return current_; }
std::string SceneManager::previousName() const { return previous_; }
bool SceneManager::inTransition() const { return transition_ || overlayTransition_; }
Scene* SceneManager::overlay() const { return overlayScene_.get(); }
std::string SceneManager::overlayName() const { return overlay_; }

std::unique_ptr<Scene> SceneManager::make(const std::string& name, Group* layer) {
  auto it = factories_.find(name);
  if (it == factories_.end()) {
    print("ERROR: scene not found: " + name);
    return nullptr;
  }
  std::unique_ptr<Scene> s = it->second ? it->second() : nullptr;
  if (!s) {
    print("ERROR: scene could not be made: " + name);
    return nullptr;
  }
  s->sceneName = name;
  s->view = newGroup(layer);
  s->view->name = name;
  return s;
}

Scene* SceneManager::build(const std::string& name, const Value& params) {
  auto s = make(name, scenesLayer_.get());
  if (!s) return nullptr;
  Scene* raw = s.get();
  // Stored before create runs, so that code called from create can already find the scene by name.
  built_[name] = std::move(s);
  SceneEvent e = sceneEvent("", params, name);
  raw->create(e);
  return getScene(name);  // create may have removed it again
}

void SceneManager::destroyScene(std::unique_ptr<Scene> s, bool notify) {
  if (!s) return;
  // Without notify the scene's destroy callback is skipped, but its scope and view are still
  // cleaned up.
  if (notify) {
    SceneEvent e = sceneEvent("", {}, s->sceneName);
    s->destroy(e);
  }
  // What the scene started dies with it, whatever its destroy forgot.
  s->scope.clear();
  if (s->view) s->view->removeSelf();
  // The scene's own code may be on the stack (a button callback removing its scene): free later.
  graveyard_.push_back(std::move(s));
}

// Call this only where no scene's code is on the stack, since the scenes are really freed here.
void SceneManager::flushRemoved() {
  while (!graveyard_.empty()) {
    // The list is moved out first because a scene's destructor may lead to further removals; those
    // land in the fresh list and the loop takes another round.
    auto g = std::move(graveyard_);
    graveyard_.clear();
    g.clear();
  }
}

bool SceneManager::gotoScene(const std::string& name, const SceneOptions& opts) {
  if (!hasScene(name)) {
    print("ERROR: scene not found: " + name);
    return false;
  }
  // A change still under way is finished first, so its did events come before the will events of
  // this one and its timers cannot act on the new pending names.
  completePending();
  // The current scene again changes nothing, not even the overlay over it (a screen's popup
  // shown on entering would be lost with no entering to show it again).
  if (name == current_) return true;
  if (!overlay_.empty()) hideOverlay();
  Scene* to = getScene(name);
  // The parameters reach create only when the scene is built here; one that already exists gets
  // them through show.
  if (!to) to = build(name, opts.params);
  if (!to) return false;
  if (name == current_) return true;  // create went there itself

  const std::string from = current_;
  if (!from.empty()) previous_ = from;
  current_ = name;
  // Kept in members because the fade's timers need them after this call has returned.
  pendingFrom_ = from;
  pendingTo_ = name;
  pendingParams_ = opts.params;
  to->view->isVisible = true;
  to->view->alpha = 1;
  // A scene last shown as an overlay still has its view in the overlay layer and has to be moved
  // back.
  if (to->view->parent() != scenesLayer_.get()) scenesLayer_->insert(to->view);
  else scenesLayer_->toFront(to->view.get());

  const bool fade = opts.effect == "fade" && opts.time > 0 && engine_;
  if (fade) {
    // Marked before any callback so that a touch arriving from one is ignored.
    transition_ = true;
    to->view->alpha = 0;
  }
  if (Scene* old = getScene(from)) {
    SceneEvent e = sceneEvent(pf::phase::will, opts.params, from);
    old->hide(e);
  }
  if (current_ != name) return true;  // the old scene moved on elsewhere meanwhile
  if (Scene* n = getScene(name)) {
    SceneEvent e = sceneEvent(pf::phase::will, opts.params, name);
    n->show(e);
  }
  // The name can still match when the move is already over: if show opens an overlay during a
  // fade, completePending runs finishGoto and empties pendingTo_. Going on would start a fade for
  // a finished move.
  if (current_ != name || pendingTo_ != name) return true;

  if (!fade) {
    finishGoto();
    return true;
  }
  // With time 400 the old scene fades out until 200, the new one fades in from 200 to 400, and
  // finishGoto runs at 400.
  const double half = opts.time / 2;
  if (Scene* old = getScene(from)) {
    TweenSpec t;
    t.set(pf::prop::alpha, 0).time = half;
    fadeOutTween_ = engine_->transitionTo(old->view, t);
  }
  midTimer_ = engine_->performWithDelay(half, [this, half] {
    midTimer_ = 0;
    // Looked up by name again, as the old scene may have been removed during the first half.
    if (Scene* o = getScene(pendingFrom_); o && pendingFrom_ != current_) park(*o);
    if (Scene* n = getScene(pendingTo_)) {
      TweenSpec t;
      t.set(pf::prop::alpha, 1).time = half;
      fadeInTween_ = engine_->transitionTo(n->view, t);
    }
  });
  endTimer_ = engine_->performWithDelay(opts.time, [this] {
    endTimer_ = 0;
    finishGoto();
  });
  return true;
}

void SceneManager::finishGoto() {
  if (engine_) {
    engine_->cancelTween(fadeOutTween_);
    engine_->cancelTween(fadeInTween_);
    engine_->cancelTimer(midTimer_);
    engine_->cancelTimer(endTimer_);
  }
  fadeOutTween_ = fadeInTween_ = 0;
  midTimer_ = endTimer_ = 0;
  transition_ = false;
  // The pending values are copied and cleared, and transition_ reset, before any callback. A hide
  // or show that calls gotoScene can then start a new change without finishing this one twice or
  // having its own values wiped.
  const std::string from = pendingFrom_, to = pendingTo_;
  const Value params = pendingParams_;
  pendingFrom_.clear();
  pendingTo_.clear();
  pendingParams_ = Value();
  if (Scene* o = getScene(from); o && from != current_) park(*o);
  if (Scene* n = getScene(to)) n->view->alpha = 1;
  if (Scene* o = getScene(from); o && from != current_) {
    SceneEvent e = sceneEvent(pf::phase::did, params, from);
    o->hide(e);
  }
  // The old scene's hide may have gone elsewhere; the did event for the new place is then that
  // call's business.
  if (current_ != to) return;
  if (Scene* n = getScene(to)) {
    SceneEvent e = sceneEvent(pf::phase::did, params, to);
    n->show(e);
  }
}

void SceneManager::completePending() {
  if (transition_) finishGoto();
  if (overlayTransition_) {
    if (overlayHiding_) finishOverlayHide();
    else finishOverlayShow();
  }
}

void SceneManager::removeScene(const std::string& name) {
  if (name.empty()) return;
  if (name == current_) {
    print("WARNING: the current scene cannot be removed: " + name);
    return;
  }
  // An overlay on show is not held in built_, so it is not found through this map; hideOverlay
  // takes it down.
  auto it = built_.find(name);
  if (it == built_.end()) return;
  auto s = std::move(it->second);
  // Taken out of the map before destroy runs, so that callback no longer finds the scene here and
  // cannot remove it again.
  built_.erase(it);
  destroyScene(std::move(s), true);
}

void SceneManager::removeHidden() {
  // Names are gathered first because removeScene erases from built_, which would upset a loop over
  // it. A name that a destroy callback has removed meanwhile is skipped by removeScene.
  std::vector<std::string> names;
  for (auto& [n, s] : built_)
    if (n != current_) names.push_back(n);
  for (auto& n : names) removeScene(n);
}

bool SceneManager::showOverlay(const std::string& name, const SceneOptions& opts) {
  if (!hasScene(name)) {
    print("ERROR: scene not found: " + name);
    return false;
  }
  completePending();
  if (!overlay_.empty()) hideOverlay();
  std::unique_ptr<Scene> s;
  bool fresh = false;
  // Ownership passes from built_ to overlayScene_. The current scene is left where it is, and
  // asking for its name makes a second instance.
  if (auto it = built_.find(name); it != built_.end() && name != current_) {
    s = std::move(it->second);  // a recycled overlay (or a hidden scene) comes back as it is
    built_.erase(it);
    overlayLayer_->insert(s->view);
  } else {
    s = make(name, overlayLayer_.get());
    fresh = true;
  }
  if (!s) return false;
  // Set before create and show run, so that either of them can already hide this overlay.
  overlay_ = name;
  overlayModal_ = opts.isModal;
  overlayParams_ = opts.params;
  overlayHiding_ = false;
  overlayScene_ = std::move(s);
  overlayScene_->view->isVisible = true;
  overlayScene_->view->alpha = 1;
  const bool fade = opts.effect == "fade" && opts.time > 0 && engine_;
  if (fade) overlayTransition_ = true;
  if (fresh) {
    SceneEvent e = sceneEvent("", opts.params, name);
    overlayScene_->create(e);
    // Scene code may have hidden the overlay or put another in its place, so this is asked again
    // after each callback below.
    if (overlay_ != name || !overlayScene_) return true;
  }
  {
    SceneEvent e = sceneEvent(pf::phase::will, opts.params, name);
    overlayScene_->show(e);
    if (overlay_ != name || !overlayScene_) return true;
  }
  if (Scene* below = currentScene()) below->overlayBegan(name);
  if (overlay_ != name || !overlayScene_) return true;
  if (!fade) {
    finishOverlayShow();
    return true;
  }
  overlayScene_->view->alpha = 0;
  TweenSpec t;
  t.set(pf::prop::alpha, 1).time = opts.time;
  overlayTween_ = engine_->transitionTo(overlayScene_->view, t);
  overlayTimer_ = engine_->performWithDelay(opts.time, [this] {
    overlayTimer_ = 0;
    finishOverlayShow();
  });
  return true;
}

void SceneManager::finishOverlayShow() {
  stopFade(engine_, overlayTween_, overlayTimer_);
  overlayTransition_ = false;
  if (!overlayScene_) return;
  overlayScene_->view->alpha = 1;
  SceneEvent e = sceneEvent(pf::phase::did, overlayParams_, overlay_);
  overlayScene_->show(e);
}

void SceneManager::hideOverlay(bool recycle, const std::string& effect, double time) {
  // The hiding flag stops a hide callback from starting the same hide again.
  if (overlay_.empty() || !overlayScene_ || overlayHiding_) return;
  // An overlay still fading in gets its did show before its will hide. That callback may itself
  // take the overlay away, hence the second check.
  if (overlayTransition_) finishOverlayShow();
  if (overlay_.empty() || !overlayScene_) return;
  overlayHiding_ = true;
  overlayRecycle_ = recycle;
  const std::string name = overlay_;
  const bool fade = effect == "fade" && time > 0 && engine_;
  if (fade) overlayTransition_ = true;
  {
    SceneEvent e = sceneEvent(pf::phase::will, overlayParams_, name);
    overlayScene_->hide(e);
  }
  // During a fade the callback may have finished the hide already, for example by calling
  // gotoScene, which completes pending changes.
  if (!overlayScene_ || overlay_ != name) return;
  if (!fade) {
    finishOverlayHide();
    return;
  }
  TweenSpec t;
  t.set(pf::prop::alpha, 0).time = time;
  overlayTween_ = engine_->transitionTo(overlayScene_->view, t);
  overlayTimer_ = engine_->performWithDelay(time, [this] {
    overlayTimer_ = 0;
    finishOverlayHide();
  });
}

void SceneManager::finishOverlayHide() {
  stopFade(engine_, overlayTween_, overlayTimer_);
  overlayTransition_ = false;
  overlayHiding_ = false;
  const std::string name = overlay_;
  const Value params = overlayParams_;
  // The scene is moved out and the overlay state emptied before the callbacks, so that hide or
  // overlayEnded can open the next overlay.
  auto s = std::move(overlayScene_);
  overlay_.clear();
  overlayModal_ = false;
  overlayParams_ = Value();
  if (!s) return;
  {
    SceneEvent e = sceneEvent(pf::phase::did, params, name);
    s->hide(e);
  }
  if (Scene* below = currentScene()) below->overlayEnded(name);
  // A recycled overlay is stored only under a free name. If built_ already has one, as when the
  // current scene was also shown as an overlay, that one stays and this instance is destroyed.
  if (overlayRecycle_ && !built_.count(name)) {
    park(*s);
    built_[name] = std::move(s);
  } else {
    destroyScene(std::move(s), true);
  }
}

void SceneManager::clear(bool notify) {
  lasting_.clear();
  if (overlayScene_) destroyScene(std::move(overlayScene_), notify);
  overlay_.clear();
  // Moved to a local map so that destroy callbacks cannot change the one being walked.
  auto built = std::move(built_);
  built_.clear();
  for (auto& [n, s] : built) destroyScene(std::move(s), notify);
  current_.clear();
  previous_.clear();
  pendingFrom_.clear();
  pendingTo_.clear();
  transition_ = overlayTransition_ = overlayHiding_ = false;
  // The scenes are freed before this returns, so clear must not be called from a scene's own code.
  flushRemoved();
}

}  // namespace pf
