/*
 * Clears away the screen before it and goes straight on to the main menu once shown.
 */
#include "scenes/languagereload.h"

#include "scenes/screenkit.h"

namespace nolu {

void LanguageReloadScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  screens::goTo("scenes.mainmenu", 200);
}

}  // namespace nolu
