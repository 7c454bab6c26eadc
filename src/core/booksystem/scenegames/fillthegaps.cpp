#include "core/booksystem/scenegames/fillthegaps.h"

namespace nolu {

FillTheGaps::FillTheGaps() : LearningGame("fillthegaps") {}

bool FillTheGaps::isPlayable(const XmlNode& puzzle, bool report) const {
  auto pieces = puzzle.child("pieces");
  // Without a piece a round could never be won (or would be won by the first check).
  if (!pieces || pieces->childList("item").empty()) {
    if (report) diagnostic("puzzle without pieces: left out");
    return false;
  }
  return true;
}

void FillTheGaps::clearRound() {
  pPieces.clear();
  pGapHolder.clear();
  pPlaced = 0;
}

std::vector<pf::Point> FillTheGaps::gaps() const {
  std::vector<pf::Point> out;
  for (const auto& p : pPieces) out.push_back(p.target);
  return out;
}

void FillTheGaps::buildRound(const XmlNode& puzzle) {
  if (auto base = puzzle.child("base")) {
    if (auto* item = addItem("image", "base", base, pRoundGroup.get())) {
      const pf::Point at = placeOf(*base);
      item->pDisplayGroup->x = at.x;
      item->pDisplayGroup->y = at.y;
    }
  }
  const double initScale = puzzle.attrNumber("initscale", 1);
  auto pieces = puzzle.child("pieces");
  if (!pieces) return;
  std::size_t i = 0;
  for (const auto& el : pieces->childList("item")) {
    ++i;
    auto* item = addItem("image", "puzzlepiece" + std::to_string(i), el, pRoundGroup.get());
    if (!item) continue;
    Piece p;
    p.group = item->pDisplayGroup;
    p.target = placeOf(*el);
    p.home = placeOf(*el, "originalleft", "originaltop");
    p.scale = initScale;
    p.group->x = p.home.x;
    p.group->y = p.home.y;
    p.group->xScale = p.group->yScale = initScale;
    const std::size_t index = pPieces.size();
    DragSpec spec;
    spec.canDrag = [this, index] { return index < pPieces.size() && !pPieces[index].solved; };
    spec.onBegin = [this, index] { pickUp(index); };
    if (pMustCheck)
      spec.onDrop = [this, index](pf::Point drop) { onDropChecked(index, drop); };
    else
      spec.onDrop = [this, index](pf::Point drop) { onDropImmediate(index, drop); };
    makeDraggable(p.group, std::move(spec));
    pPieces.push_back(std::move(p));
  }
  pGapHolder.assign(pPieces.size(), std::nullopt);
}

void FillTheGaps::pickUp(std::size_t i) {
  if (i >= pPieces.size()) return;
  Piece& p = pPieces[i];
  if (p.gap) pGapHolder[*p.gap].reset();
  p.gap.reset();
}

void FillTheGaps::goHome(std::size_t i) {
  Piece& p = pPieces[i];
  sendHome(p.group, p.home, p.scale);
}

void FillTheGaps::onDropImmediate(std::size_t i, pf::Point drop) {
  if (i >= pPieces.size() || pPieces[i].solved) return;
  Piece& p = pPieces[i];
  if (!games::withinRadius(drop, p.target, kDropRadius)) {
    playSound("snap");
    goHome(i);
    wrongAnswer(false);
    return;
  }
  p.solved = true;
  snapTo(p.group, p.target);
  pRoundGroup->toFront(p.group.get());
  showStars(drop.x, drop.y);
  if (++pPlaced >= static_cast<int>(pPieces.size())) {
    roundWon();
    return;
  }
  playSound("pieceplaced");
  raise("gameOK");
}

void FillTheGaps::onDropChecked(std::size_t i, pf::Point drop) {
  if (i >= pPieces.size()) return;
  Piece& p = pPieces[i];
  // The nearest gap decides: when it is taken the piece goes home, whatever lies further.
  auto gap = games::nearestTarget(gaps(), drop, kCheckRadius, [this](std::size_t g) { return !pGapHolder[g]; });
  if (!gap) {
    goHome(i);
    return;
  }
  snapTo(p.group, pPieces[*gap].target);
  playSound("snap");
  pGapHolder[*gap] = i;
  p.gap = *gap;
}

void FillTheGaps::checkResult() {
  if (pGameFinished || !pMustCheck || pPieces.empty()) return;
  bool right = true;
  for (std::size_t i = 0; i < pPieces.size(); ++i) {
    Piece& p = pPieces[i];
    if (p.gap == i) continue;
    right = false;
    if (p.gap) pGapHolder[*p.gap].reset();
    p.gap.reset();
    goHome(i);
  }
  if (!right) {
    wrongAnswer(true);
    return;
  }
  for (const auto& p : pPieces) showStars(p.target.x, p.target.y);
  roundWon();
}

}  // namespace nolu
