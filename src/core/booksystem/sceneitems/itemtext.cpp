/*
 * A set translate hook has the final word, even when it returns nothing; otherwise the localiser
 * answers.
 */
#include "core/booksystem/sceneitems/itemtext.h"

#include "core/booksystem/sceneitems/textitem.h"
#include "util/localize.h"

namespace nolu {

std::optional<std::string> itemTranslation(const XmlNode& el) {
  if (auto& hook = textItemContext().translate) return hook(el);
  return _().getTranslationFromXML(el);
}

}  // namespace nolu
