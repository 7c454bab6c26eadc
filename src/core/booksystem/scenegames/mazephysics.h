#pragma once
// The rolling ball of the gravity maze: a rigid-body world of static wall boxes, a static goal and
// one dynamic ball, given in the maze picture's own unscaled units (the picture is scaled only
// for drawing). Gravity follows the device's tilt; touching the goal is reported after the step
// that made the contact, when the world may be changed again (paused, bodies added); the
// listener must not destroy the world itself from there.
//
// The ball is a bullet (continuous collision against everything) and the world steps at a fixed
// 1/60 s, two steps per engine frame: a tunnelling ball would need to cross a wall within one
// step's swept volume, which the time-of-impact pass forbids.
#include <functional>
#include <memory>
#include <vector>

#include "platform/geometry.h"

class b2World;
class b2Body;

namespace nolu::mazephysics {

// A rectangle centred on (x, y), turned by `rotation` degrees.
struct Box {
  double x = 0, y = 0, width = 0, height = 0, rotation = 0;
};

// Screen gravity from an accelerometer reading: the screen's horizontal follows the device's
// y axis and its vertical its x axis; one g is 9.8, turned round in the left landscape
// orientation.
pf::Point gravityFromTilt(double xGravity, double yGravity, bool leftLandscape);

class MazeWorld {
 public:
  static constexpr double kUnitsPerMeter = 30;  // picture units per simulation unit of length
  static constexpr double kStepSeconds = 1.0 / 60;
  static constexpr int kMaxStepsPerAdvance = 8;  // a long stall does not make the ball jump
  static constexpr double kBallRadius = 30, kBallDensity = 2.5, kBallFriction = 0.3, kBallBounce = 0.1;
  static constexpr int kVelocityIterations = 8, kPositionIterations = 3;

  MazeWorld();
  ~MazeWorld();
  MazeWorld(const MazeWorld&) = delete;
  MazeWorld& operator=(const MazeWorld&) = delete;

  void addWall(const Box& wall);
  void setGoal(const Box& goal);
  void setBall(pf::Point centre, double radius = kBallRadius);
  // In the simulation's units of acceleration (9.8 for one g), along the screen's axes.
  void setGravity(pf::Point g);
  pf::Point gravity() const;

  // Runs the fixed steps that fall within the next ms (nothing while paused).
  void advance(double ms);
  void step();  // one fixed step, paused or not
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool paused() const { return paused_; }

  pf::Point ballPosition() const;  // picture units
  pf::Point ballVelocity() const;  // picture units per second
  void setBallVelocity(pf::Point unitsPerSecond);
  double ballRotation() const;     // degrees
  int wallCount() const { return walls_; }
  bool hasBall() const { return ball_ != nullptr; }

  // Called once per contact between the ball and the goal as it begins.
  std::function<void()> onGoal;

 private:
  class Contacts;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Contacts> contacts_;
  b2Body* ball_ = nullptr;
  b2Body* goal_ = nullptr;
  int walls_ = 0;
  bool paused_ = false;
  double pendingMs_ = 0;
};

}  // namespace nolu::mazephysics
