#pragma once
// The content packs the app holds. Every pack of this configuration ships in the resource folder.
#include <string>
#include <vector>

#include "platform/storage.h"

namespace nolu {

struct ContentItem {
  std::string id, status, name, contenturl;
};

class Library {
 public:
  explicit Library(std::string embeddedItemsPath = "") : pEmbeddedItemsPath(std::move(embeddedItemsPath)) {}
  void load() {}
  // A pack already held stays as it is.
  void add(const std::string& id, const std::string& name, const std::string& contenturl = "embedded");
  const ContentItem* getItem(const std::string& id) const;
  // The storage of a pack's folder: the resource folder for embedded packs and unknown ids.
  pf::BaseDir getItemDirectory(const std::string& id) const;

  std::string pEmbeddedItemsPath;
  std::vector<ContentItem> pItems;
};

extern Library* gLibrary;

}  // namespace nolu
