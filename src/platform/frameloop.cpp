#include "platform/frameloop.h"

#include <cmath>

#include "platform/clock.h"

namespace pf {

FrameLoop::FrameLoop(FrameLoopHooks hooks) : h_(std::move(hooks)) {}

bool FrameLoop::pass() {
  if (!h_.pump()) return false;
  const double t = h_.nowMs();
  if (!started_) {
    next_ = t;
    started_ = true;
  }
  if (h_.suspended && h_.suspended()) {
    next_ = t;
    h_.sleepMs(static_cast<int>(kSuspendedPollMs));
    return true;
  }
  int steps = 0;
  for (; t >= next_ && steps < kMaxStepsPerPass; ++steps) {
    h_.step();
    next_ += kFrameMs;
  }
  if (t - next_ > 250) next_ = t;
  // A pass that did not step has nothing new to show: drawing it again is what made the window
  // present twice in many frame periods.
  if (steps > 0 && h_.wantsFrame()) h_.draw();
  const double wait = next_ - h_.nowMs();
  if (wait > 0) h_.sleepMs(static_cast<int>(std::ceil(wait)));
  return true;
}

}  // namespace pf
