#include "scenes/puzzlegame/puzzlesdata.h"

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/storage.h"

namespace nolu {

PuzzlesData* gPuzzlesData = nullptr;

PuzzlesData::PuzzlesData() : pData(nlohmann::json{{"pPuzzles", nlohmann::json::object()}, {"pLevel", 1}}) {}

void PuzzlesData::loadFile() {
  auto loaded = pf::engine().storage().loadJson(kFileName, pf::BaseDir::Documents);
  pData = (loaded && loaded->is_object()) ? std::move(*loaded) : nlohmann::json::object();
  if (!pData.contains("pPuzzles") || !pData["pPuzzles"].is_object())
    pData["pPuzzles"] = nlohmann::json::object();
}

}  // namespace nolu
