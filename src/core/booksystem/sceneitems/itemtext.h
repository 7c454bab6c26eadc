#pragma once
// The text of an item element's `translation` children in the app's language, for the item
// kinds that show a label (simple text, button).
#include <optional>
#include <string>

#include "util/xmlparser.h"

namespace nolu {

// The text item's translate hook when one is set, else the app's localiser, else the English
// (or only) translation; nothing when the element has no `translation` child.
std::optional<std::string> itemTranslation(const XmlNode& element);

}  // namespace nolu
