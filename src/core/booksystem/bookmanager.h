#pragma once
// The open book: its file "scenes.xml", the list of its scenes and the current one, the moves
// between scenes through the loading scene, and the editor's save with a dated backup.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage.h"
#include "util/xmlparser.h"

namespace pf {
class Value;
}

namespace nolu {

// Every change of book scene passes through the loading screen, registered under this name.
constexpr const char* kLoadingSceneName = "core.booksystem.scenes.loading";
// The scene module that shows a book scene of a `type` ("bookscene", "memory").
std::string sceneModuleForType(const std::string& type);

// The loading screen as the book manager reaches it: a request that arrives while it is the
// current screen is handed to it.
class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  virtual void retarget(const pf::Value& params) = 0;
};

// Opens a book scene's element (params `sceneXML`, `forceNotEdition`) through a loading screen
// built anew, or hands it to the loading screen that is current.
void openLoadingScene(const pf::Value& params);

// "gotoScene", "startReading", "gotoPage", "startGame" and "notifyProgManager" into the callback
// table.
void registerBookCallbacks();

struct SceneEntry {
  std::string id;
  std::string type;
  XmlNodePtr XML;
};

class BookManager {
 public:
  // Reads folder + file from the storage; when missing or unreadable, prints and leaves no book
  // loaded (no id, no document, no scenes, no current scene).
  void loadFromFile(const std::string& file, const std::string& folder, pf::BaseDir storage);
  void parseBook(const XmlNodePtr& document);
  // Writes the edited book into its folder of the documents storage, the previous file moved to
  // a dated backup first. False (printed) when nothing could be written; the old file stays.
  bool saveBookToFile();
  void gotoScene(const std::string& sceneId, bool forceNotEdition = false);
  // True when there is no scene in that direction (nothing changes).
  bool gotoNextScene();
  bool gotoPreviousScene();
  void startReading();
  // The scene element and its position from 1, or nothing.
  std::optional<std::pair<XmlNodePtr, int>> getSceneById(const std::string& id) const;
  std::vector<std::string> getScenesId() const;
  const SceneEntry* getCurrentScene() const;
  std::optional<std::string> getCurrentSceneName() const;
  bool isCurrentSceneBrowsable() const;
  std::string getAuthor() const;
  std::string getTitle() const;
  std::string getCollection() const;
  std::string getDescription() const;

  std::string pId;
  XmlNodePtr pAuthor, pTitle, pDescription, pCollection;
  XmlNodePtr pBookXML;
  std::vector<SceneEntry> pScenes;
  int pCurrentScene = 0;
  std::string pSceneId, pSceneType;
  std::string pResourcesPath;
  pf::BaseDir pBasePath = pf::BaseDir::Documents;

  // The backup name for a time stamp: "backup_" + "%Y%m%d_%Hh%Mm%Ss" + ".xml".
  static std::string backupName(int year, int month, int day, int hour, int minute, int second);
  // A book id can name a folder only when it is letters, digits, "_" and "-".
  static bool isPlainName(const std::string& id);

 private:
  std::string translated(const XmlNodePtr& el) const;
  void forgetBook();
};

extern BookManager* gBookManager;

}  // namespace nolu
