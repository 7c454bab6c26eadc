#include "core/booksystem/screenitems.h"

#include "core/booksystem/layoutscreen.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"

namespace nolu {

namespace {

using Accept = bool (*)(const pf::DisplayObject&);

bool anyObject(const pf::DisplayObject&) { return true; }

pf::ObjectPtr findNamed(const pf::ObjectPtr& obj, const std::string& name, Accept accept) {
  if (!obj) return nullptr;
  if (obj->name == name && accept(*obj)) return obj;
  if (obj->kind() != pf::ObjectKind::Group) return nullptr;
  for (const auto& child : static_cast<pf::Group&>(*obj).children())
    if (auto found = findNamed(child, name, accept)) return found;
  return nullptr;
}

pf::ObjectPtr findIn(const pf::Scene& scene, const std::string& id, Accept accept) {
  if (auto* screen = dynamic_cast<const LayoutScreen*>(&scene)) {
    for (const auto& layer : screen->layers())
      if (auto* item = layer->getItemById(id); item && item->pDisplayGroup && accept(*item->pDisplayGroup))
        return item->pDisplayGroup;
  }
  return findNamed(scene.view, id, accept);
}

}  // namespace

std::shared_ptr<pf::DisplayObject> findSceneItem(const pf::Scene& scene, const std::string& id) {
  return findIn(scene, id, anyObject);
}

std::shared_ptr<pf::DisplayObject> findShownItem(const std::string& id) {
  if (!pf::hasEngine()) return nullptr;
  auto& sm = pf::engine().scenes();
  // A game shows several pieces of one name (a pair's two cards) and hides them as they are
  // played: the one a finger can reach comes first, then any, for "where" to say it is hidden.
  for (Accept accept : {pf::reachableOnStage, anyObject})
    for (pf::Scene* s : {sm.overlay(), sm.currentScene()})
      if (s)
        if (auto found = findIn(*s, id, accept)) return found;
  return nullptr;
}

void installScriptItemLookup() { pf::setScriptItemLookup(findShownItem); }

}  // namespace nolu
