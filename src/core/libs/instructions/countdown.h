#pragma once
// The countdown: a round picture whose pie fills clockwise from the top as the time runs.
#include <memory>

#include "core/libs/instructions/hint.h"

namespace nolu::instructions {

struct CountdownOptions {
  pf::Group* parent = nullptr;
};

class Countdown {
 public:
  static constexpr const char* kBack = "cowntdownback.png";
  static constexpr const char* kFront = "cowntdownfront.png";
  static constexpr double kSize = 261, kHeight = 263, kPieRadius = 100;
  static constexpr const char* kPieColour = "#c31e8d";
  explicit Countdown(const CountdownOptions& options = {});
  ~Countdown();
  // Resets with that total (ms) and starts counting; no event when it runs out.
  void start(double totalMs = 1000);
  // Stops, clears the elapsed time and the pie, and sets the total.
  void reset(double totalMs = 1000);
  void destroy();

  pf::GroupPtr pDisplayGroup;
  bool pActive = false;
  double pCurrentTime = 0, pTotalTime = 1000, pDegreesPerMillisecond = 10, pLastTime = 0;
  std::shared_ptr<pf::Image> pFrontImage;
  std::shared_ptr<pf::Polygon> pColorCircle;

 private:
  void onFrame(double nowMs);
  void removePie();
  pf::Scope scope_;  // the frame listener
};

}  // namespace nolu::instructions
