#pragma once
// "scenes.buildinitems": the first screen. Until the app shell's screens exist it opens the
// illustrated tale at its first scene; when the tale cannot be opened it stays up with a
// message, and a tap tries again.
#include "platform/engine.h"

namespace nolu {

class BuildInItemsScene : public pf::Scene {
 public:
  static constexpr const char* kName = "scenes.buildinitems";
  static constexpr const char* kTale = "nolutale";
  void show(pf::SceneEvent& e) override;
  // Shown while the tale cannot be opened; null otherwise.
  const pf::GroupPtr& message() const { return pMessage; }

 private:
  void openTale();
  void showMessage();
  void removeMessage();
  pf::GroupPtr pMessage;
};

void registerBuildInItemsScene(pf::SceneManager& scenes);

}  // namespace nolu
