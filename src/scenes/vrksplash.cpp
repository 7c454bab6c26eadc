/*
 * Shows one picture, swaps it for another and then moves on to the licence splash, driven by two
 * timers that show starts. The jingle's handle is loaded in create, played in show and released in
 * destroy, so it lives as long as the scene.
 */
#include "scenes/vrksplash.h"

#include "scenes/screenkit.h"
#include "util/globalhelpers.h"

namespace nolu {

void VrkSplashScene::create(pf::SceneEvent&) {
  screens::useInterfaceLanguage();
  loadLayout({"resource/splash/vrksplash.xml", "resource/splash/", "mainmenu", "Error: Login XML file doesn't exist"});
  if (auto* audio = pf::engine().audio()) jingle_ = audio->load(kJingle, pf::BaseDir::Resource);
}

void VrkSplashScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  if (auto* audio = pf::engine().audio(); audio && jingle_) audio->play(jingle_);
  // Both delays count from this same moment, so the second picture stays for 3500 - 1500 = 2000
  // ms.
  scope.performWithDelay(kSwapMs, [this] { swapPictures(); });
  scope.performWithDelay(kLeaveMs, [] { screens::goTo("scenes.licensesplash", 300); });
}

void VrkSplashScene::swapPictures() {
  if (auto* first = item("dragon1")) first->pDisplayGroup->isVisible = false;
  if (auto* second = item("dragon2")) second->pDisplayGroup->isVisible = true;
  playSoundHandler("crowd");
}

void VrkSplashScene::destroy(pf::SceneEvent& e) {
  // Teardown can come after the engine is gone, so its presence is checked before asking for
  // audio.
  if (auto* audio = pf::hasEngine() ? pf::engine().audio() : nullptr; audio && jingle_) audio->release(jingle_);
  jingle_ = 0;
  LayoutScreen::destroy(e);
}

}  // namespace nolu
