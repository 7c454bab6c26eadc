#pragma once
// The circular drag hint: a finger that swings along an arc around a centre and back, looping.
#include <memory>
#include <optional>

#include "core/libs/instructions/hint.h"

namespace nolu::instructions {

struct CircularDragOptions {
  std::optional<pf::Point> center;  // required
  std::optional<double> radius;     // required
  double angle = -90;               // degrees clockwise from the screen's x axis: -90 is above
  double maxangle = 90;
  double duration = 500;
  pf::Group* parent = nullptr;
};

class CircularDrag {
 public:
  explicit CircularDrag(const CircularDragOptions& options);
  ~CircularDrag();
  void startAnimation();
  void hide();
  void destroy();  // safe to call twice
  bool isInert() const { return !pIcon; }

  pf::GroupPtr pDisplayGroup;  // at the centre; its turn carries the icon along the arc
  std::shared_ptr<pf::Image> pIcon;
  pf::Point pCenter;
  double pRadius = 0, pAngle = -90, pMaxAngle = 90, pDuration = 500;

 private:
  void swing();
  void back();
  double iconTurn_ = 0;  // the icon's own turn at the start of every loop
  pf::Scope scope_;  // the loop's tweens
};

}  // namespace nolu::instructions
