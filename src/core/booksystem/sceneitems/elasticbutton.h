#pragma once
// The app's usual button: squashes on press, springs back on release, plays "tap" and runs its
// callback 300 ms after the release.
#include <functional>
#include <memory>
#include <string>

#include "core/booksystem/sceneitem.h"
#include "platform/drag.h"
#include "platform/engine.h"

namespace nolu {

class ElasticButton : public PressableItem {
 public:
  static constexpr double kPressXScale = 0.8, kPressYScale = 0.7;
  static constexpr double kSpringMs = 1000, kCallbackDelayMs = 300;

  ElasticButton();
  ~ElasticButton() override;
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent = nullptr) override;
  // Replaces the callback; null clears it. It runs with no arguments.
  void setCallback(std::function<void()> callback) override;
  // The touch handling; returns whether the event was the button's.
  bool onButtonTouch(const pf::Event& event);
  // Runs the stored callback, if any.
  void animationEnd();
  // No callback runs after this. Safe to call twice.
  void destroy() override;

  std::shared_ptr<pf::Image> pMainImage;
  std::function<void()> pCallback;
  pf::TimerId pTimer = 0;

 private:
  pf::DragPtr press_;
  // Passes an event on to the group's own listeners (trigger actions, the editor's).
  bool forwardToGroup(pf::Event& e);
};

// The press of every elastic button, a drag of the scope that does not follow: a touch squashes
// `group` and keeps the finger on `target`; its release plays "tap", springs the group back and
// runs `then` `delayMs` later (the timer is kept in `timer` and owned by the group, so a
// destroyed button never calls back). The button hands it target's touches (its onButtonTouch).
pf::DragPtr elasticPress(pf::Scope& scope, const pf::ObjectPtr& target, const pf::GroupPtr& group, pf::TimerId& timer,
                         double delayMs, std::function<void()> then);

}  // namespace nolu
