/*
 * Builds a round of draggable pieces and judges where they are dropped, in one of two modes chosen
 * by pMustCheck. In immediate mode a drop near the piece's own target solves it, and any other
 * drop is a miss. In check mode a drop puts the piece into a gap, and checkResult later compares
 * each piece's gap with its own index. That mode rests on two records kept in step, Piece::gap and
 * gapHolder, which pickUp, onDropChecked and checkResult change together.
 */
#include "core/booksystem/scenegames/fillthegaps.h"

#include "core/booksystem/booknumber.h"
#include "platform/displayobject.h"

namespace nolu {

FillTheGaps::FillTheGaps() : LearningGame("fillthegaps") { drops.stepSound = "pieceplaced"; }

bool FillTheGaps::isPlayable(const XmlNode& puzzle, bool report) const {
  auto list = puzzle.child("pieces");
  // Without a piece a round could never be won (or would be won by the first check).
  if (!list || list->childList("item").empty()) {
    if (report) diagnostic("puzzle without pieces: left out");
    return false;
  }
  return true;
}

void FillTheGaps::clearRound() {
  pieces.clear();
  gapHolder.clear();
}

std::vector<pf::Point> FillTheGaps::gaps() const {
  std::vector<pf::Point> out;
  for (const auto& p : pieces) out.push_back(p.target);
  return out;
}

void FillTheGaps::buildRound(const XmlNode& puzzle) {
  if (auto base = puzzle.child("base")) {
    if (auto* item = addItem("image", "base", base, roundGroup.get())) {
      const pf::Point at = placeOf(*base);
      item->pDisplayGroup->x = at.x;
      item->pDisplayGroup->y = at.y;
    }
  }
  const double initScale = numberAttr(puzzle, "initscale", 1);
  auto list = puzzle.child("pieces");
  if (!list) return;
  std::size_t i = 0;
  for (const auto& el : list->childList("item")) {
    ++i;
    auto* item = addItem("image", "puzzlepiece" + std::to_string(i), el, roundGroup.get());
    // An element without an item is skipped, so a piece's index can be lower than its place in the
    // XML; gaps and holders follow the piece index.
    if (!item) continue;
    Piece p;
    p.group = item->pDisplayGroup;
    p.target = placeOf(*el);
    p.home = placeOf(*el, "originalleft", "originaltop");
    p.scale = initScale;
    p.group->x = p.home.x;
    p.group->y = p.home.y;
    p.group->xScale = p.group->yScale = initScale;
    const std::size_t index = pieces.size();
    DragSpec spec;
    // The callbacks carry an index rather than a reference, because push_back may move the pieces
    // and clearRound empties the vector. The bounds checks cover a callback that arrives after
    // that.
    spec.canDrag = [this, index] { return index < pieces.size() && !pieces[index].solved; };
    spec.onBegin = [this, index] { pickUp(index); };
    if (pMustCheck)
      spec.onDrop = [this, index](pf::Point drop) { onDropChecked(index, drop); };
    else
      spec.onDrop = [this, index](pf::Point drop) { onDropImmediate(index, drop); };
    makeDraggable(p.group, std::move(spec));
    pieces.push_back(std::move(p));
  }
  // Sized once all pieces are in, so each gap index that gaps() can yield has a holder entry,
  // empty at first.
  gapHolder.assign(pieces.size(), std::nullopt);
  // Check mode puts a piece into any free gap near enough; immediate mode judges its own gap.
  drops.radius = pMustCheck ? kCheckRadius : games::DropContract::kRadius;
  drops.toPlace = static_cast<int>(pieces.size());
}

// Frees the gap as the drag begins, so a piece dropped back near its old gap finds it free. In
// immediate mode gap is never set and nothing changes here.
void FillTheGaps::pickUp(std::size_t i) {
  if (i >= pieces.size()) return;
  Piece& p = pieces[i];
  if (p.gap) gapHolder[*p.gap].reset();
  p.gap.reset();
}

void FillTheGaps::goHome(std::size_t i) {
  Piece& p = pieces[i];
  sendHome(p.group, p.home, p.scale);
}

void FillTheGaps::onDropImmediate(std::size_t i, pf::Point drop) {
  if (i >= pieces.size() || pieces[i].solved) return;
  Piece& p = pieces[i];
  if (!drops.lands(drop, p.target)) {
    drops.miss(p.group, p.home, p.scale);
    return;
  }
  // Set before the piece is put in place, so canDrag refuses a new drag from here on.
  p.solved = true;
  roundGroup->toFront(p.group.get());
  drops.place(p.group, p.target, drop);
}

void FillTheGaps::onDropChecked(std::size_t i, pf::Point drop) {
  if (i >= pieces.size()) return;
  Piece& p = pieces[i];
  // The nearest gap decides: when it is taken the piece goes home, whatever lies further.
  auto gap = drops.nearestFree(gaps(), drop, [this](std::size_t g) { return !gapHolder[g]; });
  if (!gap) {
    drops.miss(p.group, p.home, p.scale, games::DropContract::Miss::Slip);
    return;
  }
  drops.putDown(p.group, pieces[*gap].target);
  gapHolder[*gap] = i;
  p.gap = *gap;
}

// A piece is right in its own gap and nowhere else, even if another piece shows the same picture.
// Pieces in the wrong gap and pieces in no gap go home, while right ones stay for the next try.
void FillTheGaps::checkResult() {
  if (rounds.pGameFinished || !pMustCheck || pieces.empty()) return;
  bool right = true;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Piece& p = pieces[i];
    // An empty gap never equals an index, so a piece left outside counts as wrong.
    if (p.gap == i) continue;
    right = false;
    // The gap must be released before the piece's own record of it is cleared. With pieces 0 and 1
    // swapped, the first pass frees gap 1 and the second frees gap 0, leaving both open.
    if (p.gap) gapHolder[*p.gap].reset();
    p.gap.reset();
    goHome(i);
  }
  if (!right) {
    wrongAnswer(true);
    return;
  }
  for (const auto& p : pieces) showStars(p.target.x, p.target.y);
  roundWon();
}

}  // namespace nolu
