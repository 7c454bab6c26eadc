#pragma once
// The window's pacing, apart from SDL so a fake clock can drive it: engine steps of kFrameMs on
// the host's clock, at most one drawing (and present) per pass that stepped, and only when the
// picture would change; between steps the loop sleeps, rounding the wait up to whole
// milliseconds so it never wakes early and spins.
#include <functional>

namespace pf {

struct FrameLoopHooks {
  std::function<double()> nowMs;           // the host's clock
  std::function<void(int ms)> sleepMs;     // at least this long
  std::function<bool()> pump;              // takes pending input; false ends the loop
  std::function<bool()> suspended;         // the window is away: no steps, slow polling
  std::function<void()> step;              // one engine step of kFrameMs
  std::function<bool()> wantsFrame;        // whether a drawing now would show anything new
  std::function<void()> draw;              // draws and presents
};

class FrameLoop {
 public:
  explicit FrameLoop(FrameLoopHooks hooks);
  // One pass: input, the steps due (at most four; a longer stall is skipped, not raced through),
  // a drawing when one is wanted, then the sleep until the next step. False once pump says so.
  bool pass();
  static constexpr int kMaxStepsPerPass = 4;
  static constexpr double kSuspendedPollMs = 50;

 private:
  FrameLoopHooks h_;
  double next_ = 0;
  bool started_ = false;
};

}  // namespace pf
