#pragma once
// "scenes.mainmenu": the home screen. Its buttons lead to the activity books, the tale's cover,
// the paint, jigsaw and memory games, the board games and the language choice; two characters
// slide in and then float; the theme plays.
#include <memory>
#include <vector>

#include "core/booksystem/layoutscreen.h"
#include "platform/value.h"

namespace nolu {

class MoreAppsButton;

class MainMenuScene : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.mainmenu";
  static constexpr const char* kMask = "resource/mainmenu/puzzlesbuttonmask.png";
  static constexpr double kNoluShift = 340, kTovikShift = -300;  // where the slides start
  static constexpr double kSlideMs = 500, kNoluDelayMs = 400, kTovikDelayMs = 600;

  // A character's float: a wandering loop a few units wide around where its slide ended.
  struct Floater {
    pf::GroupPtr group;
    double xOriginal = 0, yOriginal = 0;
    double xAngle = 90, yAngle = 0;  // degrees; these starts continue from rest without a jump
    double xAmplitude = 0, yAmplitude = 0;  // whole units, 4 to 6
    double xSpeed = 0, ySpeed = 0;  // degrees a frame, 3 to 5
  };

  MainMenuScene();
  ~MainMenuScene() override;
  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  // Opens an activity book: 1 is the text book id "1b", any other number passes unchanged.
  static void startReadingBook(int number);
  static pf::Value bookIdFor(int number);
  void startFloating(const pf::GroupPtr& group);
  void onEnterFrame();

  const std::vector<Floater>& floaters() const { return floaters_; }
  pf::GroupPtr ribbon() const { return ribbon_; }

  // The more-apps button of this visit; none on "OEM" or with ads off.
  std::unique_ptr<MoreAppsButton> pMoreAppsButton;

 private:
  void addTitle();
  void wireButtons();
  void addMasksAndRibbon();
  void slideIn(const char* id, double delayMs);
  void leave();

  pf::GroupPtr ribbon_;
  std::vector<Floater> floaters_;
  double noluFinalX_ = 0, tovikFinalX_ = 0;
};

}  // namespace nolu
