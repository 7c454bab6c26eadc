#pragma once
// "core.booksystem.scenes.loading": every change to a book scene passes through here, so that
// the target scene module is built anew once the previous screen is gone.
#include <memory>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/layoutscreen.h"
#include "platform/engine.h"

namespace nolu {

class LoadingScene : public LayoutScreen, public SceneLoader {
 public:
  static constexpr const char* kName = kLoadingSceneName;
  static constexpr const char* kEditorScene = "core.booksystem.scenes.editorscene";

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  // A request that arrives while this screen is current (fading in, waiting, or left up by a
  // target it could not open) replaces the one it came with: the latest request is the one
  // shown. One made while the target is being built (from its opening events) is opened right
  // after that target, through a fresh loading screen.
  void retarget(const pf::Value& params) override;

 private:
  void loadTarget();
  void startTimer();
  void route(const std::string& module, const pf::SceneOptions& opts);
  pf::Value params_;
  pf::Value reroute_;  // the request made while routing, if any
  pf::TimerId pTimer = 0;  // held by the scene's scope
  bool entered_ = false, routing_ = false;
};

}  // namespace nolu
