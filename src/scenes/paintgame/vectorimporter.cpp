/*
 * Turns the JSON text of a colouring page into plain shape data and then into display objects.
 * newVectorPage reads the file, importPage flattens each shape's segments into one list of
 * coordinates and decides between line and polygon, and buildPage creates the objects. Bad input
 * is counted or reported through `why` rather than thrown, so a group comes back even when nothing
 * could be read. Bounds are worked out during import and travel with the shapes, and buildPage
 * places the polygons by them.
 */
#include "scenes/paintgame/vectorimporter.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/jsonread.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace nolu::paint {

namespace {

constexpr const char* kTag = "[Vector Importer] - ";

// The record's value as exactly n numbers (at least n when `more` allows up to n + more), each
// within the coordinate bound; nothing when it is anything else.
std::optional<std::vector<double>> numbers(const nlohmann::json& v, std::size_t n, std::size_t more = 0) {
  // With n = 3 and more = 1, arrays of three or four numbers pass. One bad element rejects the
  // whole array, so a caller never gets half a segment.
  if (!v.is_array() || v.size() < n || v.size() > n + more) return std::nullopt;
  std::vector<double> out;
  out.reserve(v.size());
  for (const auto& x : v) {
    if (!x.is_number()) return std::nullopt;
    const double d = x.get<double>();
    if (!std::isfinite(d) || std::abs(d) > kMaxCoordinate) return std::nullopt;
    out.push_back(d);
  }
  return out;
}

pf::Record boundsRecord(const pf::Bounds& b) {
  return pf::Record{{"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}};
}

}  // namespace

std::vector<pf::Point> bezierPoints(const std::array<double, 8>& c, int n) {
  // The clamp bounds the memory one curve can take and turns a negative n into a plain start and
  // end.
  n = std::clamp(n, 0, kMaxBezierSubdivisions);
  std::vector<pf::Point> out;
  out.reserve(static_cast<std::size_t>(n) + 2);
  out.push_back({c[0], c[1]});
  for (int i = 1; i <= n; ++i) {
    // For n = 1 the single inner point has t = 0.5 and the weights 1/8, 3/8, 3/8 and 1/8, which
    // add up to 1.
    const double t = static_cast<double>(i) / (n + 1), u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    out.push_back({a * c[0] + b * c[2] + d * c[4] + e * c[6], a * c[1] + b * c[3] + d * c[5] + e * c[7]});
  }
  // The end is copied, not computed, so that rounding can't spoil importPage's exact test for a
  // closed shape.
  out.push_back({c[6], c[7]});
  return out;
}

Page importPage(std::string_view json, const PageOptions& options, std::string* why) {
  Page page;
  auto say = [&](const std::string& text) {
    if (why) *why = text;
  };
  std::string parseWhy;
  auto doc = pf::parseJson(json, &parseWhy);
  if (!doc) {
    say(parseWhy.empty() ? "not JSON" : parseWhy);
    return page;
  }
  if (!doc->is_array()) {
    say("not an array of shapes");
    return page;
  }
  std::size_t total = 0;
  for (const auto& shapeJson : *doc) {
    if (!shapeJson.is_array()) {
      ++page.skipped;
      continue;
    }
    PageShape shape;
    bool hasFill = false;
    for (const auto& record : shapeJson) {
      if (!record.is_object()) {
        ++page.skipped;
        continue;
      }
      // A record may hold several keys. Each bad value adds one to skipped, and the other keys of
      // the record still count.
      for (const auto& [key, value] : record.items()) {
        if (key == "line") {
          auto v = numbers(value, 4);
          if (!v) {
            ++page.skipped;
            continue;
          }
          if (shape.points.empty()) shape.points.insert(shape.points.end(), {(*v)[0], (*v)[1]});
          shape.points.insert(shape.points.end(), {(*v)[2], (*v)[3]});
        } else if (key == "bezier") {
          auto v = numbers(value, 8);
          if (!v) {
            ++page.skipped;
            continue;
          }
          std::array<double, 8> c;
          std::copy(v->begin(), v->end(), c.begin());
          const auto pts = bezierPoints(c, options.bezierSubdivisions);
          // Index 0 is the curve's start, needed only when the shape is still empty. With five
          // subdivisions an opening curve adds seven points and a following one six.
          for (std::size_t i = shape.points.empty() ? 0 : 1; i < pts.size(); ++i)
            shape.points.insert(shape.points.end(), {pts[i].x, pts[i].y});
        } else if (key == "fill") {
          auto v = numbers(value, 3, 1);
          if (!v) {
            ++page.skipped;
            continue;
          }
          shape.fill = std::array<double, 4>{(*v)[0], (*v)[1], (*v)[2], v->size() > 3 ? (*v)[3] : 1.0};
          hasFill = true;
        } else if (key == "stroke") {
          auto v = numbers(value, 3, 1);
          if (!v) {
            ++page.skipped;
            continue;
          }
          shape.stroke = std::array<double, 3>{(*v)[0], (*v)[1], (*v)[2]};
        } else if (key == "strokeWidth" || key == "opacity") {
          if (!value.is_number() || !std::isfinite(value.get<double>()) || std::abs(value.get<double>()) > kMaxCoordinate) {
            ++page.skipped;
            continue;
          }
          (key == "strokeWidth" ? shape.strokeWidth : shape.opacity) = value.get<double>();
        }
        // Any other key is kept by the file's maker and used by nobody.
      }
      // Tested after each record, so a single huge shape can't grow far past the limit. This break
      // leaves only the record loop; the same test below then drops the shape and ends the page,
      // keeping the shapes before it.
      if (total + shape.points.size() / 2 > kMaxPagePoints) break;
    }
    total += shape.points.size() / 2;
    if (total > kMaxPagePoints) {
      say("more than " + std::to_string(kMaxPagePoints) + " points; the rest is left out");
      break;
    }
    std::size_t n = shape.points.size() / 2;
    // A shape without a segment, such as one with only a fill, is left out and not counted as
    // skipped.
    if (n < 2) continue;
    // Two points enclose no area, so even a filled shape of that size becomes a line.
    shape.isLine = !hasFill || n == 2;
    const auto& p = shape.points;
    // points is flat, so the last point sits at 2n - 2 and 2n - 1. A filled square drawn with five
    // points, the last equal to the first, keeps four.
    if (p[0] == p[2 * n - 2] && p[1] == p[2 * n - 1]) {
      shape.points.resize(shape.points.size() - 2);  // closed: the repeated point goes
      --n;
      // A segment from a point to itself has only one point left by now.
      if (n < 2) continue;
    } else if (options.makeOpenShapesLines) {
      shape.fill.reset();
      shape.isLine = true;
    }
    for (std::size_t i = 0; i < n; ++i) shape.bounds.add(shape.points[2 * i], shape.points[2 * i + 1]);
    page.bounds.add(shape.bounds);
    page.shapes.push_back(std::move(shape));
  }
  // Bounds from 100 to 300 have their centre at 200 and end up from -100 to 100. Points, shape
  // bounds and page bounds must all move by the same amount, because buildPage combines them. An
  // empty page has no centre to move.
  if (options.autoCenter && !page.bounds.empty) {
    const double cx = (page.bounds.xMin + page.bounds.xMax) / 2, cy = (page.bounds.yMin + page.bounds.yMax) / 2;
    auto shift = [&](pf::Bounds& b) {
      b.xMin -= cx, b.xMax -= cx, b.yMin -= cy, b.yMax -= cy;
    };
    for (auto& s : page.shapes) {
      for (std::size_t i = 0; i + 1 < s.points.size(); i += 2) s.points[i] -= cx, s.points[i + 1] -= cy;
      shift(s.bounds);
    }
    shift(page.bounds);
  }
  return page;
}

pf::GroupPtr buildPage(const Page& page, const PageOptions& options, pf::Group* parent) {
  auto group = pf::newGroup(parent);
  group->name = "vectorpage";
  group->x = options.x;
  group->y = options.y;
  group->rotation = options.rotation;
  group->xScale = group->yScale = options.scale;
  group->alpha = options.alpha;
  group->data["bounds"] = boundsRecord(page.bounds);
  // Maps 0..255 to 0..1: 255 gives 1, 51 gives 0.2, and values outside the range are clamped.
  auto channel = [](double v) { return static_cast<float>(std::clamp(v / 255, 0.0, 1.0)); };
  for (const auto& s : page.shapes) {
    std::vector<pf::Point> pts;
    pts.reserve(s.points.size() / 2);
    for (std::size_t i = 0; i + 1 < s.points.size(); i += 2) pts.push_back({s.points[i], s.points[i + 1]});
    pf::ObjectPtr obj;
    if (s.isLine) {
      obj = pf::newLine(group.get(), std::move(pts));
      // A line gets a width only from a stroke record; without one it stays at zero.
      obj->strokeWidth = 0;
    } else {
      const double cx = (s.bounds.xMin + s.bounds.xMax) / 2, cy = (s.bounds.yMin + s.bounds.yMax) / 2;
      obj = pf::newPolygon(group.get(), cx, cy, std::move(pts));
      obj->fill = {0, 0, 0, 0};  // no fill
      if (s.fill)
        obj->fill = {channel((*s.fill)[0]), channel((*s.fill)[1]), channel((*s.fill)[2]),
                     static_cast<float>(std::clamp((*s.fill)[3], 0.0, 1.0))};
    }
    if (s.stroke) {
      obj->stroke = {channel((*s.stroke)[0]), channel((*s.stroke)[1]), channel((*s.stroke)[2]), 1};
      // A width of 3 with a scalar of 2 gives 6. A stroke without a width gives 0, and a negative
      // product is raised to 0.
      obj->strokeWidth = std::max(0.0, s.strokeWidth.value_or(0) * options.strokeWidthScalar);
    } else if (!s.isLine) {
      obj->strokeWidth = 0;
    }
    // An opacity of 50 gives 0.5 and anything above 100 gives 1.
    obj->alpha = s.opacity ? std::clamp(*s.opacity / 100, 0.0, 1.0) : options.alpha;
    obj->data["bounds"] = boundsRecord(s.bounds);
  }
  return group;
}

pf::GroupPtr newVectorPage(const PageOptions& options, pf::Group* parent) {
  Page page;
  if (!options.file.empty()) {
    std::string why;
    if (auto text = pf::engine().storage().read(options.file, pf::BaseDir::Resource)) {
      page = importPage(*text, options, &why);
      // A reason doesn't always mean an empty page: after the point limit the shapes read so far
      // are still built.
      if (!why.empty()) pf::print(std::string(kTag) + options.file + ": " + why);
    } else {
      pf::print(std::string(kTag) + "Error: cannot read the colouring page " + options.file);
    }
    if (page.skipped > 0)
      pf::print(std::string(kTag) + options.file + ": " + std::to_string(page.skipped) +
                " records that are not the expected numbers were skipped");
  }
  return buildPage(page, options, parent);
}

}  // namespace nolu::paint
