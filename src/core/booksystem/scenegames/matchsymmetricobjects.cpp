/*
 * Runs a game in which each row of cells must hold a picture on the left and its mirror image on
 * the right. buildFixedParts reads the layout, against which isPlayable and buildRound measure a
 * puzzle; buildRound then lays out the cells and deals the objects. A drop only records which
 * object lies in which cell, and checkResult judges the whole board, sending home the pieces that
 * do not match. Objects and cells refer to each other by index, and both ends of such a link must
 * change together.
 */
#include "core/booksystem/scenegames/matchsymmetricobjects.h"

#include <cmath>

#include "core/booksystem/booknumber.h"
#include "platform/displayobject.h"
#include "platform/names.h"
#include "platform/random.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

std::string trimmed(const XmlNodePtr& el) {
  if (!el) return {};
  std::string s = el->valueOr();
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  // The search from the end must succeed, since a was found: "  a.png " gives a = 2 and a last
  // index of 6, so five characters are kept.
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool evenChance() { return pf::random().integer(1, 100) > 50; }

}  // namespace

MatchSymmetricObjects::MatchSymmetricObjects() : LearningGame("matchsymmetricobjects") {
  // Objects move keeping their scale: a mirrored one stays mirrored in its cell and at home.
  drops.hooks.snap = [this](const pf::ObjectPtr& piece, pf::Point at) { glide(piece, at, kSnapMs); };
  drops.hooks.home = [this](const pf::ObjectPtr& piece, pf::Point home, double) { glide(piece, home, kHomeMs); };
  drops.radius = kCellRadius;
}

std::optional<MatchSymmetricObjects::Shape> MatchSymmetricObjects::readPuzzle(const XmlNode& puzzle,
                                                                              std::size_t leftPositions,
                                                                              std::size_t rightPositions,
                                                                              int objectsNum, std::string* why) {
  Shape s;
  SaidLines capped;
  const SayLine say = capped.sink();
  s.objects = countAttr(puzzle, "numobjects", 5, 0, kMaxObjects, say);
  s.solutions = countAttr(puzzle, "numsolutions", 1, 0, kMaxObjects, say);
  const std::string n = std::to_string(s.objects);
  std::string said;
  // Tested in this order, so that by the position checks s.objects is at least 1 and its cast to
  // an unsigned type cannot wrap. Four objects with two solutions and three left positions give "3
  // left positions for 4 objects: puzzle left out".
  if (s.solutions < 1)
    said = "numsolutions " + std::to_string(s.solutions) + ": a board needs a row";
  else if (s.objects < s.solutions)
    said = "numobjects " + n + " below numsolutions " + std::to_string(s.solutions);
  else if (leftPositions < static_cast<std::size_t>(s.objects))
    said = std::to_string(leftPositions) + " left positions for " + n + " objects";
  else if (rightPositions < static_cast<std::size_t>(s.objects))
    said = std::to_string(rightPositions) + " right positions for " + n + " objects";
  else if (objectsNum < s.objects)
    said = "objectsnum " + std::to_string(objectsNum) + " for " + n + " objects";
  if (!said.empty()) capped.add(said + ": puzzle left out");
  // Filled for a playable puzzle too, so that lines gathered while reading the counts are still
  // reported.
  if (why) *why = capped.text;
  if (!said.empty()) return std::nullopt;
  return s;
}

std::vector<MatchSymmetricObjects::Dealt> MatchSymmetricObjects::deal(const Shape& shape, int leftPositions,
                                                                     int rightPositions, int objectsNum) {
  const int n = shape.objects, s = shape.solutions;
  const std::vector<int> rightOrder = TableHelper::unsortedTable(rightPositions);
  const std::vector<int> leftOrder = TableHelper::unsortedTable(leftPositions);
  const std::vector<int> numbers = TableHelper::unsortedTable(objectsNum);
  std::vector<Dealt> left, right;
  // Five objects with two solutions give ten pieces: two pairs here, each with one number and
  // opposite mirroring, then three more on each side that are dealt outside the pairs.
  for (int i = 1; i <= s; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    const bool leftMirrored = evenChance();
    left.push_back({numbers[at], Side::Left, leftMirrored, leftOrder[at]});
    right.push_back({numbers[at], Side::Right, !leftMirrored, rightOrder[at]});
  }
  for (int i = s + 1; i <= n; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    left.push_back({numbers[at], Side::Left, evenChance(), leftOrder[at]});
  }
  for (int i = s + 1; i <= n; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    // Drawn from 1 to n, so numbers can repeat on the right. If the left holds a mirrored 3, a 3
    // drawn here is mirrored as well, and checkResult refuses two pieces mirrored alike.
    Dealt d{pf::random().integer(1, n), Side::Right, evenChance(), rightOrder[at]};
    // Never the mirror image of a left object: only the pairs above are.
    for (const auto& l : left)
      if (l.number == d.number) d.mirrored = l.mirrored;
    right.push_back(d);
  }
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

std::vector<pf::Point> MatchSymmetricObjects::cellCentres(pf::Point c, double w, double h, int solutions) {
  std::vector<pf::Point> out;
  for (int i = 1; i <= solutions; ++i) {
    // The rows are centred on c.y: with c.y 300, h 100 and two solutions they lie at 250 and 350.
    // Each row adds its left cell and then its right one, an order that buildRound and checkResult
    // count on.
    const double y = c.y - (solutions - 1) / 2.0 * h + (i - 1) * h;
    out.push_back({c.x - w / 2, y});
    out.push_back({c.x + w / 2, y});
  }
  return out;
}

pf::GroupPtr MatchSymmetricObjects::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                                          pf::BaseDir baseDir, SceneItem* parent) {
  // Set before the base build, which calls isPlayable for each puzzle: a refused game then turns
  // them down without a line for each.
  refused = !xml || !xml->child("checkbutton");
  auto group = LearningGame::build(id, xml, resourcesPath, baseDir, parent);
  if (refused) diagnostic("no checkbutton: a board could never be judged, so the game is not played");
  return group;
}

void MatchSymmetricObjects::startGame() {
  if (refused) {
    diagnostic("not played: the layout has no checkbutton");
    return;
  }
  LearningGame::startGame();
}

void MatchSymmetricObjects::buildFixedParts() {
  if (!pItemXML) return;
  left_ = positionsOf(pItemXML->child("leftpositions"));
  right_ = positionsOf(pItemXML->child("rightpositions"));
  if (auto el = pItemXML->child("objects")) {
    objectsPath_ = el->attrOr("objectspath");
    objectsNum_ = countAttr(*el, "objectsnum", 0, 0, kMaxPictures, [this](const std::string& line) { diagnostic(line); });
    objectWidth_ = numberAttr(*el, "width", 0);
    objectHeight_ = numberAttr(*el, "height", 0);
  }
  if (auto cell = pItemXML->child("solutioncell")) {
    cellFile_ = trimmed(cell);
    column_ = placeOf(*cell);
    cellWidth_ = numberAttr(*cell, "width", 0);
    cellHeight_ = numberAttr(*cell, "height", 0);
  }
}

bool MatchSymmetricObjects::isPlayable(const XmlNode& puzzle, bool report) const {
  if (refused) return false;
  std::string why;
  auto shape = readPuzzle(puzzle, left_.size(), right_.size(), objectsNum_, &why);
  if (report && !why.empty()) diagnostic(why);
  return shape.has_value();
}

void MatchSymmetricObjects::clearRound() {
  objects.clear();
  cells.clear();
}

void MatchSymmetricObjects::buildRound(const XmlNode& puzzle) {
  auto shape = readPuzzle(puzzle, left_.size(), right_.size(), objectsNum_);
  if (!shape) return;
  const auto centres = cellCentres(column_, cellWidth_, cellHeight_, shape->solutions);
  for (std::size_t j = 0; j < centres.size(); ++j) {
    Cell c;
    c.centre = centres[j];
    c.side = j % 2 == 0 ? Side::Left : Side::Right;
    if (auto img = pf::newImage(roundGroup.get(), pResourcePath + cellFile_, pBasePath, cellWidth_, cellHeight_)) {
      img->x = c.centre.x;
      img->y = c.centre.y;
      img->name = "cell" + std::to_string(j + 1);
    }
    cells.push_back(c);
  }
  const auto dealt = deal(*shape, static_cast<int>(left_.size()), static_cast<int>(right_.size()), objectsNum_);
  int leftCount = 0, rightCount = 0;
  for (const auto& d : dealt) {
    const bool isLeft = d.side == Side::Left;
    const std::string name = (isLeft ? "leftobject" : "rightobject") + std::to_string(isLeft ? ++leftCount : ++rightCount);
    Object o;
    o.number = d.number;
    o.side = d.side;
    o.mirrored = d.mirrored;
    o.home = (isLeft ? left_ : right_)[static_cast<std::size_t>(d.position - 1)];
    o.image = pf::newImage(roundGroup.get(), pResourcePath + objectsPath_ + "object" + std::to_string(d.number) + ".png",
                           pBasePath, objectWidth_, objectHeight_);
    if (!o.image) {
      // A missing picture still takes part, as an empty place that the runner can find.
      auto stand = pf::newGroup(roundGroup.get());
      o.image = stand;
    }
    o.image->name = name;
    o.image->x = o.home.x;
    o.image->y = o.home.y;
    if (o.mirrored) o.image->xScale = -1;
    // The callbacks keep an index and not a pointer, because the objects may move in memory as the
    // vector grows.
    const std::size_t index = objects.size();
    DragSpec spec;
    // The default lift would tween xScale to 1 and flip a mirrored object back.
    spec.liftScale.reset();
    spec.onBegin = [this, index] {
      // Picking a piece up frees its cell at once, so the drop that follows may choose that same
      // cell again.
      if (index < objects.size() && objects[index].cell) emptyCell(*objects[index].cell);
    };
    spec.onDrop = [this, index](pf::Point drop) { onDrop(index, drop); };
    makeDraggable(o.image, std::move(spec));
    objects.push_back(std::move(o));
  }
}

void MatchSymmetricObjects::emptyCell(std::size_t j) {
  if (j >= cells.size()) return;
  if (auto o = cells[j].object) objects[*o].cell.reset();
  cells[j].object.reset();
}

void MatchSymmetricObjects::glide(const pf::ObjectPtr& piece, pf::Point to, double ms) {
  pf::TweenSpec t;
  // Alpha returns to 1 from the lift's 0.7; no scale is set, so the mirroring stays.
  t.set(pf::prop::x, to.x).set(pf::prop::y, to.y).set(pf::prop::alpha, 1);
  t.time = ms;
  t.easing = "outQuad";
  scope.transitionTo(piece, std::move(t));
}

void MatchSymmetricObjects::goHome(std::size_t i) {
  Object& o = objects[i];
  glide(o.image, o.home, kHomeMs);
}

void MatchSymmetricObjects::onDrop(std::size_t i, pf::Point drop) {
  if (i >= objects.size()) return;
  Object& o = objects[i];
  std::vector<pf::Point> centres;
  for (const auto& c : cells) centres.push_back(c.centre);
  // centres follows the order of cells, so j indexes both. A taken cell or one on the other side
  // is passed over, and when none is found the object slips home.
  auto cell = drops.nearestFree(centres, drop, [this, &o](std::size_t j) {
    return !cells[j].object && cells[j].side == o.side;
  });
  if (!cell) {
    drops.miss(o.image, o.home, 1, games::DropContract::Miss::Slip);
    return;
  }
  drops.putDown(o.image, cells[*cell].centre);
  cells[*cell].object = i;
  o.cell = *cell;
}

void MatchSymmetricObjects::checkResult() {
  // Without cells the loop below would find nothing wrong and the round would be won.
  if (rounds.pGameFinished || cells.empty()) return;
  bool right = true;
  auto sendBack = [this](std::size_t j) {
    // Copied before emptyCell, which clears the value it is read from.
    const std::size_t o = *cells[j].object;
    emptyCell(j);
    goHome(o);
  };
  for (std::size_t j = 0; j < cells.size(); ++j) {
    // Flipping the lowest bit gives the other cell of the row: 0 goes with 1, 2 with 3.
    const std::size_t partner = j ^ 1u;
    if (cells[j].object && cells[partner].object) {
      const Object& a = objects[*cells[j].object];
      const Object& b = objects[*cells[partner].object];
      if (a.number != b.number || a.mirrored == b.mirrored) {
        // Only the piece in j goes back here. When the loop reaches its partner, that one finds j
        // empty and goes back through the test below: with a bad pair in 0 and 1, cell 0 empties
        // at j = 0 and cell 1 at j = 1.
        sendBack(j);
        right = false;
      }
    }
    if (!cells[partner].object) {
      if (cells[j].object) sendBack(j);
      right = false;
    }
  }
  if (!right) {
    wrongAnswer(true);
    return;
  }
  for (const auto& c : cells) showStars(c.centre.x, c.centre.y);
  roundWon();
}

}  // namespace nolu
