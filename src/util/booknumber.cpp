/*
 * Turns text into bounded numbers. readNumber does the parsing and the clamp to kMaxMagnitude, and
 * the other readers wrap it with a narrower range or a default. Values are brought into range
 * before they are cast to int, because casting a double that int cannot hold is undefined.
 */
#include "util/booknumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "util/xmlparser.h"

namespace nolu {

std::optional<double> readNumber(std::string_view text) {
  using booklimits::kMaxMagnitude;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  if (b == e) return std::nullopt;
  const char c0 = text[b];
  // from_chars also accepts "inf" and "nan", so letters are refused here; "-inf" gets past this
  // test and is dropped by isfinite below.
  if (!((c0 >= '0' && c0 <= '9') || c0 == '.' || c0 == '+' || c0 == '-')) return std::nullopt;
  const bool negative = c0 == '-';
  if (c0 == '+') ++b;  // from_chars takes no plus sign
  // Without the second test "+-5" would read as -5 once the plus is skipped.
  if (b == e || (c0 == '+' && text[b] == '-')) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, v, std::chars_format::general);
  // Leftover text such as the "x" of "2x" voids the whole number.
  if (end != text.data() + e) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Well formed but past what a double holds: huge or tiny. Tell which by the exponent's sign.
    const std::string_view digits = text.substr(b, e - b);
    // from_chars leaves v alone on this path, so the result is built by hand: "1e-400" gives 0,
    // "-1e400" gives -1e15.
    const std::size_t x = digits.find_first_of("eE");
    const bool tiny = x != std::string_view::npos && x + 1 < digits.size() && digits[x + 1] == '-';
    if (tiny) return 0.0;
    return negative ? -kMaxMagnitude : kMaxMagnitude;
  }
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return std::clamp(v, -kMaxMagnitude, kMaxMagnitude);
}

std::optional<double> readNumberIn(std::string_view text, double lo, double hi) {
  auto v = readNumber(text);
  if (!v) return std::nullopt;
  return std::clamp(*v, lo, hi);
}

double numberAttr(const XmlNode& el, std::string_view name, double def) {
  return readNumber(el.attr(name)).value_or(def);
}

// Only a value that was read is clamped; def comes back as given, even outside the range.
double numberAttrIn(const XmlNode& el, std::string_view name, double def, double lo, double hi) {
  return readNumberIn(el.attr(name), lo, hi).value_or(def);
}

std::optional<double> numberParam(const std::vector<std::string>& params, std::size_t i) {
  return i < params.size() ? readNumber(std::string_view(params[i])) : std::nullopt;
}

int wholeIn(double v, int lo, int hi) {
  // clamp would let NaN through to the cast.
  if (std::isnan(v)) return lo;
  return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

int countAttr(const XmlNode& el, std::string_view name, int def, int lo, int hi, const SayLine& say) {
  // std::clamp needs lo <= hi, so an inverted range collapses onto lo.
  if (hi < lo) hi = lo;
  def = std::clamp(def, lo, hi);
  const std::string_view* text = el.attr(name);
  if (!text) return def;
  const auto v = readNumber(text);
  const std::string what = std::string(name) + " \"" + std::string(text->substr(0, 40)) + "\"";
  if (!v) {
    if (say) say(what + " is not a number: taken as " + std::to_string(def));
    return def;
  }
  // Floor, not truncation: with lo 0, "-0.5" becomes -1 and is reported as out of range instead of
  // passing as 0.
  const double whole = std::floor(*v);
  if (whole < lo || whole > hi) {
    const int taken = whole < lo ? lo : hi;
    if (say)
      say(what + " is out of " + std::to_string(lo) + " to " + std::to_string(hi) + ": taken as " + std::to_string(taken));
    return taken;
  }
  return static_cast<int>(whole);
}

}  // namespace nolu
