#pragma once
// The gravity maze's tilt hint: a large device icon on the stage, outside every group of the
// game and the scene, wobbling its corners as if tilted until the child has tilted enough.
// Unlike the gesture hints it takes a plain position, is half transparent and eases each wobble
// step with a cubic ease-out. Hidden until startAnimation; hide fades it out for good while the
// wobble goes on unseen.
#include <memory>
#include <optional>

#include "platform/displayobject.h"
#include "platform/scope.h"

namespace nolu::scenegames {

class MazeTiltHint {
 public:
  static constexpr const char* kIcon = "resource/common/accelerometericon.png";
  static constexpr double kWidth = 453, kHeight = 337, kAlpha = 0.5;
  static constexpr double kStepMs = 500, kHideMs = 500, kCorner = 30;
  static constexpr int kSteps = 8;

  // Each missing coordinate is the centre of the content area.
  explicit MazeTiltHint(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
  ~MazeTiltHint();
  MazeTiltHint(const MazeTiltHint&) = delete;
  MazeTiltHint& operator=(const MazeTiltHint&) = delete;

  void startAnimation();  // visible and wobbling; the alpha is left as it is
  void hide();            // fades to alpha 0
  void destroy();         // stops the wobble and removes the icon; safe twice
  // Step k (1 to 8) of the wobble; each starts the next when its tween ends, the eighth the first.
  void animationStep(int k);

  pf::ObjectPtr pDisplayGroup;  // the icon (an empty hidden group when the picture is missing)
  std::shared_ptr<pf::Image> icon;
  int step = 0;  // the step running, 0 before the first

 private:
  bool hidden_ = false;  // once faded it stays faded
  pf::Scope scope_;
};

}  // namespace nolu::scenegames
