/*
 * Checks how the record of solved puzzles is loaded, saved and set aside when its file cannot be
 * used. The record tests declare a TempEngine first, because PuzzlesData reads and writes through
 * the engine's storage. They put a file into the documents folder or let the record save one, then
 * compare the getters, the raw pData or the file itself. The last test needs no engine: it turns
 * screen parameters into puzzle ids and back.
 */
#include "scenes/puzzlegame/puzzlesdata.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/storage.h"
#include "support/tempfolders.h"

#include <optional>

namespace nolu {
namespace {

TEST(PuzzlesData, NewLoadAndMissingFile) {
  testing::TempEngine env;
  PuzzlesData fresh;
  EXPECT_TRUE(fresh.pData["pPuzzles"].empty());
  // The starting level 1 belongs to a record that was never loaded. loadFile drops it when there
  // is no file, so getLastLevel has to supply the 1 itself, as the "nofile" case below shows.
  EXPECT_EQ(fresh.pData["pLevel"], 1);

  fresh.loadFile();  // no file: nothing solved, no last level
  EXPECT_TRUE(fresh.pData["pPuzzles"].empty());
  EXPECT_FALSE(fresh.pData.contains("pLevel"));

  auto& storage = pf::engine().storage();
  ASSERT_TRUE(storage.saveJson({{"pPuzzles", {{"puzzlepackage1_7", 3}}}, {"pLevel", 4}}, PuzzlesData::kFileName,
                               pf::BaseDir::Documents));
  auto data = PuzzlesData::create();
  data->loadFile();
  EXPECT_EQ(data->pData["pPuzzles"]["puzzlepackage1_7"], 3);
  EXPECT_EQ(data->pData["pLevel"], 4);

  // A file without pPuzzles must still leave an object there, so that levels can be looked up and
  // added by key afterwards.
  ASSERT_TRUE(storage.writeAtomic(PuzzlesData::kFileName, "{\"pLevel\": 2}", pf::BaseDir::Documents));
  data->loadFile();
  EXPECT_TRUE(data->pData["pPuzzles"].is_object());
  EXPECT_EQ(data->pData["pLevel"], 2);
}

}  // namespace
}  // namespace nolu

namespace nolu {
namespace {

// One file as it lies in the documents folder (nullptr: none), and what the record reads.
struct RecordCase {
  // Ends up in the test's name, so it must be unique in the list and made of letters, digits or
  // underscores.
  const char* name;
  const char* file;
  // 1 whenever the file gives no usable level.
  int lastLevel;
  std::optional<int> level7;  // of "puzzlepackage1_7"
  // True when the file as a whole is refused, not just a value in it.
  bool keptAside;
};

class PuzzlesRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(PuzzlesRecord, ReadsWhatTheFileHolds) {
  const RecordCase& c = GetParam();
  testing::TempEngine env;
  auto& storage = pf::engine().storage();
  if (c.file) ASSERT_TRUE(storage.writeAtomic(PuzzlesData::kFileName, c.file, pf::BaseDir::Documents));
  PuzzlesData data;
  data.loadFile();
  EXPECT_EQ(data.getLastLevel(), c.lastLevel);
  EXPECT_EQ(data.getPuzzleLevel(PuzzleId::picture("puzzlepackage1", 7)), c.level7);
  EXPECT_EQ(!data.keptAside.empty(), c.keptAside);
  if (c.keptAside) {
    // The unreadable file is whole beside, and the next write starts a fresh record.
    EXPECT_EQ(storage.read(data.keptAside, pf::BaseDir::Documents), std::string(c.file));
    // No save call follows: setLastLevel writes the file itself, which is how the second object
    // can read the 3.
    data.setLastLevel(3);
    PuzzlesData again;
    again.loadFile();
    EXPECT_EQ(again.getLastLevel(), 3);
    EXPECT_TRUE(again.keptAside.empty());
  }
}

// Two kinds of damage are told apart. A bad value costs only itself: a level of 0, 9, "x" or a
// fraction reads as 1 for the last level and as unsolved for the puzzle, while the text "3" counts
// as 3. A bad shape costs the whole file: with a list in pPuzzles, even the good pLevel 4 beside
// it reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Files, PuzzlesRecord,
    ::testing::Values(RecordCase{"nofile", nullptr, 1, std::nullopt, false},
                      RecordCase{"nolevel", R"({"pPuzzles": {"puzzlepackage1_7": 2}})", 1, 2, false},
                      RecordCase{"text3", R"({"pPuzzles": {"puzzlepackage1_7": "3"}, "pLevel": "3"})", 3, 3, false},
                      RecordCase{"zero", R"({"pPuzzles": {"puzzlepackage1_7": 0}, "pLevel": 0})", 1, std::nullopt, false},
                      RecordCase{"nine", R"({"pPuzzles": {"puzzlepackage1_7": 9}, "pLevel": 9})", 1, std::nullopt, false},
                      RecordCase{"letter", R"({"pPuzzles": {"puzzlepackage1_7": "x"}, "pLevel": "x"})", 1, std::nullopt, false},
                      RecordCase{"half", R"({"pPuzzles": {"puzzlepackage1_7": 2.5}, "pLevel": 4.5})", 1, std::nullopt, false},
                      RecordCase{"notjson", "{\"pPuzzles\": {", 1, std::nullopt, true},
                      RecordCase{"array", "[1, 2]", 1, std::nullopt, true},
                      RecordCase{"puzzleslist", R"({"pPuzzles": [5], "pLevel": 4})", 1, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzlesData, KeysCustomAndOverwriting) {
  testing::TempEngine env;
  auto& storage = pf::engine().storage();
  PuzzlesData data;
  // Loading without a file removes the starting pLevel, which is why the file saved below has
  // none.
  data.loadFile();
  const PuzzleId twelve = PuzzleId::picture("puzzlepackage1", 12);
  EXPECT_EQ(twelve.key(), "puzzlepackage1_12");
  data.completePuzzle(twelve, 4);
  data.completePuzzle(twelve, 2);  // lower: overwrites all the same (the caller judges a best)
  // A custom photo leaves no trace in the record: puzzlepackage1_12 stays the one key in the file.
  data.completePuzzle(PuzzleId::customPhoto(), 5);
  EXPECT_EQ(data.getPuzzleLevel(PuzzleId::customPhoto()), std::nullopt);
  auto file = storage.loadJson(PuzzlesData::kFileName, pf::BaseDir::Documents);
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["pPuzzles"], (nlohmann::json{{"puzzlepackage1_12", 2}}));
  EXPECT_FALSE(file->contains("pLevel"));
  // A second unreadable file goes beside the first.
  ASSERT_TRUE(storage.writeAtomic("puzzlesdata.unreadable.json", "old", pf::BaseDir::Documents));
  // The first name for a file set aside is already taken here, so this one must get the suffix -2.
  ASSERT_TRUE(storage.writeAtomic(PuzzlesData::kFileName, "nonsense", pf::BaseDir::Documents));
  data.loadFile();
  EXPECT_EQ(data.keptAside, "puzzlesdata.unreadable-2.json");
  // The levels in memory go with the refused file: this puzzle stood at 2 before the load.
  EXPECT_EQ(data.getPuzzleLevel(twelve), std::nullopt);
}

TEST(PuzzleIds, FromScreenParameters) {
  EXPECT_EQ(PuzzleId::fromValue(pf::Value("custom")), PuzzleId::customPhoto());
  EXPECT_EQ(PuzzleId::fromValue(PuzzleId::picture("puzzlepackage1", 3).toValue()), PuzzleId::picture("puzzlepackage1", 3));
  // Refused are a text other than "custom", a bare number, nil, a collection written like a path,
  // a fraction as index, and index 0.
  for (const pf::Value& bad : {pf::Value("other"), pf::Value(3), pf::Value(),
                               pf::Value(pf::Record{{"collection", "../x"}, {"index", 1}}),
                               pf::Value(pf::Record{{"collection", "puzzlepackage1"}, {"index", 1.5}}),
                               pf::Value(pf::Record{{"collection", "puzzlepackage1"}, {"index", 0}})})
    EXPECT_EQ(PuzzleId::fromValue(bad), std::nullopt);
}

}  // namespace
}  // namespace nolu
