/*
 * Turns a book document into a flat scene list and keeps a 1-based position in it, where 0 means
 * no current scene. The next and previous moves shift that position and end in gotoScene, which
 * records the scene and passes its element to openLoadingScene. A load has to succeed before
 * moving or saving has anything to work on. Saving writes the document held in pBookXML, not the
 * scene list, into a folder named by the book's id.
 */
#include "core/booksystem/bookmanager.h"

#include <cctype>
#include <cstdio>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/soundmanager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "util/localize.h"

namespace nolu {

BookManager* gBookManager = nullptr;

// The type is appended unchecked, so it must match a registered module: "memory" gives
// "core.booksystem.scenes.memory".
std::string sceneModuleForType(const std::string& type) { return "core.booksystem.scenes." + type; }

void openLoadingScene(const pf::Value& params) {
  auto& sm = pf::engine().scenes();
  if (sm.currentName() == kLoadingSceneName) {
    // Restarting the loading screen from within itself is avoided: the running one just gets the
    // new target, so the latest request wins.
    if (auto* loading = dynamic_cast<SceneLoader*>(sm.currentScene())) {
      loading->retarget(params);
      return;
    }
  }
  pf::SceneOptions opts;
  opts.effect = "fade";
  opts.time = 200;
  opts.params = params;
  // Removing any earlier instance first makes gotoScene build the screen afresh with these params.
  sm.removeScene(kLoadingSceneName);
  sm.gotoScene(kLoadingSceneName, opts);
}

void BookManager::loadFromFile(const std::string& file, const std::string& folder, pf::BaseDir storage) {
  // Folder and storage are set before any check and survive forgetBook, so after a failed load
  // they already name the new place. The folder is joined to the file as is and must end in "/".
  pBasePath = storage;
  pResourcesPath = folder;
  pScenes.clear();
  auto& st = pf::engine().storage();
  std::string path = folder + file;
  if (!st.exists(path, storage)) {
    pf::print("[Book Manager] - Error: Book file doesn't exist: " + file);
    forgetBook();
    return;
  }
  auto doc = XmlParser().loadFile(path, storage);
  if (!doc) {  // the reader printed why
    forgetBook();
    return;
  }
  if (!doc->child("book")) {
    pf::print("[Book Manager] - Error: Not a book file: " + file);
    forgetBook();
    return;
  }
  pBookXML = doc;
  parseBook(doc);
  if (pScenes.empty()) pf::print("[Book Manager] - Error: Book without scenes: " + file);
}

// A failed load leaves no book at all: the previous book's id, document and current scene
// would otherwise pair with the new folder, and a save would write the old book as this one.
void BookManager::forgetBook() {
  pId.clear();
  pAuthor = pTitle = pDescription = pCollection = nullptr;
  pBookXML = nullptr;
  pScenes.clear();
  pCurrentScene = 0;
  pSceneId.clear();
  pSceneType.clear();
}

// Fills the fields from the document but does not set pBookXML; loadFromFile does that before
// calling, and saveBookToFile depends on it.
void BookManager::parseBook(const XmlNodePtr& document) {
  pScenes.clear();
  auto book = document ? document->child("book") : nullptr;
  if (!book) {  // nothing of an earlier book may pass for this one
    forgetBook();
    return;
  }
  pId = book->attrOr("id");
  pAuthor = book->child("author");
  pTitle = book->child("title");
  pDescription = book->child("description");
  pCollection = book->child("collection");
  if (auto scenes = book->child("scenes")) {
    for (const auto& s : scenes->childList("scene")) {
      pScenes.push_back({s->attrOr("id"), s->attrOr("type"), s});
    }
  }
}

// Zero-padded fields give names of equal length that sort by time: 9:07:02 becomes "09h07m02s".
std::string BookManager::backupName(int year, int month, int day, int hour, int minute, int second) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "backup_%04d%02d%02d_%02dh%02dm%02ds.xml", year, month, day, hour, minute,
                second);
  return buf;
}

// Dots, slashes and spaces are refused, so "../x" fails, and so does an empty id. The characters
// are read as unsigned because isalnum is undefined for negative values.
bool BookManager::isPlainName(const std::string& id) {
  if (id.empty()) return false;
  for (unsigned char c : id) {
    if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
  }
  return true;
}

// Works in three steps: write the new text beside the old file, rename the old file to a backup,
// rename the new file into place. Only the "book" element is written, not the whole document.
bool BookManager::saveBookToFile() {
  auto book = pBookXML ? pBookXML->child("book") : nullptr;
  if (!book) {
    pf::print("[Book Manager] - Error: No book to save");
    return false;
  }
  // The id comes from a file: it names a folder only when it cannot point anywhere else.
  if (!isPlainName(pId)) {
    pf::print("[Book Manager] - Error: Book id is not a valid folder name: " + pId);
    return false;
  }
  auto& st = pf::engine().storage();
  const auto docs = pf::BaseDir::Documents;
  const std::string folder = pId + "/";
  const std::string target = folder + "scenes.xml";
  const std::string fresh = folder + "scenes.xml.new";
  if (!st.makeDirectory(pId, docs)) {
    pf::print("[Book Manager] - Error: Cannot create the book folder: " + pId);
    return false;
  }
  // The new text is complete on disk before the old file is touched.
  if (!st.writeAtomic(fresh, XmlParser().toString(*book), docs)) {
    pf::print("[Book Manager] - Error: Cannot write the book: " + target);
    return false;
  }
  int y, mo, d, h, mi, s;
  pf::engine().wallClock().localTime(y, mo, d, h, mi, s);
  std::string backup;
  if (st.exists(target, docs)) {
    // An empty backup name means there is nothing to put back if the last rename fails.
    backup = folder + backupName(y, mo, d, h, mi, s);
    // Two saves in one second keep both backups.
    for (int n = 2; st.exists(backup, docs); ++n) {
      backup = folder + backupName(y, mo, d, h, mi, s);
      // The counter goes in before the four characters of ".xml", so a second save in the same
      // second ends in "_2.xml" and a third in "_3.xml".
      backup.insert(backup.size() - 4, "_" + std::to_string(n));
    }
    // A failed backup does not stop the save; clearing the name keeps the rollback below from
    // renaming a file that was never made.
    if (!st.rename(target, backup, docs)) {
      pf::print("Impossible to make backup ", "rename failed: " + target);
      backup.clear();
    }
  } else {
    // The normal case on a book's first save: the message is printed and the save goes on.
    pf::print("Impossible to make backup ", target + ": No such file or directory");
  }
  if (!st.rename(fresh, target, docs)) {
    if (!backup.empty()) st.rename(backup, target, docs);  // put the previous book back
    st.remove(fresh, docs);
    pf::print("[Book Manager] - Error: Cannot write the book: " + target);
    return false;
  }
  return true;
}

// Scans in document order, so the first of several scenes with the same id wins. The position is
// index + 1, ready to be stored in pCurrentScene.
std::optional<std::pair<XmlNodePtr, int>> BookManager::getSceneById(const std::string& id) const {
  for (std::size_t i = 0; i < pScenes.size(); ++i) {
    if (pScenes[i].id == id) return std::make_pair(pScenes[i].XML, static_cast<int>(i) + 1);
  }
  return std::nullopt;
}

// An unknown id changes nothing. Otherwise the current scene is recorded before the loading screen
// opens, so during the fade the manager already reports the target and not what is on screen.
void BookManager::gotoScene(const std::string& sceneId, bool forceNotEdition) {
  auto found = getSceneById(sceneId);
  if (!found) {
    pf::print("[Book Manager] - Error: Scene not found: " + sceneId);
    return;
  }
  pCurrentScene = found->second;
  pSceneId = pScenes[pCurrentScene - 1].id;
  pSceneType = pScenes[pCurrentScene - 1].type;
  // The record above is what is shown: a request made while an earlier one is still on its
  // way replaces it (see openLoadingScene).
  openLoadingScene(pf::Record{{"sceneXML", pf::Value::fromAny(found->first)}, {"forceNotEdition", forceNotEdition}});
}

bool BookManager::gotoNextScene() {
  // With three scenes, position 3 returns true and stays; position 0, no current scene, moves to
  // the first.
  if (pCurrentScene >= static_cast<int>(pScenes.size())) return true;
  // The animation manager stays stopped after this and ignores addAnimation until its init runs
  // again.
  if (gCodeAnimationsManager) gCodeAnimationsManager->clear();
  if (gSoundManager) {
    gSoundManager->stopMusic();
    gSoundManager->stopAmbience();
  }
  ++pCurrentScene;
  gotoScene(pScenes[pCurrentScene - 1].id);
  return false;
}

bool BookManager::gotoPreviousScene() {
  // Position 0 also returns true, so with no current scene there is nothing to go back to.
  if (pCurrentScene <= 1) return true;
  --pCurrentScene;
  gotoScene(pScenes[pCurrentScene - 1].id);
  return false;
}

void BookManager::startReading() {
  // Position 0 makes getCurrentScene return null until the next gotoScene.
  pCurrentScene = 0;
  pSceneType.clear();
  if (auto* audio = pf::engine().audio()) audio->stop(0);
  pf::SceneOptions opts;
  opts.effect = "fade";
  opts.time = 200;
  // The activities screen gets the id remembered in gBackTo, not the pId read from the book file.
  opts.params = pf::Record{{"bookId", gBackTo.bookId}};
  pf::engine().scenes().gotoScene("scenes.bookactivities", opts);
}

std::vector<std::string> BookManager::getScenesId() const {
  std::vector<std::string> ids;
  for (auto& s : pScenes) ids.push_back(s.id);
  return ids;
}

// The range check covers position 0 and a position beyond the end of a shorter list. The pointer
// refers into pScenes, so it must not be kept across a load.
const SceneEntry* BookManager::getCurrentScene() const {
  if (pCurrentScene < 1 || pCurrentScene > static_cast<int>(pScenes.size())) return nullptr;
  return &pScenes[pCurrentScene - 1];
}

std::optional<std::string> BookManager::getCurrentSceneName() const {
  if (auto* s = getCurrentScene()) return s->id;
  return std::nullopt;
}

bool BookManager::isCurrentSceneBrowsable() const {
  auto* s = getCurrentScene();
  // A missing "browse" attribute counts as 0, so a scene is browsable only when it says 1.
  return s && s->XML && numberAttr(*s->XML, "browse", 0) == 1;
}

// The author is the element's plain text, while title, collection and description go through
// translation.
std::string BookManager::getAuthor() const { return pAuthor ? pAuthor->valueOr() : std::string(); }

// A missing element and a missing translation both give an empty string, so callers cannot tell
// them apart.
std::string BookManager::translated(const XmlNodePtr& el) const {
  if (!el) return {};
  return _().getTranslationFromXML(*el).value_or("");
}

std::string BookManager::getTitle() const { return translated(pTitle); }
std::string BookManager::getCollection() const { return translated(pCollection); }
std::string BookManager::getDescription() const { return translated(pDescription); }

}  // namespace nolu
