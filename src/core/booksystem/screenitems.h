#pragma once
// Items of the screens shown, by id, for the scripted runner's commands that take an item
// ("where", "tap-item", "drag-item", the games' "tap-on", "drag-onto"...): the overlay first,
// then the current screen. A screen's layout items are found by their id; objects a screen or
// a game makes in code are found by their display name.
#include <memory>
#include <string>

namespace pf {
class DisplayObject;
class Scene;
}  // namespace pf

namespace nolu {

// The display object of the item or named object in that scene; null when it has none.
std::shared_ptr<pf::DisplayObject> findSceneItem(const pf::Scene& scene, const std::string& id);
// In the overlay, else in the current screen; of several with that id, one a finger can reach
// (pf::reachableOnStage) before any other.
std::shared_ptr<pf::DisplayObject> findShownItem(const std::string& id);
// Gives the runner findShownItem.
void installScriptItemLookup();

}  // namespace nolu
