#pragma once
// "scenes.gamepopup": the popup over a finished scene-type game (memory pairs, the one-piece
// puzzle, counting buckets). Praise and cheering; the first time the game is finished a medal
// flies in with stars and the completion is recorded under the scene's id, as every game's is.
// "Play again" closes it with gContinue false, so the scene deals a new game; "back" leads
// where the game was started from (the return target), leaving gContinue true.
#include <memory>
#include <string>

#include "core/booksystem/layoutscreen.h"
#include "platform/particles.h"

namespace nolu {

class GamePopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.gamepopup";
  static constexpr const char* kMedal = "resource/common/medal.png";
  static constexpr const char* kStars = "resource/particles/stars.json";
  static constexpr double kMedalW = 143, kMedalH = 240, kMedalX = 440, kMedalY = 430;
  static constexpr double kMedalDelayMs = 800, kMedalFlightMs = 300, kMedalPraiseMs = 1800, kCrowdMs = 500;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;

  void playAgain();
  void back();

  const pf::ObjectPtr& medal() const { return medal_; }
  bool firstCompletion() const { return firstCompletion_; }

 private:
  void quiet();

  pf::ObjectPtr medal_;
  std::shared_ptr<pf::ParticleEmitter> stars_;
  pf::Group* layerGroup_ = nullptr;
  bool firstCompletion_ = false, left_ = false;
};

}  // namespace nolu
