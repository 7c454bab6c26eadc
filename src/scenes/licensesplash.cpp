#include "scenes/licensesplash.h"

#include "core/booksystem/sceneitems/elasticbutton.h"
#include "scenes/screenkit.h"
#include "util/globalhelpers.h"

namespace nolu {

void registerLicenseSplashScene(pf::SceneManager& scenes) { registerScreen<LicenseSplashScene>(scenes); }

void LicenseSplashScene::create(pf::SceneEvent&) {
  screens::useInterfaceLanguage();
  if (!loadLayout({"resource/splash/licensesplash.xml", "resource/splash/", "mainmenu",
                   "Error: Login XML file doesn't exist"}))
    return;
  if (auto* play = item<ElasticButton>("playbutton")) {
    pPlayButton = play->pDisplayGroup;
    pPlayButton->xScale = pPlayButton->yScale = 0.001;
    pPlayButton->isVisible = false;
    play->setCallback([] { screens::goTo("scenes.mainmenu", 300); });
  }
  playMainMusic();
  // A language without its own background is a normal case, not a layout fault: no diagnostic.
  SceneItem* background = layers().front()->getItemById("background_" + screens::interfaceLanguage());
  if (!background) background = item("background_en");
  if (background) background->pDisplayGroup->isVisible = true;
}

void LicenseSplashScene::show(pf::SceneEvent& e) {
  if (e.phase != "did") return;
  screens::removePreviousScreen(*this);
  screens::playPrompt("apptitle.mp3");
  pTimer = scope.performWithDelay(kButtonMs, [this] {
    pTimer = 0;
    activateButton();
  });
}

void LicenseSplashScene::activateButton() {
  if (!pPlayButton || pPlayButton->isVisible) return;
  scope.cancelTimer(pTimer);
  pTimer = 0;
  pf::engine().cancelTweens(pPlayButton.get());
  pPlayButton->isVisible = true;
  pf::TweenSpec spring;
  spring.set("xScale", 1).set("yScale", 1);
  spring.time = kSpringMs;
  spring.easing = "easeOutElastic";
  scope.transitionTo(pPlayButton, std::move(spring));
}

void LicenseSplashScene::overlayEnded(const std::string&) { activateButton(); }

}  // namespace nolu
