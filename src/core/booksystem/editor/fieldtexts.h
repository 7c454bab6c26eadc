#pragma once
// What the editor's small entry fields keep of a typed text. Limits are in bytes, cut on a
// character boundary so that no field ever holds half a UTF-8 character.
#include <cstddef>
#include <optional>
#include <string>

#include "core/booksystem/editor/editorvalues.h"  // numberText, the editor's writing of numbers

namespace nolu {

// The text read as a number: plain decimals only (no exponent, hexadecimal, "inf" or "nan").
std::optional<double> fieldNumber(const std::string& text);
// Letters of any script taken out; digits, signs, points and other marks stay.
std::string dropLetters(const std::string& text);
// A text being typed into a field of at most maxBytes: cut, and for a numeric field a text
// that does not read as a number loses its letters.
std::string editFieldText(const std::string& text, std::size_t maxBytes, bool numeric);
// A sequence name as typed: no white space and none of the characters that would break an
// action string naming it ("( ) [ ] | , : ;"), at most 30 bytes.
std::string editSequenceName(const std::string& text);
// The loops field as typed: 2 bytes, letters out, a number below 0 becomes "0".
std::string editLoopsText(const std::string& text);
// A task's time field as typed: 5 bytes, letters out.
std::string editTimeText(const std::string& text);

}  // namespace nolu
