/*
 * Converts between numbers and the text that a book or an editor field holds; readNumber() decides
 * what counts as a number.
 */
#include "core/booksystem/editor/editorvalues.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "util/booknumber.h"

namespace nolu {

std::string numberText(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // no "-0"
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", value);
  return buf;
}

std::string valueText(const std::optional<double>& value) { return value ? numberText(*value) : "nil"; }

std::optional<double> typedNumber(const std::string& text) { return readNumber(std::string_view(text)); }

std::string fieldNumberText(const std::string& text, std::size_t maxChars) {
  // Cut first, then tested: "1234x" with a limit of 4 becomes "1234", which reads as a number and
  // is kept.
  std::string cut = text.substr(0, maxChars);
  if (cut.empty() || typedNumber(cut)) return cut;
  std::string kept;
  for (char c : cut)
    if (!std::isalpha(static_cast<unsigned char>(c))) kept += c;
  return kept;
}

}  // namespace nolu
