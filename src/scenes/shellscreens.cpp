// The screens of the app shell, registered by their exact names.
#include "platform/engine.h"
#include "scenes/bookcover.h"
#include "scenes/buildinitems.h"
#include "scenes/cover.h"
#include "scenes/downloadoverlay.h"
#include "scenes/languagereload.h"
#include "scenes/lib/chooselanguage.h"
#include "scenes/licensesplash.h"
#include "scenes/mainmenu.h"
#include "scenes/parentsarea.h"
#include "scenes/vrksplash.h"

namespace nolu {

// Hands one scene manager to each screen's own register function in turn, so every screen listed
// here is known to that manager once the call returns. A new shell screen needs its header
// included above and its call added to this list.
void registerShellScreens(pf::SceneManager& scenes) {
  registerBuildInItemsScene(scenes);
  registerVrkSplashScene(scenes);
  registerLicenseSplashScene(scenes);
  registerMainMenuScene(scenes);
  registerBookCoverScene(scenes);
  registerCoverScene(scenes);
  registerLanguageReloadScene(scenes);
  registerChooseLanguageOverlay(scenes);
  registerParentsAreaScene(scenes);
  registerDownloadOverlay(scenes);
}

}  // namespace nolu
