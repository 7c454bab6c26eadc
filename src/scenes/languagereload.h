#pragma once
// "scenes.languagereload": an empty screen between the main menu and itself, so that the menu is
// built anew in the language just chosen.
#include "platform/engine.h"

namespace nolu {

class LanguageReloadScene : public pf::Scene {
 public:
  static constexpr const char* kName = "scenes.languagereload";
  void show(pf::SceneEvent& e) override;
};

}  // namespace nolu
