#pragma once
// A rectangle's outline drawn as short dashes that march round it (a selection's "marching
// ants"). It reports the rectangle as its bounds whatever its dashes do, so that laying it
// over a group's contents never changes that group's size.
#include <memory>
#include <vector>

#include "platform/displayobject.h"
#include "platform/scope.h"

namespace pf {

class DashedOutline : public Group {
 public:
  static constexpr double kPeriod = 8;   // a dash and its gap, units (evened out round the edge)
  static constexpr double kSpeed = 16;   // units a second the dashes march

  DashedOutline(double w, double h);
  // Starts the march; newDashedOutline calls it once the object is owned by a shared pointer.
  void init();
  void setColor(Color c);
  Color color() const { return color_; }
  double outlineWidth() const { return w_; }
  double outlineHeight() const { return h_; }
  // How far the dashes have marched from their start, units.
  double march() const { return march_; }
  std::size_t dashCount() const { return dashes_.size(); }
  Bounds localBounds() const override;

 protected:
  void onDestroy() override;

 private:
  void layout();
  Point along(double s) const;  // the point s units round the edge, clockwise from top-left
  double w_, h_;
  double march_ = 0, lastMs_ = -1;
  Color color_{1, 1, 1, 1};
  std::vector<std::shared_ptr<Line>> dashes_;
  Scope scope_;
};

// Centred on (x, y) of parent.
std::shared_ptr<DashedOutline> newDashedOutline(Group* parent, double x, double y, double w, double h);

}  // namespace pf
