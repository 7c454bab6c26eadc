/*
 * Plays rounds in which loose addition pieces are dragged onto result pieces that cover a picture.
 * The piece positions and backgrounds are read once; a round then takes its range of sums from the
 * puzzle's XML, draws distinct sums and builds an addition and a result piece for each. The check
 * for a playable puzzle and the building of the round share one range reader, so they agree on
 * what can be dealt. A drop is compared with that piece's own target, and the round's count of
 * pieces to place goes to the shared drop handling.
 */
#include "core/booksystem/scenegames/additionpuzzle.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/random.h"
#include "util/tablehelper.h"

namespace nolu {

AdditionPuzzle::AdditionPuzzle() : LearningGame("additionpuzzle") { drops.stepSound = "gameok"; }

std::optional<AdditionPuzzle::Range> AdditionPuzzle::readRange(const XmlNode& puzzle, int n, std::string* why) {
  Range r;
  // Whole numbers that stay ints, and a span that drawing the sums (a shuffle of the whole
  // range) gets through at once.
  constexpr int kLimit = 10000;
  // A missing `max` falls back to the `min` already read, so a puzzle with neither starts as 2 to
  // 2 and is widened below.
  r.min = wholeIn(std::floor(numberAttr(puzzle, "min", 2)), -kLimit, kLimit);
  r.max = wholeIn(std::floor(numberAttr(puzzle, "max", r.min)), -kLimit, kLimit);
  std::string said;
  // With min 2, max 4 and n 5 the range holds 3 sums, so max becomes 9 and 8 sums are there to
  // draw from. A max well under min stays short even so: 10 to 2 with n 3 becomes 10 to 5 and is
  // refused.
  if (r.max - r.min + 1 < n) r.max += n;
  std::optional<Range> out = r;
  if (n < 1) {
    said = "no piece positions: puzzle left out";
    out.reset();
  } else if (r.min < 2) {
    said = "min " + std::to_string(r.min) + ": a sum below 2 has no two addends; puzzle left out";
    out.reset();
  } else if (r.max - r.min + 1 < n) {
    said = "min " + std::to_string(r.min) + " to max " + std::to_string(r.max) + " holds fewer than " +
           std::to_string(n) + " sums: puzzle left out";
    out.reset();
  }
  if (why) *why = said;
  return out;
}

std::vector<int> AdditionPuzzle::drawSums(const Range& r, int n) {
  std::vector<int> sums;
  for (int s = r.min; s <= r.max; ++s) sums.push_back(s);
  // Shuffling the whole range and keeping its first n gives distinct sums without redrawing, so no
  // two results in a round show the same number.
  sums = TableHelper::unsortTable(sums);
  if (static_cast<int>(sums.size()) > n) sums.resize(static_cast<std::size_t>(std::max(0, n)));
  return sums;
}

void AdditionPuzzle::buildFixedParts() {
  if (!pItemXML) return;
  initial_ = positionsOf(pItemXML->child("initialpositions"));
  final_ = positionsOf(pItemXML->child("finalpositions"));
  if (final_.size() < initial_.size())
    diagnostic("finalpositions holds " + std::to_string(final_.size()) + " positions for " +
               std::to_string(initial_.size()) + " pieces: playing " + std::to_string(final_.size()) + " pieces");
  if (auto bgs = pItemXML->child("backgrounds")) backgrounds_ = bgs->childList("item");
}

bool AdditionPuzzle::isPlayable(const XmlNode& puzzle, bool report) const {
  std::string why;
  auto r = readRange(puzzle, pieceCount(), &why);
  if (report && !why.empty()) diagnostic(why);
  return r.has_value();
}

void AdditionPuzzle::clearRound() {
  pPieces.clear();
}

pf::GroupPtr AdditionPuzzle::makePiece(const std::string& baseId, const std::string& text, int i) {
  auto group = pf::newGroup(roundGroup.get());
  group->name = baseId + std::to_string(i);
  // The piece is what the runner finds by the id: its background goes by another name.
  if (auto* bg = addItem("image", baseId + std::to_string(i), pItemXML->child("piecebase"), group.get()))
    bg->pDisplayGroup->name = baseId + "base" + std::to_string(i);
  const XmlNodePtr style = pItemXML->child("textstyle");
  if (auto* t = dynamic_cast<SimpleTextItem*>(addItem("simpletext", "draggabletext" + std::to_string(i), style, group.get()))) {
    t->changeText(text);
    const pf::Point at = placeOf(*style);
    t->pDisplayGroup->x = at.x;
    t->pDisplayGroup->y = at.y;
  }
  return group;
}

void AdditionPuzzle::buildRound(const XmlNode& puzzle) {
  const int n = pieceCount();
  auto range = readRange(puzzle, n);
  if (!range || !pItemXML) return;
  if (rounds.pIteration == 1) backgroundCursor = 0;  // each game starts from the first picture
  if (!backgrounds_.empty()) {
    const XmlNodePtr& bg = backgrounds_[backgroundCursor % backgrounds_.size()];
    if (auto* item = addItem("image", "background", bg, roundGroup.get())) {
      const pf::Point at = placeOf(*bg);
      item->pDisplayGroup->x = at.x;
      item->pDisplayGroup->y = at.y;
    }
  }
  ++backgroundCursor;

  const std::vector<int> sums = drawSums(*range, n);
  // Two separate shuffles of position numbers counted from 1, so where a result lies says nothing
  // about where its addition starts.
  const std::vector<int> from = TableHelper::unsortedTable(n), to = TableHelper::unsortedTable(n);
  for (int i = 1; i <= n; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    Piece p;
    p.sum = sums[at];
    // readRange() has refused sums below 2, so the bounds are in order and both addends are at
    // least 1: for 7, a drawn 3 leaves 4.
    p.a = pf::random().integer(1, p.sum - 1);
    p.b = p.sum - p.a;
    p.home = initial_[static_cast<std::size_t>(from[at] - 1)];
    p.target = final_[static_cast<std::size_t>(to[at] - 1)];
    p.group = makePiece("draggable", std::to_string(p.a) + "+" + std::to_string(p.b), i);
    p.group->x = p.home.x;
    p.group->y = p.home.y;
    p.result = makePiece("result", std::to_string(p.sum), i);
    p.result->x = p.target.x;
    p.result->y = p.target.y;
    // The callbacks hold an index and not a reference, since pPieces may move its elements while
    // it grows; the size check covers a round already cleared.
    const std::size_t index = at;
    makeDraggable(p.group, {[this, index] { return index < pPieces.size() && !pPieces[index].solved; },
                            [this, index](pf::Point drop) { onDrop(index, drop); }});
    pPieces.push_back(std::move(p));
  }
  drops.toPlace = static_cast<int>(pPieces.size());
}

void AdditionPuzzle::onDrop(std::size_t i, pf::Point drop) {
  if (i >= pPieces.size() || pPieces[i].solved) return;
  Piece& p = pPieces[i];
  if (!drops.lands(drop, p.target)) {
    drops.miss(p.group, p.home, p.group->xScale);
    return;
  }
  // Set before the drop is handed on: from here the piece can be neither dragged nor dropped
  // again.
  p.solved = true;
  // Both go at once, uncovering that part of the picture.
  p.group->isVisible = false;
  p.result->isVisible = false;
  drops.place(p.group, p.target, drop);
}

}  // namespace nolu
