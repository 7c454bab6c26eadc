#include "core/booksystem/scenegames/boardgames/tilesolitairerules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace nolu::tilesolitaire;

namespace {

TEST(TileSolitaireRules, LayoutRecordsAgreeWithTheirPositions) {
  const auto& layout = tileLayout();
  ASSERT_EQ(layout.size(), 64u);
  int perFloor[4] = {};
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const auto& t = layout[i];
    EXPECT_EQ(t.id, static_cast<int>(i) + 1);
    ++perFloor[t.floor];
    // Neighbour lists follow from the positions; the corner stacks have no side neighbours.
    std::vector<int> left, right, up;
    for (const auto& o : layout) {
      if (o.id == t.id) continue;
      const bool corner = t.id >= 49 || o.id >= 49;
      if (!corner && o.floor == t.floor && std::abs(o.row - t.row) < 1) {
        if (o.column == t.column - 1) left.push_back(o.id);
        if (o.column == t.column + 1) right.push_back(o.id);
      }
      if (o.floor == t.floor + 1 && std::abs(o.row - t.row) < 1 && std::abs(o.column - t.column) < 1) up.push_back(o.id);
    }
    EXPECT_EQ(left, t.left) << t.id;
    EXPECT_EQ(right, t.right) << t.id;
    EXPECT_EQ(up, t.up) << t.id;
  }
  EXPECT_EQ(perFloor[0], 33);
  EXPECT_EQ(perFloor[1], 20);
  EXPECT_EQ(perFloor[2], 7);
  EXPECT_EQ(perFloor[3], 4);
}

TEST(TileSolitaireRules, FreeTiles) {
  struct Case {
    const char* what;
    std::vector<int> removed;
    int tile;
    bool free;
  } cases[] = {
      {"a fresh board: tile 40 has nothing at its sides or on it", {}, 40, true},
      {"tile 42 likewise", {}, 42, true},
      {"tile 41 lies under 46 and 47", {}, 41, false},
      {"a lower corner tile is held by the one on it", {}, 49, false},
      {"and free once that one goes", {51}, 49, true},
      {"a middle tile with both sides taken", {}, 13, false},
      {"tile 12 with its left side cleared and nothing on it", {29, 32, 7, 8}, 12, true},
      {"but its left side cleared with 29 still on it", {32, 7, 8}, 12, false},
      {"tile 2 once 26 is gone: its left neighbour 1 remains, its right are both there", {26}, 2, false},
      {"and once 1 goes too", {26, 1}, 2, true},
      {"a removed tile is not free", {1}, 1, false},
  };
  for (const auto& c : cases) {
    OnBoard b = fullBoard();
    for (int id : c.removed) b[static_cast<std::size_t>(id)] = false;
    EXPECT_EQ(isCandidate(b, c.tile), c.free) << c.what;
  }
  EXPECT_EQ(freeTiles(fullBoard()), (std::vector<int>{1, 25, 40, 42, 45, 48, 51, 52, 55, 56, 59, 60, 63, 64}));
}

TEST(TileSolitaireRules, PairsAmongFreeTiles) {
  std::array<int, kTiles + 1> pictures{};
  // Every free tile of a fresh board a picture of its own but two.
  const auto free = freeTiles(fullBoard());
  for (int id = 1; id <= kTiles; ++id) pictures[static_cast<std::size_t>(id)] = 1;
  int p = 1;
  for (int id : free) pictures[static_cast<std::size_t>(id)] = 100 + p++;
  EXPECT_FALSE(findPair(fullBoard(), pictures));
  pictures[40] = pictures[64];
  const auto pair = findPair(fullBoard(), pictures);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->first, 40);
  EXPECT_EQ(pair->second, 64);
  OnBoard b = fullBoard();
  b[40] = false;
  EXPECT_FALSE(findPair(b, pictures));
}

TEST(TileSolitaireRules, OrderedPicturesAndGeometry) {
  const auto pics = orderedPictures();
  ASSERT_EQ(pics.size(), 64u);
  EXPECT_TRUE(std::is_sorted(pics.begin(), pics.end()));
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(std::count(pics.begin(), pics.end(), k), 8);
  const auto [x, y] = tileCentre(tileLayout()[44]);  // tile 45, floor 3, column 2.5
  EXPECT_DOUBLE_EQ(x, 2.5 * 91 - 3 * 9.8);
  EXPECT_DOUBLE_EQ(y, -3 * 9.8);
}

}  // namespace
