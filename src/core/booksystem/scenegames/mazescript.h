#pragma once
// Runner commands that play the two mazes along the way out of the round's maze, read from the
// game itself:
//   maze-walk ID MS   presses the arrow of each step of the arrow maze ID, MS after each
//   maze-roll ID S    tilts the device (as `tilt` does) so the ball of the gravity maze ID rolls
//                     along the way out; fails when the round is not won within S seconds
namespace nolu {

void registerMazeScriptCommands();

}  // namespace nolu
