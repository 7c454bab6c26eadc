#pragma once
// Numbers read from books, layouts and action parameters. A book is outside input: whatever it
// writes ("nan", "inf", "1e400", "2x"), what comes out of here is either nothing (the caller's
// default) or a finite number within a sane range, so no arithmetic or cast to int downstream can
// overflow.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolu {

class XmlNode;

namespace booklimits {
// Every number a book gives is clamped to this magnitude; every whole number up to it is exact.
inline constexpr double kMaxMagnitude = 1e15;
// Durations, delays and intervals in ms: 0 to one day.
inline constexpr double kMaxTimeMs = 24.0 * 60 * 60 * 1000;
// Widths, heights and font sizes in content units.
inline constexpr double kMaxSize = 100000;
// Font sizes in content units: past this a single line would not fit any screen.
inline constexpr double kMaxFontSize = 1000;
// Positions and offsets in content units.
inline constexpr double kMaxCoordinate = 1000000;
// Sprite frame rates in frames per second (a rate of 0 or below is not a rate at all).
inline constexpr double kMaxFramesSecond = 1000;
// Frame numbers and frame counts of sprite sequences.
inline constexpr double kMaxFrameCount = 100000;
// Repeat counts of sprites and sounds.
inline constexpr double kMaxRepeatCount = 1000000;
}  // namespace booklimits

// A decimal number as books write it (surrounding blanks allowed, nothing else around it): none
// for any other text, NaN and infinities included; magnitudes past kMaxMagnitude are clamped.
std::optional<double> readNumber(std::string_view text);
inline std::optional<double> readNumber(const std::string* text) {
  return text ? readNumber(std::string_view(*text)) : std::nullopt;
}
inline std::optional<double> readNumber(const std::string_view* text) {
  return text ? readNumber(*text) : std::nullopt;
}
// As readNumber, clamped to [lo, hi].
std::optional<double> readNumberIn(std::string_view text, double lo, double hi);
inline std::optional<double> readNumberIn(const std::string* text, double lo, double hi) {
  return text ? readNumberIn(std::string_view(*text), lo, hi) : std::nullopt;
}
inline std::optional<double> readNumberIn(const std::string_view* text, double lo, double hi) {
  return text ? readNumberIn(*text, lo, hi) : std::nullopt;
}

// An attribute of an element read as a number; def when absent or not a number.
double numberAttr(const XmlNode& el, std::string_view name, double def);
double numberAttrIn(const XmlNode& el, std::string_view name, double def, double lo, double hi);

// Parameter i of an action (from 0) as a number; none when absent or not a number.
std::optional<double> numberParam(const std::vector<std::string>& params, std::size_t i);
inline double numberParamOr(const std::vector<std::string>& params, std::size_t i, double def) {
  return numberParam(params, i).value_or(def);
}

// The whole part of v, clamped to [lo, hi] first; NaN gives lo.
int wholeIn(double v, int lo, int hi);

// A count a book asks for (rows, pictures, pieces, taps) as a whole number within [lo, hi], the
// bound being what the screen can show: def when absent. A value that is not a number is taken
// as def, one outside the bounds as the nearer bound; either is told in one line through `say`
// when it is given (a game reports its puzzles once, then reads them quietly).
using SayLine = std::function<void(const std::string&)>;
int countAttr(const XmlNode& el, std::string_view name, int def, int lo, int hi, const SayLine& say = nullptr);

// What the reading of one puzzle has to say, joined into its one line.
struct SaidLines {
  std::string text;
  void add(const std::string& line) {
    if (!line.empty()) text += (text.empty() ? "" : "; ") + line;
  }
  SayLine sink() {
    return [this](const std::string& line) { add(line); };
  }
};

}  // namespace nolu
