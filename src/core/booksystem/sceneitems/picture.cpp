#include "core/booksystem/sceneitems/picture.h"

#include "core/booksystem/sceneitem.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace nolu {

const std::string_view* pictureFile(const XmlNode& el) {
  if (el.hasChild("file")) return el.childValue("file");
  return el.value();
}

std::shared_ptr<pf::Image> loadPicture(pf::Group* parent, const XmlNode& el, const std::string& resourcesPath,
                                       pf::BaseDir baseDir, const std::string& blend) {
  const std::string_view* file = pictureFile(el);
  if (!file || file->empty()) return nullptr;
  const auto w = readNumber(el.attr("width")), h = readNumber(el.attr("height"));
  if (!w || !h) return nullptr;
  const std::string path = resourcesPath + std::string(*file);
  // A name that leaves its book is refused aloud, as a sound's is (the storage says so).
  if (!pf::engine().storage().safePath(path, baseDir)) return nullptr;
  // The engine's loader reports a missing file; a layout goes on without a word.
  const bool printing = pf::printEnabled();
  pf::setPrintEnabled(false);
  auto img = pf::newImage(parent, path, baseDir, *w, *h);
  pf::setPrintEnabled(printing);
  if (img) img->blendMode = pf::blendModeFromName(blend);
  return img;
}

}  // namespace nolu
