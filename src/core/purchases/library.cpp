#include "core/purchases/library.h"

#include "platform/log.h"

namespace nolu {

Library* gLibrary = nullptr;

void Library::add(const std::string& id, const std::string& name, const std::string& contenturl) {
  if (getItem(id)) {
    pf::print("Item already in the library");
    return;
  }
  pItems.push_back({id, contenturl == "embedded" ? "ready" : "purchased", name, contenturl});
}

const ContentItem* Library::getItem(const std::string& id) const {
  for (auto& i : pItems)
    if (i.id == id) return &i;
  return nullptr;
}

pf::BaseDir Library::getItemDirectory(const std::string& id) const {
  auto* item = getItem(id);
  if (!item || item->contenturl == "embedded") return pf::BaseDir::Resource;
  return pf::BaseDir::Documents;
}

}  // namespace nolu
