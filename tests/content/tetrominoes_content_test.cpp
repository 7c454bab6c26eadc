// The tetromino puzzle's boards and cell from the generated resource folder: read as the game
// reads them, every record good, at least 20 boards of 4 x 6 to 6 x 8 cells, every cell covered.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/booksystem/scenegames/boardgames/tetrominoes.h"
#include "platform/imagesize.h"
#include "platform/storage.h"

namespace {

// Used both as the storage root and as a plain path prefix, so the loader and the direct file
// checks look at the same folder.
const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

}  // namespace

TEST(TetrominoContent, TheBoardsAreWholeTilings) {
  if (!std::filesystem::exists(kResources + "/boardgames/tetris/tetrispuzzles.json")) GTEST_SKIP() << "resources not built";
  pf::Storage storage;
  storage.setRoot(pf::BaseDir::Resource, kResources);
  auto doc = storage.loadJson("boardgames/tetris/tetrispuzzles.json", pf::BaseDir::Resource);
  ASSERT_TRUE(doc);
  std::vector<std::string> lines;
  auto puzzles = nolu::tetromino::readPuzzles(*doc, [&](const std::string& l) { lines.push_back(l); });
  // The message is streamed only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_GE(puzzles.size(), 20u);
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const auto& p = puzzles[i];
    const int rows = static_cast<int>(p.board.size()), columns = static_cast<int>(p.board[0].size());
    EXPECT_TRUE(rows >= 4 && rows <= 6 && columns >= 6 && columns <= 8) << rows << " x " << columns;
    EXPECT_TRUE(nolu::tetromino::solved(p.board)) << "every cell covered";
    // A tetromino covers four cells, so a 4 x 6 board must report 24 / 4 = 6 pieces.
    EXPECT_EQ(p.pieceNumber, rows * columns / 4);
    // Puzzle i is compared with record i of the raw document, so this needs readPuzzles to keep
    // the order and drop nothing.
    EXPECT_EQ((*doc)[i]["rows"], rows);
    EXPECT_EQ((*doc)[i]["columns"], columns);
  }
  const auto cell = pf::readImageSize(kResources + "/boardgames/tetris/piecebase.png");
  EXPECT_EQ(cell.width, 72);
  EXPECT_EQ(cell.height, 72);
  EXPECT_TRUE(std::filesystem::exists(kResources + "/boardgames/sound/snap.mp3"));
}
