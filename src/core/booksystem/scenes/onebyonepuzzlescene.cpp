/*
 * Plays a shuffled list of puzzles, letting the child move one piece at a time. newGame fades out
 * the last puzzle, startPuzzle builds the current one, presentNext glides a piece into view, and
 * drop either sends it back or fixes it in place. The count of placed pieces in drops decides
 * whose turn it is: nextPiece and presented derive from it, and the drag handlers ask presented.
 * The hooks set in the constructor do the moving for drops and advance the deck once a puzzle is
 * won.
 */
#include "core/booksystem/scenes/onebyonepuzzlescene.h"

#include "platform/names.h"
#include <algorithm>

#include "platform/audio.h"
#include "platform/drag.h"
#include "platform/log.h"
#include "util/tablehelper.h"

namespace nolu {

OneByOnePuzzleScene::OneByOnePuzzleScene() {
  drops.radius = kSnapDistance;
  drops.hooks.snap = [this](const pf::ObjectPtr& piece, pf::Point at) {
    pf::TweenSpec snap;
    // Scale and alpha are included because a drag leaves the piece at kDragAlpha, perhaps with its
    // growth unfinished.
    snap.set(pf::prop::x, at.x).set(pf::prop::y, at.y).set(pf::prop::xScale, 1).set(pf::prop::yScale, 1).set(pf::prop::alpha, 1);
    snap.time = kSnapMs;
    snap.easing = "easeOutQuad";
    scope.transitionTo(piece, snap);
  };
  // Back to where it is presented, at its starting scale.
  drops.hooks.home = [this](const pf::ObjectPtr& piece, pf::Point at, double scale) {
    pf::TweenSpec back;
    back.set(pf::prop::x, at.x).set(pf::prop::y, at.y).set(pf::prop::xScale, scale).set(pf::prop::yScale, scale).set(pf::prop::alpha, 1);
    back.time = kPresentMs;
    back.easing = "easeOutQuad";
    scope.transitionTo(piece, back);
  };
  // Every piece in place: the next puzzle is the one the next game shows.
  drops.hooks.won = [this] {
    puzzles_.advance();
    showGamePopup();
  };
}

void OneByOnePuzzleScene::readGame(const XmlNodePtr& sceneXML) {
  allPuzzles_ = itemsOf(sceneXML->child("puzzles"), "puzzle");
  if (allPuzzles_.empty()) pf::print("[One by one puzzle] - Error: the scene has no puzzle");
  puzzles_.take(TableHelper::unsortTable(allPuzzles_));
  // Moves onto the first puzzle, so that one is current before startPuzzle looks for it.
  puzzles_.advance();
}

std::vector<int> OneByOnePuzzleScene::puzzleOrder() const {
  std::vector<int> order;
  // Elements are matched by pointer. If the scene lists A, B, C and they are played as C, A, B,
  // the result is 3, 1, 2.
  for (const auto& p : puzzles_.pXMLPuzzles)
    order.push_back(static_cast<int>(std::find(allPuzzles_.begin(), allPuzzles_.end(), p) - allPuzzles_.begin()) + 1);
  return order;
}

int OneByOnePuzzleScene::currentPuzzle() const {
  const auto at = std::find(allPuzzles_.begin(), allPuzzles_.end(), puzzles_.pCurrentPuzzle);
  return at == allPuzzles_.end() ? 0 : static_cast<int>(at - allPuzzles_.begin()) + 1;
}

OneByOnePuzzleScene::Piece* OneByOnePuzzleScene::presented() const {
  const int next = nextPiece();
  // With 4 pieces all placed, next is 5 and nothing is presented.
  if (next < 1 || next > static_cast<int>(pieces_.size())) return nullptr;
  return pieces_[next - 1].get();
}

void OneByOnePuzzleScene::cancelRunning() {
  scope.clear();
  timer_ = 0;
  // The engine is checked first, so this can also run when there is none.
  if (pf::hasEngine()) pf::engine().cancelTweens(kTag);
}

void OneByOnePuzzleScene::newGame() {
  cancelRunning();
  // Nothing is on screen before the first game, so there is nothing to fade out.
  if (pieces_.empty() && !base_) {
    startPuzzle();
    return;
  }
  for (auto& piece : pieces_) {
    piece->placed = true;  // no piece moves while the puzzle fades out
    pf::TweenSpec out;
    out.set(pf::prop::alpha, 0);
    out.time = kFadeMs;
    if (piece->item->pDisplayGroup) scope.transitionTo(piece->item->pDisplayGroup, out);
  }
  pf::TweenSpec out;
  out.set(pf::prop::alpha, 0);
  out.time = kFadeMs;
  out.tag = kTag;
  // The base carries the completion for the whole fade: the pieces take the same time and were
  // started before it. With no base to fade, the next puzzle starts at once.
  out.onComplete = [this] { startPuzzle(); };
  if (base_ && base_->pDisplayGroup)
    scope.transitionTo(base_->pDisplayGroup, out);
  else
    startPuzzle();
}

void OneByOnePuzzleScene::removePuzzle() {
  for (auto& piece : pieces_) piece->item->destroy();
  pieces_.clear();
  if (base_) base_->destroy();
  base_.reset();
}

void OneByOnePuzzleScene::startPuzzle() {
  removePuzzle();
  // Starts the count of placed pieces over, which makes the first of the new pieces the presented
  // one.
  drops.reset();
  if (!puzzles_.pCurrentPuzzle) return;
  const XmlNodePtr puzzle = puzzles_.pCurrentPuzzle;
  base_ = makePieceOnRect("base", puzzle->child("base"));
  const double initX = numberAttr(*puzzle, "initx", 0), initY = numberAttr(*puzzle, "inity", 0);
  const double initScale = numberAttr(*puzzle, "initscale", 1);
  const double expX = numberAttr(*puzzle, "exposurex", 0), expY = numberAttr(*puzzle, "exposurey", 0);

  const auto items = itemsOf(puzzle->child("pieces"));
  if (items.empty()) pf::print("[One by one puzzle] - Error: a puzzle has no pieces");
  // Positions from 1 in a shuffled order; pieces_ follows it, so it is also the order of
  // presentation.
  const auto order = TableHelper::unsortedTable(static_cast<int>(items.size()));
  for (std::size_t i = 0; i < order.size(); ++i) {
    const XmlNodePtr& el = items[order[i] - 1];
    auto piece = std::make_unique<Piece>();
    piece->item = makePiece("puzzlepiece" + std::to_string(i + 1), el);
    // The solution is the centre of the piece's rectangle: left 100 and width 60 give 130. drop
    // compares it with the group's x and y.
    piece->solutionX = numberAttr(*el, "left", 0) + numberAttr(*el, "width", 0) / 2;
    piece->solutionY = numberAttr(*el, "top", 0) + numberAttr(*el, "height", 0) / 2;
    piece->startScale = initScale;
    piece->exposureX = expX;
    piece->exposureY = expY;
    if (auto& g = piece->item->pDisplayGroup) {
      // All pieces wait stacked at the same point and scale until their turn.
      g->x = initX;
      g->y = initY;
      g->xScale = g->yScale = initScale;
      g->alpha = 1;
      // Stays valid while pieces_ grows, because the vector holds pointers and the piece itself
      // does not move.
      Piece* p = piece.get();
      // A placed piece keeps its touches; only the presented one moves, so a waiting piece can
      // never be placed out of turn.
      auto live = [this, p] { return !p->placed && p == presented(); };
      pf::DragSpec drag;
      drag.toFront = true;
      // The moved handler sets the position itself, so it can refuse once the piece is no longer
      // live, as when newGame marks every piece placed.
      drag.follow = false;
      drag.canBegin = live;
      drag.began = [this, p](const pf::Event&) {
        pf::TweenSpec grow;
        grow.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1).set(pf::prop::alpha, kDragAlpha);
        grow.time = kGrowMs;
        scope.transitionTo(p->item->pDisplayGroup, grow);
      };
      drag.moved = [p, live](const pf::Event&, pf::Point to) {
        if (!live()) return;
        p->item->pDisplayGroup->x = to.x;
        p->item->pDisplayGroup->y = to.y;
      };
      drag.ended = [this, p, live](const pf::Event&) {
        if (live()) drop(*p);
      };
      scope.drag(g, std::move(drag));
    }
    pieces_.push_back(std::move(piece));
  }
  // With no pieces this is 0, and presentNext finds nothing to present.
  drops.toPlace = static_cast<int>(pieces_.size());

  if (base_ && base_->pDisplayGroup) {
    base_->pDisplayGroup->alpha = 0;
    pf::TweenSpec in;
    in.set(pf::prop::alpha, 1);
    in.time = kFadeMs;
    in.tag = kTag;
    // The first piece is presented only once the base is fully visible; without a base it comes
    // straight away.
    in.onComplete = [this] { presentNext(); };
    scope.transitionTo(base_->pDisplayGroup, in);
  } else {
    presentNext();
  }
}

void OneByOnePuzzleScene::presentNext() {
  Piece* piece = presented();
  if (!piece || !piece->item->pDisplayGroup) return;
  auto& g = piece->item->pDisplayGroup;
  pf::TweenSpec glide;
  // Scale is left alone: the piece keeps its starting scale until a drag grows it.
  glide.set(pf::prop::x, piece->exposureX).set(pf::prop::y, piece->exposureY).set(pf::prop::alpha, 1);
  glide.time = kPresentMs;
  glide.easing = "easeOutQuad";
  scope.transitionTo(g, glide);
  if (auto* parent = g->parent()) parent->toFront(g.get());
}

void OneByOnePuzzleScene::drop(Piece& piece) {
  auto& g = piece.item->pDisplayGroup;
  const pf::Point solution{piece.solutionX, piece.solutionY};
  // With the radius of 50 and a solution at (300, 200), a piece let go at (310, 210) lands and one
  // at (360, 200) does not.
  if (!drops.lands({g->x, g->y}, solution)) {
    // A missed piece returns to the exposure point, where it was presented, and not to the point
    // where the pieces wait.
    drops.miss(g, {piece.exposureX, piece.exposureY}, piece.startScale, games::DropContract::Miss::Slip);
    return;
  }
  // Set before the snap begins, so the piece can no longer be dragged while it moves into place.
  piece.placed = true;
  playEffect("snap");
  // Only a Step leads to another piece; the wait of 600 ms leaves the 100 ms snap time to finish.
  if (drops.place(g, solution) != games::DropContract::Result::Step) return;
  timer_ = scope.performWithDelay(kNextMs, [this] {
    timer_ = 0;
    presentNext();
  });
}

void OneByOnePuzzleScene::stopGame() {
  if (auto* audio = pf::engine().audio()) audio->stop(0);
  // Also drops a pending presentNext, so no further piece glides in after the stop.
  cancelRunning();
}

void OneByOnePuzzleScene::destroyGame() {
  // Comes first, since running tweens and the timer work on the pieces removed next.
  cancelRunning();
  removePuzzle();
}

}  // namespace nolu
