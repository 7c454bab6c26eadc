#include "core/booksystem/bookscript.h"

#include <optional>
#include <ostream>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/sceneitem.h"
#include "core/purchases/library.h"
#include "core/booksystem/navigation.h"
#include "util/globalhelpers.h"
#include "platform/engine.h"
#include "platform/log.h"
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
  if (!entry || sm.currentName() != sceneModuleForType(entry->type)) return false;
  return shownSceneId() == sceneId;
}

// Loads a pack's book as a book cover does and opens one of its scenes (the first by default);
// an empty string when it did, else what went wrong.
std::string openPackBook(const std::string& pack, const std::optional<std::string>& sceneId) {
  if (!gBookManager) return "no book manager";
  pf::BaseDir dir = gLibrary ? gLibrary->getItemDirectory(pack) : pf::BaseDir::Resource;
  gBookManager->loadFromFile("scenes.xml", pack + "/", dir);
  if (gBookManager->pScenes.empty()) return "the book " + pack + " has no scenes";
  const std::string id = sceneId.value_or(gBookManager->pScenes.front().id);
  if (!gBookManager->getSceneById(id)) return "the book " + pack + " has no scene " + id;
  stopMainMusic();
  gBookManager->gotoScene(id);
  gBackTo = BackTo{"book", pack};
  return "";
}

std::optional<std::string> sceneArg(const pf::ScriptCommand& c) {
  return c.args.size() > 1 ? std::optional<std::string>(c.args[1]) : std::nullopt;
}

pf::ScriptStatus openBook(pf::ScriptCommand& c) {
  if (c.args.empty() || c.args.size() > 2) return c.fail("open-book needs PACK [SCENEID]");
  const std::string error = openPackBook(c.args[0], sceneArg(c));
  return error.empty() ? pf::ScriptStatus::Continue : c.fail("open-book: " + error);
}

// Registers a pack whose archive lies at URL, as a purchase does; the name is the rest of the
// line (the id when there is none).
pf::ScriptStatus libraryAdd(pf::ScriptCommand& c) {
  if (c.args.size() < 2) return c.fail("library-add needs PACK URL [NAME]");
  if (!gLibrary) return c.fail("library-add: no content library");
  std::string name;
  for (std::size_t i = 2; i < c.args.size(); ++i) name += (name.empty() ? "" : " ") + c.args[i];
  if (name.empty()) name = c.args[0];
  if (!gLibrary->getItem(c.args[0]) && !gLibrary->add(c.args[0], name, c.args[1]))
    return c.fail("library-add: the pack " + c.args[0] + " was not added");
  return pf::ScriptStatus::Continue;
}

// Fetches a pack through the download overlay; when it is in place its book opens as with
// open-book (a book that does not open is printed, and a later expect-book-scene fails).
pf::ScriptStatus downloadBook(pf::ScriptCommand& c) {
  if (c.args.empty() || c.args.size() > 2) return c.fail("download-book needs PACK [SCENEID]");
  const std::string pack = c.args[0];
  const std::optional<std::string> scene = sceneArg(c);
  pf::SceneOptions opts;
  opts.params = pf::Record{{"itemId", pack}, {"downloadedCallback", pf::Callback([pack, scene](const pf::Value&) {
                              const std::string error = openPackBook(pack, scene);
                              if (!error.empty()) pf::print("download-book:", error);
                            })}};
  if (!pf::engine().scenes().showOverlay("scenes.downloadoverlay", opts))
    return c.fail("download-book: the download overlay is not registered");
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
  pf::addScriptCommand("library-add", libraryAdd);
  pf::addScriptCommand("download-book", downloadBook);
  pf::addScriptCommand("goto-book-scene", [](pf::ScriptCommand& c) {
    if (c.args.empty()) return c.fail("goto-book-scene needs a scene id");
    if (gBookManager) gBookManager->gotoScene(c.args[0]);
    return pf::ScriptStatus::Continue;
  });
}

}  // namespace nolu
