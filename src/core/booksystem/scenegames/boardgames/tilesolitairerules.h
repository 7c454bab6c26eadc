#pragma once
// The rules of the tile solitaire, without anything drawn: the fixed layout of 64 tiles in four
// floors, which tiles are free, the pairs among them, and the deal of the pictures.
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace nolu::tilesolitaire {

inline constexpr int kTiles = 64, kPictures = 8;
// Board geometry at the game's scale: a column or row is 91 units, each floor is drawn 9.8 units
// up and to the left of the one below.
inline constexpr double kStep = 91, kFloorShift = 9.8;

struct TileRecord {
  int id = 0;     // 1..64, its place in the layout order
  int floor = 0;  // 0..3
  double column = 0, row = 0;  // of its centre, in tile units
  std::vector<int> left, right, up;
};

// The 64 records in layout order (index id - 1).
const std::vector<TileRecord>& tileLayout();

// Which tiles lie on the board, by id (index 0 unused).
using OnBoard = std::array<bool, kTiles + 1>;
OnBoard fullBoard();

// On the board, nothing on it, and one of its sides cleared (an empty side counts as cleared).
bool isCandidate(const OnBoard& board, int id);
// The free tiles in layout order.
std::vector<int> freeTiles(const OnBoard& board);
// The first two free tiles (in layout order) that show one picture; `pictures` by id.
std::optional<std::pair<int, int>> findPair(const OnBoard& board, const std::array<int, kTiles + 1>& pictures);

// The tile's centre in the board group.
inline std::pair<double, double> tileCentre(const TileRecord& t) {
  return {t.column * kStep - t.floor * kFloorShift, t.row * kStep - t.floor * kFloorShift};
}

// Eight of each picture 1..8 in ascending order, before the deal shuffles them.
std::vector<int> orderedPictures();

}  // namespace nolu::tilesolitaire
