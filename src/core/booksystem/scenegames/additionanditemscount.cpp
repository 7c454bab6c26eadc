/*
 * Shows a sum of two numbers and cards with pictures to count, one of which has as many pictures
 * as the sum. buildFixedParts() reads the positions, picture kinds and answer slot that
 * isPlayable() and buildRound() rely on, so it must run first. deal() picks the numbers without
 * touching the scene; buildRound() turns them into cards, and onDrop() passes a dropped card on to
 * be judged.
 */
#include "core/booksystem/scenegames/additionanditemscount.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/random.h"
#include "util/tablehelper.h"

namespace nolu {

AdditionAndItemsCount::AdditionAndItemsCount() : LearningGame("additionanditemscount") {}

std::optional<AdditionAndItemsCount::Deal> AdditionAndItemsCount::deal(int max, int positionCount) {
  if (max < 2 || positionCount < 1) return std::nullopt;
  Deal d;
  d.sum = pf::random().integer(2, max);
  // Both parts are at least 1: a sum of 7 with a = 3 leaves b = 4, and a sum of 2 can only be 1 +
  // 1.
  d.a = pf::random().integer(1, d.sum - 1);
  d.b = d.sum - d.a;
  std::vector<int> others;
  for (int n = 2; n <= max; ++n)
    if (n != d.sum) others.push_back(n);
  others = TableHelper::unsortTable(others);
  int n = positionCount;
  // Too few different numbers mean fewer cards, never repeated counts. With max 3 and four
  // positions, one wrong number is left, so two cards are dealt.
  if (static_cast<int>(others.size()) < n) n = static_cast<int>(others.size()) + 1;
  // The right count always comes first; the shuffled positions keep its place on screen from
  // giving it away.
  d.counts.push_back(d.sum);
  for (int i = 1; i < n; ++i) d.counts.push_back(others[static_cast<std::size_t>(i - 1)]);
  d.positions = TableHelper::unsortedTable(n);
  return d;
}

void AdditionAndItemsCount::buildFixedParts() {
  if (!pItemXML) return;
  // Positions count from the last element: with fewer cards the first ones stay empty.
  positions_ = positionsOf(pItemXML->child("statementpositions"));
  std::reverse(positions_.begin(), positions_.end());
  if (auto items = pItemXML->child("countableitems")) kinds_ = items->childList("item");
  if (auto slot = pItemXML->child("solutionimage")) {
    // The slot is set before the image is made, so drops have a target even if the image fails.
    answerSlot = placeOf(*slot);
    if (auto* item = addItem("image", "finalsquare", slot, pGameGroup.get(), true)) {
      item->pDisplayGroup->x = answerSlot.x;
      item->pDisplayGroup->y = answerSlot.y;
    }
  }
}

bool AdditionAndItemsCount::isPlayable(const XmlNode& puzzle, bool report) const {
  SaidLines said;
  // A max of 1 passes the range here so that the test below can refuse it with its own message.
  const int max = countAttr(puzzle, "max", kDefaultMax, 1, kMaxCount, said.sink());
  std::string why;
  if (max < 2) why = "max " + std::to_string(max) + " leaves no sum of two numbers: puzzle left out";
  else if (positions_.empty()) why = "no statementpositions to lay cards at";
  else if (kinds_.empty()) why = "no countableitems to draw on the cards";
  said.add(why);
  // Notes on mended numbers are reported too, even when the puzzle can be played.
  if (report && !said.text.empty()) diagnostic(said.text);
  return why.empty();
}

void AdditionAndItemsCount::clearRound() {
  cards.clear();
  statement.clear();
}

void AdditionAndItemsCount::buildRound(const XmlNode& puzzle) {
  const int max = countAttr(puzzle, "max", kDefaultMax, 1, kMaxCount);
  auto d = deal(max, static_cast<int>(positions_.size()));
  if (!d || kinds_.empty()) return;

  statement = std::to_string(d->a) + " + " + std::to_string(d->b) + " = ";
  const XmlNodePtr textStyle = pItemXML ? pItemXML->child("solutiontext") : nullptr;
  if (auto* text = dynamic_cast<SimpleTextItem*>(addItem("simpletext", "statement", textStyle, roundGroup.get()))) {
    text->changeText(statement);
    const pf::Point at = placeOf(*textStyle);
    text->pDisplayGroup->x = at.x;
    text->pDisplayGroup->y = at.y;
  }

  const std::vector<XmlNodePtr> kinds = TableHelper::unsortTable(kinds_);
  const XmlNodePtr base = puzzle.child("base");
  for (std::size_t c = 0; c < d->counts.size(); ++c) {
    const int i = static_cast<int>(c) + 1;
    Card card;
    card.count = d->counts[c];
    card.right = c == 0;
    // The dealt positions count from 1, hence the - 1. There are never more cards than positions.
    card.home = positions_[static_cast<std::size_t>(d->positions[c] - 1)];
    card.group = pf::newGroup(roundGroup.get());
    card.group->name = "card" + std::to_string(i);
    card.group->x = card.home.x;
    card.group->y = card.home.y;
    // Stays 0 without a background, which leaves the block at its own size below.
    double bw = 0, bh = 0;
    if (auto* bg = addItem("image", "draggablebase" + std::to_string(i), base, card.group.get())) {
      bw = bg->pDisplayGroup->width();
      bh = bg->pDisplayGroup->height();
    }
    // The pictures in lines, then the block centred on the card and fitted to its background.
    auto block = pf::newGroup(card.group.get());
    block->anchorChildren = true;
    // Kinds are reused in turn when there are fewer than cards: with two kinds, the third card
    // shows the first again.
    const XmlNodePtr& kind = kinds[c % kinds.size()];
    const int line = perLine(card.count);
    for (int j = 1; j <= card.count; ++j) {
      auto* pic = addItem("image", std::to_string(i) + "item" + std::to_string(j), kind, block.get());
      if (!pic) continue;
      const double w = pic->pDisplayGroup->width(), h = pic->pDisplayGroup->height();
      // Column and row come from the index: with 3 to a line, picture 5 goes to column 1 of row 1,
      // both counted from 0.
      pic->pDisplayGroup->x = w * ((j - 1) % line);
      pic->pDisplayGroup->y = (h + kPictureGap) * ((j - 1) / line);
    }
    const double blockW = block->width(), blockH = block->height();
    if (blockW > 0 && blockH > 0 && bw > 0 && bh > 0) {
      // The tighter side sets one scale for both axes, so the pictures keep their shape. For a 200
      // by 100 card and a 100 by 100 block the height decides, as 2 is greater than 1.
      const double scale = bw / bh > blockW / blockH ? (bh - kCardMargin) / blockH : (bw - kCardMargin) / blockW;
      block->xScale = block->yScale = scale;
    }
    // The callback keeps the card's index because `card` is about to be moved into the vector;
    // onDrop() checks it against the current cards.
    makeDraggable(card.group, {nullptr, [this, c](pf::Point drop) { onDrop(c, drop); }});
    cards.push_back(std::move(card));
  }
}

void AdditionAndItemsCount::onDrop(std::size_t c, pf::Point drop) {
  if (c >= cards.size()) return;
  const Card& card = cards[c];
  answerDropped(card.group, card.right, drop, answerSlot, card.home, card.group->xScale);
}

}  // namespace nolu
