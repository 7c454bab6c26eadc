#include "core/booksystem/bookscript.h"

#include <optional>
#include <ostream>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/sceneitem.h"
#include "core/booksystem/scenes/loadingscene.h"
#include "core/purchases/library.h"
#include "core/booksystem/navigation.h"
#include "util/globalhelpers.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"

namespace nolu {

namespace {

// The id of the book scene on the screen: the current scene when it hosts a book scene and no
// fade is running; nothing otherwise.
std::optional<std::string> shownSceneId() {
  auto& sm = pf::engine().scenes();
  if (sm.inTransition()) return std::nullopt;
  auto* host = dynamic_cast<HostScene*>(sm.currentScene());
  if (!host || !host->pId) return std::nullopt;
  return host->pId;
}

// The book manager's current scene is sceneId, and that scene is the one fully shown.
bool bookSceneShown(const std::string& sceneId) {
  if (!gBookManager) return false;
  auto name = gBookManager->getCurrentSceneName();
  if (!name || *name != sceneId) return false;
  auto& sm = pf::engine().scenes();
  auto* entry = gBookManager->getCurrentScene();
  if (!entry || sm.currentName() != LoadingScene::moduleForType(entry->type)) return false;
  return shownSceneId() == sceneId;
}

// Loads a pack's book as a book cover does and opens one of its scenes (the first by default).
pf::ScriptStatus openBook(pf::ScriptCommand& c) {
  if (c.args.empty() || c.args.size() > 2) return c.fail("open-book needs PACK [SCENEID]");
  if (!gBookManager) return c.fail("open-book: no book manager");
  const std::string& pack = c.args[0];
  pf::BaseDir dir = gLibrary ? gLibrary->getItemDirectory(pack) : pf::BaseDir::Resource;
  gBookManager->loadFromFile("scenes.xml", pack + "/", dir);
  if (gBookManager->pScenes.empty()) return c.fail("open-book: the book " + pack + " has no scenes");
  const std::string id = c.args.size() > 1 ? c.args[1] : gBookManager->pScenes.front().id;
  if (!gBookManager->getSceneById(id)) return c.fail("open-book: the book " + pack + " has no scene " + id);
  stopMainMusic();
  gBookManager->gotoScene(id);
  gBackTo = BackTo{"book", pack};
  return pf::ScriptStatus::Continue;
}

}  // namespace

void registerBookScriptCommands() {
  pf::addScriptCommand("scene", [](pf::ScriptCommand& c) {
    auto status = pf::ScriptRunner::builtin("scene")(c);
    if (gBookManager) {
      if (auto name = gBookManager->getCurrentSceneName()) c.out << "book-scene: " << gBookManager->pId << " " << *name << "\n";
    }
    return status;
  });
  pf::addScriptCommand("expect-book-scene", [](pf::ScriptCommand& c) {
    if (c.args.empty()) return c.fail("expect-book-scene needs a scene id");
    if (bookSceneShown(c.args[0])) return pf::ScriptStatus::Continue;
    std::string now = gBookManager && gBookManager->getCurrentSceneName() ? *gBookManager->getCurrentSceneName() : "none";
    return c.fail("expected book scene " + c.args[0] + ", current " + now + ", shown " + shownSceneId().value_or("none") +
                  " in " + pf::engine().scenes().currentName());
  });
  pf::addScriptCommand("open-book", openBook);
  pf::addScriptCommand("goto-book-scene", [](pf::ScriptCommand& c) {
    if (c.args.empty()) return c.fail("goto-book-scene needs a scene id");
    if (gBookManager) gBookManager->gotoScene(c.args[0]);
    return pf::ScriptStatus::Continue;
  });
}

}  // namespace nolu
