/*
 * Runs a round of shapes, one TraceableShape at a time, and turns its events into sounds, game
 * events and result pictures. buildRound stores the puzzle and calls nextShape, which builds the
 * shape at pShapeIndex and listens to it. When that shape reports "completed", shapeCallback moves
 * the index on and either wins the round or sets a timer for nextShape. dropShape is the common
 * clean-up for the shape and its hidden items, used between shapes and at the end of a round.
 */
#include "core/booksystem/scenegames/traceshapes.h"

#include "core/booksystem/booknumber.h"
#include "platform/displayobject.h"
#include "platform/names.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/scenelayer.h"
#include "platform/engine.h"

namespace nolu {

TraceShapes::TraceShapes() : LearningGame("traceshapes") { rounds.pIterations = 1; }

TraceShapes::~TraceShapes() { destroy(); }

std::vector<XmlNodePtr> TraceShapes::shapesOf(const XmlNode& puzzle) { return puzzle.childList("shape"); }

bool TraceShapes::isPlayable(const XmlNode& puzzle, bool report) const {
  if (!shapesOf(puzzle).empty()) return true;
  if (report) diagnostic("a puzzle without shapes: left out");
  return false;
}

// Takes down the traced shape together with the hidden items shown in its place, so those stay
// visible until the next shape or the end of the round.
void TraceShapes::dropShape() {
  if (pCurrentShape) pCurrentShape->destroy();
  pCurrentShape.reset();
  if (pHiddenLayer) pHiddenLayer->destroy();
  pHiddenLayer.reset();
}

void TraceShapes::clearRound() {
  // The pending timer goes first, or nextShape could build a shape into a round that has been
  // cleared.
  scope.cancelTimer(shapeTimer);
  shapeTimer = 0;
  dropShape();
  for (auto& r : pResultShapes) r->removeSelf();
  pResultShapes.clear();
  pCurrentXMLSequence = nullptr;
}

void TraceShapes::buildRound(const XmlNode& puzzle) {
  pShapeIndex = 1;
  // A plain pointer into the layout: the puzzle node must outlive the round, and clearRound resets
  // it.
  pCurrentXMLSequence = &puzzle;
  if (auto ref = puzzle.child("reference"))
    if (auto* item = addItem("image", "reference", ref, roundGroup.get())) {
      const pf::Point at = placeOf(*ref);
      item->pDisplayGroup->x = at.x;
      item->pDisplayGroup->y = at.y;
    }
  nextShape();
}

void TraceShapes::nextShape() {
  shapeTimer = 0;
  dropShape();
  if (!pCurrentXMLSequence || !pItemXML) return;
  const auto shapes = shapesOf(*pCurrentXMLSequence);
  if (pShapeIndex < 1 || pShapeIndex > static_cast<int>(shapes.size())) return;
  const XmlNodePtr& shape = shapes[static_cast<std::size_t>(pShapeIndex - 1)];
  pCurrentShape = std::make_unique<TraceableShape>(shape, pItemXML->attrOr("shapespath"), pItemXML->child("referencepoints"),
                                                   pResourcePath, pBasePath);
  auto group = pCurrentShape->pDisplayGroup;
  // Listening starts before startTracing, so no event of the shape is missed.
  scope.addEventListener(group, "traceableshape", [this](pf::Event& e) {
    shapeCallback(e.fields.count("type") ? e.fields["type"].asString() : std::string());
    return true;
  });
  const pf::Point at = placeOf(*shape);
  group->x = at.x;
  group->y = at.y;
  roundGroup->insert(group);
  // The touch listeners must be in place before the first point is shown.
  pCurrentShape->init();
  pCurrentShape->startTracing();
}

// Good steps raise "gameOK" and faults "gameKO"; if raise returns false the callback stops before
// touching anything else. "startpath" only plays a sound.
void TraceShapes::shapeCallback(const std::string& type) {
  if (type == "startpath") {
    playSound("progressok");
  } else if (type == "activatenextpoint" || type == "pathcompleted") {
    if (!raise("gameOK")) return;
    playSound("progressok");
  } else if (type == "wrong") {
    if (!raise("gameKO")) return;
    playSound("wrong");
  } else if (type == "completed") {
    if (!pCurrentXMLSequence) return;
    const auto shapes = shapesOf(*pCurrentXMLSequence);
    if (pShapeIndex < 1 || pShapeIndex > static_cast<int>(shapes.size())) return;
    const XmlNodePtr shape = shapes[static_cast<std::size_t>(pShapeIndex - 1)];
    // Comes before the index moves on, because createResult derives the slot in the row from it.
    createResult(*shape);
    ++pShapeIndex;
    // With three shapes, finishing the third makes the index 4, which is past the end.
    const bool last = pShapeIndex > static_cast<int>(shapes.size());
    // The round's end plays "completed" itself.
    if (!last) playSound("completed");
    if (auto hidden = shape->child("hiddenitems")) {
      pHiddenLayer = std::make_unique<SceneLayer>();
      if (auto g = pHiddenLayer->build(hidden, "shapehiddenitems", nullptr, layerResourcePath, pBasePath)) {
        // Its items lie in the game area's coordinates, not centred on the device.
        g->x = 0;
        g->y = 0;
        roundGroup->insert(g);
      }
      // Hidden rather than destroyed: this callback runs inside the shape's own event, and the
      // shape still reads its members when the dispatch returns.
      if (pCurrentShape && pCurrentShape->pDisplayGroup) pCurrentShape->pDisplayGroup->isVisible = false;
    }
    if (last) {
      roundWon();
      return;
    }
    // The two seconds leave time to see the result and any hidden items before nextShape removes
    // the latter.
    shapeTimer = scope.performWithDelay(kNextShapeMs, [this] { nextShape(); });
  }
}

// Adds a small copy of the outline picture to the result row, if the puzzle has a "resultleft"
// attribute.
void TraceShapes::createResult(const XmlNode& shape) {
  if (!pCurrentXMLSequence || !pCurrentXMLSequence->hasAttr("resultleft")) return;
  const XmlNode& p = *pCurrentXMLSequence;
  // Slots count from 0: with resultleft 100 and resultxoffset 60, the third shape has k = 2 and
  // lands at x = 220.
  const double k = pShapeIndex - 1;
  const double scale = numberAttr(p, "resultscale", 1);
  const std::string file = pResourcePath + pItemXML->attrOr("shapespath") + "placeholders/" + shape.attrOr("id") + ".png";
  const pf::BaseDir dir = gBookManager ? gBookManager->pBasePath : pBasePath;
  auto pic = pf::newImage(pDisplayGroup.get(), file, dir, numberAttr(shape, "width", 100), numberAttr(shape, "height", 100));
  // Without its picture the row has a gap there (the engine has said which file is missing).
  if (!pic) return;
  pic->name = "resultshape";
  pic->xScale = pic->yScale = scale;
  pic->x = numberAttr(p, "resultleft", 0) + numberAttr(p, "resultxoffset", 0) * k;
  pic->y = numberAttr(p, "resulttop", 0) + numberAttr(p, "resultyoffset", 0) * k;
  // The picture hangs on the game's own group, not the round's, so clearRound needs this list to
  // remove it.
  pResultShapes.push_back(pic);
}

void TraceShapes::destroy() {
  scope.cancelTimer(shapeTimer);
  shapeTimer = 0;
  // The shape and hidden layer are released before the base class takes down what it owns.
  dropShape();
  pResultShapes.clear();
  LearningGame::destroy();
}

}  // namespace nolu
