/*
 * Draws the outline with a fixed set of Line children whose points are recomputed each frame from
 * the distance marched. init() must run once after construction, as it creates the dashes and the
 * frame listener. layout() places each dash by distance round the edge, and along() turns such a
 * distance into a point.
 */
#include "platform/dashedoutline.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace pf {

DashedOutline::DashedOutline(double w, double h) : w_(std::max(0.0, w)), h_(std::max(0.0, h)) {}

void DashedOutline::init() {
  const double perimeter = 2 * (w_ + h_);
  // A 100 by 50 rectangle gives 300 / 8 = 37.5, rounded to 38 dashes; layout() then stretches the
  // period to fit exactly, about 7.89. A tiny rectangle still gets one dash, an empty one none.
  const std::size_t n = perimeter > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(perimeter / kPeriod))) : 0;
  for (std::size_t i = 0; i < n; ++i) {
    auto line = std::make_shared<Line>();
    line->strokeWidth = 1;
    line->stroke = color_;
    insert(line);
    dashes_.push_back(line);
  }
  layout();
  if (n == 0) return;
  scope_.addRuntimeListener("enterFrame", [this](Event&) {
    const double now = engine().now();
    // The first frame only notes the time, so the march starts without a jump.
    if (lastMs_ >= 0) march_ = std::fmod(march_ + (now - lastMs_) / 1000.0 * kSpeed, 2 * (w_ + h_));
    lastMs_ = now;
    layout();
    return false;
  });
}

void DashedOutline::setColor(Color c) {
  color_ = c;
  for (auto& d : dashes_) d->stroke = c;
}

Bounds DashedOutline::localBounds() const {
  Bounds b;
  b.add(-w_ / 2, -h_ / 2);
  b.add(w_ / 2, h_ / 2);
  return b;
}

void DashedOutline::onDestroy() {
  // The listener holds a bare this, so it is removed before the rest is torn down.
  scope_.clear();
  dashes_.clear();
  Group::onDestroy();
}

Point DashedOutline::along(double s) const {
  const double p = 2 * (w_ + h_);
  s = std::fmod(s, p);
  if (s < 0) s += p;
  const double l = -w_ / 2, t = -h_ / 2;
  if (s <= w_) return {l + s, t};
  s -= w_;
  if (s <= h_) return {l + w_, t + s};
  s -= h_;
  if (s <= w_) return {l + w_ - s, t + h_};
  s -= w_;
  return {l, t + h_ - s};
}

void DashedOutline::layout() {
  if (dashes_.empty()) return;
  const double p = 2 * (w_ + h_);
  const double period = p / dashes_.size(), dash = period / 2;
  // The corners, as distances round the edge, so a dash that turns one bends with it.
  const double corners[] = {w_, w_ + h_, 2 * w_ + h_, p};
  for (std::size_t i = 0; i < dashes_.size(); ++i) {
    const double from = march_ + i * period;
    auto& pts = dashes_[i]->points;
    pts.clear();
    pts.push_back(along(from));
    // The start of the lap that from lies in. The second lap serves a dash that runs past the
    // top-left corner.
    double base = std::floor(from / p) * p;
    for (int lap = 0; lap < 2; ++lap, base += p)
      for (double c : corners)
        if (base + c > from && base + c < from + dash) pts.push_back(along(base + c));
    pts.push_back(along(from + dash));
  }
}

std::shared_ptr<DashedOutline> newDashedOutline(Group* parent, double x, double y, double w, double h) {
  auto o = std::make_shared<DashedOutline>(w, h);
  o->init();
  o->x = x;
  o->y = y;
  if (parent) parent->insert(o);
  return o;
}

}  // namespace pf
