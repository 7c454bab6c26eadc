#include "scenes/buildinitems.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/navigation.h"
#include "core/purchases/library.h"
#include "platform/log.h"

namespace nolu {

namespace {
constexpr const char* kFirstScene = "scene0";
}

void registerBuildInItemsScene(pf::SceneManager& scenes) {
  scenes.registerScene(BuildInItemsScene::kName, [] { return std::make_unique<BuildInItemsScene>(); });
}

void BuildInItemsScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did || !gBookManager) return;
  openTale();
}

void BuildInItemsScene::openTale() {
  removeMessage();
  pf::BaseDir dir = gLibrary ? gLibrary->getItemDirectory(kTale) : pf::BaseDir::Resource;
  gBookManager->loadFromFile("scenes.xml", std::string(kTale) + "/", dir);
  gBackTo.scene = "book";
  gBackTo.bookId = kTale;
  // An unreadable book has been reported by the reader; a book without its first scene by the
  // book manager. Either way this screen stays, and says so.
  if (!gBookManager->pScenes.empty()) gBookManager->gotoScene(kFirstScene);
  if (!gBookManager->getSceneById(kFirstScene)) showMessage();
}

void BuildInItemsScene::showMessage() {
  if (pMessage || !view) return;
  const auto& d = pf::engine().display();
  pMessage = pf::newGroup(view.get());
  auto back = pf::newRect(pMessage.get(), d.contentWidth / 2, d.contentHeight / 2, d.contentWidth, d.contentHeight);
  back->fill = {0, 0, 0, 1};
  pf::TextOptions o;
  o.text = "This book cannot be opened.\nTap to try again.";
  o.fontSize = 36;
  o.align = pf::TextAlign::Center;
  o.x = d.contentWidth / 2;
  o.y = d.contentHeight / 2;
  o.parent = pMessage.get();
  auto text = pf::newText(o);
  text->fill = {1, 1, 1, 1};
  // The file may be mended or downloaded meanwhile: a tap reads it again.
  back->addEventListener("tap", [this](pf::Event&) {
    openTale();
    return true;
  });
}

void BuildInItemsScene::removeMessage() {
  if (pMessage) pMessage->removeSelf();
  pMessage.reset();
}

}  // namespace nolu
