#pragma once
// "scenes.buildinitems": the loading screen the app opens on. It shows "Loading..." and, about
// 200 ms after entry, moves on to the maker's splash.
#include "core/booksystem/layoutscreen.h"

namespace nolu {

class BuildInItemsScene : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.buildinitems";
  static constexpr double kStepMs = 100;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  // Arms the timer that leaves for the maker's splash.
  void buildInItems();
};

}  // namespace nolu
