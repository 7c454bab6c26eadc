/*
 * Gives item kinds their common start: a type, an identity, and a group that beginBuild makes anew
 * only if missing.
 */
#include "core/booksystem/sceneitem.h"

#include "platform/displayobject.h"

namespace nolu {

SceneItem::SceneItem(std::string type) : pType(std::move(type)) { pDisplayGroup = pf::newGroup(); }

void SceneItem::beginBuild(const std::string& id, const XmlNodePtr& xml, SceneItem* parent) {
  pId = id;
  pItemXML = xml;
  pParentItem = parent;
  if (!pDisplayGroup) pDisplayGroup = pf::newGroup();
}

}  // namespace nolu
