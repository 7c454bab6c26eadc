#include "core/booksystem/bookscript.h"

#include <ostream>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/scenes/loadingscene.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"

namespace nolu {

namespace {

// The book scene that is current and fully shown, if any.
bool bookSceneShown(const std::string& sceneId) {
  if (!gBookManager) return false;
  auto name = gBookManager->getCurrentSceneName();
  if (!name || *name != sceneId) return false;
  auto& sm = pf::engine().scenes();
  auto* entry = gBookManager->getCurrentScene();
  return !sm.inTransition() && entry && sm.currentName() == LoadingScene::moduleForType(entry->type);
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
    return c.fail("expected book scene " + c.args[0] + ", current " + now + " in " + pf::engine().scenes().currentName());
  });
  pf::addScriptCommand("goto-book-scene", [](pf::ScriptCommand& c) {
    if (c.args.empty()) return c.fail("goto-book-scene needs a scene id");
    if (gBookManager) gBookManager->gotoScene(c.args[0]);
    return pf::ScriptStatus::Continue;
  });
}

}  // namespace nolu
