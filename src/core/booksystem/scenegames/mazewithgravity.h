#pragma once
// Maze with gravity: the maze's walls are solid, the character a ball that rolls as the device
// tilts; rolling out through the exit onto the goal wins the round. A tilt hint shows until the
// child has tilted enough.
#include <memory>
#include <optional>

#include "core/booksystem/scenegames/instructions/accelerometer.h"
#include "core/booksystem/scenegames/mazegame.h"
#include "core/booksystem/scenegames/mazephysics.h"

namespace nolu {

class MazeWithGravity : public MazeGame {
 public:
  static constexpr double kHintScale = 0.5, kHintDx = 490, kHintDy = 250, kHintDismissSum = 40;
  MazeWithGravity();
  void destroy() override;

  std::unique_ptr<scenegames::MazeTiltHint> pAccelerometerInstructions;
  // The tilt summed towards dismissing the hint; "ready" (hintReady) once it has been.
  std::optional<double> pDelta;
  bool hintReady = false;
  std::unique_ptr<mazephysics::MazeWorld> world;  // the round's bodies, in picture units
  bool leftLandscape = false;  // the device's orientation (the desktop has none)
  int pRow = 1, pColumn = 1;
  // The tilt handler (the accelerometer listener calls it).
  void onAccelerometer(const pf::Event& e);
  // The square the ball's centre is on.
  gridpath::CellPos ballSquare() const;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "gameok", "snap"}; }
  void buildFixedParts() override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void createCharacters(const XmlNodePtr& pair);
  void onEndGame();
  void onFrame();
  double lastFrame_ = 0;
  bool goalReached_ = false;
  pf::Point gravity_{0, 0};  // kept across rounds: the next world starts with the device's tilt
};

}  // namespace nolu
