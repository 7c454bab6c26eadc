/*
 * Builds the title screen from its layout with the play button shrunk and hidden, then reveals
 * that button through one of two triggers: a timer begun once the scene is fully on screen, or the
 * end of an overlay. Both meet in activateButton, where whichever comes second does nothing.
 */
#include "scenes/licensesplash.h"

#include "core/booksystem/sceneitems/elasticbutton.h"
#include "scenes/screenkit.h"
#include "util/globalhelpers.h"

namespace nolu {

void LicenseSplashScene::create(pf::SceneEvent&) {
  screens::useInterfaceLanguage();
  if (!loadLayout({"resource/splash/licensesplash.xml", "resource/splash/", "mainmenu",
                   "Error: Login XML file doesn't exist"}))
    return;
  if (auto* play = item<ElasticButton>("playbutton")) {
    playButton_ = play->pDisplayGroup;
    // Tiny but not zero; activateButton springs both scales from here to 1.
    playButton_->xScale = playButton_->yScale = 0.001;
    playButton_->isVisible = false;
    play->setCallback([] { screens::goTo("scenes.mainmenu", 300); });
  }
  playMainMusic();
  // A language without its own background is a normal case, not a layout fault: no diagnostic.
  SceneItem* background = layers().front()->getItemById("background_" + screens::interfaceLanguage());
  // English stands in when the language has no background of its own.
  if (!background) background = item("background_en");
  if (background) background->pDisplayGroup->isVisible = true;
}

void LicenseSplashScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  screens::playPrompt("apptitle.mp3");
  timer_ = scope.performWithDelay(kButtonMs, [this] {
    timer_ = 0;
    activateButton();
  });
}

void LicenseSplashScene::activateButton() {
  if (!playButton_ || playButton_->isVisible) return;
  // When an overlay's end came first, the timer is still pending and must not fire later.
  scope.cancelTimer(timer_);
  timer_ = 0;
  pf::engine().cancelTweens(playButton_.get());
  playButton_->isVisible = true;
  pf::TweenSpec spring;
  spring.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  spring.time = kSpringMs;
  spring.easing = "easeOutElastic";
  scope.transitionTo(playButton_, std::move(spring));
}

void LicenseSplashScene::overlayEnded(const std::string&) { activateButton(); }

}  // namespace nolu
