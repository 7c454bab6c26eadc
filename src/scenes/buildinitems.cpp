#include "scenes/buildinitems.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/navigation.h"
#include "core/purchases/library.h"

namespace nolu {

void registerBuildInItemsScene(pf::SceneManager& scenes) {
  scenes.registerScene(BuildInItemsScene::kName, [] { return std::make_unique<BuildInItemsScene>(); });
}

void BuildInItemsScene::show(pf::SceneEvent& e) {
  if (e.phase != "did" || !gBookManager) return;
  pf::BaseDir dir = gLibrary ? gLibrary->getItemDirectory(kTale) : pf::BaseDir::Resource;
  gBookManager->loadFromFile("scenes.xml", std::string(kTale) + "/", dir);
  gBackTo.scene = "book";
  gBackTo.bookId = kTale;
  gBookManager->gotoScene("scene0");
}

}  // namespace nolu
