/*
 * Holds the table pairing each book spelling with an engine name and an ItemTransition field, and
 * looks names up in it.
 */
#include "core/booksystem/bookproperties.h"

#include "platform/names.h"

namespace nolu {

const std::array<BookTweenProperty, 6>& bookTweenProperties() {
  static const std::array<BookTweenProperty, 6> table{{
      {"x", pf::prop::x, &ItemTransition::x},
      {"y", pf::prop::y, &ItemTransition::y},
      {"xscale", pf::prop::xScale, &ItemTransition::xScale},
      {"yscale", pf::prop::yScale, &ItemTransition::yScale},
      {"rotation", pf::prop::rotation, &ItemTransition::rotation},
      {"alpha", pf::prop::alpha, &ItemTransition::alpha},
  }};
  return table;
}

// The match is exact and case-sensitive: "xscale" is found, while the engine's own "xScale" gives
// nothing.
std::optional<std::string_view> engineProperty(std::string_view bookName) {
  for (const auto& p : bookTweenProperties())
    if (p.book == bookName) return std::string_view(p.engine);
  return std::nullopt;
}

}  // namespace nolu
