#pragma once
// "scenes.gamecompleted": the popup over a won game. Praise and cheering; the first time a game
// of an activity book is completed a medal flies in with stars and the completion is recorded
// under the scene's id (what the activity menus show medals from); games that count points
// show their score. Restart plays the game again; previous leads back where the game was
// started from (the return target).
#include <memory>
#include <optional>
#include <string>

#include "core/booksystem/layoutscreen.h"
#include "platform/particles.h"

namespace nolu {

class GameItem;

class GameCompletedPopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.gamecompleted";
  static constexpr const char* kMedal = "resource/common/medal.png";
  static constexpr const char* kStars = "resource/particles/stars.json";
  static constexpr double kMedalW = 143, kMedalH = 240, kMedalX = 400, kMedalY = 400;
  static constexpr double kMedalDelayMs = 1500, kMedalFlightMs = 300, kMedalPraiseMs = 2500, kEndGameMs = 5000,
                          kCrowdMs = 500;
  static constexpr double kScoreGap = 70, kButtonsDrop = 40;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;

  // Closes the popup and starts the game again (through the ads manager for books that are no
  // content pack, such as the board games).
  void restartGame();
  // The medal has landed: the stars start.
  void onMedalOK();

  const pf::ObjectPtr& medal() const { return medal_; }
  const pf::ObjectPtr& scoreText() const { return pScoreText; }
  bool firstCompletion() const { return firstCompletion_; }
  bool starsStarted() const { return starsStarted_; }
  const std::shared_ptr<pf::ParticleEmitter>& stars() const { return stars_; }

 private:
  GameItem* liveGame() const;
  void leave();

  GameItem* game_ = nullptr;
  std::weak_ptr<pf::DisplayObject> pGameGroup;  // says whether game_ is still there
  pf::Value pScore;
  pf::ObjectPtr medal_, pScoreText;
  std::shared_ptr<pf::ParticleEmitter> stars_;
  pf::Group* layerGroup_ = nullptr;
  pf::TweenId medalTween_ = 0;
  pf::TimerId praiseTimer_ = 0, endGameTimer_ = 0;
  bool firstCompletion_ = false, starsStarted_ = false, left_ = false;
};

}  // namespace nolu
