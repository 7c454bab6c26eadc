#pragma once
// The jigsaw record: the best level of each solved picture and the last level chosen,
// kept as "puzzlesdata.json" in the documents storage.
#include <memory>

#include "platform/jsonvalue.h"

namespace nolu {

class PuzzlesData {
 public:
  static constexpr const char* kFileName = "puzzlesdata.json";

  // An empty record: no solved pictures, last level 1.
  PuzzlesData();
  static std::unique_ptr<PuzzlesData> create() { return std::make_unique<PuzzlesData>(); }

  // Replaces the record by the file's; without a (readable) file: no solved pictures and no
  // last level.
  void loadFile();

  // {"pPuzzles": {picture key: level}, "pLevel": level (may be absent)}
  pf::JsonValue pData;  // read and changed through <nlohmann/json.hpp>
};

extern PuzzlesData* gPuzzlesData;  // made by start-up

}  // namespace nolu
