#pragma once
// "scenes.puzzlegame.chooselevelpopup": how many pieces the chosen picture is cut into (4, 9,
// 16, 24 or 35), chosen by sliding a knob along a track; every move keeps the level in the
// jigsaw record. Play goes, through the ads manager, to the piece creator.
#include <vector>

#include "core/booksystem/layoutscreen.h"
#include "platform/drag.h"
#include "scenes/puzzlegame/puzzlesdata.h"

namespace nolu {

class SimpleTextItem;

class PuzzleLevelPopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.puzzlegame.chooselevelpopup";
  static constexpr const char* kLayout = "resource/popups/puzzlelevelpopup.xml";
  static constexpr double kBackdropAlpha = 0.8;

  void create(pf::SceneEvent& e) override;

  // The knob at x of the layout's frame (held on its track): the level is kept, a new number
  // of pieces is shown with a snap, and the stars follow.
  void moveKnobTo(double x);
  void startPuzzle();
  int level() const { return level_; }
  const pf::GroupPtr& knob() const { return knob_; }
  const std::vector<pf::ObjectPtr>& stars() const { return stars_; }

 private:
  bool sliderTouch(const pf::Event& e);
  void showLevel();

  PuzzleId puzzleId_ = PuzzleId::picture("puzzlepackage1", 1);
  pf::GroupPtr knob_;
  SimpleTextItem* numPieces_ = nullptr;
  std::vector<pf::ObjectPtr> stars_;
  int level_ = 1;
  pf::DragPtr slide_;
};

}  // namespace nolu
