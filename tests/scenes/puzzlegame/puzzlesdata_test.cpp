#include "scenes/puzzlegame/puzzlesdata.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/storage.h"
#include "support/tempfolders.h"

namespace nolu {
namespace {

TEST(PuzzlesData, NewLoadAndMissingFile) {
  testing::TempEngine env;
  PuzzlesData fresh;
  EXPECT_TRUE(fresh.pData["pPuzzles"].empty());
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

  ASSERT_TRUE(storage.writeAtomic(PuzzlesData::kFileName, "{\"pLevel\": 2}", pf::BaseDir::Documents));
  data->loadFile();
  EXPECT_TRUE(data->pData["pPuzzles"].is_object());
  EXPECT_EQ(data->pData["pLevel"], 2);
}

}  // namespace
}  // namespace nolu
