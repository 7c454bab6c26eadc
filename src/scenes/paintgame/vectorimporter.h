#pragma once
// A vector colouring page: a JSON file of shapes made of straight and cubic-curve segments,
// turned into one polygon or open line per shape. The paint canvas makes the shapes the regions
// its bucket colours; this module knows nothing of painting.
//
//   [                                   the page: shapes in drawing order (later ones on top)
//     [ {"line": [x1, y1, x2, y2]},     a shape: segments in path order and property records
//       {"bezier": [x1, y1, c1x, c1y, c2x, c2y, x2, y2]},
//       {"fill": [r, g, b]}, {"stroke": [r, g, b]}, {"strokeWidth": 3}, {"opacity": 50} ],
//     ...
//   ]
//
// A segment's start point counts only when it opens its shape. Colours are 0 to 255, opacity in
// percent. The file is outside input: a page that is missing or not JSON is empty (one line
// says why), and a record that is not the expected array of numbers is skipped (one line per
// page says how many).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fwd.h"
#include "platform/geometry.h"

namespace nolu::paint {

struct PageOptions {
  std::string file;  // in the resource folder; empty: an empty page
  double x = 0, y = 0, rotation = 0, scale = 1;
  int bezierSubdivisions = 5;  // inner points per curve
  double strokeWidthScalar = 1;
  bool makeOpenShapesLines = false;
  bool autoCenter = false;
  double alpha = 1;
};

struct PageShape {
  std::vector<double> points;  // x1, y1, x2, y2, ...
  std::optional<std::array<double, 4>> fill;  // 0..255 each, and the alpha as given (1 when absent)
  std::optional<std::array<double, 3>> stroke;
  std::optional<double> strokeWidth, opacity;
  bool isLine = false;
  pf::Bounds bounds;
};

struct Page {
  std::vector<PageShape> shapes;
  pf::Bounds bounds;  // of all shapes, after centring
  int skipped = 0;  // records that were not what their key asks for
};

// Limits of one page: a curve's inner points and the points of a whole page.
constexpr int kMaxBezierSubdivisions = 64;
constexpr std::size_t kMaxPagePoints = 2'000'000;
constexpr double kMaxCoordinate = 1e6;

// The page's shapes from the file's text (pure: no display objects).
Page importPage(std::string_view json, const PageOptions& options, std::string* why = nullptr);

// The points of a cubic curve: its start, n inner points at t = i / (n + 1), its end.
std::vector<pf::Point> bezierPoints(const std::array<double, 8>& c, int n);

// The page group: one child per shape (a pf::Line or a pf::Polygon, each carrying `bounds` in
// its data), placed and scaled by the options, inserted into parent when given. A missing or
// unreadable file gives an empty group and one diagnostic.
pf::GroupPtr newVectorPage(const PageOptions& options, pf::Group* parent = nullptr);
// The same from a page already read.
pf::GroupPtr buildPage(const Page& page, const PageOptions& options, pf::Group* parent = nullptr);

}  // namespace nolu::paint
