#include "scenes/choosegamelevel.h"

#include "core/booksystem/navigation.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "scenes/popupkit.h"
#include "scenes/screenkit.h"

namespace nolu {

namespace {
struct LevelButton {
  const char* id;
  int level;
};
constexpr LevelButton kButtons[] = {{"easybutton", 1}, {"mediumbutton", 2}, {"hardbutton", 3}};
}  // namespace

void ChooseGameLevelPopup::create(pf::SceneEvent& e) {
  pCallback = e.params["callback"];
  auto backdrop = pf::newBackdrop(*view, kBackdropAlpha, [this] {
    if (!wayOut_ || chosen_) return;
    chosen_ = true;
    screens::closeOverlay();
    screens::leaveGame(screens::levelChoiceExit(gBackTo));
  });
  loadLayout({"resource/popups/chooselevel.xml", "resource/popups/", "chooselevel",
              "[Login Scene] - Error: Login XML file doesn't exist"});
  int wired = 0;
  for (const auto& b : kButtons) {
    if (layoutMissing()) break;
    const int level = b.level;
    if (wireButton(b.id, [this, level] { choose(level); })) ++wired;
  }
  wayOut_ = wired == 0;
}

void ChooseGameLevelPopup::show(pf::SceneEvent& e) {
  if (e.phase != "did") return;
  // Not the popup's own: the question is heard once even when the child chooses at once.
  pf::engine().performWithDelay(kQuestionDelayMs, [] { screens::playPrompt("yearsquestion.mp3"); });
}

void ChooseGameLevelPopup::choose(int level) {
  if (chosen_) return;
  chosen_ = true;
  // Kept before closing: the callback may open the next overlay or start the game.
  pf::Value callback = pCallback;
  screens::closeOverlay();
  callback.call(pf::Value(level));
}

}  // namespace nolu
