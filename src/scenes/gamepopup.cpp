/*
 * Runs the ending shown over a finished game, choosing from the stored progress between the medal
 * sequence and plain praise. create() builds the layout and the buttons, and show() hangs the
 * tween and the timers on the popup's scope. Both buttons and hide() go through quiet(), which
 * drops whatever is still pending. The choice reaches the scene below through gContinue, which is
 * set before the popup closes or the game is left.
 */
#include "scenes/gamepopup.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenes/scenegame.h"
#include "platform/audio.h"
#include "platform/names.h"
#include "platform/particleloader.h"
#include "platform/random.h"
#include "scenes/popupkit.h"
#include "scenes/screenkit.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {

std::string bookId() { return gBookManager ? gBookManager->pId : std::string(); }
std::string currentSceneId() {
  return gBookManager ? gBookManager->getCurrentSceneName().value_or("") : std::string();
}

}  // namespace

void GamePopup::create(pf::SceneEvent&) {
  pf::newBackdrop(*view, 0.5);
  auto* layer = loadLayout({"resource/popups/gamepopup.xml", "resource/popups/", "gamepopup",
                            "[Game Popup] - Error: gamepopup.xml doesn't exist"});
  if (!layer) return;
  layerGroup_ = layer->pDisplayGroup.get();
  wireButton("playagainbutton", [this] { playAgain(); });
  wireButton("backbutton", [this] { back(); });
}

void GamePopup::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did || !view) return;
  const std::string book = bookId(), scene = currentSceneId();
  // The medal's place is given in the layer's coordinates, but the medal is put into the view, so
  // the point goes through content coordinates. Without a layer the numbers are used as they
  // stand.
  pf::Point rest{kMedalX, kMedalY};
  if (layerGroup_) {
    const pf::Point c = layerGroup_->localToContent(kMedalX, kMedalY);
    rest = view->contentToLocal(c.x, c.y);
  }
  medal_ = pf::newImage(view.get(), kMedal, pf::BaseDir::Resource, kMedalW, kMedalH);
  if (medal_) {
    medal_->x = rest.x;
    medal_->y = rest.y;
  }
  const std::string user = gProgressManager ? gProgressManager->user : std::string();
  // Must be read before completeGame() below, which would make each game look completed already.
  // Without a progress manager this is false and the plain praise plays.
  firstCompletion_ = gProgressManager && !gProgressManager->isGameCompleted(user, book, scene);
  // The completion is recorded in this branch even when the medal's picture fails to load.
  if (firstCompletion_) {
    if (medal_) {
      // stars_ is filled further down, so the callback looks it up when it runs instead of
      // capturing it now.
      pf::TweenSpec land = screens::medalLanding(*medal_, *view, rest, kMedalDelayMs, kMedalFlightMs, [this] {
        if (stars_ && !stars_->isDestroyed()) stars_->start();
      });
      scope.transitionTo(medal_, std::move(land));
    }
    if (auto stars = screens::waitingStars(*view, kStars, rest, medal_.get())) stars_ = stars;
    scope.performWithDelay(kMedalPraiseMs, [] {
      screens::playPrompt("gameokmedal" + std::to_string(pf::random().integer(1, 3)) + ".mp3");
    });
    // Recorded as the game-completed popup records a game item: under the book and the scene.
    gProgressManager->completeGame(user, book, scene, 1);
  } else {
    screens::playPrompt("gameok" + std::to_string(pf::random().integer(1, 4)) + ".mp3");
  }
  // The popup's own, as the medal's praise is: a popup closed at once takes its cheer along.
  scope.performWithDelay(kCrowdMs, [] { playSoundHandler("crowd"); });
}

void GamePopup::hide(pf::SceneEvent& e) {
  if (e.phase == pf::phase::will) quiet();
}

// Works once: when a button has already called it, the later hide() finds left_ set and returns.
void GamePopup::quiet() {
  if (left_) return;
  left_ = true;
  scope.clear();
}

// gContinue has to be false before the overlay closes, because the scene below deals a new game on
// it.
void GamePopup::playAgain() {
  quiet();
  gContinue = false;
  screens::closeOverlay();
}

void GamePopup::back() {
  quiet();
  gContinue = true;
  screens::leaveGame(screens::gameCompletedExit(gBackTo, std::nullopt));
}

}  // namespace nolu
