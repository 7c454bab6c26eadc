/*
 * Registers two runner commands that play a maze round through the same input a player would use,
 * taps and accelerometer readings. Both look the game up by id in the current scene, take the
 * route to the exit from gridpath and turn neighbouring squares into directions. maze-walk plans
 * the route once and taps along it, while maze-roll plans it again each frame from where the ball
 * really is.
 */
#include "core/booksystem/scenegames/mazescript.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/scenegames/mazewitharrows.h"
#include "core/booksystem/scenegames/mazewithgravity.h"
#include "core/booksystem/scenes/bookscene.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"

namespace nolu {

namespace {

// One pass of maze-roll, the length of two of the ball world's 1/60 s steps.
constexpr double kFrameMs = 1000.0 / 30;

// An item with the right id but another type is passed over and the search goes on in the next
// layer. The failure is already reported when null comes back, so callers just return Fail.
template <class T>
T* findGame(pf::ScriptCommand& c, const std::string& id) {
  auto* scene = dynamic_cast<BookScene*>(pf::engine().scenes().currentScene());
  if (scene)
    for (const auto& layer : scene->layers())
      if (auto* item = dynamic_cast<T*>(layer->getItemById(id))) return item;
  c.fail("no such maze shown: " + id);
  return nullptr;
}

// Expects neighbouring squares: rows are compared first, and two equal squares would come out as
// east.
gridpath::Direction towards(gridpath::CellPos a, gridpath::CellPos b) {
  if (b.row < a.row) return gridpath::kNorth;
  if (b.row > a.row) return gridpath::kSouth;
  return b.column < a.column ? gridpath::kWest : gridpath::kEast;
}

// A reading of the device as `tilt` gives it, with the change since the last as the instant part.
void tilt(double gx, double gy, double& lastX, double& lastY) {
  // Completes the reading to a length of 1 g: gx 0.5 with gy 0 gives gz of about -0.87. The lower
  // limit of 0 keeps the square root valid if the two together exceed 1 g.
  const double gz = -std::sqrt(std::max(0.0, 1 - gx * gx - gy * gy));
  pf::engine().injectAccelerometer(gx, gy, gz, gx - lastX, gy - lastY, 0);
  lastX = gx;
  lastY = gy;
}

}  // namespace

void registerMazeScriptCommands() {
  pf::addScriptCommand("maze-walk", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 2 || !c.number(1, ms)) return c.fail("maze-walk needs ID MS");
    auto* game = findGame<MazeWithArrows>(c, c.args[0]);
    if (!game) return pf::ScriptStatus::Fail;
    const auto route = gridpath::routeToExit(game->pMaze, {game->pRow, game->pColumn});
    if (route.size() < 2) return c.fail("no way out of the maze from here");
    // route[0] is the square the character stands on, so the first tap leads from there to
    // route[1].
    for (std::size_t i = 1; i < route.size(); ++i) {
      auto it = game->arrowGroups.find(towards(route[i - 1], route[i]));
      if (it == game->arrowGroups.end() || !it->second) return c.fail("an arrow is missing");
      const pf::Point p = pf::contentCentre(*it->second);
      pf::engine().tap(p.x, p.y);
      // The time must cover the character's move. The arrows ignore presses while it is under way,
      // so a shorter ms would lose the next tap and put the walk out of step.
      pf::engine().advance(ms);
    }
    return pf::ScriptStatus::Continue;
  });
  pf::addScriptCommand("maze-roll", [](pf::ScriptCommand& c) {
    double seconds;
    if (c.args.size() != 2 || !c.number(1, seconds)) return c.fail("maze-roll needs ID SECONDS");
    auto* game = findGame<MazeWithGravity>(c, c.args[0]);
    if (!game) return pf::ScriptStatus::Fail;
    double lastX = 0, lastY = 0;
    const double p = game->pitch();
    // The limit counts time advanced in the engine, not time on the clock: 2 seconds are about 60
    // passes.
    for (double t = 0; t < seconds * 1000; t += kFrameMs) {
      if (game->rounds.pGameFinished) {
        // Puts the device level again, so the tilt of the last pass does not linger for later
        // commands.
        tilt(0, 0, lastX, lastY);
        return pf::ScriptStatus::Continue;
      }
      if (!game->world) return c.fail("the gravity maze has no round");
      const pf::Point ball = game->world->ballPosition(), v = game->world->ballVelocity();
      // Planned anew each pass, because the ball may overshoot a turn and roll into a side
      // corridor; the way out then starts from there.
      const auto route = gridpath::routeToExit(game->pMaze, game->ballSquare());
      if (route.size() < 2) return c.fail("the ball is off the way out");
      const gridpath::Direction d = towards(route[0], route[1]);
      // Lean towards the next square, and keep the ball on the middle line of the corridor
      // so that it meets the opening rather than the wall's end.
      const pf::Point centre{(route[0].column - 1) * p, (route[0].row - 1) * p};
      // Pulls back in proportion to the offset and brakes by the speed: 20 units off at rest gives
      // 0.5 * 0.35 = 0.175 g, while at 100 units per second towards the line the two cancel. The
      // result stays within 0.35 g, below the 0.5 g that drives the ball forward.
      auto steer = [&](double off, double speed) { return std::clamp(off / 40 - speed / 200, -1.0, 1.0) * 0.35; };
      // Passed on below as device x = -sy and y = -sx, which gravityFromTilt, outside left
      // landscape, turns back into (9.8 sx, 9.8 sy).
      double sx = 0, sy = 0;  // screen gravity wanted, in g
      if (d == gridpath::kEast || d == gridpath::kWest) {
        sx = d == gridpath::kEast ? 0.5 : -0.5;
        sy = steer(centre.y - ball.y, v.y);
      } else {
        sy = d == gridpath::kSouth ? 0.5 : -0.5;
        sx = steer(centre.x - ball.x, v.x);
      }
      // The screen's horizontal follows the device's y axis and its vertical the x axis.
      tilt(-sy, -sx, lastX, lastY);
      pf::engine().advance(kFrameMs);
    }
    return c.fail("the ball did not reach the goal in time");
  });
}

}  // namespace nolu
