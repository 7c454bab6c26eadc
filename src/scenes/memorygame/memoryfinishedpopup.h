#pragma once
// "scenes.memorygame.finishmemorypopup": praise, applause and the end-game music over a finished
// memory game. Restart opens the level popup with the screen's `callback`; previous goes to the
// main menu; close leaves the finished game in view. When it goes, it leaves no sound behind.
#include "core/booksystem/layoutscreen.h"

namespace nolu {

class MemoryFinishedPopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.memorygame.finishmemorypopup";
  static constexpr const char* kLayout = "resource/popups/puzzlecompleted.xml";
  static constexpr double kBackdropAlpha = 0.8, kCrowdMs = 500, kEndMusicMs = 1500;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  void onRestartButton();

 private:
  void leave();

  pf::Value pCallback;
  pf::TimerId crowd_ = 0, endMusic_ = 0;
  bool left_ = false;
};

}  // namespace nolu
