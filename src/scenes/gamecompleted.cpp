/*
 * Shows the end of a game: create lays out the buttons and an optional score, and show adds medal,
 * stars, sounds and the record of the completion. The medal's flight, the stars and the stored
 * completion belong to the first completion only; later ones find the medal at rest. Both buttons
 * and any other closing meet in leave, which ends pending effects once. The game is held by a raw
 * pointer that is used only while its display group still exists.
 */
#include "scenes/gamecompleted.h"

#include <cmath>

#include "core/ads/adsmanager.h"
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/gameitem.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/purchases/library.h"
#include "platform/audio.h"
#include "platform/particleloader.h"
#include "platform/random.h"
#include "platform/text.h"
#include "scenes/popupkit.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"
#include "util/localize.h"
#include "platform/names.h"

namespace nolu {

namespace {

std::string bookId() { return gBookManager ? gBookManager->pId : std::string(); }
std::string currentSceneId() {
  return gBookManager ? gBookManager->getCurrentSceneName().value_or("") : std::string();
}

// Gives nothing when there is no current scene, when the scene has no XML or when the attribute is
// absent.
std::optional<std::string> relatedScene() {
  const SceneEntry* scene = gBookManager ? gBookManager->getCurrentScene() : nullptr;
  if (!scene || !scene->XML) return std::nullopt;
  if (auto* v = scene->XML->attr("relatedscene")) return std::string(*v);
  return std::nullopt;
}

// Picks one of several numbered recordings: with "gameok" and 4, a drawn 2 gives "gameok2.mp3".
std::string praise(const char* base, int count) {
  return std::string(base) + std::to_string(pf::random().integer(1, count)) + ".mp3";
}

// Whole numbers lose their decimals: 12.0 becomes "12", while 2.5 becomes "2.500000". The bound of
// 1e15 keeps the cast within the range of long long; larger values and infinities take the last
// line.
std::string scoreString(const pf::Value& score) {
  if (score.isString()) return score.asString();
  const double n = score.asNumber();
  if (std::floor(n) == n && std::fabs(n) < 1e15) return std::to_string(static_cast<long long>(n));
  return std::to_string(n);
}

}  // namespace

void GameCompletedPopup::create(pf::SceneEvent& e) {
  game_ = e.params["gameitem"].anyAs<GameItem*>(nullptr);
  // The group stands in for the game's lifetime, as game_ by itself cannot show that the game is
  // gone.
  if (game_) pGameGroup = game_->pDisplayGroup;
  pScore = e.params["score"];
  pf::newBackdrop(*view, 0);
  auto* layer = loadLayout({"resource/popups/gamecompleted.xml", "resource/popups/", "gamecompleted",
                            "[Login Scene] - Error: Login XML file doesn't exist"});
  if (!layer) return;
  layerGroup_ = layer->pDisplayGroup.get();

  // Worked out while the popup is being built and copied into the button's closure, so a later
  // change of gBackTo does not alter where the button leads.
  const screens::GameExit exit = screens::gameCompletedExit(gBackTo, relatedScene());
  wireButton("previousbutton", [this, exit] {
    // Run before the way out is taken, so that its audio stop cannot cut off sounds the next
    // screen starts; the hide that follows finds left_ set.
    leave();
    screens::leaveGame(exit);
  });
  wireButton("restartbutton", [this] { restartGame(); });

  if (gAnalytics) {
    auto* game = liveGame();
    gAnalytics->logEvent("end_activity", {{"scene", bookId() + "-" + currentSceneId()},
                                          {"level", game && game->pLevel ? pf::Value(*game->pLevel) : pf::Value()}});
  }

  if (!pScore.isNil()) {
    auto* congrats = item<SimpleTextItem>("congratstext");
    if (congrats) {
      congrats->changeText("SCORE:");
      pf::TextOptions o;
      o.text = scoreString(pScore);
      o.font = "Questrian";
      o.fontSize = 70;
      o.align = pf::TextAlign::Center;
      auto text = pf::newText(o);
      text->fill = hex2rgb(std::optional<std::string>("#C73F50")).color();
      pf::Group* parent = congrats->pDisplayGroup->parent();
      // The score sits in the same parent as the congratulation text, so that text's x and y can
      // be used for it directly.
      if (parent) parent->insert(text);
      text->x = congrats->pDisplayGroup->x;
      text->y = congrats->pDisplayGroup->y + kScoreGap;
      pScoreText = text;
    }
    // Makes room for the score line; without a score the buttons stay where the layout put them.
    for (const char* id : {"restartbutton", "previousbutton"})
      if (auto* b = item(id); b && b->pDisplayGroup) b->pDisplayGroup->y += kButtonsDrop;
  }
}

void GameCompletedPopup::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  const std::string book = bookId();
  const std::string scene = currentSceneId();
  // The board games get neither a medal nor a stored completion from this popup.
  if (book != "boardgames" && view) {
    pf::Point rest{kMedalX, kMedalY};
    // The resting place is given in the layer's coordinates but the medal is a child of the view,
    // so the point goes through content coordinates. Without a layer the numbers are used as they
    // are.
    if (layerGroup_) rest = view->contentToLocal(layerGroup_->localToContent(kMedalX, kMedalY).x,
                                                 layerGroup_->localToContent(kMedalX, kMedalY).y);
    auto medal = pf::newImage(view.get(), kMedal, pf::BaseDir::Resource, kMedalW, kMedalH);
    if (medal) {
      medal->x = rest.x;
      medal->y = rest.y;
      medal_ = medal;
    }
    const std::string user = gProgressManager ? gProgressManager->user : std::string();
    // Must be asked before completeGame below, which would make each completion look like a
    // repeat. Without a progress manager it counts as no first completion, and the medal just
    // stands at rest.
    firstCompletion_ = gProgressManager && !gProgressManager->isGameCompleted(user, book, scene);
    if (firstCompletion_) {
      // Only the flight depends on the picture: if it failed to load, the sounds and the stored
      // completion still follow.
      if (medal_) {
        pf::TweenSpec land = screens::medalLanding(*medal_, *view, rest, kMedalDelayMs, kMedalFlightMs, [this] { onMedalOK(); });
        medalTween_ = scope.transitionTo(medal_, std::move(land));
      }
      // Behind the medal, waiting for it to land; a missing or broken file gives no stars.
      if (auto stars = screens::waitingStars(*view, kStars, rest, medal_.get())) stars_ = stars;
      praiseTimer_ = scope.performWithDelay(kMedalPraiseMs, [] { screens::playPrompt(praise("gameokmedal", 3)); });
      endGameTimer_ = scope.performWithDelay(kEndGameMs, [] { playSoundHandler("endgame"); });
      gProgressManager->completeGame(user, book, scene, 1);
    }
  }
  if (pScore.isNil()) screens::playPrompt(praise("gameok", 4));
  // Not the popup's own: the cheer is heard once even when the popup closes at once.
  pf::engine().scenes().lasting().performWithDelay(kCrowdMs, [] { playSoundHandler("crowd"); });
}

void GameCompletedPopup::hide(pf::SceneEvent& e) {
  if (e.phase == pf::phase::will) leave();
}

void GameCompletedPopup::onMedalOK() {
  // Noted even when there are no stars to start. The stars may have been destroyed during the
  // flight, hence the check.
  starsStarted_ = true;
  if (stars_ && !stars_->isDestroyed()) stars_->start();
}

GameItem* GameCompletedPopup::liveGame() const {
  auto g = pGameGroup.lock();
  return g && !g->isDestroyed() ? game_ : nullptr;
}

// Reached from the previous button and again from hide; left_ lets only the first call act.
void GameCompletedPopup::leave() {
  if (left_) return;
  left_ = true;
  scope.cancelTween(medalTween_);
  scope.cancelTimer(praiseTimer_);
  scope.cancelTimer(endGameTimer_);
  // Zeroed so that no id of a cancelled tween or timer is kept.
  medalTween_ = praiseTimer_ = endGameTimer_ = 0;
  if (auto* audio = pf::engine().audio()) audio->stop(0);
}

void GameCompletedPopup::restartGame() {
  // Captures copies and not the popup, because it closes the popup itself and may be handed to the
  // ad manager to run later. The weak group is checked after the closing, so a game that has gone
  // by then is not started.
  auto again = [weak = pGameGroup, game = game_] {
    screens::closeOverlay();
    auto g = weak.lock();
    if (game && g && !g->isDestroyed()) game->startGame();
  };
  // Books that are no content pack of the library (the board games) offer an ad first.
  const bool pack = gLibrary && gLibrary->getItem(bookId());
  // The restart is passed to the ad manager as its callback; for a library pack, or with no ad
  // manager, it runs at once.
  if (!pack && gAdsManager) gAdsManager->show("interstitial", "startgame", again);
  else again();
}

}  // namespace nolu
