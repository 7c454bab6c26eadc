/*
 * Runs a timed celebration and ends it with the popup. create wires the buttons and prepares the
 * stars unseen; show, in its did phase, starts a growth for each star image and the timer of the
 * end music; starFinished then plays the sparkle and starts that star's burst. hide and destroy
 * both go through leave, which cancels what is pending and stops the sound. A star's index ties
 * its image, burst and tween together, so stars_ must keep its order and size after create.
 */
#include "scenes/puzzlegame/finishpuzzlepopup.h"

#include "core/booksystem/config.h"
#include "platform/displayobject.h"
#include "platform/names.h"
#include "platform/particleloader.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "scenes/popupkit.h"
#include "scenes/puzzlegame/puzzlesdata.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {
constexpr const char* kStars = "resource/puzzlegame/puzzle/stars.json";
constexpr const char* kLevelPopup = "scenes.puzzlegame.chooselevelpopup";
}  // namespace

void FinishPuzzlePopup::create(pf::SceneEvent& e) {
  screens::useInterfaceLanguage();
  if (auto* audio = pf::engine().audio()) sparkle_ = audio->load("resource/puzzlegame/sound/sparkle.mp3", pf::BaseDir::Resource);
  pPuzzleId = e.params["puzzleId"];
  pSend = e.params["sendButtonCallback"];
  pSave = e.params["saveButtonCallback"];
  pf::newBackdrop(*view, kBackdropAlpha);
  if (!loadLayout({kLayout, "resource/popups/", "puzzlecompleted", "Error: Scene XML file doesn't exist"})) return;
  wireButton("closebutton", [] { screens::closeOverlay(); });
  wireButton("restartbutton", [this] { onRestartButton(); });
  wireButton("previousbutton", [] { screens::goTo("scenes.puzzlegame.choosepuzzle", 300); });
  wireButton("savebutton", [this] {
    pf::Value save = pSave;  // the callback may take this popup's place
    save.call();
  });
  if (gConfig && gConfig->pPlatform == "OEM") {
    if (auto* send = item("sendbutton"); send && send->pDisplayGroup) send->pDisplayGroup->isVisible = false;
  } else {
    wireButton("sendbutton", [this] {
      // Held in a local for the same reason as the save callback above.
      pf::Value send = pSend;
      send.call();
    });
  }
  const auto id = PuzzleId::fromValue(pPuzzleId);
  const int level = e.params["level"].asInt(0);
  pf::Group* front = layers().empty() ? view.get() : layers().front()->pDisplayGroup.get();
  // A photo, an id that cannot be read or a level of 0 leaves stars_ empty, and the rest of the
  // celebration still runs. Level 2 gives two stars, at x 520 and 605.
  if (id && !id->custom && level > 0) {
    for (int i = 1; i <= std::min(level, PuzzlesData::kMaxLevel); ++i) {
      Star s;
      const double x = 520 + 85 * (i - 1), y = 280;
      s.stars = pf::loadEmitter(front, kStars);
      if (s.stars) {
        s.stars->x = x;
        s.stars->y = y;
        s.stars->stop();
      }
      s.image = pf::newImage(front, "resource/puzzlegame/victorystar.png", pf::BaseDir::Resource, 96, 93);
      if (s.image) {
        s.image->name = "victorystar" + std::to_string(i);
        s.image->x = x;
        s.image->y = y;
        s.image->xScale = s.image->yScale = 20;
        s.image->alpha = 0;
      }
      // Kept even when its image or burst failed to load, so the stars after it keep their index
      // and with it their delay.
      stars_.push_back(std::move(s));
    }
  }
  praiseChannel_ = screens::playPrompt("gameok" + std::to_string(pf::random().integer(1, 4)) + ".mp3");
  crowd_ = scope.performWithDelay(kCrowdMs, [this] {
    // Cleared as the timer fires, so that leave does not hold the id of a timer that has already
    // run.
    crowd_ = 0;
    playSoundHandler("crowd");
  });
  if (gAnalytics) gAnalytics->logEvent("finish_puzzle");
}

void FinishPuzzlePopup::show(pf::SceneEvent& e) {
  // Once leave has run it does nothing on a second call, so timers or tweens started after it
  // would not be cancelled there.
  if (e.phase != pf::phase::did || left_ || layoutMissing()) return;
  for (std::size_t i = 0; i < stars_.size(); ++i) {
    if (!stars_[i].image) continue;
    pf::TweenSpec grow;
    grow.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1).set(pf::prop::alpha, 1);
    grow.time = kStarGrowMs;
    // The stars start at 500, 800 and 1100 ms and grow for 300 ms, so each lands as the next
    // begins. A third star lands at 1400 ms, just before the end music at 1500.
    grow.delay = kStarDelayMs + kStarStepMs * static_cast<double>(i);
    grow.easing = "inCubic";
    grow.onComplete = [this, i] { starFinished(i); };
    stars_[i].grow = scope.transitionTo(stars_[i].image, std::move(grow));
  }
  endMusic_ = scope.performWithDelay(kEndMusicMs, [this] {
    endMusic_ = 0;
    playEndGameMusic();
  });
}

void FinishPuzzlePopup::starFinished(std::size_t i) {
  Star& s = stars_[i];
  s.grow = 0;
  if (auto* audio = pf::engine().audio(); audio && sparkle_) audio->play(sparkle_);
  // The burst is optional and may have left its parent by now; the sparkle plays either way. It is
  // raised above the landed image before it starts.
  if (s.stars && !s.stars->isDestroyed() && s.stars->parent()) {
    s.stars->parent()->toFront(s.stars.get());
    s.stars->start();
  }
}

void FinishPuzzlePopup::hide(pf::SceneEvent& e) {
  if (e.phase == pf::phase::will) leave();
}

void FinishPuzzlePopup::destroy(pf::SceneEvent& e) {
  leave();
  LayoutScreen::destroy(e);
}

void FinishPuzzlePopup::onRestartButton() {
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = 200;
  o.isModal = true;
  o.params = pf::Record{{"puzzleId", pPuzzleId}};
  pf::engine().scenes().showOverlay(kLevelPopup, o);
}

void FinishPuzzlePopup::leave() {
  if (left_) return;
  // Set before the clean-up, so the call from destroy finds the work done when hide has already
  // left.
  left_ = true;
  scope.cancelTimer(crowd_);
  scope.cancelTimer(endMusic_);
  crowd_ = endMusic_ = 0;
  for (auto& s : stars_) scope.cancelTween(s.grow);
  stopMainMusic();
  if (auto* audio = pf::engine().audio()) {
    // The praise is not left speaking under the voice of what comes next.
    if (praiseChannel_ > 0 && audio->isPlaying(praiseChannel_)) audio->stop(praiseChannel_);
    audio->release(sparkle_);
  }
  praiseChannel_ = 0;
  sparkle_ = 0;
}

}  // namespace nolu
