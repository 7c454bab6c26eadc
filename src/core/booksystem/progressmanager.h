#pragma once
// Completed games by user, book and game, kept in "usersdata.json" in the documents storage.
#include <optional>
#include <string>

#include "platform/jsonvalue.h"
#include "platform/value.h"

namespace nolu {

class GameItem;

class ProgressManager {
 public:
  static constexpr const char* kFile = "usersdata.json";

  // Reads the file. No file starts an empty record. A file that cannot be read or is not a
  // record of completions is first moved aside (see keptAside), so no later save overwrites it.
  void load();
  // Writes the whole record atomically. Refused (false) while an unreadable file could not be
  // moved aside, so it is never overwritten.
  bool save();
  // Opens the game-completed popup over the scene and records the completion.
  void gameCompleted(GameItem* gameItem, const pf::Value& score);
  // Keeps the best level of a game; nothing is recorded (or saved) without a user, book and game.
  void completeGame(const std::string& user, const std::string& bookId, const std::string& gameId,
                    std::optional<int> level);
  // The stored level of a completed game, or nothing.
  std::optional<int> isGameCompleted(const std::string& user, const std::string& bookId,
                                     const std::string& gameId);

  std::string user = "uniqueUser";
  pf::JsonValue pData = pf::JsonValue::object();  // read and changed through <nlohmann/json.hpp>
  bool loaded = false;
  // The name an unreadable progress file was moved to, when that happened in this run.
  std::string keptAside;

 private:
  bool saveBlocked_ = false;
  void keepAside(bool move);
};

extern ProgressManager* gProgressManager;

}  // namespace nolu
