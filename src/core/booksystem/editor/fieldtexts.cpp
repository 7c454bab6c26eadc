/*
 * Reduces typed text to what each small field may hold. The functions keep no state and build on
 * each other: the byte limit is applied first, then a numeric text that does not read as a number
 * loses its letters, then the loops field corrects its range.
 */
#include "core/booksystem/editor/fieldtexts.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/booksystem/booknumber.h"
#include "platform/textfield.h"

namespace nolu {

std::optional<double> fieldNumber(const std::string& text) {
  // Refusing other characters up front keeps exponents and hexadecimal out: "1e3" stops at the
  // "e".
  for (unsigned char c : text)
    if (!(std::isdigit(c) || c == '.' || c == '-' || c == '+' || c == ' ')) return std::nullopt;
  return readNumber(std::string_view(text));
}

std::string dropLetters(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    // The lead byte tells the character's length, so all its bytes are skipped together; 0xC3
    // starts one of 2.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    // ASCII letters and every character beyond ASCII go: a number holds none of them.
    const bool letter = len > 1 || c >= 0x80 || std::isalpha(c);
    if (!letter) out += static_cast<char>(c);
    i += len;
  }
  return out;
}

std::string editFieldText(const std::string& text, std::size_t maxBytes, bool numeric) {
  std::string out = text.size() > maxBytes ? pf::cutUtf8(text, maxBytes) : text;
  // "12a" becomes "12", but "1,5" keeps its comma and still reads as no number.
  if (numeric && !fieldNumber(out)) out = dropLetters(out);
  return out;
}

std::string editSequenceName(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isspace(u)) continue;
    switch (c) {
      case '(': case ')': case '[': case ']': case '|': case ',': case ':': case ';':
        continue;
      default:
        out += c;
    }
  }
  return pf::cutUtf8(out, 30);
}

std::string editLoopsText(const std::string& text) {
  std::string out = editFieldText(text, 2, true);
  if (auto n = fieldNumber(out); n && *n < 0) out = "0";
  return out;
}

std::string editTimeText(const std::string& text) { return editFieldText(text, 5, true); }

}  // namespace nolu
