#pragma once
// Scenes and overlays, their phases and fades.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scope.h"
#include "platform/value.h"

namespace pf {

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
  // The scene's timers, tweens and listeners: cleared by the scene manager right after destroy.
  Scope scope;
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
// Going to the current scene again does nothing: it stays as it is, its overlay too.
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
  // A change of scene is under way (its fade has not ended).
  bool changingScene() const { return transition_; }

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
  // What a scene starts to outlive itself (a cheer heard even when its popup closes at once):
  // held for the app's scenes as a whole, cancelled by clear().
  Scope& lasting() { return lasting_; }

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
  Scope lasting_;
};

}  // namespace pf
