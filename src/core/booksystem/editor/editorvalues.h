#pragma once
// How the book editor writes values into a book: numbers as their shortest decimal text with
// at most 14 significant digits (0.5, 100.25, 1e-05), a missing value as "nil".
#include <optional>
#include <string>

namespace nolu {

std::string numberText(double value);
// numberText of the value, or "nil" when there is none.
std::string valueText(const std::optional<double>& value);
// A text the user typed as a number, or none (an empty text, letters, "nan", "inf").
std::optional<double> typedNumber(const std::string& text);
// What a field keeps of the text being typed into it: at most maxChars characters and, when
// that does not read as a number, without its letters ("12a" -> "12").
std::string fieldNumberText(const std::string& text, std::size_t maxChars);

}  // namespace nolu
