#pragma once
// The bar over the scene-type games: home (where the back key leads from a book scene), a sound
// switch and a restart of the game on screen. The game makes it last, puts what init() gives over
// its layer and destroys it after its triggers manager; it reads nothing from it.
#include <memory>
#include <string>

#include "core/booksystem/sceneitem.h"
#include "platform/engine.h"

namespace nolu {

// What the bar's restart reaches: the scene-type game on screen.
class RestartableGame {
 public:
  virtual ~RestartableGame() = default;
  virtual void restartGame() = 0;
};

class OptionsBar {
 public:
  static constexpr const char* kFolder = "resource/optionsbar/";
  static constexpr double kButtonSize = 110, kGap = 20, kMargin = 20;

  OptionsBar();
  ~OptionsBar();
  OptionsBar(const OptionsBar&) = delete;
  OptionsBar& operator=(const OptionsBar&) = delete;

  // Builds the three buttons along the top right corner of the visible area; the group.
  pf::GroupPtr init();
  // Lets go of the buttons and their callbacks and gives back the sound it muted. Safe twice.
  void destroy();

  // What the buttons do (also what the runner and tests press).
  void goHome();
  void toggleSound();
  void restart();
  bool soundOff() const { return muted_; }

  PressableItem* homeButton() const { return home_.get(); }
  PressableItem* soundButton() const { return sound_.get(); }
  PressableItem* restartButton() const { return restart_.get(); }

 private:
  // An elastic button, made through the item kinds; null when the kind is not registered.
  std::unique_ptr<PressableItem> makeButton(const std::string& id, const std::string& file, double x, double y);
  void showSoundState();

  pf::GroupPtr group_;
  std::unique_ptr<PressableItem> home_, sound_, restart_;
  pf::ObjectPtr soundOffMark_;
  bool muted_ = false;
  double volumeBefore_ = 1;
};

// Where a book scene's way home leads by the return target: the tale's cover, the board-games
// menu or the activity menu of the return target's book (with its `bookId`).
void gotoReturnTarget(double fadeMs);

}  // namespace nolu
