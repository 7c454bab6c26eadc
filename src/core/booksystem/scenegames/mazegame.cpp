#include "core/booksystem/scenegames/mazegame.h"

#include <cmath>

#include "platform/random.h"
#include "util/tablehelper.h"

namespace nolu {

MazeGame::MazeGame(std::string module) : LearningGame(std::move(module)) {}

std::pair<int, int> MazeGame::sizeOf(const XmlNode& puzzle) {
  auto whole = [](double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(std::floor(v), -1e6, 1e6)) : 0; };
  return {whole(puzzle.attrNumber("rows", 5)), whole(puzzle.attrNumber("columns", 5))};
}

void MazeGame::buildFixedParts() {
  if (!pItemXML) return;
  const XmlNodePtr cell = pItemXML->child("cell"), wall = pItemXML->child("wall"), maze = pItemXML->child("maze");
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
  pSpec.cellFile = cell->valueOr();
  pSpec.cellWidth = cell->attrNumber("width", 0);
  pSpec.cellHeight = cell->attrNumber("height", 0);
  pSpec.wallFile = wall->valueOr();
  pSpec.wallLength = wall->attrNumber("width", 0);
  pSpec.wallThickness = wall->attrNumber("height", 0);
  pSpec.x = maze->attrNumber("x", 0);
  pSpec.y = maze->attrNumber("y", 0);
  pSpec.maxWidth = maze->attrNumber("maxwidth", 0);
  pSpec.maxHeight = maze->attrNumber("maxheight", 0);
  if (!(pSpec.wallLength > 0)) {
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
  if (pXMLObjCharacterPairs.empty() || pPairCursor == 0) return nullptr;
  return pXMLObjCharacterPairs[pPairCursor - 1];
}

pf::Point MazeGame::toGameGroup(pf::Point p) const {
  if (!pMazeRepresentation) return p;
  const auto& g = *pMazeRepresentation;
  return {g.x + g.xScale * p.x, g.y + g.yScale * p.y};
}

bool MazeGame::setUpRound(const XmlNode& puzzle) {
  if (pIteration == 1) {
    // A new game: the pairs in a new order (never the document's when there are two or more).
    pXMLObjCharacterPairs = TableHelper::unsortTable(pXMLObjCharacterPairs);
    pPairCursor = 0;
  }
  if (!pXMLObjCharacterPairs.empty()) pPairCursor = pPairCursor % pXMLObjCharacterPairs.size() + 1;
  pCharacter.reset();
  pObject.reset();
  pMazeRepresentation = pf::newGroup(pRoundGroup.get());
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
  const double w = element ? element->attrNumber("width", 0) : 0, h = element ? element->attrNumber("height", 0) : 0;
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
  auto walls = mazepicture::paintMaze(*pMazeRepresentation, pMaze, pSpec, pResourcePath, pBasePath, entranceOpen, floor);
  if (pObject) pMazeRepresentation->toFront(pObject.get());
  if (pCharacter) pMazeRepresentation->toFront(pCharacter.get());
  mazepicture::placeAndFit(*pMazeRepresentation, pSpec.x, pSpec.y, pSpec.maxWidth, pSpec.maxHeight);
  return walls;
}

}  // namespace nolu
