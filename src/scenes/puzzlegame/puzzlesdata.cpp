/*
 * Holds the jigsaw record as one JSON object in memory and mirrors it to a file in the documents
 * folder. Loading starts from an empty object and copies in only levels that pass puzzleLevelOf,
 * so other fields of the file are gone after the next save. The two setters change the object and
 * write the whole file straight away. An unusable file is renamed before anything is written; when
 * the rename fails, saving stays blocked until the next load.
 */
#include "scenes/puzzlegame/puzzlesdata.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/jsonread.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "util/booknumber.h"

namespace nolu {

PuzzlesData* gPuzzlesData = nullptr;

namespace {
constexpr pf::BaseDir kDir = pf::BaseDir::Documents;
// Twenty pictures and one number: anything near this size is not a record of ours.
constexpr pf::JsonLimits kLimits{1u << 20, 8};
}  // namespace

// Screen parameters arrive untyped, so each field's type is checked before it is read, and a wrong
// one gives nothing instead of a default picture.
std::optional<PuzzleId> PuzzleId::fromValue(const pf::Value& v) {
  if (v.isString()) {
    if (v.asString() == "custom") return customPhoto();
    return std::nullopt;
  }
  if (!v.isRecord() || !v["collection"].isString() || !v["index"].isNumber()) return std::nullopt;
  const double index = v["index"].asNumber();
  const std::string collection = v["collection"].asString();
  // The collection becomes part of a file path: a plain folder name only.
  if (collection.empty() || collection.find_first_of("/\\.") != std::string::npos) return std::nullopt;
  // The cast below sees only whole numbers from 1 to 999: 2.5 floors to 2 and is refused, and a
  // NaN is refused because it never equals itself.
  if (std::floor(index) != index || index < 1 || index > 999) return std::nullopt;
  return picture(collection, static_cast<int>(index));
}

pf::Value PuzzleId::toValue() const {
  if (custom) return pf::Value("custom");
  return pf::Value(pf::Record{{"collection", collection}, {"index", index}});
}

// Picture 3 of "puzzlepackage1" gives "puzzlepackage1_3". The photo's key is empty, so the
// record's methods test custom before they use a key.
std::string PuzzleId::key() const { return custom ? std::string() : collection + "_" + std::to_string(index); }

std::optional<int> puzzleLevelOf(const nlohmann::json& v) {
  std::optional<double> n;
  if (v.is_number()) n = v.get<double>();
  else if (v.is_string()) n = readNumber(v.get_ref<const std::string&>());
  // The empty case must come first, since the later tests read the number. A 4 passes, while 0, 6
  // and 3.5 give nothing.
  if (!n || std::floor(*n) != *n || *n < PuzzlesData::kMinLevel || *n > PuzzlesData::kMaxLevel) return std::nullopt;
  return static_cast<int>(*n);
}

PuzzlesData::PuzzlesData() : pData(nlohmann::json{{"pPuzzles", nlohmann::json::object()}, {"pLevel", 1}}) {}

void PuzzlesData::keepAside() {
  auto& storage = pf::engine().storage();
  std::string name = "puzzlesdata.unreadable.json";
  // Looks for the first free name, so a file kept aside by an earlier load is not overwritten:
  // with the plain name and "-2" taken, it ends at "-3".
  for (int n = 2; storage.exists(name, kDir); ++n) name = "puzzlesdata.unreadable-" + std::to_string(n) + ".json";
  if (storage.rename(kFileName, name, kDir)) {
    keptAside = name;
    pf::print(std::string("WARNING: jigsaw record ") + kFileName + " was unreadable; kept as " + name +
              ", starting with an empty record");
  } else {
    saveBlocked_ = true;
    pf::print(std::string("ERROR: jigsaw record ") + kFileName +
              " is unreadable and cannot be kept aside; the jigsaw record is not saved in this run");
  }
}

void PuzzlesData::loadFile() {
  // The reset comes before every early return, so a missing or refused file leaves an empty
  // record. "pLevel" stays absent then, and getLastLevel answers 1.
  pData = nlohmann::json::object();
  (*pData)["pPuzzles"] = nlohmann::json::object();
  keptAside.clear();
  saveBlocked_ = false;
  auto& storage = pf::engine().storage();
  if (!storage.exists(kFileName, kDir)) return;
  auto text = storage.read(kFileName, kDir);
  // The reason starts filled and only a parsed object of the right shape clears it, so a read that
  // yields no text also counts as a failure.
  std::string why = "cannot be read";
  auto parsed = text ? pf::parseJson(*text, &why, kLimits) : std::nullopt;
  if (parsed && !parsed->is_object()) why = "not an object";
  else if (parsed && parsed->contains("pPuzzles") && !(*parsed)["pPuzzles"].is_object()) why = "\"pPuzzles\" is not an object";
  else if (parsed) why.clear();
  if (!why.empty()) {
    // An empty file is what an interrupted write of old leaves behind; nothing in it to keep.
    if (text && text->find_first_not_of(" \t\r\n") == std::string::npos) return;
    pf::print(std::string("WARNING: jigsaw record ") + kFileName + ": " + why);
    keepAside();
    return;
  }
  nlohmann::json& puzzles = (*pData)["pPuzzles"];
  if (auto it = parsed->find("pPuzzles"); it != parsed->end()) {
    for (const auto& [key, value] : it->items()) {
      // The checked number is stored, not the file's value, so a level written as text becomes a
      // number at the next save. One bad entry costs only itself.
      if (auto level = puzzleLevelOf(value)) puzzles[key] = *level;
      else pf::print("[Jigsaw] - " + std::string(kFileName) + ": the level of " + key + " is no whole number 1 to 5; left out");
    }
  }
  if (auto it = parsed->find("pLevel"); it != parsed->end()) {
    if (auto level = puzzleLevelOf(*it)) (*pData)["pLevel"] = *level;
    else pf::print("[Jigsaw] - " + std::string(kFileName) + ": the last level is no whole number 1 to 5; level 1 is used");
  }
}

bool PuzzlesData::saveFile() {
  // The unreadable file still sits under the record's name here, and writing would destroy it.
  if (saveBlocked_) {
    pf::print(std::string("ERROR: jigsaw record not saved: ") + kFileName + " is unreadable and was not kept aside");
    return false;
  }
  return pf::engine().storage().saveJson(*pData, kFileName, kDir);
}

// The level replaces a higher one too, so a caller that wants to keep the best must compare with
// getPuzzleLevel first.
void PuzzlesData::completePuzzle(const PuzzleId& id, int level) {
  if (id.custom) return;
  if (!pData["pPuzzles"].is_object()) pData["pPuzzles"] = nlohmann::json::object();
  pData["pPuzzles"][id.key()] = level;
  saveFile();
}

std::optional<int> PuzzlesData::getPuzzleLevel(const PuzzleId& id) const {
  if (id.custom || !pData->is_object()) return std::nullopt;
  auto puzzles = pData->find("pPuzzles");
  if (puzzles == pData->end() || !puzzles->is_object()) return std::nullopt;
  auto it = puzzles->find(id.key());
  if (it == puzzles->end()) return std::nullopt;
  // Checked again on reading because pData is public and may have been changed since the load.
  return puzzleLevelOf(*it);
}

int PuzzlesData::getLastLevel() const {
  if (!pData->is_object()) return kMinLevel;
  auto it = pData->find("pLevel");
  if (it == pData->end()) return kMinLevel;
  return puzzleLevelOf(*it).value_or(kMinLevel);
}

// Expects a level from 1 to 5: a 7 would be written as it stands, but getLastLevel would read it
// back as 1.
void PuzzlesData::setLastLevel(int level) {
  pData["pLevel"] = level;
  saveFile();
}

}  // namespace nolu
