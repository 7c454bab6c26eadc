#pragma once
// What every game module offers the scene layer, the triggers manager and the progress
// manager. Game modules register under "core.booksystem.scenegames." + their `gamemodule`.
#include <optional>
#include <string>

#include "core/booksystem/sceneitem.h"
#include "platform/registry.h"

namespace nolu {

class GameItem : public SceneItem {
 public:
  GameItem() { pType = "game"; }
  // Run by the action "startGame".
  virtual void startGame() {}
  std::string pGameModule;   // the `gamemodule` value ("abacus", "boardgames.checkers")
  std::optional<int> pLevel;  // 1 to 3 while a level is played; unset on some games
};

constexpr const char* kGameModulePrefix = "core.booksystem.scenegames.";

// Game modules by full name; only what is compiled in and registered here can be built.
inline pf::Registry<GameItem>& gameModules() {
  static pf::Registry<GameItem> registry("Game module");
  return registry;
}

}  // namespace nolu
