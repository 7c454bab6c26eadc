#pragma once
// The numbers of the memory game that need no screen: the card count of each level, where the
// level popup's knob stands for a level and which level a knob position gives, the stored choice
// "memorydata.json", and the grid a deal is laid out in.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/geometry.h"

namespace nolu::memory {

constexpr int kMinLevel = 1, kMaxLevel = 4;
// The knob's track in the popup layout's frame.
constexpr double kKnobLeft = 492, kKnobRight = 808, kKnobRange = kKnobRight - kKnobLeft;

// 8, 12, 16, 20 for levels 1 to 4 (a level outside them counts as the nearest).
int cardCount(int level);
// 492 + 316 / 4 × level: 571, 650, 729, 808.
double knobX(int level);
// The level a knob at x gives, x held within the track: ⌊f × 3⌋ + 1 of the fraction f along it,
// so level 4 only at the right end.
int levelAtKnob(double x);

// The stored choice.
constexpr const char* kDataFile = "memorydata.json";
// The level in a parsed file: {"level": L} with L a whole number 1 to 4, or its text ("2").
// Anything else gives nothing (the caller reads it as level 1).
std::optional<int> levelOf(const nlohmann::json& data);
// Reads the file from the documents storage: level 1 when it is missing or unreadable, with one
// diagnostic for a file that is there but holds no good level.
int loadLevel();
// Writes {"level": level} whole (a temporary file renamed over the old one); false on failure.
bool saveLevel(int level);

// A deal laid out in rows of `columns` cards, 216 apart; card centres from (20, 20) of the cards
// group, which is centred on the stage point (666, 480) and scaled to 700 high when it is higher.
struct Grid {
  static constexpr double kCell = 216, kOrigin = 20, kMaxHeight = 700;
  static constexpr pf::Point kCentre{666, 480};
  int columns = 4, rows = 0;
  double scale = 1;
  // The centre of the card in that column and row (both from 0), in the group.
  pf::Point cardCentre(int column, int row) const { return {kCell * column + kOrigin, kCell * row + kOrigin}; }
  // The centre of the n-th card (from 0), filling the rows in turn.
  pf::Point cardCentre(int n) const { return cardCentre(n % columns, n / columns); }
  // Where the group's origin goes so that its cards are centred on kCentre.
  pf::Point groupPosition() const;
  double height() const { return kCell * rows; }
  double width() const { return kCell * columns; }
};
// 4 columns (5 at level 4), as many rows as the cards fill.
Grid gridFor(int level, int cards);
inline Grid gridFor(int level) { return gridFor(level, cardCount(level)); }

}  // namespace nolu::memory
