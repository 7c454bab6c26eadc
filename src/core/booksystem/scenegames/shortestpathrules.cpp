/*
 * Turns the colour list and the maze paths into plain data for the race. layoutPath makes the
 * points a character passes, runDistance adds up their legs, runMs turns the sum into time and
 * arrivalOrder sorts by that time. Nothing is kept between calls.
 */
#include "core/booksystem/scenegames/shortestpathrules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

#include "util/tablehelper.h"

namespace nolu::shortestpath {

// One bad piece rejects the whole list; a piece of blanks trims to nothing and fails the length
// test too.
std::optional<std::vector<std::string>> parsePathColors(const std::string& text, std::string* why) {
  std::vector<std::string> out;
  for (std::string piece : TableHelper::explode(",", text).value_or(std::vector<std::string>{})) {
    const auto first = piece.find_first_not_of(" \t\r\n");
    const auto last = piece.find_last_not_of(" \t\r\n");
    piece = first == std::string::npos ? std::string{} : piece.substr(first, last - first + 1);
    bool ok = piece.size() == 7 && piece[0] == '#';
    for (std::size_t i = 1; ok && i < piece.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(piece[i])) != 0;
    if (!ok) {
      if (why) *why = "the path colour \"" + piece + "\" is not # and six hexadecimal digits";
      return std::nullopt;
    }
    out.push_back(piece);
  }
  return out;
}

pf::Point gridPoint(gridpath::CellPos cell, int index, double pitch) {
  const double o = kOffsetStep * index;
  return {(cell.column - 1) * pitch + o, (cell.row - 1) * pitch + o};
}

PathLayout layoutPath(const gridpath::MazeGrid& g, int index, int paths, double pitch, double width) {
  PathLayout out;
  const double o = kOffsetStep * index;
  out.startDot = {0, (g.pStartRow - 1) * pitch + o};
  out.character = {out.startDot.x - width, out.startDot.y};
  out.waypoints.push_back(out.startDot);
  for (std::size_t k = 1; k < g.pPath.size(); ++k) out.waypoints.push_back(gridPoint(g.pPath[k], index, pitch));
  if (!g.pPath.empty()) {
    const pf::Point exit = gridPoint(g.pPath.back(), index, pitch);
    // The last term evens out the paths' own shifts, so paths leaving the same column end at the
    // same x. With pitch 100, 3 paths and last column 5, path 1 ends at 440 + 100 + 80 = 620 and
    // path 3 at 520 + 100 + 0 = 620.
    out.waypoints.push_back({exit.x + pitch + (paths - index) * kOffsetStep, exit.y});
  }
  return out;
}

double runDistance(const PathLayout& p) {
  double d = 0;
  pf::Point at = p.character;
  for (const pf::Point& w : p.waypoints) {
    d += std::abs(w.x - at.x) + std::abs(w.y - at.y);
    at = w;
  }
  return d;
}

// A run of 600 at pitch 100 takes 1800 ms. A pitch of 0 gives every path time 0, so arrivalOrder
// then keeps path order.
double runMs(const PathLayout& p, double pitch) { return pitch > 0 ? kMsPerPitch * runDistance(p) / pitch : 0; }

std::vector<int> arrivalOrder(const std::vector<PathLayout>& paths, double pitch) {
  std::vector<int> order(paths.size());
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return runMs(paths[static_cast<std::size_t>(a - 1)], pitch) < runMs(paths[static_cast<std::size_t>(b - 1)], pitch);
  });
  return order;
}

}  // namespace nolu::shortestpath
