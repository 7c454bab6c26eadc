// The game menus and the popups around games, registered by their exact names.
#include "platform/engine.h"
#include "scenes/choosegamelevel.h"
#include "scenes/credits.h"
#include "scenes/gamecompleted.h"
#include "scenes/gamepopup.h"
#include "scenes/gamemenus.h"
#include "scenes/genericpopup.h"
#include "scenes/lib/camerapopup.h"

namespace nolu {

void registerMenuScreens(pf::SceneManager& scenes) {
  registerGameMenuScenes(scenes);
  registerScreen<ChooseGameLevelPopup>(scenes);
  registerScreen<GameCompletedPopup>(scenes);
  registerScreen<GamePopup>(scenes);
  registerScreen<GenericPopup>(scenes);
  registerScreen<CameraPopup>(scenes);
  registerScreen<CreditsPopup>(scenes);
}

}  // namespace nolu
