#include "scenes/languagereload.h"

#include "scenes/screenkit.h"

namespace nolu {

void registerLanguageReloadScene(pf::SceneManager& scenes) {
  scenes.registerScene(LanguageReloadScene::kName, [] { return std::make_unique<LanguageReloadScene>(); });
}

void LanguageReloadScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  screens::goTo("scenes.mainmenu", 200);
}

}  // namespace nolu
