/*
 * Grows bounding boxes and composes or inverts the affine maps of the display tree. A box added to
 * a box goes through the point form as two corners, so the first one sets the extent and later
 * ones only widen it.
 */
#include "platform/geometry.h"

#include <algorithm>
#include <cmath>

namespace pf {

// ---------------------------------------------------------------- geometry helpers

void Bounds::add(double x, double y) {
  if (empty) {
    xMin = xMax = x;
    yMin = yMax = y;
    empty = false;
    return;
  }
  xMin = std::min(xMin, x);
  xMax = std::max(xMax, x);
  yMin = std::min(yMin, y);
  yMax = std::max(yMax, y);
}

void Bounds::add(const Bounds& b) {
  if (b.empty) return;
  add(b.xMin, b.yMin);
  add(b.xMax, b.yMax);
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
  const double det = a * d - b * c;
  if (std::abs(det) < 1e-300) return {0, 0, 0, 0, 0, 0};  // degenerate (scale 0): maps to origin
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // Undoes the translation by sending (tx, ty) through the inverted linear part and negating it.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace pf
