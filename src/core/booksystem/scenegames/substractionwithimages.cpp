/*
 * Sets a random subtraction each round and offers number tiles, one of which holds the result.
 * buildFixedParts places the background and the answer position and collects the tile elements
 * that buildRound later draws from. buildRound creates the operation, shows it as two numbers and
 * a row of pictures, then deals the result and some wrong values onto tiles. Each tile's release
 * goes through onDrop to the shared answerDropped, which gets the tile's role and its home.
 */
#include "core/booksystem/scenegames/substractionwithimages.h"

#include "core/booksystem/booknumber.h"
#include "platform/names.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/random.h"
#include "util/tablehelper.h"

namespace nolu {

SubstractionWithImages::SubstractionWithImages() : LearningGame("substractionwithimages") {}

// Since b is at least 1 and below a, the result lies between 1 and max - 1. For example a 7 with b
// 3 leaves 4.
SubstractionWithImages::Operation SubstractionWithImages::createOperation(int max) {
  Operation op;
  op.a = pf::random().integer(2, std::max(3, max));
  op.b = pf::random().integer(1, op.a - 1);
  op.r = op.a - op.b;
  return op;
}

// With max 5 and r 2 the values are 1, 3 and 4 in mixed order. For an r from createOperation there
// are max - 2 of them, a number buildRound relies on when it indexes the list.
std::vector<int> SubstractionWithImages::wrongValues(int max, int r) {
  std::vector<int> values;
  for (int n = 1; n < max; ++n)
    if (n != r) values.push_back(n);
  return TableHelper::unsortTable(values);
}

// isPlayable and buildRound both read max here, so the limits reported are the ones played. Only
// isPlayable passes say, which keeps buildRound silent.
int SubstractionWithImages::maxOf(const XmlNode& puzzle, const SayLine& say) {
  // Below 3 no wrong answer is left.
  return countAttr(puzzle, "max", 10, 3, kMaxMax, say);
}

void SubstractionWithImages::buildFixedParts() {
  if (!pItemXML) return;
  if (auto bg = pItemXML->child("background"))
    if (auto* item = addItem("image", "background", bg, pGameGroup.get(), true)) {
      const pf::Point at = placeOf(*bg);
      item->pDisplayGroup->x = at.x;
      item->pDisplayGroup->y = at.y;
    }
  if (auto sp = pItemXML->child("solutionposition")) pSolutionPosition = placeOf(*sp, "x", "y");
  // A faint mark of the answer position: what the end-to-end runs drop the answer on.
  auto mark = pf::newRect(pGameGroup.get(), pSolutionPosition.x, pSolutionPosition.y, 4, 4);
  mark->alpha = 0.01;
  mark->name = "solutionposition";
  if (auto buttons = pItemXML->child("solutionbuttons")) buttons_ = buttons->childList("item");
  if (buttons_.size() < 2) diagnostic("solutionbuttons holds fewer than two tiles");
}

// Refuses no puzzle: it only reports what will look different from what the puzzle asks for.
bool SubstractionWithImages::isPlayable(const XmlNode& puzzle, bool report) const {
  if (!report) return true;
  const int max = maxOf(puzzle, [this](const std::string& line) { diagnostic(line); });
  // One result and max - 2 wrong values make max - 1 numbers. With max 4 that is three tiles,
  // however many elements there are.
  if (static_cast<int>(buttons_.size()) > max - 1)
    diagnostic("more answer tiles than max " + std::to_string(max) + " gives numbers for: showing " +
               std::to_string(max - 1));
  if (!puzzle.child("item") || !puzzle.child("itemcrossedout")) diagnostic("a puzzle without item or itemcrossedout pictures");
  return true;
}

void SubstractionWithImages::clearRound() {
  row.reset();
  pDraggableItems.clear();
}

void SubstractionWithImages::buildRound(const XmlNode& puzzle) {
  if (!pItemXML) return;
  const int max = maxOf(puzzle);
  operation = createOperation(max);
  const Operation& op = operation;

  const auto operand = [&](const char* element, const char* id, int value) {
    auto el = pItemXML->child(element);
    if (auto* t = dynamic_cast<SimpleTextItem*>(addItem("simpletext", id, el, roundGroup.get()))) {
      t->changeText(std::to_string(value));
      const pf::Point at = placeOf(*el);
      t->pDisplayGroup->x = at.x;
      t->pDisplayGroup->y = at.y;
    }
  };
  operand("operatora", "textA", op.a);
  operand("operatorb", "textB", op.b);

  row = pf::newGroup(roundGroup.get());
  row->name = "row";
  const double offset = numberAttr(puzzle, "itemsoffset", 150);
  const XmlNodePtr kept = puzzle.child("item"), gone = puzzle.child("itemcrossedout");
  // The first r pictures are whole and the remaining b crossed out: for 7 - 3, pictures 1 to 4 and
  // then 5 to 7.
  for (int i = 1; i <= op.a; ++i)
    if (auto* pic = addItem("image", "imageitem" + std::to_string(i), i <= op.r ? kept : gone, row.get()))
      pic->pDisplayGroup->x = (i - 1) * offset;
  // Measured before scaling, so the fitted width is width * scale. A row 1250 wide gets scale 0.8
  // and, with itemsleft 0, x -500. A narrower row is not enlarged.
  const pf::Bounds rb = row->localBounds();
  const double width = rb.empty ? 0 : rb.width();
  const double scale = width > kRowWidth ? kRowWidth / width : 1;
  row->xScale = row->yScale = scale;
  row->x = numberAttr(puzzle, "itemsleft", 0) - width * scale / 2;
  row->y = numberAttr(puzzle, "itemstop", 0);

  const std::vector<int> wrong = wrongValues(max, op.r);
  // Keeps the index into wrong within its max - 2 entries: the last tile reads entry n - 2, at
  // most max - 3.
  const int n = std::min(static_cast<int>(buttons_.size()), max - 1);
  // The result is dealt first, so its place must come from this mixed order. With order {3, 1, 2}
  // it lands on the third element, and if there are fewer tiles than elements, the choice of
  // elements varies too.
  const std::vector<int> order = TableHelper::unsortedTable(static_cast<int>(buttons_.size()));
  const XmlNodePtr style = pItemXML->child("result");
  for (int i = 1; i <= n; ++i) {
    const XmlNodePtr& button = buttons_[static_cast<std::size_t>(order[static_cast<std::size_t>(i - 1)] - 1)];
    Tile tile;
    tile.isSolution = i == 1;
    tile.value = tile.isSolution ? op.r : wrong[static_cast<std::size_t>(i - 2)];
    tile.home = placeOf(*button);
    tile.group = pf::newGroup(roundGroup.get());
    tile.group->name = "draggable" + std::to_string(i);
    addItem("image", "draggablebase" + std::to_string(i), button, tile.group.get());
    if (auto* t = dynamic_cast<SimpleTextItem*>(addItem("simpletext", "draggabletext" + std::to_string(i), style, tile.group.get()))) {
      t->changeText(std::to_string(tile.value));
      const pf::Point at = placeOf(*style);
      t->pDisplayGroup->x = at.x;
      t->pDisplayGroup->y = at.y;
    }
    tile.group->x = tile.home.x;
    tile.group->y = tile.home.y;
    // The handler keeps an index because the tile is moved into the list only afterwards; onDrop
    // checks it against the list, which clearRound empties.
    const auto index = static_cast<std::size_t>(i - 1);
    // A tile touched and let go without moving is a release like any other: away from the answer
    // it is a wrong one.
    makeDraggable(tile.group, {nullptr, [this, index](pf::Point drop) { onDrop(index, drop); }});
    pDraggableItems.push_back(std::move(tile));
  }
}

void SubstractionWithImages::onDrop(std::size_t i, pf::Point drop) {
  if (i >= pDraggableItems.size()) return;
  const Tile& tile = pDraggableItems[i];
  answerDropped(tile.group, tile.isSolution, drop, pSolutionPosition, tile.home, 1);
}

}  // namespace nolu
