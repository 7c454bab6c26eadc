/*
 * Decides whether a series puzzle can be played and produces its pattern. puzzleProblem checks the
 * limits against slotCount, drawUnit draws the unit and solution repeats it over the slots.
 * Nothing is kept between calls.
 */
#include "core/booksystem/scenegames/seriesrules.h"

#include <algorithm>

namespace nolu::series {

int slotCount(const SeriesLimits& p) {
  const int n = p.serieLength ? *p.serieLength : p.positions;
  return std::clamp(n, 0, std::max(0, p.positions));
}

std::optional<std::string> puzzleProblem(const SeriesLimits& p) {
  if (p.kinds < 2) return "a series needs two kinds of piece or more, the puzzle has " + std::to_string(p.kinds);
  // The longest unit is what counts: with min 2 and max 5 on 5 slots, a draw of 5 would fill the
  // row, so the puzzle is refused.
  const int longest = p.minLength >= p.maxLength ? p.minLength : p.maxLength;
  if (longest < 2) return "a unit of " + std::to_string(longest) + " piece always starts and ends alike";
  const int n = slotCount(p);
  if (p.piecesAtStart) {
    if (*p.piecesAtStart < 1) return "a series must show a piece at the start";
    if (*p.piecesAtStart >= n)
      return std::to_string(*p.piecesAtStart) + " pieces at the start leave nothing to fill in " + std::to_string(n) +
             " slots";
  } else if (longest >= n) {
    // The first unit is shown: every unit that can be drawn must leave a slot to fill.
    return "a unit of up to " + std::to_string(longest) + " pieces leaves nothing to fill in " + std::to_string(n) +
           " slots";
  }
  return std::nullopt;
}

std::optional<std::vector<int>> drawUnit(int kinds, int minLength, int maxLength, pf::Random& rng) {
  if (kinds < 1) return std::nullopt;
  std::vector<int> unit;
  for (int attempt = 0; attempt < kMaxUnitDraws; ++attempt) {
    const int u = minLength >= maxLength ? minLength : rng.integer(minLength, maxLength);
    if (u < 1) continue;
    unit.assign(static_cast<std::size_t>(u), 0);
    for (int& k : unit) k = rng.integer(1, kinds);
    // Different ends keep two equal pictures from meeting where the unit repeats: 1, 2, 1 would
    // join as 1, 1.
    if (unit.front() != unit.back()) return unit;
  }
  return std::nullopt;
}

std::vector<int> solution(const std::vector<int>& unit, int slots) {
  std::vector<int> out;
  if (unit.empty()) return out;
  // The last repeat may be cut short: unit 2, 3 over 5 slots gives 2, 3, 2, 3, 2.
  for (int j = 0; j < slots; ++j) out.push_back(unit[static_cast<std::size_t>(j) % unit.size()]);
  return out;
}

}  // namespace nolu::series
