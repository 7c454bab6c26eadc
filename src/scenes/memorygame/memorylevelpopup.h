#pragma once
// "scenes.memorygame.chooselevelpopup": the number of cards of the memory game (8, 12, 16 or 20),
// chosen by sliding a knob along a track and asked aloud a second after the popup appears. Every
// move of the knob keeps the level in "memorydata.json"; play closes the popup and hands the
// level to the `callback` it was opened with; close leaves without calling back.
#include "core/booksystem/layoutscreen.h"
#include "platform/drag.h"

namespace nolu {

class SimpleTextItem;

class MemoryLevelPopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.memorygame.chooselevelpopup";
  static constexpr double kBackdropAlpha = 0.8, kQuestionDelayMs = 1000;
  // A voice still speaking then (the main menu's name of the game) is let finish first, up to
  // this long, checked this often: one voice at a time.
  static constexpr double kQuietWaitMs = 3000, kQuietCheckMs = 100;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;

  // Closes the popup, then calls back with the level.
  void startMemory();
  // The knob at x of the layout's frame (held on its track): the level it gives is kept, and a
  // new card count is shown with a snap.
  void moveKnobTo(double x);
  int level() const { return level_; }
  const pf::GroupPtr& knob() const { return knob_; }

 private:
  bool sliderTouch(const pf::Event& e);
  void askWhenQuiet(double waitedMs);

  pf::Value pCallback;
  pf::GroupPtr knob_;
  SimpleTextItem* numPieces_ = nullptr;
  int level_ = 1;
  pf::DragPtr slide_;  // the finger on the knob
  pf::TimerId question_ = 0;
};

}  // namespace nolu
