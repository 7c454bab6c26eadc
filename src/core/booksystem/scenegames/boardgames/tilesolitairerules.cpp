/*
 * Holds the fixed tile layout and works out from it which tiles can be taken and which two of them
 * match. The caller owns the changing state, an OnBoard flag and a picture number for each tile
 * id, and passes it in. findPair builds on freeTiles, which asks isCandidate about each id; that
 * in turn reads the neighbour lists in tileLayout. Taking a tile needs no change to the layout,
 * since neighbours no longer on the board stop blocking.
 */
#include "core/booksystem/scenegames/boardgames/tilesolitairerules.h"

namespace nolu::tilesolitaire {

// isCandidate finds a record at index id - 1, so the entries must stay in id order without gaps.
// The neighbour lists are written out by hand rather than derived from the positions: moving a
// tile means correcting its own left, right and up and also the lists of the tiles that name it.
// For example, 26 lies over 2, 3 and 5, and each of those has 26 in its up list.
const std::vector<TileRecord>& tileLayout() {
  // id, floor, column, row, left, right, up
  static const std::vector<TileRecord> layout = {
      {1, 0, 0, 0, {}, {2, 3}, {}},
      {2, 0, 1, -0.5, {1}, {4, 5}, {26}},
      {3, 0, 1, 0.5, {1}, {5, 6}, {26}},
      {4, 0, 2, -1, {2}, {7, 8}, {27}},
      {5, 0, 2, 0, {2, 3}, {8, 9}, {26, 27, 28}},
      {6, 0, 2, 1, {3}, {9, 10}, {28}},
      {7, 0, 3, -1.5, {4}, {11, 12}, {29}},
      {8, 0, 3, -0.5, {4, 5}, {12, 13}, {27, 29, 30}},
      {9, 0, 3, 0.5, {5, 6}, {13, 14}, {28, 30, 31}},
      {10, 0, 3, 1.5, {6}, {14, 15}, {31}},
      {11, 0, 4, -2, {7}, {16}, {}},
      {12, 0, 4, -1, {7, 8}, {16, 17}, {29, 32}},
      {13, 0, 4, 0, {8, 9}, {17, 18}, {30, 33}},
      {14, 0, 4, 1, {9, 10}, {18, 19}, {31, 34}},
      {15, 0, 4, 2, {10}, {19}, {}},
      {16, 0, 5, -1.5, {11, 12}, {20}, {32}},
      {17, 0, 5, -0.5, {12, 13}, {20, 21}, {32, 33, 35}},
      {18, 0, 5, 0.5, {13, 14}, {21, 22}, {33, 34, 36}},
      {19, 0, 5, 1.5, {14, 15}, {22}, {34}},
      {20, 0, 6, -1, {16, 17}, {23}, {35}},
      {21, 0, 6, 0, {17, 18}, {23, 24}, {35, 36, 37}},
      {22, 0, 6, 1, {18, 19}, {24}, {36}},
      {23, 0, 7, -0.5, {20, 21}, {25}, {37}},
      {24, 0, 7, 0.5, {21, 22}, {25}, {37}},
      {25, 0, 8, 0, {23, 24}, {}, {}},
      {26, 1, 1.5, 0, {}, {27, 28}, {38}},
      {27, 1, 2.5, -0.5, {26}, {29, 30}, {38, 39}},
      {28, 1, 2.5, 0.5, {26}, {30, 31}, {38, 39}},
      {29, 1, 3.5, -1, {27}, {32}, {40}},
      {30, 1, 3.5, 0, {27, 28}, {33}, {39, 41}},
      {31, 1, 3.5, 1, {28}, {34}, {42}},
      {32, 1, 4.5, -1, {29}, {35}, {40}},
      {33, 1, 4.5, 0, {30}, {35, 36}, {41, 43}},
      {34, 1, 4.5, 1, {31}, {36}, {42}},
      {35, 1, 5.5, -0.5, {32, 33}, {37}, {43, 44}},
      {36, 1, 5.5, 0.5, {33, 34}, {37}, {43, 44}},
      {37, 1, 6.5, 0, {35, 36}, {}, {44}},
      {38, 2, 2, 0, {}, {39}, {45}},
      {39, 2, 3, 0, {38}, {41}, {45, 46}},
      {40, 2, 4, -1, {}, {}, {}},
      {41, 2, 4, 0, {39}, {43}, {46, 47}},
      {42, 2, 4, 1, {}, {}, {}},
      {43, 2, 5, 0, {41}, {44}, {47, 48}},
      {44, 2, 6, 0, {43}, {}, {48}},
      {45, 3, 2.5, 0, {}, {46}, {}},
      {46, 3, 3.5, 0, {45}, {47}, {}},
      {47, 3, 4.5, 0, {46}, {48}, {}},
      {48, 3, 5.5, 0, {47}, {}, {}},
      {49, 0, -1, -2, {}, {}, {51}},
      {50, 0, 0, -3, {}, {}, {52}},
      {51, 1, -1, -2, {}, {}, {}},
      {52, 1, 0, -3, {}, {}, {}},
      {53, 0, -1, 2, {}, {}, {55}},
      {54, 0, 0, 3, {}, {}, {56}},
      {55, 1, -1, 2, {}, {}, {}},
      {56, 1, 0, 3, {}, {}, {}},
      {57, 0, 8, -3, {}, {}, {59}},
      {58, 0, 9, -2, {}, {}, {60}},
      {59, 1, 8, -3, {}, {}, {}},
      {60, 1, 9, -2, {}, {}, {}},
      {61, 0, 8, 3, {}, {}, {63}},
      {62, 0, 9, 2, {}, {}, {64}},
      {63, 1, 8, 3, {}, {}, {}},
      {64, 1, 9, 2, {}, {}, {}},
  };
  return layout;
}

OnBoard fullBoard() {
  OnBoard b{};
  for (int i = 1; i <= kTiles; ++i) b[static_cast<std::size_t>(i)] = true;
  return b;
}

namespace {
// False for an empty list, which is what makes a side without neighbours count as cleared.
bool anyOn(const OnBoard& board, const std::vector<int>& ids) {
  for (int id : ids)
    if (id >= 1 && id <= kTiles && board[static_cast<std::size_t>(id)]) return true;
  return false;
}
}  // namespace

// Each side must be cleared completely: tile 13 needs 30 and 33 gone from above it, then either
// both 8 and 9 or both 17 and 18. Removing just 8 and 17 leaves it blocked on both sides. On the
// full board 14 tiles are free, among them 1, 25, 40 and 48.
bool isCandidate(const OnBoard& board, int id) {
  if (id < 1 || id > kTiles || !board[static_cast<std::size_t>(id)]) return false;
  const TileRecord& t = tileLayout()[static_cast<std::size_t>(id - 1)];
  if (anyOn(board, t.up)) return false;
  return !anyOn(board, t.left) || !anyOn(board, t.right);
}

std::vector<int> freeTiles(const OnBoard& board) {
  std::vector<int> out;
  for (int id = 1; id <= kTiles; ++id)
    if (isCandidate(board, id)) out.push_back(id);
  return out;
}

// Because j starts after i, a tile is never paired with itself and the smaller id comes first. No
// result means that no two free tiles match, which is also the case on an empty board, so the
// caller has to tell a finished board from a stuck one.
std::optional<std::pair<int, int>> findPair(const OnBoard& board, const std::array<int, kTiles + 1>& pictures) {
  const auto free = freeTiles(board);
  for (std::size_t i = 0; i < free.size(); ++i)
    for (std::size_t j = i + 1; j < free.size(); ++j)
      if (pictures[static_cast<std::size_t>(free[i])] == pictures[static_cast<std::size_t>(free[j])])
        return std::pair{free[i], free[j]};
  return std::nullopt;
}

std::vector<int> orderedPictures() {
  std::vector<int> out;
  // 64 tiles over 8 pictures gives 8 of each, an even number, so every picture can be used up in
  // pairs. A change to kTiles or kPictures must keep the division exact and the quotient even.
  for (int p = 1; p <= kPictures; ++p)
    for (int k = 0; k < kTiles / kPictures; ++k) out.push_back(p);
  return out;
}

}  // namespace nolu::tilesolitaire
