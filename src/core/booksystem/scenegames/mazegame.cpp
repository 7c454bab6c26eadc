/*
 * Reads the maze picture's elements once, then gives each round the next character and goal pair,
 * a newly generated maze and a fresh picture group. elementsOk_ gates play: isPlayable turns
 * puzzles down until buildFixedParts has found all it needs. Within a round setUpRound comes
 * first, the pieces are added with addPicture, and paintMaze runs last, because it fits the
 * picture to whatever content is present at that moment.
 */
#include "core/booksystem/scenegames/mazegame.h"

#include <cmath>

#include "core/booksystem/booknumber.h"
#include "platform/random.h"
#include "util/tablehelper.h"

namespace nolu {

MazeGame::MazeGame(std::string module) : LearningGame(std::move(module)) {}

std::pair<int, int> MazeGame::sizeOf(const XmlNode& puzzle) {
  // Fractions are floored, so 7.9 rows count as 7. The wide bounds only keep the value within int
  // for the cast; whether the size makes a maze is decided in isPlayable.
  auto whole = [&](const char* name) { return static_cast<int>(std::floor(numberAttrIn(puzzle, name, 5, -1e6, 1e6))); };
  return {whole("rows"), whole("columns")};
}

void MazeGame::buildFixedParts() {
  if (!pItemXML) return;
  const XmlNodePtr cell = pItemXML->child("cell"), wall = pItemXML->child("wall"), maze = pItemXML->child("maze");
  // Collects every absent name before giving up, so one diagnostic lists them together: with no
  // wall and a maze lacking x it reads "the maze needs: wall maze.x".
  std::string missing;
  if (!cell) missing += " cell";
  if (!wall) missing += " wall";
  if (!maze) missing += " maze";
  if (maze)
    for (const char* a : {"x", "y", "maxwidth", "maxheight"})
      if (!maze->hasAttr(a)) missing += std::string(" maze.") + a;
  if (auto objects = pItemXML->child("objects")) pXMLObjCharacterPairs = objects->childList("pair");
  if (pXMLObjCharacterPairs.empty()) missing += " objects.pair";
  if (!missing.empty()) {
    diagnostic("the maze needs:" + missing + "; nothing can be played");
    return;
  }
  spec.cellFile = cell->valueOr();
  spec.cellWidth = numberAttrIn(*cell, "width", 0, 0, booklimits::kMaxSize);
  spec.cellHeight = numberAttrIn(*cell, "height", 0, 0, booklimits::kMaxSize);
  spec.wallFile = wall->valueOr();
  spec.wallLength = numberAttrIn(*wall, "width", 0, 0, booklimits::kMaxSize);
  spec.wallThickness = numberAttrIn(*wall, "height", 0, 0, booklimits::kMaxSize);
  spec.x = numberAttr(*maze, "x", 0);
  spec.y = numberAttr(*maze, "y", 0);
  spec.maxWidth = numberAttr(*maze, "maxwidth", 0);
  spec.maxHeight = numberAttr(*maze, "maxheight", 0);
  // Written as a negated comparison so that NaN is refused too. A pitch of zero would put the
  // centres of all cells on one point.
  if (!(spec.wallLength > 0)) {
    diagnostic("the wall's width is the cell pitch and must be above 0; nothing can be played");
    return;
  }
  elementsOk_ = true;
}

bool MazeGame::isPlayable(const XmlNode& puzzle, bool report) const {
  if (!elementsOk_) return false;
  auto [rows, columns] = sizeOf(puzzle);
  if (auto problem = gridpath::mazeSizeProblem(rows, columns)) {
    if (report) diagnostic(*problem + ": puzzle left out");
    return false;
  }
  return true;
}

XmlNodePtr MazeGame::currentPair() const {
  if (pXMLObjCharacterPairs.empty() || pairCursor == 0) return nullptr;
  return pXMLObjCharacterPairs[pairCursor - 1];
}

// Applies the group's scale and offset only, which is enough because placeAndFit sets its rotation
// to 0. With the group at x 100 and scale 0.5, picture x 40 becomes 120.
pf::Point MazeGame::toGameGroup(pf::Point p) const {
  if (!pMazeRepresentation) return p;
  const auto& g = *pMazeRepresentation;
  return {g.x + g.xScale * p.x, g.y + g.yScale * p.y};
}

bool MazeGame::setUpRound(const XmlNode& puzzle) {
  if (rounds.pIteration == 1) {
    // A new game: the document's pairs in a new order (never the document's own when there are
    // two or more). Drawn from the document each time: shuffling the last game's order again
    // would, for two pairs, just swap them back.
    std::vector<XmlNodePtr> pairs;
    if (auto objects = pItemXML ? pItemXML->child("objects") : nullptr) pairs = objects->childList("pair");
    pXMLObjCharacterPairs = TableHelper::unsortTable(pairs);
    pairCursor = 0;
  }
  // Steps the 1-based cursor and wraps it: with three pairs it goes 0, 1, 2, 3 and then 3 % 3 + 1
  // = 1 again.
  if (!pXMLObjCharacterPairs.empty()) pairCursor = pairCursor % pXMLObjCharacterPairs.size() + 1;
  // The old pieces belong to the last round's picture. They are dropped before the maze is made,
  // so a failed round leaves no character to move and paintMaze never raises a stale one.
  pCharacter.reset();
  pObject.reset();
  pMazeRepresentation = pf::newGroup(roundGroup.get());
  pMazeRepresentation->name = "mazerepresentation";
  auto [rows, columns] = sizeOf(puzzle);
  std::string why;
  auto maze = gridpath::acceptMaze(rows, columns, pf::random(), &why);
  if (!maze) {
    diagnostic(why + ": no round");
    return false;
  }
  pMaze = std::move(*maze);
  pExitRow = pMaze.pExitRow;
  return true;
}

pf::ObjectPtr MazeGame::addPicture(const XmlNodePtr& element, pf::Point at) {
  pf::ObjectPtr obj;
  // A null element gives size 0 and no image, so it ends as the 60 x 60 block below; callers
  // therefore get an object in either case.
  const double w = element ? numberAttrIn(*element, "width", 0, 0, booklimits::kMaxSize) : 0, h = element ? numberAttrIn(*element, "height", 0, 0, booklimits::kMaxSize) : 0;
  if (element) obj = pf::newImage(pMazeRepresentation.get(), pResourcePath + element->valueOr(), pBasePath, w, h);
  if (!obj) {
    // A missing picture still shows where the piece is.
    auto r = pf::newRoundedRect(pMazeRepresentation.get(), 0, 0, w > 0 ? w : 60, h > 0 ? h : 60, 12);
    r->fill = pf::Color{0.94f, 0.435f, 0.424f, 1};
    obj = r;
  }
  obj->x = at.x;
  obj->y = at.y;
  return obj;
}

std::vector<pf::ObjectPtr> MazeGame::paintMaze(bool entranceOpen, mazepicture::Floor floor) {
  auto walls = mazepicture::paintMaze(*pMazeRepresentation, pMaze, spec, pResourcePath, pBasePath, entranceOpen, floor);
  // The walls were added after the pieces and would cover them, hence the raising. The fit comes
  // last so that it measures tiles, walls and pieces together.
  if (pObject) pMazeRepresentation->toFront(pObject.get());
  if (pCharacter) pMazeRepresentation->toFront(pCharacter.get());
  mazepicture::placeAndFit(*pMazeRepresentation, spec.x, spec.y, spec.maxWidth, spec.maxHeight);
  return walls;
}

}  // namespace nolu
