/*
 * Lets the player pick a level with a sliding knob and start a game with it. Touches reach
 * moveKnobTo() either through the drag object or directly, and that method alone turns a position
 * into a level, shows the card count and saves the choice. Separately, a chain of timers begun in
 * show() asks the question aloud once other voices have ended or the wait has run out.
 */
#include "scenes/memorygame/memorylevelpopup.h"

#include <algorithm>

#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/audio.h"
#include "scenes/memorygame/memorylevels.h"
#include "scenes/popupkit.h"
#include "scenes/screenkit.h"
#include "util/appsounds.h"
#include "util/globalhelpers.h"
#include "util/localize.h"

namespace nolu {

void MemoryLevelPopup::create(pf::SceneEvent& e) {
  pCallback = e.params["callback"];
  pf::newBackdrop(*view, kBackdropAlpha);
  if (!loadLayout({"resource/popups/memorylevelpopup.xml", "resource/popups/", "memorylevelpopup",
                   "[Login Scene] - Error: Login XML file doesn't exist"}))
    return;
  wireButton("closebutton", [] { screens::closeOverlay(); });
  wireButton("playbutton", [this] { startMemory(); });
  auto* play = item("playbutton");
  if (auto* label = item<SimpleTextItem>("playlabel")) {
    label->changeText(_().t("Play"));
    if (play && play->pDisplayGroup) putOnButton(*play->pDisplayGroup, label->pDisplayGroup);
  }
  numPieces_ = item<SimpleTextItem>("numpieces");
  level_ = memory::loadLevel();
  if (auto* slider = item("sliderbutton"); slider && slider->pDisplayGroup) {
    knob_ = slider->pDisplayGroup;
    // A level's resting place reads back as the same level: level 2 stands at 650, halfway along,
    // and levelAtKnob(650) gives floor(1.5) + 1 = 2.
    knob_->x = memory::knobX(level_);
    pf::DragSpec slide;
    slide.follow = false;  // held on its track
    slide.listens = false;  // sliderTouch hands it the knob's touches
    slide.moved = [this](const pf::Event&, pf::Point to) { moveKnobTo(to.x); };
    slide_ = scope.drag(knob_, std::move(slide));
    scope.addEventListener(knob_, "touch", [this](pf::Event& t) { return sliderTouch(t); });
  }
  // Set directly, so the opening count appears without a snap.
  if (numPieces_) numPieces_->changeText(std::to_string(memory::cardCount(level_)));
}

void MemoryLevelPopup::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did || layoutMissing()) return;
  // One id serves this delay and the later rechecks, so hide() cancels whichever is pending.
  question_ = scope.performWithDelay(kQuestionDelayMs, [this] { askWhenQuiet(0); });
}

void MemoryLevelPopup::askWhenQuiet(double waitedMs) {
  question_ = 0;
  bool speaking = false;
  // With no audio system nothing counts as speaking and the prompt is requested at once.
  if (auto* audio = pf::engine().audio())
    for (int c = audio->reservedChannels() + 1; c <= pf::AudioSystem::kChannels && !speaking; ++c)
      speaking = audio->isPlaying(c);
  // The wait grows by 100 a check, so after 30 rechecks the question is asked even over a voice.
  if (speaking && waitedMs < kQuietWaitMs) {
    question_ = scope.performWithDelay(kQuietCheckMs, [this, waitedMs] { askWhenQuiet(waitedMs + kQuietCheckMs); });
    return;
  }
  screens::playPrompt("choosenumbercards.mp3");
}

void MemoryLevelPopup::hide(pf::SceneEvent& e) {
  // Closed before the question: it is never asked.
  if (e.phase == pf::phase::will) scope.cancelTimer(question_);
}

// The knob follows the finger along its track; the press keeps where on the knob the finger
// went down. A move without a press (the finger came from elsewhere) counts from the knob's centre.
bool MemoryLevelPopup::sliderTouch(const pf::Event& e) {
  if (!knob_ || !knob_->parent() || !slide_) return false;
  // The touch is converted to the parent's frame, the one in which the knob's x is measured.
  if (e.phase == pf::phase::moved && !slide_->dragging())
    moveKnobTo(knob_->parent()->contentToLocal(e.x, e.y).x);
  else
    slide_->touch(e);
  return true;
}

void MemoryLevelPopup::moveKnobTo(double x) {
  if (!knob_) return;
  knob_->x = std::clamp(x, memory::kKnobLeft, memory::kKnobRight);
  // At x = 600 the fraction is 108 / 316, about 0.342; times 3 and floored that is 1, so level 2
  // and 12 cards.
  const int level = memory::levelAtKnob(knob_->x);
  const std::string count = std::to_string(memory::cardCount(level));
  // Compared with the text on show, so the snap sounds on a change of count and not on every move.
  if (numPieces_ && numPieces_->pTextAsString != count) {
    playAppSound("snap");
    numPieces_->changeText(count);
  }
  level_ = level;
  memory::saveLevel(level_);
}

void MemoryLevelPopup::startMemory() {
  // Kept before closing: closing destroys the popup, and the callback may open another.
  pf::Value callback = pCallback;
  const int level = level_;
  screens::closeOverlay();
  callback.call(pf::Value(level));
}

}  // namespace nolu
