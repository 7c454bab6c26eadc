#pragma once
// Code animations of a book scene's items, computed on the frame clock rather than drawn:
// "ticker" drifts an item between two bounds and wraps it around, "float" sways it on a sine
// curve on both axes, "thunder" flashes it in bursts at a fixed interval.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scope.h"

namespace nolu {

struct CodeAnimation {
  std::weak_ptr<pf::DisplayObject> displayObject;  // an item removed meanwhile is skipped
  std::string type;  // "ticker", "float" or "thunder"
  // ticker
  enum class Axis { None, X, Y } axis = Axis::None;
  double leftBound = 0, rightBound = 0;
  double speedX = 0, speedY = 0;  // units per frame
  double realX = 0, realY = 0;    // unwrapped position
  // float
  double xangle = 0, yangle = 0;  // radians
  double xangleSpeed = 0, yangleSpeed = 0;
  double xamplitude = 0, yamplitude = 0;
  double xinitial = 0, yinitial = 0;
  // thunder
  pf::TimerId mainTimer = 0;
  pf::TimerId secondaryTimer = 0;
  int numFlashes = 10;
  int currentNumFlashes = 0;
};

class CodeAnimationManager {
 public:
  CodeAnimationManager() = default;
  ~CodeAnimationManager();
  CodeAnimationManager(const CodeAnimationManager&) = delete;
  CodeAnimationManager& operator=(const CodeAnimationManager&) = delete;

  // Empties the list and starts the per-frame step (a running manager is stopped first).
  void init();
  void start() { init(); }
  // Parameters are the action's parameter texts:
  //   ticker: minimum bound, maximum bound, minimum speed, maximum speed, direction
  //   float: minimum amplitude, maximum amplitude, minimum speed, maximum speed
  //   thunder: interval in ms
  // Does nothing while the manager is stopped.
  void addAnimation(const pf::ObjectPtr& displayObject, const std::string& type,
                    const std::vector<std::string>& params);
  // Stops the per-frame step, cancels every thunder timer and drops the list; safe to repeat.
  void destroy();
  void clear() { destroy(); }

  bool isRunning() const { return pAnimations.has_value(); }
  // The records in start order (none while stopped).
  const std::vector<std::shared_ptr<CodeAnimation>>* animations() const {
    return pAnimations ? &*pAnimations : nullptr;
  }

 private:
  void step();

  std::optional<std::vector<std::shared_ptr<CodeAnimation>>> pAnimations;
  pf::ListenerId frameListener_ = 0;
  pf::Scope scope;  // the frame listener and every thunder timer
};

// Made by start-up; null until then (callers do nothing while it is null).
extern CodeAnimationManager* gCodeAnimationsManager;

}  // namespace nolu
