#pragma once
// The pattern of the series game, apart from its pictures: the unit of random kinds repeated
// over the slots, and the limits a puzzle must keep for a round to be played and won.
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"

namespace nolu::series {

struct SeriesLimits {
  int kinds = 0;            // `item` elements of the puzzle
  int minLength = 0, maxLength = 0;  // `min`, `max`: the unit length's range
  int positions = 0;        // slot points of the item
  std::optional<int> serieLength;      // `serielength`
  std::optional<int> piecesAtStart;    // `numpiecesatstart`
};

// Slots of a round: `serielength`, or every slot point, and never more than there are.
int slotCount(const SeriesLimits& p);
// Why no round of the puzzle can be played and won: no unit can be accepted, nothing is shown
// at the start or nothing is left to fill; nothing when every draw makes a playable round.
std::optional<std::string> puzzleProblem(const SeriesLimits& p);

// A unit: its length `min` when `min` is not below `max`, otherwise drawn from min..max; its
// kinds drawn from 1..kinds; accepted when its first and last kinds differ. Drawn again until
// accepted, at most kMaxUnitDraws times.
inline constexpr int kMaxUnitDraws = 1000;
std::optional<std::vector<int>> drawUnit(int kinds, int minLength, int maxLength, pf::Random& rng);
// The kind of every slot from 1 to n: the unit repeated.
std::vector<int> solution(const std::vector<int>& unit, int slots);

}  // namespace nolu::series
