#pragma once
// A horizontal slider drawn from a five-frame image sheet, frames left to right: left end,
// middle (stretched along the track), fill (stretched from the left end to the handle), right
// end and handle. Its value runs from 0 to 100; a finger on the track or the handle moves it,
// and only those moves are reported (a value set in code is not).
#include <functional>
#include <memory>
#include <string>

#include "platform/displayobject.h"
#include "platform/scope.h"

namespace pf {

class Drag;

struct SliderOptions {
  std::string sheet;             // the sheet picture; its frames are its height square
  BaseDir dir = BaseDir::Resource;
  double width = 124;            // the track's length, units
  double value = 50;             // 0 to 100
  std::function<void(double)> onChange;  // a finger moved the value
};

class Slider : public Group {
 public:
  explicit Slider(SliderOptions options);
  // Builds the parts; newSlider calls it once the object is owned by a shared pointer.
  void init();
  double value() const { return value_; }
  // Moves the handle without reporting it; held to 0..100 (not a number: 0).
  void setValue(double v);
  double trackWidth() const { return options_.width; }
  // The value a point of the slider's own space stands for (held to 0..100).
  double valueAt(double localX) const;
  Bounds localBounds() const override;

 protected:
  void onDestroy() override;

 private:
  void place();
  SliderOptions options_;
  double value_ = 0, frame_ = 12;
  std::shared_ptr<DisplayObject> left_, middle_, fill_, right_, handle_;
  std::shared_ptr<Rect> hit_;
  Scope scope_;
};

// Centred on (x, y) of parent.
std::shared_ptr<Slider> newSlider(Group* parent, double x, double y, SliderOptions options);

}  // namespace pf
