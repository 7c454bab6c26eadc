/*
 * Loads a particle effect, named by the element's text, into the item's group and passes start,
 * pause and stop on to it. Each of those goes through live(), so a missing or already destroyed
 * emitter turns the call into a no-op.
 */
#include "core/booksystem/sceneitems/emitteritem.h"

#include "platform/engine.h"
#include "platform/particleloader.h"

namespace nolu {

namespace {

// Works on positions of the first and last characters that are not blank: for "  snow\n" these are
// 2 and 5, so 4 characters are kept. Blank text gives an empty string.
std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

// The element's own text; a `file` child only when the element has no text, which is how the
// editor leaves an element it has added a transition to.
std::string particleName(const XmlNode& el) {
  std::string name = el.value() ? trimmed(*el.value()) : std::string();
  if (auto* file = el.childValue("file"); name.empty() && file) name = trimmed(*file);
  return name;
}

}  // namespace

EmitterItem::EmitterItem() : SceneItem("emitter") {}

EmitterItem::~EmitterItem() { destroy(); }

pf::GroupPtr EmitterItem::build(const std::string& id, const XmlNodePtr& xml, const std::string&, pf::BaseDir,
                                SceneItem* parent) {
  beginBuild(id, xml, parent);
  // In the editor a small square marks the item's origin, whether or not an emitter loads.
  if (pf::engine().scenes().currentName().find("editorscene") != std::string::npos) {
    marker = pf::newRect(pDisplayGroup.get(), 0, 0, 30, 30);
    marker->fill = {0.5f, 0.8f, 0.5f, 1};
  }
  const std::string name = xml ? particleName(*xml) : std::string();
  // The name "snow" loads "library/particles/snow.json"; an empty name loads nothing.
  if (!name.empty()) pEmitter = pf::loadEmitter(pDisplayGroup.get(), kFolder + name + ".json", pf::BaseDir::Resource);
  pDisplayGroup->anchorChildren = true;
  return pDisplayGroup;
}

void EmitterItem::start() {
  if (auto* e = live()) e->start();
}

void EmitterItem::pause() {
  if (auto* e = live()) e->pause();
}

void EmitterItem::stop() {
  if (auto* e = live()) e->stop();
}

void EmitterItem::destroy() {
  removeDisplayObject(pEmitter);
  removeDisplayObject(marker);
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
