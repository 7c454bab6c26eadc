#pragma once
// The jigsaw's five levels (2 x 2, 3 x 3, 4 x 4, 6 x 4 and 7 x 5 pieces, columns by rows), the
// level popup's knob track, and the piece layout file of each grid.
#include <optional>
#include <string>

namespace nolu::jigsaw {

constexpr int kMinLevel = 1, kMaxLevel = 5;
constexpr double kKnobLeft = 492, kKnobRight = 808, kKnobRange = kKnobRight - kKnobLeft;

struct Grid {
  int columns = 2, rows = 2;
  int pieces() const { return columns * rows; }
};

// The grid of a level (held within 1 to 5).
Grid gridOf(int level);
// Where the knob stands for a level: 492 for level 1, else 492 + 316 / 5 x level.
double knobX(int level);
// The level the knob gives at x (held on its track): level 5 only at its right end.
int levelAtKnob(double x);
// "layout" + columns + "x" + rows + ".xml".
std::string layoutName(const Grid& g);
// The level of one of the five layout names; nothing for any other name.
std::optional<int> levelOfLayout(const std::string& name);

}  // namespace nolu::jigsaw
