#include "scenes/memorygame/memoryfinishedpopup.h"

#include "platform/audio.h"
#include "platform/random.h"
#include "scenes/memorygame/memorylevelpopup.h"
#include "scenes/popupkit.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"

namespace nolu {

void MemoryFinishedPopup::create(pf::SceneEvent& e) {
  pCallback = e.params["callback"];
  screens::useInterfaceLanguage();
  pf::newBackdrop(*view, kBackdropAlpha);
  if (!loadLayout({kLayout, "resource/popups/", "puzzlecompleted", "Error: Scene XML file doesn't exist"})) return;
  wireButton("closebutton", [] { screens::closeOverlay(); });
  wireButton("restartbutton", [this] { onRestartButton(); });
  wireButton("previousbutton", [] { screens::goTo("scenes.mainmenu", 300); });
  // The jigsaw's sending and saving have no place here.
  for (const char* id : {"sendbutton", "savebutton"})
    if (auto* b = item(id); b && b->pDisplayGroup) b->pDisplayGroup->isVisible = false;
  screens::playPrompt("gameok" + std::to_string(pf::random().integer(1, 4)) + ".mp3");
  crowd_ = scope.performWithDelay(kCrowdMs, [this] {
    crowd_ = 0;
    playSoundHandler("crowd");
  });
  if (gAnalytics) gAnalytics->logEvent("finish_memory");
}

void MemoryFinishedPopup::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did || left_) return;
  endMusic_ = scope.performWithDelay(kEndMusicMs, [this] {
    endMusic_ = 0;
    playEndGameMusic();
  });
}

void MemoryFinishedPopup::hide(pf::SceneEvent& e) {
  if (e.phase == pf::phase::will) leave();
}

void MemoryFinishedPopup::destroy(pf::SceneEvent& e) {
  leave();
  LayoutScreen::destroy(e);
}

void MemoryFinishedPopup::onRestartButton() {
  // Copied first: the level popup takes this one's place, which destroys it.
  pf::Value callback = pCallback;
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = 200;
  o.isModal = true;
  o.params = pf::Record{{"callback", callback}};
  pf::engine().scenes().showOverlay(MemoryLevelPopup::kName, o);
}

void MemoryFinishedPopup::leave() {
  if (left_) return;
  left_ = true;
  scope.cancelTimer(crowd_);
  scope.cancelTimer(endMusic_);
  crowd_ = endMusic_ = 0;
  // Nothing of the celebration goes on over what comes next; the theme and the end-game music
  // set channel 1's volume again when they start.
  if (auto* audio = pf::engine().audio()) {
    audio->stop(0);
    audio->setVolume(1, 0);
  }
}

}  // namespace nolu
