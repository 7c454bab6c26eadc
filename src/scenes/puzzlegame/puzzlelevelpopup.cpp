/*
 * Lets the player choose a level with a knob and starts the puzzle with it. Touches on the knob go
 * through sliderTouch to moveKnobTo, which derives the level from the knob's position and brings
 * the number, the stored level and the stars into line with it. create sets the same things up
 * from the stored level, and startPuzzle reads level_ when Play is pressed.
 */
#include "scenes/puzzlegame/puzzlelevelpopup.h"

#include <algorithm>

#include "core/ads/adsmanager.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/displayobject.h"
#include "scenes/popupkit.h"
#include "scenes/puzzlegame/jigsawlevels.h"
#include "util/appsounds.h"
#include "util/globalhelpers.h"
#include "util/localize.h"

namespace nolu {

namespace {
constexpr const char* kCreator = "scenes.puzzlegame.puzzlecreator";
}

void PuzzleLevelPopup::create(pf::SceneEvent& e) {
  // Without a readable id the member's default picture stays chosen.
  if (auto id = PuzzleId::fromValue(e.params["puzzleId"])) puzzleId_ = *id;
  pf::newBackdrop(*view, kBackdropAlpha);
  if (!loadLayout({kLayout, "resource/popups/", "puzzlelevelpopup", "[Login Scene] - Error: Login XML file doesn't exist"}))
    return;
  wireButton("closebutton", [] { screens::closeOverlay(); });
  wireButton("playbutton", [this] { startPuzzle(); });
  auto* play = item("playbutton");
  if (auto* label = item<SimpleTextItem>("playlabel")) {
    label->changeText(_().t("Play"));
    if (play && play->pDisplayGroup) putOnButton(*play->pDisplayGroup, label->pDisplayGroup);
  }
  numPieces_ = item<SimpleTextItem>("numpieces");
  level_ = gPuzzlesData ? gPuzzlesData->getLastLevel() : jigsaw::kMinLevel;
  // A layout without the slider leaves knob_ null; the popup then still plays the stored level.
  if (auto* slider = item("sliderbutton"); slider && slider->pDisplayGroup) {
    knob_ = slider->pDisplayGroup;
    knob_->x = jigsaw::knobX(level_);
    pf::DragSpec slide;
    slide.follow = false;  // held on its track
    // The drag gets its touches from sliderTouch, through the listener added below.
    slide.listens = false;
    slide.moved = [this](const pf::Event&, pf::Point to) { moveKnobTo(to.x); };
    slide_ = scope.drag(knob_, std::move(slide));
    scope.addEventListener(knob_, "touch", [this](pf::Event& t) { return sliderTouch(t); });
  }
  if (numPieces_) numPieces_->changeText(std::to_string(jigsaw::gridOf(level_).pieces()));
  // The stars go into the front layer's group, or straight into the view when the layout has no
  // layers.
  pf::Group* front = layers().empty() ? view.get() : layers().front()->pDisplayGroup.get();
  for (int i = 1; i <= jigsaw::kMaxLevel; ++i) {
    auto star = pf::newImage(front, "resource/puzzlegame/victorystar.png", pf::BaseDir::Resource, 40, 40);
    if (!star) continue;
    star->name = "star" + std::to_string(i);
    // Five stars 30 apart, from 600 to 720.
    star->x = 600 + 30 * (i - 1);
    star->y = 435;
    stars_.push_back(star);
  }
  showLevel();
}

void PuzzleLevelPopup::showLevel() {
  // The stars light up from the left: at level 3, indexes 0 to 2 are visible.
  for (std::size_t i = 0; i < stars_.size(); ++i) stars_[i]->isVisible = static_cast<int>(i) + 1 <= level_;
}

bool PuzzleLevelPopup::sliderTouch(const pf::Event& e) {
  if (!knob_ || !knob_->parent() || !slide_) return false;
  // A move can arrive with no drag begun, as when the finger slides onto the knob from outside.
  // The knob then goes to the finger's x, without the offset a drag keeps.
  if (e.phase == pf::phase::moved && !slide_->dragging())
    moveKnobTo(knob_->parent()->contentToLocal(e.x, e.y).x);
  else
    slide_->touch(e);
  return true;
}

void PuzzleLevelPopup::moveKnobTo(double x) {
  if (!knob_) return;
  knob_->x = std::clamp(x, jigsaw::kKnobLeft, jigsaw::kKnobRight);
  // Taken from the clamped position: at 650 the knob is halfway, 0.5 * 4 + 1 gives level 3, and 16
  // pieces are shown.
  level_ = jigsaw::levelAtKnob(knob_->x);
  const std::string count = std::to_string(jigsaw::gridOf(level_).pieces());
  // The snap sounds when the count changes, not at each small move within one level's stretch of
  // the track.
  if (numPieces_ && numPieces_->pTextAsString != count) {
    playAppSound("snap");
    numPieces_->changeText(count);
  }
  // Kept at every move: the write is atomic, and the popup may be left at any time.
  if (gPuzzlesData) gPuzzlesData->setLastLevel(level_);
  showLevel();
}

void PuzzleLevelPopup::startPuzzle() {
  const jigsaw::Grid grid = jigsaw::gridOf(level_);
  const pf::Value params =
      pf::Record{{"puzzleId", puzzleId_.toValue()}, {"rows", grid.rows}, {"columns", grid.columns}};
  // Holds its own copy of the parameters, so a later change of level_ does not alter the puzzle
  // being started.
  auto go = [params] { pf::engine().scenes().gotoScene(kCreator, pf::SceneOptions{"", 0, params}); };
  // The ads manager calls back whether or not it showed an ad.
  if (gAdsManager) gAdsManager->show("interstitial", "startgame", scope.guard(go));
  else go();
}

}  // namespace nolu
