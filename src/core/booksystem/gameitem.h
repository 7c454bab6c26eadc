#pragma once
// What every game module offers the scene layer, the triggers manager and the progress
// manager. Game modules register under "core.booksystem.scenegames." + their `gamemodule`.
#include <functional>
#include <memory>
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

// Game modules by full name; only what is compiled in and registered (main/registry.cpp) can be
// built.
inline pf::Registry<GameItem>& gameModules() {
  static pf::Registry<GameItem> registry("Game module");
  return registry;
}
// Registers a game under its `gamemodule` value ("abacus"); one line at the composition root.
template <class T>
void registerGame(const std::string& gameModule) {
  gameModules().add(kGameModulePrefix + gameModule, [] { return std::make_unique<T>(); });
}

// Game events ("startgame", "gameOK", ...) go out through here, so that one hook sees them all
// in the order they are raised (the scripted runner prints them).
using GameEventLog = std::function<void(const GameItem& game, const pf::Event& event)>;
void setGameEventLog(GameEventLog log);  // null: no log
// Names the event, logs it, and dispatches it on the game's display group; whether a listener
// consumed it. Nothing when the game has no group.
bool dispatchGameEvent(GameItem& game, pf::Event& event);
// "gameOK iteration=2 maxiterations=5": the name, then each field as key=value in key order.
std::string gameEventText(const pf::Event& event);

}  // namespace nolu
