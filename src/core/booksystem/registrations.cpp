/*
 * Calls the register function of each module, in two stages. registerModules() fills the app-wide
 * tables once, and registerScenes() first makes sure of that, then hands the given scene manager
 * to each scene module.
 */
#include "core/booksystem/registrations.h"

#include "core/booksystem/sceneitems/buttonitem.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/sceneitems/foldabletext.h"
#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/sceneitems/scrolltextitem.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/scenes/browser.h"
#include "core/booksystem/sceneitems/textfielditem.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/engine.h"

namespace nolu {

// Each module declares its own register function; add one line per module below.
void registerTextAndAnimationKinds();
// These are declared here rather than through a header, so a signature must match its definition
// exactly; a mismatch shows up only when linking.
void registerItemCallbacks();
void registerSoundCallbacks();
void registerBookCallbacks();
void registerLearningGames();
void registerLoadingScene(pf::SceneManager& scenes);
void registerBookScene(pf::SceneManager& scenes);
void registerShellScreens(pf::SceneManager& scenes);
void registerSceneGames(pf::SceneManager& scenes);
void registerMenuScreens(pf::SceneManager& scenes);
void registerMarketingPopups(pf::SceneManager& scenes);
void registerMemoryGameScreens(pf::SceneManager& scenes);

void registerModules() {
  // The flag lives as long as the process, so a second engine does not register the kinds and
  // callbacks again. It is set before the calls, so a nested call returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  // item kinds
  registerImageItem();
  registerElasticButton();
  registerButtonItem();
  registerSimpleTextItem();
  registerEmitterItem();
  registerTextAndAnimationKinds();
  registerScrollTextItem();
  registerFoldableText();
  registerTextFieldItem();

  // action callbacks
  registerTriggerCallbacks();
  registerItemCallbacks();
  registerSoundCallbacks();
  registerBookCallbacks();

  // game modules
  registerLearningGames();
}

void registerScenes(pf::SceneManager& scenes) {
  // Runs on every call but does its work once, while the scene registrations below have no such
  // guard and repeat for each call.
  registerModules();
  // scene modules
  registerLoadingScene(scenes);
  registerBookScene(scenes);
  registerSceneBrowser(scenes);
  registerShellScreens(scenes);
  registerSceneGames(scenes);
  registerMenuScreens(scenes);
  registerMarketingPopups(scenes);
  registerMemoryGameScreens(scenes);
}

}  // namespace nolu
