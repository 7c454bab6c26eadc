/*
 * Runs a race along several coloured paths, in which the child taps the runner expected to arrive
 * first. buildFixedParts checks the settings and sets elementsOk_, without which isPlayable
 * refuses each puzzle. buildRound draws the grids and has paintPath draw each path and add its
 * Runner. A tap starts all runners together; moveToNextCell chains one tween per waypoint until
 * one of them reaches arrived(), which stops the others and settles the round.
 */
#include "core/booksystem/scenegames/shortestpath.h"

#include <cmath>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/scenegames/mazepicture.h"
#include "platform/backdrop.h"
#include "platform/names.h"
#include "platform/random.h"
#include "util/globalhelpers.h"
#include "util/tablehelper.h"

namespace nolu {

ShortestPath::ShortestPath() : LearningGame("shortestpath") {}

void ShortestPath::buildFixedParts() {
  if (!pItemXML) return;
  const XmlNodePtr maze = pItemXML->child("maze");
  // Collects the names of all absent settings, so that one diagnostic lists them together.
  std::string missing;
  if (!maze) missing = " maze";
  if (maze)
    for (const char* a : {"pathcolors", "cellsize", "x", "y", "maxwidth", "maxheight"})
      if (!maze->hasAttr(a)) missing += std::string(" maze.") + a;
  if (!pItemXML->child("object")) missing += " object";
  if (!missing.empty()) {
    diagnostic("the race needs:" + missing + "; nothing can be played");
    return;
  }
  std::string why;
  auto colours = shortestpath::parsePathColors(maze->attrOr("pathcolors"), &why);
  if (!colours) {
    diagnostic(why + "; nothing can be played");
    return;
  }
  pPathColors = *colours;
  pitch_ = numberAttrIn(*maze, "cellsize", 0, 0, booklimits::kMaxSize);
  // The pitch is a divisor in moveToNextCell. Written as a negation, the test also turns away a
  // value that is not a number.
  if (!(pitch_ > 0)) {
    diagnostic("the cell size must be above 0; nothing can be played");
    return;
  }
  elementsOk_ = true;
}

bool ShortestPath::isPlayable(const XmlNode& puzzle, bool report) const {
  if (!elementsOk_) return false;
  if (!puzzle.hasAttr("numpaths")) {
    if (report) diagnostic("a puzzle without numpaths: left out");
    return false;
  }
  const int rows = static_cast<int>(std::floor(numberAttrIn(puzzle, "rows", 5, -1e6, 1e6)));
  const int columns = static_cast<int>(std::floor(numberAttrIn(puzzle, "columns", 5, -1e6, 1e6)));
  const int n = static_cast<int>(std::floor(numberAttrIn(puzzle, "numpaths", 0, -1e6, 1e6)));
  // Each path takes a colour of its own from the list, so there may not be more paths than
  // colours.
  if (n > static_cast<int>(pPathColors.size())) {
    if (report)
      diagnostic(std::to_string(n) + " paths and " + std::to_string(pPathColors.size()) + " colours: puzzle left out");
    return false;
  }
  if (auto problem = gridpath::pathSizeProblem(rows, columns, n)) {
    if (report) diagnostic(*problem + ": puzzle left out");
    return false;
  }
  return true;
}

void ShortestPath::clearRound() {
  // Must come before runners.clear(), because the tween ids to cancel are stored in the runners.
  cancelTransitions();
  runners.clear();
  pMazes.clear();
  pAnimating = false;
}

void ShortestPath::buildRound(const XmlNode& puzzle) {
  pMazeRepresentation = pf::newGroup(roundGroup.get());
  pMazeRepresentation->name = "mazerepresentation";
  const int rows = static_cast<int>(std::floor(numberAttrIn(puzzle, "rows", 5, -1e6, 1e6)));
  const int columns = static_cast<int>(std::floor(numberAttrIn(puzzle, "columns", 5, -1e6, 1e6)));
  const int n = static_cast<int>(std::floor(numberAttrIn(puzzle, "numpaths", 0, -1e6, 1e6)));
  // Holds the colour numbers from 1 in random order. If it begins 3, 1, path 1 gets the third
  // colour and path 2 the first, so a path's number does not tell its colour.
  const std::vector<int> colourOrder = TableHelper::unsortedTable(static_cast<int>(pPathColors.size()));
  std::string why;
  auto round = gridpath::acceptPaths(rows, columns, n, pf::random(), &why);
  if (!round) {
    // The runners stay empty after this, so there is nothing to tap.
    diagnostic(why + ": no round");
    return;
  }
  pMazes = std::move(round->grids);
  solutionPath = round->solution;
  for (int i = 1; i <= n; ++i)
    paintPath(pMazes[static_cast<std::size_t>(i - 1)],
              pPathColors[static_cast<std::size_t>(colourOrder[static_cast<std::size_t>(i - 1)] - 1)], i, n);
  // Each path was painted after the runners of the paths before it, and its lines would otherwise
  // lie over them.
  for (auto& r : runners) pMazeRepresentation->toFront(r.object.get());
  const XmlNodePtr maze = pItemXML->child("maze");
  mazepicture::placeAndFit(*pMazeRepresentation, numberAttr(*maze, "x", 0), numberAttr(*maze, "y", 0),
                           numberAttr(*maze, "maxwidth", 0), numberAttr(*maze, "maxheight", 0));
}

// Draws one path into the shared group and appends its runner. The index counts from 1 and is
// handed to gridPoint and layoutPath, so that the drawn line and the runner's waypoints use the
// same geometry.
void ShortestPath::paintPath(const gridpath::MazeGrid& g, const std::string& colour, int index, int paths) {
  const pf::Color c = hex2rgb(std::optional<std::string>(colour)).color();
  pf::Group* pic = pMazeRepresentation.get();
  auto line = [&](pf::Point a, pf::Point b, bool joints) {
    auto l = pf::newLine(pic, {a, b});
    l->stroke = c;
    l->strokeWidth = kLineWidth;
    if (joints)
      for (pf::Point p : {a, b}) pf::newCircle(pic, p.x, p.y, kJointRadius)->fill = c;
  };
  const XmlNodePtr object = pItemXML->child("object");
  const double w = numberAttrIn(*object, "width", 0, 0, booklimits::kMaxSize), h = numberAttrIn(*object, "height", 0, 0, booklimits::kMaxSize);
  Runner r;
  r.index = index;
  r.layout = shortestpath::layoutPath(g, index, paths, pitch_, w);
  const pf::Point start = r.layout.startDot;
  line(start, shortestpath::gridPoint(g.pPath.front(), index, pitch_), false);
  pf::newCircle(pic, start.x, start.y, kDotRadius)->fill = c;
  for (std::size_t k = 0; k < g.pPath.size(); ++k) {
    const gridpath::CellPos cell = g.pPath[k];
    const pf::Point at = shortestpath::gridPoint(cell, index, pitch_);
    const auto& m = g.cell(cell);
    // Links are drawn only towards the east and the south, each from the cell that opens that way.
    // On the last cell an east opening leads out of the grid, and the line goes on to the last
    // waypoint, where the end dot stands.
    if (m.open(gridpath::kEast)) {
      const pf::Point right{at.x + pitch_, at.y};
      line(at, right, true);
      if (k + 1 == g.pPath.size()) {
        const pf::Point end = r.layout.waypoints.back();
        line(right, end, false);
        pf::newCircle(pic, end.x, end.y, kDotRadius)->fill = c;
      }
    }
    if (m.open(gridpath::kSouth)) line(at, {at.x, at.y + pitch_}, true);
  }
  pf::ObjectPtr img = pf::newImage(pic, pResourcePath + object->valueOr(), pBasePath, w, h);
  // If the picture cannot be made, a circle takes its place so the path can still be tapped: width
  // 50 gives radius 25, and a width below 20 gives 10.
  if (!img) img = pf::newCircle(pic, 0, 0, std::max(10.0, w / 2));
  img->fill = c;
  img->x = r.layout.character.x;
  img->y = r.layout.character.y;
  img->name = "pathcharacter" + std::to_string(index);
  // The tap captures the number and not the Runner, whose address changes as the vector grows.
  pf::swallowTouches(scope, img, [this, index] { onTapObject(index); });
  r.object = img;
  runners.push_back(std::move(r));
}

void ShortestPath::onTapObject(int index) {
  if (pAnimating || rounds.pGameFinished || index < 1 || index > static_cast<int>(runners.size())) return;
  // Stays set until clearRound, so a second tap cannot change the choice during the race.
  pAnimating = true;
  for (auto& r : runners) {
    // Marks the runner the child chose, whether or not its path is the shortest.
    r.pIsSolution = r.index == index;
    if (!r.pIsSolution) {
      r.object->alpha = 0.7;
      r.object->xScale = r.object->yScale = 0.9;
    }
  }
  for (std::size_t i = 0; i < runners.size(); ++i) moveToNextCell(i, 0);
}

// Sends runner i to waypoint k and calls itself for the next one when the tween ends. Waypoints at
// the runner's present place are skipped in the loop, and when none is left the runner has
// arrived.
void ShortestPath::moveToNextCell(std::size_t i, std::size_t k) {
  if (rounds.pGameFinished || i >= runners.size()) return;
  Runner& r = runners[i];
  while (k < r.layout.waypoints.size()) {
    const pf::Point to = r.layout.waypoints[k];
    const double d = std::abs(to.x - r.object->x) + std::abs(to.y - r.object->y);
    if (d == 0) {
      ++k;
      continue;
    }
    pf::TweenSpec t;
    t.set(pf::prop::x, to.x).set(pf::prop::y, to.y);
    // Time grows with distance, so all runners move at one speed and the shortest way ends first.
    // With a pitch of 40, a step of 60 takes one and a half times kMsPerPitch.
    t.time = shortestpath::kMsPerPitch * d / pitch_;
    t.onComplete = [this, i, k] { moveToNextCell(i, k + 1); };
    r.tweens.push_back(scope.transitionTo(r.object, std::move(t)));
    return;
  }
  arrived(i);
}

void ShortestPath::cancelTransitions() {
  for (auto& r : runners) {
    for (pf::TweenId id : r.tweens) scope.cancelTween(id);
    r.tweens.clear();
  }
}

void ShortestPath::arrived(std::size_t i) {
  // Set first, so that a step callback of another runner returns at once and cannot report a
  // second arrival.
  rounds.pGameFinished = true;
  cancelTransitions();
  Runner& r = runners[i];
  r.object->xScale = r.object->yScale = 0.01;
  r.object->alpha = 1;
  pf::TweenSpec pop;
  pop.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  pop.time = kPopMs;
  pop.easing = "outElastic";
  // Started after the cancelling and not stored in tweens, so the winner's pop is not stopped
  // along with the moves.
  scope.transitionTo(r.object, std::move(pop));
  const auto& pic = *pMazeRepresentation;
  if (r.pIsSolution) {
    // Converts from the scaled group to the coordinates around it: a group at x 100 with scale 0.5
    // and a runner at x 200 gives 200.
    showStars(pic.x + pic.xScale * r.object->x, pic.y + pic.yScale * r.object->y);
    rounds.pGameFinished = false;  // the frame's round end sets it
    roundWon();
    return;
  }
  playSound("gamewrong");
  wrongAnswer(true);
  // The answer may have closed the game, and then there is nothing left to replay.
  if (!pDisplayGroup) return;
  // Not counted: the same round again, from the next puzzle, with new paths.
  rounds.replay([this] { nextIteration(); });
}

}  // namespace nolu
