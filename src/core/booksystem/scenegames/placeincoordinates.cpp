/*
 * Builds a board of boxes with headers and a set of labelled pictures, and lets the child fill the
 * boxes freely until the check is asked for. Each round lays out the board first, because the
 * pieces take their labels, scale and target from it. A box's empty flag and a piece's placedInto
 * describe the same fact from two sides, so lifting, dropping and checking must change both
 * together. A drop does not judge the answer; checkResult compares placedInto with solution, sends
 * the wrong pieces home and wins the round when there are none.
 */
#include "core/booksystem/scenegames/placeincoordinates.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/booknumber.h"
#include "platform/text.h"
#include "util/globalhelpers.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

constexpr double kLabelGap = 12;
constexpr double kLabelScale = 0.7;
// The circle's diameter as a share of the box's side: a box 100 wide gets a circle 65 across.
constexpr double kHeaderCircle = 0.65;
constexpr double kPieceCircle = 18;

// Splits at commas and drops every space. An empty entry between two commas is kept, but a
// trailing comma adds nothing: "a, b," gives "a" and "b".
std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == ',') {
      out.push_back(cur);
      cur.clear();
    } else if (ch != ' ') {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Far past any board, so the checks of a puzzle still refuse what the board cannot show.
int intAttr(const XmlNode& el, const char* name, int def, const SayLine& say = nullptr) {
  constexpr int kLimit = 1000;
  return countAttr(el, name, def, -kLimit, kLimit, say);
}

}  // namespace

PlaceInCoordinates::PlaceInCoordinates() : LearningGame("placeincoordinates") {}

std::optional<std::size_t> PlaceInCoordinates::dropBox(const std::vector<pf::Point>& centres,
                                                       const std::vector<bool>& empty, pf::Point drop, double radius) {
  // An index past the end of the flags counts as a full box.
  return games::nearestTarget(centres, drop, radius, [&empty](std::size_t i) { return i < empty.size() && empty[i]; });
}

std::vector<std::size_t> PlaceInCoordinates::misplaced(const std::vector<std::optional<std::size_t>>& placedInto,
                                                       const std::vector<std::size_t>& solutions) {
  std::vector<std::size_t> out;
  // A piece still outside the boxes counts as misplaced: placements {4, 2, none} against solutions
  // {4, 5, 1} give {1, 2}.
  for (std::size_t i = 0; i < placedInto.size() && i < solutions.size(); ++i)
    if (!placedInto[i] || *placedInto[i] != solutions[i]) out.push_back(i);
  return out;
}

void PlaceInCoordinates::buildFixedParts() {
  if (!pItemXML) return;
  homes_ = positionsOf(pItemXML->child("initialpositions"));
  if (auto objects = pItemXML->child("objects")) pictures_ = objects->childList("item");
  if (auto board = pItemXML->child("board"))
    for (const auto& c : splitList(board->attrOr("colors"))) colors_.push_back(hex2rgb(std::optional<std::string>(c)).color());
  // Nothing else checks the board: without the button no round could ever be won.
  if (!pItemXML->child("checkbutton")) {
    refused_ = true;
    diagnostic("no checkbutton: nothing could check the board, the game is not played");
  }
  if (!pItemXML->child("board")) {
    refused_ = true;
    diagnostic("no board element: the game is not played");
  }
}

int PlaceInCoordinates::pieceCount(const XmlNode& puzzle, const SayLine& say) const {
  // Far past any board; the board's boxes and the initial positions bound it further below.
  constexpr int kMaxPieces = 1000;
  // The pictures cap the count, so 8 requested pieces with 6 pictures become 6.
  return std::min(countAttr(puzzle, "numobjects", 5, 1, kMaxPieces, say), static_cast<int>(pictures_.size()));
}

bool PlaceInCoordinates::isPlayable(const XmlNode& puzzle, bool report) const {
  if (refused_) return false;
  SaidLines said;
  const SayLine say = said.sink();
  const int rows = intAttr(puzzle, "rows", 3, say), cols = intAttr(puzzle, "columns", 3, say), n = pieceCount(puzzle, say);
  const bool colors = puzzle.attrOr("type") == "colors";
  std::string why;
  // The first failing test gives the reason, and this one leads so that the later products and
  // sums are of positive numbers. Colours mode skips the letter and digit limits but needs one
  // colour per header: 3 rows and 4 columns take 7.
  if (rows < 1 || cols < 1)
    why = "rows " + std::to_string(rows) + " and columns " + std::to_string(cols) + ": a board needs at least one of each";
  else if (!colors && cols > kLetterColumns) why = std::to_string(cols) + " columns but only 13 letters";
  else if (!colors && rows > kDigitRows) why = std::to_string(rows) + " rows but only 9 digits";
  else if (colors && static_cast<int>(colors_.size()) < rows + cols)
    why = std::to_string(colors_.size()) + " colours for " + std::to_string(rows + cols) + " headers";
  else if (n > rows * cols) why = std::to_string(n) + " pieces for " + std::to_string(rows * cols) + " boxes";
  else if (n > static_cast<int>(homes_.size()))
    why = std::to_string(n) + " pieces for " + std::to_string(homes_.size()) + " initial positions";
  if (!why.empty()) said.add(why + ": puzzle left out");
  // The text can also hold notes on single attributes, so a playable puzzle may be reported too.
  if (report && !said.text.empty()) diagnostic(said.text);
  return why.empty();
}

void PlaceInCoordinates::clearRound() {
  pObjects.clear();
  pBoxes.clear();
  pBoard.reset();
}

void PlaceInCoordinates::buildRound(const XmlNode& puzzle) {
  // Asked again, silently, because createBoard dereferences the board element and createObjects
  // indexes the initial positions without checks of their own.
  if (!pItemXML || !isPlayable(puzzle, false)) return;
  createBoard(*pItemXML->child("board"), puzzle);
  createObjects(puzzle);
}

// Lays everything out in unscaled units with box (1, 1) centred on the origin, then measures the
// result, headers included, and scales and moves the group as a whole.
void PlaceInCoordinates::createBoard(const XmlNode& board, const XmlNode& puzzle) {
  const int rows = intAttr(puzzle, "rows", 3), cols = intAttr(puzzle, "columns", 3);
  const double w = numberAttr(board, "width", 100), h = numberAttr(board, "height", 100);
  colorsMode = puzzle.attrOr("type") == "colors";
  pBoard = pf::newGroup(roundGroup.get());
  pBoard->name = "board";

  std::vector<pf::Color> colors;
  // After the shuffle the first cols entries colour the columns and the next rows entries colour
  // the rows, so no list entry serves two headers.
  if (colorsMode) colors = TableHelper::unsortTable(colors_);
  const std::string font = board.attrOr("font", "system");
  const double fontSize = numberAttr(board, "fontsize", 40);
  const pf::Color fontColor = hex2rgb(board.attr("fontcolor")).color();
  auto header = [&](const std::string& text, double x, double y) {
    pf::TextOptions o;
    o.text = text;
    o.font = font;
    o.fontSize = fontSize;
    o.align = pf::TextAlign::Center;
    o.parent = pBoard.get();
    o.x = x;
    o.y = y;
    auto t = pf::newText(o);
    t->fill = fontColor;
  };
  for (int c = 1; c <= cols; ++c) {
    if (colorsMode) {
      const double radius = kHeaderCircle * w / 2;
      // The centre lies slightly inside the top edge: for a box 100 wide the radius is 32.5 and
      // the centre sits 9.75 below the edge. The boxes are added later and so are drawn over that
      // part of the circle.
      auto dot = pf::newCircle(pBoard.get(), w * (c - 1), -h / 2 + 0.3 * radius, radius);
      dot->fill = colors[static_cast<std::size_t>(c - 1)];
    } else {
      header(columnLetter(c), w * (c - 1), -h / 2 - fontSize / 2);
    }
  }
  for (int r = 1; r <= rows; ++r) {
    if (colorsMode) {
      const double radius = kHeaderCircle * h / 2;
      auto dot = pf::newCircle(pBoard.get(), -w / 2 + 0.3 * radius, h * (r - 1), radius);
      dot->fill = colors[static_cast<std::size_t>(cols + r - 1)];
    } else {
      header(rowDigit(r), -w / 2 - fontSize / 3, h * (r - 1));
    }
  }
  const std::string file = board.valueOr();
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      Box box;
      box.image = picture(pBoard.get(), file, w, h);
      box.image->x = w * (c - 1);
      box.image->y = h * (r - 1);
      box.image->name = "box" + std::to_string(pBoxes.size() + 1);
      box.columnValue = columnLetter(c);
      box.rowValue = rowDigit(r);
      if (colorsMode) {
        box.columnColor = colors[static_cast<std::size_t>(c - 1)];
        box.rowColor = colors[static_cast<std::size_t>(cols + r - 1)];
      }
      pBoxes.push_back(std::move(box));
    }
  }
  // Fitted into maxwidth x maxheight by the tighter side, its centre at the board's place.
  const pf::Bounds b = pBoard->localBounds();
  const double W = b.width(), H = b.height();
  const double maxW = numberAttr(board, "maxwidth", 100), maxH = numberAttr(board, "maxheight", 100);
  // A board of 400 by 200 going into 300 by 300 is wider in proportion (2 against 1), so the width
  // decides: the scale is 0.75 and the board becomes 300 by 150.
  if (W > 0 && H > 0) boardScale = W / H > maxW / maxH ? maxW / W : maxH / H;
  pBoard->xScale = pBoard->yScale = boardScale;
  const pf::Point at = placeOf(board);
  // The group's origin is the centre of box (1, 1), not of the board, so the scaled middle of the
  // bounds is taken off. With x bounds of -100 to 300 and a scale of 0.5 the group stands 50 left
  // of its place.
  pBoard->x = at.x - boardScale * (b.xMin + b.xMax) / 2;
  pBoard->y = at.y - boardScale * (b.yMin + b.yMax) / 2;
  // Pieces are dropped in the round group's coordinates, so the board's scale and offset are
  // applied to each centre once, after both are final.
  for (auto& box : pBoxes) box.centre = {pBoard->x + boardScale * box.image->x, pBoard->y + boardScale * box.image->y};
}

void PlaceInCoordinates::createObjects(const XmlNode& puzzle) {
  const int n = pieceCount(puzzle);
  const XmlNodePtr board = pItemXML->child("board");
  const std::vector<int> pictures = TableHelper::unsortedTable(n);
  // Both tables count from 1, hence the -1 where they are used. This one spans the whole board but
  // only its first n entries are read, so with fewer pieces than boxes some boxes are nobody's
  // target.
  const std::vector<int> boxes = TableHelper::unsortedTable(static_cast<int>(pBoxes.size()));
  const std::string font = board->attrOr("font", "system");
  const double fontSize = numberAttr(*board, "fontsize", 40) * boardScale * kLabelScale;
  const pf::Color fontColor = hex2rgb(board->attr("fontcolor")).color();
  for (int i = 1; i <= n; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    const XmlNode& pic = *pictures_[static_cast<std::size_t>(pictures[at] - 1)];
    Piece p;
    p.solution = static_cast<std::size_t>(boxes[at] - 1);
    p.home = homes_[at];
    p.group = pf::newGroup(roundGroup.get());
    p.group->name = "piece" + std::to_string(i);
    p.group->x = p.home.x;
    p.group->y = p.home.y;
    // Pictures shrink with the board to keep their proportion to the boxes: a height of 80 at a
    // board scale of 0.5 becomes 40, which puts the labels 20 + 12 = 32 below the picture's
    // centre.
    const double ph = numberAttr(pic, "height", 100) * boardScale;
    picture(p.group.get(), pic.valueOr(), numberAttr(pic, "width", 100) * boardScale, ph);
    p.labels = pf::newGroup(p.group.get());
    const double ly = ph / 2 + kLabelGap;
    const Box& box = pBoxes[p.solution];
    if (colorsMode) {
      pf::newCircle(p.labels.get(), -20, ly, kPieceCircle)->fill = box.columnColor;
      pf::newCircle(p.labels.get(), 20, ly, kPieceCircle)->fill = box.rowColor;
    } else {
      int k = 0;
      for (const std::string& label : {box.columnValue, box.rowValue}) {
        pf::TextOptions o;
        o.text = label;
        o.font = font;
        o.fontSize = fontSize;
        o.align = pf::TextAlign::Center;
        o.parent = p.labels.get();
        // The first pass is the column label on the left, the second the row label on the right,
        // matching the order of the two circles in colours mode.
        o.x = k++ == 0 ? -15 : 15;
        o.y = ly;
        pf::newText(o)->fill = fontColor;
      }
    }
    // The runner finds each piece's box by the piece's number.
    box.image->name = "target" + std::to_string(i);
    // The handlers keep an index and not a reference, because p is moved into pObjects below and
    // the vector may relocate its pieces as it grows.
    const std::size_t index = at;
    DragSpec spec;
    spec.onLift = [this, index] {
      if (index >= pObjects.size()) return;
      Piece& piece = pObjects[index];
      piece.labels->isVisible = true;
      // Freed at the lift and not at the drop, so putting the piece back on the same box finds it
      // empty.
      if (piece.placedInto) pBoxes[*piece.placedInto].empty = true;
      piece.placedInto.reset();
    };
    spec.onDrop = [this, index](pf::Point drop) { onDrop(index, drop); };
    makeDraggable(p.group, std::move(spec));
    pObjects.push_back(std::move(p));
  }
}

void PlaceInCoordinates::onDrop(std::size_t i, pf::Point drop) {
  if (i >= pObjects.size()) return;
  Piece& p = pObjects[i];
  std::vector<pf::Point> centres;
  std::vector<bool> empty;
  for (const auto& b : pBoxes) {
    centres.push_back(b.centre);
    empty.push_back(b.empty);
  }
  // An empty box takes the piece whether or not it is the right one, and nothing tells the child
  // so before the check.
  if (auto box = dropBox(centres, empty, drop)) {
    pBoxes[*box].empty = false;
    p.placedInto = *box;
    p.labels->isVisible = false;
    drops.putDown(p.group, pBoxes[*box].centre);
    return;
  }
  // Nothing else has to be undone: the lift has already freed the old box, cleared placedInto and
  // shown the labels.
  drops.miss(p.group, p.home, 1, games::DropContract::Miss::Slip);
}

void PlaceInCoordinates::checkResult() {
  if (rounds.pGameFinished || !pDisplayGroup) return;
  std::vector<std::optional<std::size_t>> placed;
  std::vector<std::size_t> solutions;
  for (const auto& p : pObjects) {
    placed.push_back(p.placedInto);
    solutions.push_back(p.solution);
  }
  // Worked out in full before the loop below starts clearing placedInto. Pieces in their own box
  // are not listed and stay where they are for the next try.
  const std::vector<std::size_t> wrong = misplaced(placed, solutions);
  for (std::size_t i : wrong) {
    Piece& p = pObjects[i];
    // A piece that was never put in a box has none to free and its labels are still showing, so it
    // is only sent home.
    if (p.placedInto) {
      pBoxes[*p.placedInto].empty = true;
      p.labels->isVisible = true;
    }
    p.placedInto.reset();
    sendHome(p.group, p.home, 1);
  }
  if (wrong.empty()) {
    // Reached only when the loop above had nothing to do, so each piece still stands in its own
    // box and the stars appear there.
    for (const auto& p : pObjects) showStars(p.group->x, p.group->y);
    roundWon();
    return;
  }
  wrongAnswer(true);
}

}  // namespace nolu
