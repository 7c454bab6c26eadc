#pragma once
// Loading the picture of an image-like item without a diagnostic: layouts go on without it.
#include <memory>
#include <string>

#include "platform/basedir.h"
#include "platform/fwd.h"
#include "util/xmlparser.h"

namespace nolu {

// The element's `file` child text, or else the element's own text; null when there is none.
const std::string_view* pictureFile(const XmlNode& el);

// resourcesPath + file in baseDir at width x height with the blend mode, inserted into parent;
// null when the file name, the size or the file itself is missing.
std::shared_ptr<pf::Image> loadPicture(pf::Group* parent, const XmlNode& el, const std::string& resourcesPath,
                                       pf::BaseDir baseDir, const std::string& blend);

}  // namespace nolu
