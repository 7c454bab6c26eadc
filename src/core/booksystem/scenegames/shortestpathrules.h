#pragma once
// The race of the shortest path game, apart from its pictures: the path colours, where each
// path's line and dots stand, the waypoints a character runs through and who arrives first.
// All characters run at one cell pitch per 300 ms, so arrival follows the distance run.
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/gridpath.h"
#include "platform/geometry.h"

namespace nolu::shortestpath {

inline constexpr double kOffsetStep = 40;  // each path's shift along both axes
inline constexpr double kMsPerPitch = 300;

// The colours of `pathcolors`: split at ",", blanks around each trimmed. Nothing, with the reason,
// when one is not "#" and six hexadecimal digits.
std::optional<std::vector<std::string>> parsePathColors(const std::string& text, std::string* why = nullptr);

struct PathLayout {
  pf::Point startDot;              // the lead-in's start
  pf::Point character;             // one image width left of the start dot
  std::vector<pf::Point> waypoints;  // start dot, the path cells from the second, the end dot
};
// Path `index` (from 1) of `paths`, on a grid of pitch `pitch`, for a character `width` wide.
pf::Point gridPoint(gridpath::CellPos cell, int index, double pitch);
PathLayout layoutPath(const gridpath::MazeGrid& g, int index, int paths, double pitch, double width);
// Manhattan length of the run from the character's place through every waypoint.
double runDistance(const PathLayout& p);
double runMs(const PathLayout& p, double pitch);
// Indices (from 1) in order of arrival; equal times keep path order.
std::vector<int> arrivalOrder(const std::vector<PathLayout>& paths, double pitch);

}  // namespace nolu::shortestpath
