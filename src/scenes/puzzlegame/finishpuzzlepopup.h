#pragma once
// "scenes.puzzlegame.finishpuzzlepopup": a finished jigsaw, celebrated with one star for each
// level of a new best, praise, applause and the end-game music. Its buttons close it (the
// finished picture stays), play again through the level popup, go back to the choice, and
// save or send the picture through the jigsaw screen's callbacks. Nothing of it is heard after
// it has gone.
#include <vector>

#include "core/booksystem/layoutscreen.h"
#include "platform/audio.h"
#include "platform/particles.h"

namespace nolu {

class FinishPuzzlePopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.puzzlegame.finishpuzzlepopup";
  static constexpr const char* kLayout = "resource/popups/puzzlecompleted.xml";
  static constexpr double kBackdropAlpha = 0.8, kCrowdMs = 500, kEndMusicMs = 1500;
  static constexpr double kStarDelayMs = 500, kStarStepMs = 300, kStarGrowMs = 300;

  struct Star {
    pf::ObjectPtr image;
    pf::EmitterPtr stars;
    pf::TweenId grow = 0;
  };

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  void onRestartButton();
  const std::vector<Star>& stars() const { return stars_; }

 private:
  void starFinished(std::size_t i);
  void leave();

  pf::Value pPuzzleId, pSend, pSave;
  std::vector<Star> stars_;
  pf::SoundId sparkle_ = 0;
  pf::TimerId crowd_ = 0, endMusic_ = 0;
  int praiseChannel_ = 0;
  bool left_ = false;
};

}  // namespace nolu
