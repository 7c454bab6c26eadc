#pragma once
// Everything the XML can name is compiled in and registered here by exact name: item kinds,
// action callbacks, scene modules and game modules.
namespace pf {
class SceneManager;
}

namespace nolu {

// Item kinds, action callbacks and game modules (app-wide tables; idempotent).
void registerModules();
// Scene modules into an engine's scene manager (once per engine).
void registerScenes(pf::SceneManager& scenes);

}  // namespace nolu
