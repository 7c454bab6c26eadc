#pragma once
// The jigsaw record: the best level of each solved picture and the last level chosen,
// kept as "puzzlesdata.json" in the documents storage.
#include <memory>
#include <optional>
#include <string>

#include "platform/jsonvalue.h"
#include "platform/value.h"

namespace nolu {

// A picture of a collection ({collection, index}) or the user's own photo ("custom").
struct PuzzleId {
  std::string collection;
  int index = 0;
  bool custom = false;

  static PuzzleId picture(std::string collection, int index) { return {std::move(collection), index, false}; }
  static PuzzleId customPhoto() { return {"", 0, true}; }
  // From screen parameters: the text "custom" or a record {collection, index}; nothing else.
  static std::optional<PuzzleId> fromValue(const pf::Value& v);
  pf::Value toValue() const;
  // collection + "_" + index; empty for the user's photo.
  std::string key() const;
  bool operator==(const PuzzleId&) const = default;
};

class PuzzlesData {
 public:
  static constexpr const char* kFileName = "puzzlesdata.json";
  static constexpr int kMinLevel = 1, kMaxLevel = 5;

  // An empty record: no solved pictures, last level 1.
  PuzzlesData();
  static std::unique_ptr<PuzzlesData> create() { return std::make_unique<PuzzlesData>(); }

  // Replaces the record by the file's; without a file: no solved pictures and no last level. A
  // file that cannot be read as a record (not JSON, not an object, "pPuzzles" not an object) is
  // moved aside as "puzzlesdata.unreadable.json" ("-2", "-3"... when taken) and the record
  // starts empty, so the next write loses nothing; an entry or a last level that is not a whole
  // number 1 to 5 is left out.
  void loadFile();
  // Writes the record whole (atomically); false when it could not be written, or when an
  // unreadable file could not be kept aside (it is never overwritten).
  bool saveFile();
  // Stores the level as the picture's best, whatever was there, and writes the record; nothing
  // for the user's photo.
  void completePuzzle(const PuzzleId& id, int level);
  // The picture's stored level; nothing for the user's photo or a picture never completed.
  std::optional<int> getPuzzleLevel(const PuzzleId& id) const;
  // The last level chosen, 1 when none is stored.
  int getLastLevel() const;
  // Keeps the level as the last one chosen and writes the record.
  void setLastLevel(int level);

  // The name an unreadable file was moved to in the last load (empty when none).
  std::string keptAside;

  // {"pPuzzles": {picture key: level}, "pLevel": level (may be absent)}
  pf::JsonValue pData;  // read and changed through <nlohmann/json.hpp>

 private:
  void keepAside();
  bool saveBlocked_ = false;
};

// A stored level: a whole number 1 to 5, or a text that reads as one; nothing otherwise.
std::optional<int> puzzleLevelOf(const nlohmann::json& v);

extern PuzzlesData* gPuzzlesData;  // made by start-up

}  // namespace nolu
