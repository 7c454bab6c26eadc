#pragma once
// The tilt icon: a device picture that rocks from side to side ("ROTATION") or wobbles its
// corners, looping for as long as it lives.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/libs/instructions/hint.h"

namespace nolu::instructions {

// Corner offsets of each step of the tilt icon's wobble (1 top-left, 2 bottom-left,
// 3 bottom-right, 4 top-right), shared by every tilt hint.
const std::vector<std::map<std::string, double>>& wobbleSteps();

struct AccelerometerOptions {
  std::string animationtype;   // "ROTATION", or anything else for the corner wobble
  std::optional<double> x, y;  // default: the centre of the content area
  pf::Group* parent = nullptr;
};

class Accelerometer {
 public:
  static constexpr const char* kIcon = "accelerometericon.png";
  static constexpr double kWidth = 226, kHeight = 168, kAlpha = 0.8;
  static constexpr double kStepMs = 500, kSwingMs = 1000, kSwingDegrees = 30;
  explicit Accelerometer(const AccelerometerOptions& options = {});
  ~Accelerometer();
  void startAnimation();
  void hide();  // fades out; the loop goes on unseen
  void destroy();
  bool isInert() const { return !pIcon; }

  pf::ObjectPtr pDisplayGroup;
  std::shared_ptr<pf::Image> pIcon;
  std::string pAnimationType;

 private:
  void swing(double to, double ms, const char* easing);
  void wobble(int step);
  pf::Scope scope_;  // the loop's and the fade's tweens
};

}  // namespace nolu::instructions
