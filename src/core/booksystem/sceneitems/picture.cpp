#include "core/booksystem/sceneitems/picture.h"

#include "core/booksystem/sceneitem.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"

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
  // The engine's loader reports a missing file; a layout goes on without a word.
  const bool printing = pf::printEnabled();
  pf::setPrintEnabled(false);
  auto img = pf::newImage(parent, resourcesPath + std::string(*file), baseDir, *w, *h);
  pf::setPrintEnabled(printing);
  if (img) img->blendMode = pf::blendModeFromName(blend);
  return img;
}

}  // namespace nolu
