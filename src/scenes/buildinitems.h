#pragma once
// "scenes.buildinitems": the first screen. Until the app shell's screens exist it opens the
// illustrated tale at its first scene.
#include "platform/engine.h"

namespace nolu {

class BuildInItemsScene : public pf::Scene {
 public:
  static constexpr const char* kName = "scenes.buildinitems";
  static constexpr const char* kTale = "nolutale";
  void show(pf::SceneEvent& e) override;
};

void registerBuildInItemsScene(pf::SceneManager& scenes);

}  // namespace nolu
