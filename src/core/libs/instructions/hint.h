#pragma once
// What the gesture hints share: their folder, points with coordinates that may be missing, and
// the centre of the content area that stands in for them.
#include <optional>
#include <string>

#include "platform/engine.h"

namespace nolu::instructions {

inline const std::string kFolder = "resource/common/instructions/";
constexpr double kFadeMs = 300;  // the fades and pauses of every loop
constexpr double kHideMs = 500;

struct HintPoint {
  std::optional<double> x, y;
};

inline pf::Point contentCentre() {
  const auto& d = pf::engine().display();
  return {d.contentWidth / 2, d.contentHeight / 2};
}

// A point with each missing coordinate at the centre of the content area.
inline pf::Point orCentre(const HintPoint& p) {
  const pf::Point c = contentCentre();
  return {p.x.value_or(c.x), p.y.value_or(c.y)};
}

// The stand-in of a hint that could not be made: an empty, hidden group that callers may still
// move, raise or hide.
inline pf::GroupPtr inertGroup(pf::Group* parent) {
  auto g = pf::newGroup(parent);
  g->isVisible = false;
  return g;
}

}  // namespace nolu::instructions
