#include "core/booksystem/scenes/onebyonepuzzlescene.h"

#include <cmath>

#include "platform/audio.h"
#include "platform/log.h"
#include "util/tablehelper.h"

namespace nolu {

void OneByOnePuzzleScene::readGame(const XmlNodePtr& sceneXML) {
  pPuzzles = itemsOf(sceneXML->child("puzzles"), "puzzle");
  if (pPuzzles.empty()) pf::print("[One by one puzzle] - Error: the scene has no puzzle");
  pOrder = TableHelper::unsortedTable(static_cast<int>(pPuzzles.size()));
  pPosition = 1;
}

OneByOnePuzzleScene::Piece* OneByOnePuzzleScene::presented() const {
  if (pNext < 1 || pNext > static_cast<int>(pPieces.size())) return nullptr;
  return pPieces[pNext - 1].get();
}

void OneByOnePuzzleScene::cancelRunning() {
  scope.clear();
  pTimer = 0;
  if (pf::hasEngine()) pf::engine().cancelTweens(kTag);
}

void OneByOnePuzzleScene::newGame() {
  cancelRunning();
  if (pPieces.empty() && !pBase) {
    startPuzzle();
    return;
  }
  for (auto& piece : pPieces) {
    piece->placed = true;  // no piece moves while the puzzle fades out
    pf::TweenSpec out;
    out.set("alpha", 0);
    out.time = kFadeMs;
    if (piece->item->pDisplayGroup) scope.transitionTo(piece->item->pDisplayGroup, out);
  }
  pf::TweenSpec out;
  out.set("alpha", 0);
  out.time = kFadeMs;
  out.tag = kTag;
  out.onComplete = [this] { startPuzzle(); };
  if (pBase && pBase->pDisplayGroup)
    scope.transitionTo(pBase->pDisplayGroup, out);
  else
    startPuzzle();
}

void OneByOnePuzzleScene::removePuzzle() {
  for (auto& piece : pPieces) piece->item->destroy();
  pPieces.clear();
  if (pBase) pBase->destroy();
  pBase.reset();
}

void OneByOnePuzzleScene::startPuzzle() {
  removePuzzle();
  pNext = 1;
  if (pOrder.empty()) return;
  const XmlNodePtr& puzzle = pPuzzles[pOrder[pPosition - 1] - 1];
  pBase = makePieceOnRect("base", puzzle->child("base"));
  const double initX = puzzle->attrNumber("initx"), initY = puzzle->attrNumber("inity");
  const double initScale = puzzle->attrNumber("initscale", 1);
  const double expX = puzzle->attrNumber("exposurex"), expY = puzzle->attrNumber("exposurey");

  const auto items = itemsOf(puzzle->child("pieces"));
  if (items.empty()) pf::print("[One by one puzzle] - Error: a puzzle has no pieces");
  const auto order = TableHelper::unsortedTable(static_cast<int>(items.size()));
  for (std::size_t i = 0; i < order.size(); ++i) {
    const XmlNodePtr& el = items[order[i] - 1];
    auto piece = std::make_unique<Piece>();
    piece->item = makePiece("puzzlepiece" + std::to_string(i + 1), el);
    piece->solutionX = el->attrNumber("left") + el->attrNumber("width") / 2;
    piece->solutionY = el->attrNumber("top") + el->attrNumber("height") / 2;
    piece->startScale = initScale;
    piece->exposureX = expX;
    piece->exposureY = expY;
    if (auto& g = piece->item->pDisplayGroup) {
      g->x = initX;
      g->y = initY;
      g->xScale = g->yScale = initScale;
      g->alpha = 1;
      Piece* p = piece.get();
      scope.addEventListener(g, "touch", [this, p](pf::Event& e) { return onPieceTouch(*p, e); });
    }
    pPieces.push_back(std::move(piece));
  }

  if (pBase && pBase->pDisplayGroup) {
    pBase->pDisplayGroup->alpha = 0;
    pf::TweenSpec in;
    in.set("alpha", 1);
    in.time = kFadeMs;
    in.tag = kTag;
    in.onComplete = [this] { presentNext(); };
    scope.transitionTo(pBase->pDisplayGroup, in);
  } else {
    presentNext();
  }
}

void OneByOnePuzzleScene::presentNext() {
  Piece* piece = presented();
  if (!piece || !piece->item->pDisplayGroup) return;
  auto& g = piece->item->pDisplayGroup;
  pf::TweenSpec glide;
  glide.set("x", piece->exposureX).set("y", piece->exposureY).set("alpha", 1);
  glide.time = kPresentMs;
  glide.easing = "easeOutQuad";
  scope.transitionTo(g, glide);
  if (auto* parent = g->parent()) parent->toFront(g.get());
}

bool OneByOnePuzzleScene::onPieceTouch(Piece& piece, pf::Event& e) {
  // A placed piece keeps its touches; only the presented one moves, so a waiting piece can
  // never be placed out of turn.
  if (piece.placed) return true;
  if (&piece != presented()) return true;
  auto& g = piece.item->pDisplayGroup;
  auto* parent = g->parent();
  if (!parent) return true;
  auto& eng = pf::engine();
  const pf::Point at = parent->contentToLocal(e.x, e.y);
  if (e.phase == "began") {
    eng.setFocus(g, e.id);
    piece.dragging = true;
    piece.offsetX = g->x - at.x;
    piece.offsetY = g->y - at.y;
    parent->toFront(g.get());
    pf::TweenSpec grow;
    grow.set("xScale", 1).set("yScale", 1).set("alpha", kDragAlpha);
    grow.time = kGrowMs;
    scope.transitionTo(g, grow);
  } else if (!piece.dragging) {
    return true;
  } else if (e.phase == "moved") {
    g->x = at.x + piece.offsetX;
    g->y = at.y + piece.offsetY;
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    eng.setFocus(nullptr, e.id);
    piece.dragging = false;
    drop(piece);
  }
  return true;
}

void OneByOnePuzzleScene::drop(Piece& piece) {
  auto& g = piece.item->pDisplayGroup;
  const double dx = g->x - piece.solutionX, dy = g->y - piece.solutionY;
  if (std::sqrt(dx * dx + dy * dy) < kSnapDistance) {
    pf::TweenSpec snap;
    snap.set("x", piece.solutionX).set("y", piece.solutionY).set("xScale", 1).set("yScale", 1).set("alpha", 1);
    snap.time = kSnapMs;
    snap.easing = "easeOutQuad";
    scope.transitionTo(g, snap);
    piece.placed = true;
    playEffect("snap");
    ++pNext;
    if (pNext > static_cast<int>(pPieces.size())) {
      pPosition = pPosition % static_cast<int>(pOrder.size()) + 1;
      showGamePopup();
    } else {
      pTimer = scope.performWithDelay(kNextMs, [this] {
        pTimer = 0;
        presentNext();
      });
    }
    return;
  }
  pf::TweenSpec back;
  back.set("x", piece.exposureX).set("y", piece.exposureY).set("xScale", piece.startScale)
      .set("yScale", piece.startScale).set("alpha", 1);
  back.time = kPresentMs;
  back.easing = "easeOutQuad";
  scope.transitionTo(g, back);
}

void OneByOnePuzzleScene::stopGame() {
  if (auto* audio = pf::engine().audio()) audio->stop(0);
  cancelRunning();
}

void OneByOnePuzzleScene::destroyGame() {
  cancelRunning();
  removePuzzle();
}

}  // namespace nolu
