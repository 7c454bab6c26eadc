#pragma once
// The tap hint: a hand that taps, a skeletal animation looping from the start, shown on demand.
#include <optional>

#include "core/libs/instructions/hint.h"
#include "core/libs/skeletonobject.h"

namespace nolu::instructions {

struct TapOptions {
  std::optional<double> x, y;  // default: the centre of the content area
  pf::Group* parent = nullptr;
};

class Tap {
 public:
  static constexpr const char* kSkeleton = "hand.json";
  static constexpr const char* kAtlas = "hand.atlas";
  static constexpr const char* kAnimation = "animation";
  explicit Tap(const TapOptions& options = {});
  ~Tap();
  void startAnimation();  // shows it at alpha 1
  void hide();            // hides it at once; the hand goes on tapping unseen
  void destroy();         // safe to call twice

  std::string pType = "tap";
  pf::GroupPtr pDisplayGroup;  // the skeleton object's group; empty when the hand is missing
  SkeletonObjectPtr skeleton;
};

}  // namespace nolu::instructions
