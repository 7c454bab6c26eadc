#pragma once
// The finger-driven motion of a horizontal strip of equal steps (covers, pages): dragged 1:1
// while the finger is down, thrown on release, slowed by a constant deceleration each frame
// and, once slow, glided to rest on a step. Counted in frames, as the strips step it from the
// per-frame event.
#include <cmath>
#include <deque>
#include <functional>
#include <optional>

namespace nolu {

class SnapGlide {
 public:
  struct Params {
    double step = 1;              // distance between resting offsets
    double releaseThreshold = 0;  // above this speed (units a frame) the strip coasts
    double deceleration = 0;      // taken off the speed each coasting frame
  };
  // Picks a glide's target for an offset and a speed: the owner may change both (the paging
  // strip aims at its ends from near them). The default: the next step the speed points to.
  using TargetRule = std::function<void(double x, double& target, double& speed)>;

  explicit SnapGlide(Params p, TargetRule rule = nullptr) : p_(p), rule_(std::move(rule)) {}

  void touchBegan(double fingerX);
  void touchMoved(double fingerX) { fingerPosition = fingerX; }
  // The speed at release: the mean of the recent moves (0 without any).
  double touchEnded();

  // One frame: returns the strip's new offset. focused: the finger is on the strip.
  double frame(double x, bool focused);
  // The owner put the strip against a bound and gives it a speed away from it: a glide under
  // way is dropped, so that the new speed finds a resting point of its own.
  void bounce(double speed) {
    snapping = false;
    currentSpeed = speed;
  }
  bool moving() const { return currentSpeed && *currentSpeed != 0; }

  // The next resting offset from x in the direction of the speed: the smallest step not
  // below x for a positive speed, the largest strictly below x otherwise.
  double nextStop(double x, double speed) const;

  // The motion record, as the strips expose it.
  std::optional<double> currentSpeed;  // units a frame; none before the first touch
  std::deque<double> speedHistory;     // the last finger moves, at most kHistory
  double oldFingerPosition = 0, fingerPosition = 0;
  bool snapping = false;  // a glide towards a resting point is under way
  double acceleration = 0, x0 = 0, x1 = 0, initialSpeed = 0;
  int initialTime = 0;  // frames since the glide began

  static constexpr std::size_t kHistory = 10;

 private:
  void startGlide(double x, double target, double speed);
  Params p_;
  TargetRule rule_;
};

}  // namespace nolu
