#pragma once
// Completed games by user, book and game, kept in "usersdata.json" in the documents storage.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/value.h"

namespace nolu {

class GameItem;

class ProgressManager {
 public:
  void load();
  void save();
  // Opens the game-completed popup over the scene and records the completion.
  void gameCompleted(GameItem* gameItem, const pf::Value& score);
  void completeGame(const std::string& user, const std::string& bookId, const std::string& gameId, int level);
  // The stored level of a completed game, or nothing.
  std::optional<int> isGameCompleted(const std::string& user, const std::string& bookId,
                                     const std::string& gameId) const;

  std::string pUser = "uniqueUser";
  nlohmann::json pData = nlohmann::json::object();
};

extern ProgressManager* gProgressManager;

}  // namespace nolu
