#pragma once
// Points, bounds, colours and 2D affine transforms of the display tree.

namespace pf {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

struct Point {
  double x = 0, y = 0;
};

struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool empty = true;  // no extent at all (an empty group)
  double width() const { return empty ? 0 : xMax - xMin; }
  double height() const { return empty ? 0 : yMax - yMin; }
  void add(double x, double y);
  void add(const Bounds& b);
  bool contains(double x, double y) const { return !empty && x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

// 2D affine transform: (x', y') = (a x + c y + tx, b x + d y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Affine operator*(const Affine& o) const;  // this after o: (this * o)(p) = this(o(p))
  Affine inverse() const;
};

}  // namespace pf
