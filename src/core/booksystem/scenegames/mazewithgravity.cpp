/*
 * Runs the rounds of the tilting maze. The accelerometer handler turns each reading into a gravity
 * vector, keeps it in gravity_ and passes it to the physics world when there is one. The frame
 * handler advances that world by the elapsed time and copies the ball's position and rotation onto
 * the character's picture. Reaching the goal only raises a flag during the step, and the frame
 * handler ends the round afterwards. The world lives for one round while both listeners outlive
 * it, so they check for a null world.
 */
#include "core/booksystem/scenegames/mazewithgravity.h"

#include <cmath>

#include "platform/engine.h"

namespace nolu {

MazeWithGravity::MazeWithGravity()
    : MazeGame("mazewithgravity"), pAccelerometerInstructions(std::make_unique<scenegames::MazeTiltHint>()) {}

void MazeWithGravity::buildFixedParts() {
  MazeGame::buildFixedParts();
  // Tilting counts from the start, before a level is chosen and between rounds.
  scope.addRuntimeListener("accelerometer", [this](pf::Event& e) {
    onAccelerometer(e);
    return false;
  });
  scope.addRuntimeListener("enterFrame", [this](pf::Event&) {
    onFrame();
    return false;
  });
  lastFrame_ = pf::engine().now();
  if (auto& hint = pAccelerometerInstructions; hint && hint->pDisplayGroup) {
    hint->pDisplayGroup->xScale = hint->pDisplayGroup->yScale = kHintScale;
    hint->pDisplayGroup->x += kHintDx;
    hint->pDisplayGroup->y += kHintDy;
  }
}

void MazeWithGravity::onAccelerometer(const pf::Event& e) {
  auto field = [&](const char* k) {
    auto it = e.fields.find(k);
    return it != e.fields.end() && it->second.isNumber() ? it->second.asNumber() : 0.0;
  };
  if (pAccelerometerInstructions && pAccelerometerInstructions->pDisplayGroup && !hintReady) {
    // Both axes count by size, so tilting back and forth adds up instead of cancelling: readings
    // of 3 and -2 add 5, and the hint goes once the sum passes 40.
    pDelta = pDelta.value_or(0) + std::abs(field("xInstant")) + std::abs(field("yInstant"));
    if (*pDelta > kHintDismissSum) {
      pAccelerometerInstructions->hide();
      hintReady = true;
      pDelta.reset();
    }
  }
  gravity_ = mazephysics::gravityFromTilt(field("xGravity"), field("yGravity"), leftLandscape);
  if (world) world->setGravity(gravity_);
}

void MazeWithGravity::clearRound() {
  world.reset();  // the bodies go with the picture
  goalReached_ = false;
}

void MazeWithGravity::buildRound(const XmlNode& puzzle) {
  if (rounds.pIteration == 1 && pAccelerometerInstructions) pAccelerometerInstructions->startAnimation();
  if (!setUpRound(puzzle)) return;
  world = std::make_unique<mazephysics::MazeWorld>();
  // Paused until the ball, the goal and the walls are all in, so no step runs on a half-built
  // maze.
  world->pause();
  createCharacters(currentPair());
  paintMaze(false, {true});
  for (const auto& box : mazepicture::wallPieces(pMaze, pitch(), spec.wallThickness, false)) world->addWall(box);
  world->setGravity(gravity_);
  // Restarts the clock so that the time spent building is not simulated as one long first step.
  lastFrame_ = pf::engine().now();
  world->resume();
}

void MazeWithGravity::createCharacters(const XmlNodePtr& pair) {
  const double p = pitch();
  const XmlNodePtr object = pair ? pair->child("object") : nullptr;
  // Square (1, 1) has its centre at the origin, so this x is one square past the last column: with
  // 5 columns and a pitch of 80 the last centre is at 320 and the goal at 400.
  const pf::Point goal{p * pMaze.columns(), (pExitRow - 1) * p};
  pObject = addPicture(object, goal);
  pObject->name = "mazegoal";
  pCharacter = addPicture(pair ? pair->child("character") : nullptr, {0, 0});
  pCharacter->name = "mazecharacter";
  pRow = pColumn = 1;
  world->setBall({0, 0});
  world->setGoal({goal.x, goal.y, pObject->width(), pObject->height(), 0});
  // Heard after the step, and acted on after the frame's steps: the win may end the world.
  world->onGoal = [this] {
    world->pause();
    goalReached_ = true;
  };
}

void MazeWithGravity::onFrame() {
  const double now = pf::engine().now();
  const double ms = now - lastFrame_;
  // Taken before the early return, so time without a world does not pile up into the next step.
  lastFrame_ = now;
  if (!world || !pCharacter) return;
  world->advance(ms);
  const pf::Point at = world->ballPosition();
  pCharacter->x = at.x;
  pCharacter->y = at.y;
  pCharacter->rotation = world->ballRotation();
  const gridpath::CellPos sq = ballSquare();
  pRow = sq.row;
  pColumn = sq.column;
  if (goalReached_) {
    goalReached_ = false;
    onEndGame();
  }
}

gridpath::CellPos MazeWithGravity::ballSquare() const {
  if (!world || !(pitch() > 0)) return {pRow, pColumn};
  const pf::Point at = world->ballPosition();
  // Rounds to the nearest centre and counts from 1: at a pitch of 80, x = 130 gives 1.625, which
  // rounds to 2, so column 3.
  return {static_cast<int>(std::lround(at.y / pitch())) + 1, static_cast<int>(std::lround(at.x / pitch())) + 1};
}

void MazeWithGravity::onEndGame() {
  if (rounds.pGameFinished || !world) return;
  // The ball stops where it is and nothing more can win this round.
  // The ball stops where it is and nothing more can win this round.
  world->pause();
  const pf::Point ball = world->ballPosition();
  if (pCharacter) {
    pCharacter->x = ball.x;
    pCharacter->y = ball.y;
  }
  const pf::Point at = toGameGroup(ball);
  showStars(at.x, at.y);
  roundWon();
}

void MazeWithGravity::destroy() {
  if (pAccelerometerInstructions) pAccelerometerInstructions->destroy();
  pAccelerometerInstructions.reset();
  world.reset();
  MazeGame::destroy();  // the scope takes the accelerometer and frame listeners with it
}

}  // namespace nolu
