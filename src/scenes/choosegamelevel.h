#pragma once
// "scenes.choosegamelevel": the level choice a learning game opens when it starts. Three
// buttons (levels 1, 2, 3) over a dark backdrop and a spoken question; the chosen level goes
// to the game's `callback` after the popup has closed. The first choice of a showing is the
// only one: a second button released meanwhile is ignored. A layout without its buttons
// leaves only the backdrop; then a tap on it closes the popup and returns to the menu the
// game came from, so the child is never stuck.
#include "core/booksystem/layoutscreen.h"

namespace nolu {

class ChooseGameLevelPopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.choosegamelevel";
  static constexpr double kBackdropAlpha = 0.7, kQuestionDelayMs = 800;
  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;

  // Hides the popup, then calls back with the level; only the first call of a showing acts.
  void choose(int level);
  bool hasWayOut() const { return wayOut_; }

 private:
  pf::Value pCallback;
  bool chosen_ = false;
  bool wayOut_ = false;
};

}  // namespace nolu
