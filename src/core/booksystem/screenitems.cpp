#include "core/booksystem/screenitems.h"

#include "core/booksystem/layoutscreen.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"

namespace nolu {

namespace {

pf::ObjectPtr findNamed(const pf::ObjectPtr& obj, const std::string& name) {
  if (!obj) return nullptr;
  if (obj->name == name) return obj;
  if (obj->kind() != pf::ObjectKind::Group) return nullptr;
  for (const auto& child : static_cast<pf::Group&>(*obj).children())
    if (auto found = findNamed(child, name)) return found;
  return nullptr;
}

}  // namespace

std::shared_ptr<pf::DisplayObject> findSceneItem(const pf::Scene& scene, const std::string& id) {
  if (auto* screen = dynamic_cast<const LayoutScreen*>(&scene)) {
    for (const auto& layer : screen->layers())
      if (auto* item = layer->getItemById(id); item && item->pDisplayGroup) return item->pDisplayGroup;
  }
  return findNamed(scene.view, id);
}

std::shared_ptr<pf::DisplayObject> findShownItem(const std::string& id) {
  if (!pf::hasEngine()) return nullptr;
  auto& sm = pf::engine().scenes();
  for (pf::Scene* s : {sm.overlay(), sm.currentScene()})
    if (s)
      if (auto found = findSceneItem(*s, id)) return found;
  return nullptr;
}

void installScriptItemLookup() { pf::setScriptItemLookup(findShownItem); }

}  // namespace nolu
