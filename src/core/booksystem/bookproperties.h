#pragma once
// Books spell tween properties their own way ("xscale"); the engine wants its names
// ("xScale"). Every reader of transitions from a book goes through this one table.
#include <array>
#include <optional>
#include <string_view>

#include "core/booksystem/sceneitem.h"

namespace nolu {

struct BookTweenProperty {
  std::string_view book;    // as a book's XML writes the attribute
  const char* engine;       // as pf::TweenSpec and getProperty take it
  std::optional<double> ItemTransition::*field;
};

// Every property a book's transition may move.
const std::array<BookTweenProperty, 6>& bookTweenProperties();

// The engine's name of a property as a book writes it; none for a name books do not use.
std::optional<std::string_view> engineProperty(std::string_view bookName);

}  // namespace nolu
