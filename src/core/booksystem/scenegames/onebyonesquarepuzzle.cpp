/*
 * Cuts a picture into n by n masked copies of itself and plays them out one after another.
 * buildFixedParts checks the item's elements and shuffles the pictures once, and no round is built
 * unless it has set ready_. A round takes the next picture, builds the pieces and the board cells
 * and hands out the first piece; after that each correct drop hands out another. The drop contract
 * is told how many pieces to expect and calls the won hook after the last, which runs the final
 * animation and reports the win.
 */
#include "core/booksystem/scenegames/onebyonesquarepuzzle.h"

#include <cmath>

#include "core/booksystem/booknumber.h"
#include "platform/displayobject.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

constexpr double kLiftOffX = -20, kLiftOffY = -10, kLiftScale = 1.15, kLiftTurn = -3;
// The flight starts at 1000 ms, well after the 200 ms lift, and is over at 1300 ms, inside the
// 2100 ms end delay.
constexpr double kLiftMsFinal = 200, kFlyDelay = 1000, kFlyMs = 300, kFlyToX = 2000;

OneByOneSquarePuzzle::Pose poseOf(const XmlNodePtr& el) {
  if (!el) return {};
  return {numberAttr(*el, "x", 0), numberAttr(*el, "y", 0), numberAttr(*el, "rotation", 0)};
}

}  // namespace

OneByOneSquarePuzzle::OneByOneSquarePuzzle() : LearningGame("onebyonesquarepuzzle") {
  rounds.endDelayMs = kEndDelay;
  drops.stepSound = "gameok";
  drops.hooks.won = [this] { playFinalAnimation(); };
}

void OneByOneSquarePuzzle::buildFixedParts() {
  if (!pItemXML) return;
  std::string missing;
  // Collects all the missing names for one message, such as "cell, pieceendposition", instead of
  // stopping at the first.
  for (const char* name : {"images", "cell", "piecestartposition", "pieceendposition"})
    if (!pItemXML->child(name)) missing += std::string(missing.empty() ? "" : ", ") + name;
  if (auto images = pItemXML->child("images"))
    for (const auto& im : images->childList("image")) pBackgrounds.push_back(im->valueOr());
  if (pBackgrounds.empty() && missing.empty()) missing = "image";
  if (!missing.empty()) {
    diagnostic("missing " + missing + ": the game is not played");
    return;
  }
  // One order for every game played with this item.
  pBackgrounds = TableHelper::unsortTable(pBackgrounds);
  ready_ = true;
}

bool OneByOneSquarePuzzle::isPlayable(const XmlNode& puzzle, bool report) const {
  if (!ready_) return false;
  // Called only for what it reports about rows. The result is dropped, because createPuzzle reads
  // the count again and the value does not bar the puzzle.
  countAttr(puzzle, "rows", kDefaultRows, 1, kMaxRows, [this, report](const std::string& line) {
    if (report) diagnostic(line);
  });
  return true;
}

// backgroundCursor is left alone here, so the next round goes on through the pictures instead of
// starting over.
void OneByOneSquarePuzzle::clearRound() {
  pPuzzlePieces.clear();
  pCells.clear();
  pReference.reset();
  pieceCursor = 1;
}

void OneByOneSquarePuzzle::buildRound(const XmlNode& puzzle) {
  if (!ready_) return;
  pReference = pf::newGroup(roundGroup.get());
  pReference->anchorChildren = true;
  pReference->name = "reference";
  // The cursor counts from 1 and wraps: with 3 pictures it runs 1, 2, 3, 1. ready_ guarantees at
  // least one picture, so the remainder never divides by zero.
  backgroundCursor = backgroundCursor % pBackgrounds.size() + 1;
  createPuzzle(puzzle);
  drops.toPlace = static_cast<int>(pPuzzlePieces.size());
  giveNextPiece();
}

void OneByOneSquarePuzzle::createPuzzle(const XmlNode& puzzle) {
  const XmlNode& images = *pItemXML->child("images");
  const int n = countAttr(puzzle, "rows", kDefaultRows, 1, kMaxRows);
  const double S = numberAttr(images, "imagesize", 600), R = numberAttr(images, "referencesize", 200);
  const double M = numberAttr(images, "masksize", 100);
  const std::string pictureFile = pBackgrounds[backgroundCursor - 1];
  const std::string cellFile = pItemXML->child("cell")->valueOr();
  const pf::Point board = placeOf(images);
  const Pose start = poseOf(pItemXML->child("piecestartposition"));
  const Pose waiting = poseOf(pItemXML->child("pieceendposition"));
  picture(pReference.get(), pictureFile, R, R);
  std::vector<Piece> pieces;
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n; ++c) {
      const pf::Point cell = cellCentre(r, c, n, S);
      Piece p;
      // The group stands at the centre of the piece's square; the picture lies around it.
      p.group = pf::newGroup(roundGroup.get());
      p.picture = picture(p.group.get(), pictureFile, S, S);
      // Shifts the whole picture so that this cell's centre falls on the group's origin: with n =
      // 3 and S = 600, cell (1, 1) is centred at (-200, -200) and the picture moves by (200, 200).
      p.picture->x = -cell.x;
      p.picture->y = -cell.y;
      auto mask = std::make_shared<pf::Mask>();
      mask->file = pResourcePath + images.attrOr("mask");
      mask->dir = pBasePath;
      mask->x = cell.x;
      mask->y = cell.y;
      // Stretches the mask from its own size to one cell: with S = 600, M = 100 and n = 3 the
      // scale is 2, so the mask covers 200 units, a third of the picture.
      mask->xScale = mask->yScale = M > 0 ? (S / M) / n : 1;
      p.picture->mask = mask;
      // Touches go by the visible square, not by the whole masked picture.
      auto handle = pf::newRect(p.group.get(), 0, 0, S / n, S / n);
      handle->fill = pf::Color{1, 1, 1, 0};
      p.handle = handle;
      auto boardCell = picture(roundGroup.get(), cellFile, S / n, S / n);
      boardCell->x = board.x + cell.x;
      boardCell->y = board.y + cell.y;
      pCells.push_back(boardCell);
      // Copied from the cell itself, so that the exact comparison of doubles further down finds
      // the same cell again.
      p.solution = {boardCell->x, boardCell->y};
      p.waiting = waiting;
      p.group->x = start.x;
      p.group->y = start.y;
      p.group->rotation = start.rotation;
      auto grid = picture(pReference.get(), cellFile, R / n, R / n);
      grid->x = -R / 2 + (c - 1) * R / n + R / (2 * n);
      grid->y = -R / 2 + (r - 1) * R / n + R / (2 * n);
      pieces.push_back(std::move(p));
    }
  }
  roundGroup->toBack(pReference.get());
  pReference->x = numberAttr(images, "referenceleft", 0);
  pReference->y = numberAttr(images, "referencetop", 0);
  // The pieces were made row by row; the shuffled order is the hand-out order. The drag handlers
  // below keep an index into this vector, so it must not be reordered afterwards.
  pPuzzlePieces = TableHelper::unsortTable(pieces);
  for (std::size_t i = 0; i < pPuzzlePieces.size(); ++i) {
    Piece& p = pPuzzlePieces[i];
    // The runner drags piece k onto cell k, in the order they are handed out.
    p.group->name = "piecegroup" + std::to_string(i + 1);
    p.handle->name = "piece" + std::to_string(i + 1);
    for (auto& cell : pCells)
      if (cell->x == p.solution.x && cell->y == p.solution.y) cell->name = "cell" + std::to_string(i + 1);
    // The piece is held by its visible square and moves as a whole.
    pf::DragSpec drag;
    drag.moves = p.group;
    drag.toFront = true;
    drag.follow = false;
    drag.canBegin = [this, i] { return takesTouches(i); };
    drag.began = [this, i](const pf::Event&) {
      pf::TweenSpec lift;
      lift.set(pf::prop::xScale, kPickScale).set(pf::prop::yScale, kPickScale).set(pf::prop::alpha, kLiftAlpha).set(pf::prop::rotation, 0);
      lift.time = kLiftMs;
      scope.transitionTo(pPuzzlePieces[i].group, std::move(lift));
    };
    drag.moved = [this, i](const pf::Event&, pf::Point to) {
      if (!takesTouches(i)) return;
      auto& g = pPuzzlePieces[i].group;
      g->x = to.x;
      g->y = to.y;
      // The waiting pose may be tilted past the limit: a piece lying at 25 degrees is brought to
      // 10 by a move, while the lift tween turns it towards 0.
      g->rotation = heldRotation(g->rotation);
    };
    drag.ended = [this, i](const pf::Event&) {
      if (takesTouches(i)) onDrop(i);
    };
    scope.drag(p.handle, std::move(drag));
  }
  pieceCursor = 1;
}

void OneByOneSquarePuzzle::giveNextPiece() {
  if (pieceCursor > pPuzzlePieces.size()) return;
  Piece& p = pPuzzlePieces[pieceCursor - 1];
  // Set before the tween has run, so the child can grab the piece while it is still sliding in.
  p.handedOut = true;
  pf::TweenSpec t;
  t.set(pf::prop::x, p.waiting.x).set(pf::prop::y, p.waiting.y).set(pf::prop::rotation, p.waiting.rotation);
  t.time = kGiveMs;
  t.easing = "easeOut";
  scope.transitionTo(p.group, std::move(t));
  ++pieceCursor;
}

bool OneByOneSquarePuzzle::takesTouches(std::size_t i) const {
  // Only the piece on offer moves: the others wait in their pile.
  return i < pPuzzlePieces.size() && !rounds.pGameFinished && !pPuzzlePieces[i].solved && pPuzzlePieces[i].handedOut;
}

void OneByOneSquarePuzzle::onDrop(std::size_t i) {
  Piece& p = pPuzzlePieces[i];
  if (!drops.lands({p.group->x, p.group->y}, p.solution)) {
    // Back to its pile, tilted as it lay there.
    drops.miss([this, group = p.group, back = p.waiting] {
      // The group and the pose are captured as copies, so this does not depend on the piece still
      // being in the vector.
      pf::TweenSpec home;
      home.set(pf::prop::x, back.x).set(pf::prop::y, back.y).set(pf::prop::rotation, back.rotation).set(pf::prop::xScale, 1).set(pf::prop::yScale, 1).set(pf::prop::alpha, 1);
      home.time = kHomeMs;
      home.easing = "outQuad";
      scope.transitionTo(group, std::move(home));
    }, games::DropContract::Miss::WrongSpoken);
    return;
  }
  // Marked first, so takesTouches refuses the piece while it snaps into place.
  p.solved = true;
  const auto snap = [this, group = p.group, at = p.solution] {
    // A lift or slide still running would fight the snap over the same properties.
    pf::engine().cancelTweens(group.get());
    pf::TweenSpec t;
    t.set(pf::prop::x, at.x).set(pf::prop::y, at.y).set(pf::prop::xScale, 1).set(pf::prop::yScale, 1).set(pf::prop::alpha, 1).set(pf::prop::rotation, 0);
    t.time = kSnapMs;
    t.easing = "outQuad";
    scope.transitionTo(group, std::move(t));
  };
  // The last piece ends the round through the final animation (the drop contract's won).
  if (drops.place(snap, p.solution) == games::DropContract::Result::Step) giveNextPiece();
}

void OneByOneSquarePuzzle::playFinalAnimation() {
  if (pPuzzlePieces.empty()) return;
  Piece& first = pPuzzlePieces.front();
  for (std::size_t i = 1; i < pPuzzlePieces.size(); ++i) pPuzzlePieces[i].group->isVisible = false;
  // Without its mask the first piece shows the whole picture. Its group goes to board + cell and
  // the picture sits at -cell within it, so the picture lies centred on the board whichever cell
  // the piece belongs to.
  first.picture->mask.reset();
  roundGroup->toFront(first.group.get());
  const pf::Point at = first.solution;
  auto group = first.group;
  // With one row this is the piece just dropped, and its snap may still be running.
  pf::engine().cancelTweens(group.get());
  group->x = at.x;
  group->y = at.y;
  group->xScale = group->yScale = 1;
  group->rotation = 0;
  group->alpha = 1;
  pf::TweenSpec lift;
  lift.set(pf::prop::x, at.x + kLiftOffX).set(pf::prop::y, at.y + kLiftOffY).set(pf::prop::xScale, kLiftScale).set(pf::prop::yScale, kLiftScale);
  lift.set(pf::prop::rotation, kLiftTurn);
  lift.time = kLiftMsFinal;
  lift.easing = "easeOut";
  scope.transitionTo(group, std::move(lift));
  pf::TweenSpec fly;
  fly.set(pf::prop::x, kFlyToX);
  fly.time = kFlyMs;
  fly.delay = kFlyDelay;
  fly.easing = "easeIn";
  scope.transitionTo(group, std::move(fly));
  roundWon();
}

}  // namespace nolu
