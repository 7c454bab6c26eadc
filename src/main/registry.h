#pragma once
// The composition root: everything a book, a layout or a screen can name is compiled in and
// registered by exact name in registry.cpp, one line each: item kinds, game modules, screens
// and popups, and the action callbacks.
namespace pf {
class SceneManager;
}

namespace nolu {

// Item kinds, action callbacks and game modules (app-wide tables; idempotent).
void registerModules();
// The screens and popups into an engine's scene manager (once per engine), after the modules.
void registerScenes(pf::SceneManager& scenes);

}  // namespace nolu
