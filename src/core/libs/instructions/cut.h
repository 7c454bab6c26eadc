#pragma once
// The cut hint: a finger that slashes from one point to another leaving a short fading trail.
#include <memory>
#include <optional>
#include <vector>

#include "core/libs/instructions/hint.h"

namespace nolu::instructions {

struct CutOptions {
  std::optional<HintPoint> from;  // required; a missing x or y is the content centre's
  std::optional<HintPoint> to;    // required
  double duration = 500;
  pf::Group* parent = nullptr;
};

class Cut {
 public:
  static constexpr const char* kTagPrefix = "cutinstructions";
  static constexpr int kTrailPoints = 5;
  static constexpr double kTrailWidth = 15, kTrailFadeMs = 250;
  explicit Cut(const CutOptions& options);
  ~Cut();
  // delayMs holds the first fade-in and stroke back; later loops start at once.
  void startAnimation(double delayMs = 0);
  void hide();
  void destroy();  // safe to call twice
  bool isInert() const { return !pFinger; }
  // The tag of this hint's trail tweens, its own (pausing one hint's trail spares the others').
  const std::string& trailTag() const { return tag_; }

  pf::GroupPtr pDisplayGroup;
  std::shared_ptr<pf::Image> pFinger;
  pf::Point pFrom, pTo;
  double pDuration = 500;
  std::optional<std::vector<pf::Point>> pEndPoints;  // none while the trail is off

 private:
  void stroke(double delayMs);
  void back();
  void onFrame();
  std::string tag_;
  pf::Scope scope_;  // the frame listener, the loop's and the trail's tweens
};

}  // namespace nolu::instructions
