#pragma once
// The content packs the app holds: one record per pack, kept as a small XML file named by the
// pack's id and ".lib" in the root of the documents storage. Packs that live on a server are
// fetched into the temporary storage and unpacked into their folder in the documents storage;
// progress and results reach listeners as application-wide "library" events.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/storage.h"
#include "platform/value.h"
#include "platform/zip.h"

namespace nolu {

struct ContentItem {
  std::string id, status, name, contenturl;
  std::optional<std::string> localcontenturl;
  std::string hash;
};

class Library {
 public:
  // The key mixed into every record's digest, unless start-up's setting gives another.
  static constexpr const char* kDefaultDigestKey = "nolu-library-key-2016";

  explicit Library(std::string embeddedItemsPath = "", std::string digestKey = kDefaultDigestKey);

  void load();
  // Creates the record and its file; a pack already held stays as it is. False when nothing
  // was added (already held, not a plain id, or the file could not be written: reported).
  bool add(const std::string& id, const std::string& name, const std::string& contenturl = "embedded");
  // Rewrites the record file with the status, then reloads. False for an id without a record
  // or a failed write (reported).
  bool updateItemStatus(const std::string& id, const std::string& status);
  void setItemStatus(const std::string& id, const std::string& status);  // memory only

  const ContentItem* getItem(const std::string& id) const;
  std::optional<std::string> getItemName(const std::string& id) const;
  std::size_t getNumItems();
  std::string getItemStatus(const std::string& id) const;  // "notpurchased" without a record
  // The storage of a pack's folder: the resource folder for embedded packs and unknown ids.
  pf::BaseDir getItemDirectory(const std::string& id) const;
  pf::BaseDir getLibraryBaseDirectory() const { return pLibraryBaseDirectory; }
  // Whether a fetched pack's content is unpacked (its folder holds "file.exists").
  bool checkFileSystem(const std::string& id) const;

  void prepareBuiltInItem(const std::string& id);
  void downloadItem(const std::string& id);
  void extractItem(const std::string& id);
  void extractFileCallback(const pf::UnpackResult& result, const std::string& id);
  std::string generateKey(const std::string& id) const;

  // The exact text of a record file.
  static std::string recordText(const ContentItem& item);

  std::string pEncryptionKey;
  std::string deviceId;  // the device's identifier, mixed into the digests
  std::string pEmbeddedItemsPath;
  pf::BaseDir pLibraryBaseDirectory = pf::BaseDir::Documents;
  std::string pLibraryFilesPath;
  std::vector<ContentItem> pItems;
  // Bounds on fetched packs.
  std::size_t maxArchiveBytes = 512u << 20;
  pf::ZipLimits zipLimits;

 private:
  bool writeRecord(const ContentItem& item);
  // Whether the record's digest is this library's for its id (a record without one passes).
  bool digestMatches(const ContentItem& item) const;
  void onDownloadNotice(const std::string& id, const pf::DownloadNotice& n);
  void raise(pf::Record fields) const;

  pf::HttpRequests requests_;  // downloads end with the library
  std::map<std::string, pf::RequestId> downloads_;  // by pack id
  std::map<std::string, std::string> statusBefore_;  // a pack's status before its download, by id
};

extern Library* gLibrary;

}  // namespace nolu
