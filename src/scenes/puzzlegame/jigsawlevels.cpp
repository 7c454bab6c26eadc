/*
 * Turns a level into its grid and knob position, and a knob position or layout name back into a
 * level; level numbers outside 1 to 5 are clamped before the table is read.
 */
#include "scenes/puzzlegame/jigsawlevels.h"

#include <algorithm>
#include <cmath>

namespace nolu::jigsaw {

namespace {
constexpr Grid kGrids[] = {{2, 2}, {3, 3}, {4, 4}, {6, 4}, {7, 5}};
int held(int level) { return std::clamp(level, kMinLevel, kMaxLevel); }
}  // namespace

Grid gridOf(int level) { return kGrids[held(level) - 1]; }

double knobX(int level) {
  level = held(level);
  return level == kMinLevel ? kKnobLeft : kKnobLeft + kKnobRange / 5 * level;
}

int levelAtKnob(double x) {
  // A NaN would pass through the clamp and cannot be cast to an int, so it counts as the left end.
  if (std::isnan(x)) x = kKnobLeft;
  const double f = (std::clamp(x, kKnobLeft, kKnobRight) - kKnobLeft) / kKnobRange;
  // At 618.4, where knobX puts level 2, f is 0.4 and floor(1.6) + 1 gives 2 again; the right end
  // gives floor(4) + 1 = 5.
  return held(static_cast<int>(std::floor(f * 4)) + 1);
}

std::string layoutName(const Grid& g) {
  return "layout" + std::to_string(g.columns) + "x" + std::to_string(g.rows) + ".xml";
}

std::optional<int> levelOfLayout(const std::string& name) {
  for (int level = kMinLevel; level <= kMaxLevel; ++level)
    if (layoutName(gridOf(level)) == name) return level;
  return std::nullopt;
}

}  // namespace nolu::jigsaw
