/*
 * Plays a round in which the child continues a repeating row of pictures, one slot at a time.
 * isPlayable and buildRound read the same limits through limitsOf, and the pattern itself comes
 * from the functions in series::. buildRound lays out slots, sources and the opening pieces, then
 * sets pIndex to the first empty slot. A touch on a source makes a copy, and drop() compares its
 * kind with pSolution at pIndex: a match advances the index, anything else sends the copy home.
 * buildFixedParts must run before the limits are read, because they include the number of
 * positions.
 */
#include "core/booksystem/scenegames/series.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/booknumber.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "platform/random.h"

namespace nolu {

Series::Series() : LearningGame("series") { drops.radius = kSnapRadius; }

void Series::buildFixedParts() {
  if (!pItemXML) return;
  pSeriesPositions = positionsOf(pItemXML->child("seriespositions"));
  // The series runs from the last position of the document to the first.
  std::reverse(pSeriesPositions.begin(), pSeriesPositions.end());
}

// Fractions are rounded down, so 3.9 counts as 3. The two optional limits stay empty when their
// attribute is absent, which is different from 0: an absent serielength means all positions, and
// an absent numpiecesatstart means one whole unit.
series::SeriesLimits Series::limitsOf(const XmlNode& puzzle) const {
  series::SeriesLimits l;
  l.kinds = static_cast<int>(puzzle.childList("item").size());
  l.minLength = static_cast<int>(std::floor(numberAttrIn(puzzle, "min", 0, -1e6, 1e6)));
  l.maxLength = static_cast<int>(std::floor(numberAttrIn(puzzle, "max", 0, -1e6, 1e6)));
  l.positions = static_cast<int>(pSeriesPositions.size());
  if (puzzle.hasAttr("serielength")) l.serieLength = static_cast<int>(std::floor(numberAttrIn(puzzle, "serielength", 0, -1e6, 1e6)));
  if (puzzle.hasAttr("numpiecesatstart"))
    l.piecesAtStart = static_cast<int>(std::floor(numberAttrIn(puzzle, "numpiecesatstart", 0, -1e6, 1e6)));
  return l;
}

bool Series::isPlayable(const XmlNode& puzzle, bool report) const {
  // Both must be written out, since limitsOf would read an absent one as 0 and the puzzle would be
  // judged by a length nobody gave.
  if (!puzzle.hasAttr("min") || !puzzle.hasAttr("max")) {
    if (report) diagnostic("a puzzle needs min and max: left out");
    return false;
  }
  if (auto problem = series::puzzleProblem(limitsOf(puzzle))) {
    if (report) diagnostic(*problem + ": puzzle left out");
    return false;
  }
  return true;
}

void Series::clearRound() {
  copies.clear();
  pSeriesSquares.clear();
  pSourceItems.clear();
  pSolutionItems.clear();
  pSolution.clear();
  // Zero means that no slot is open: drop() accepts an index from 1 upwards.
  pIndex = 0;
}

pf::ObjectPtr Series::picture(const XmlNodePtr& element, const std::string& id, pf::Group* parent, pf::Point at) {
  SceneItem* item = addItem("image", id, element, parent);
  if (!item || !item->pDisplayGroup) return nullptr;
  item->pDisplayGroup->x = at.x;
  item->pDisplayGroup->y = at.y;
  return item->pDisplayGroup;
}

void Series::buildRound(const XmlNode& puzzle) {
  const series::SeriesLimits limits = limitsOf(puzzle);
  const int n = series::slotCount(limits);
  // The order of these three groups matters. Later groups lie on top, so pieces cover sources and
  // sources cover slots, and onCreateObject finds the pieces as the third child of roundGroup.
  auto slots = pf::newGroup(roundGroup.get());
  auto sources = pf::newGroup(roundGroup.get());
  auto pieces = pf::newGroup(roundGroup.get());
  pieces->name = "seriespieces";
  if (auto endsquare = puzzle.child("endsquare"))
    for (int j = 1; j <= n; ++j)
      if (auto o = picture(endsquare, "cell" + std::to_string(j), slots.get(), pSeriesPositions[static_cast<std::size_t>(j - 1)]))
        pSeriesSquares.push_back(o);
  const auto items = puzzle.childList("item");
  for (std::size_t k = 1; k <= items.size(); ++k) {
    const XmlNodePtr& item = items[k - 1];
    auto group = pf::newGroup(sources.get());
    const pf::Point home = placeOf(*item);
    // The group carries the position and its pictures stand at (0, 0) inside it, so the square and
    // the item share one centre.
    group->x = home.x;
    group->y = home.y;
    group->name = "source" + std::to_string(k);
    if (auto sq = puzzle.child("square")) picture(sq, "square" + std::to_string(k), group.get(), {0, 0});
    picture(item, "sourceItemImage" + std::to_string(k), group.get(), {0, 0});
    // The item pointer, number and home are captured by value because the loop's own variables are
    // gone when the touch arrives.
    scope.addEventListener(group, "touch", [this, item, k, home](pf::Event& e) {
      return onCreateObject(e, item, static_cast<int>(k), home);
    });
    pSourceItems.push_back(group);
  }
  auto unit = series::drawUnit(limits.kinds, limits.minLength, limits.maxLength, pf::random());
  // Possible even for a playable puzzle, when kMaxUnitDraws draws in a row are rejected. The
  // sources are already on screen, but pIndex is still 0 after clearRound, so no copy can be
  // placed.
  if (!unit) {
    diagnostic("no unit of the series could be drawn: no round");
    return;
  }
  pSolution = series::solution(*unit, n);
  // For 5 slots and the unit 1, 2 the solution is 1, 2, 1, 2, 1. Without numpiecesatstart two
  // pieces are shown, pIndex becomes 3 and three slots are left to place.
  const int shown = limits.piecesAtStart.value_or(static_cast<int>(unit->size()));
  for (int j = 1; j <= shown && j <= n; ++j) {
    const XmlNodePtr& item = items[static_cast<std::size_t>(pSolution[static_cast<std::size_t>(j - 1)] - 1)];
    if (auto o = picture(item, "solution" + std::to_string(j), pieces.get(), pSeriesPositions[static_cast<std::size_t>(j - 1)]))
      pSolutionItems.push_back(o);
  }
  pIndex = static_cast<std::size_t>(shown) + 1;
  // The slots left empty: filling the last wins the round.
  drops.toPlace = static_cast<int>(pSolution.size()) - shown;
}

bool Series::onCreateObject(const pf::Event& e, const XmlNodePtr& item, int kind, pf::Point home) {
  if (rounds.pGameFinished || e.phase != pf::phase::began) return true;
  auto pieces = roundGroup->numChildren() >= 3 ? std::dynamic_pointer_cast<pf::Group>(roundGroup->childAt(2)) : nullptr;
  if (!pieces) return true;
  // The home point can be used unchanged in another group because sources and pieces are both
  // created in roundGroup and neither is moved here.
  auto obj = picture(item, "creator", pieces.get(), home);
  if (!obj) return true;
  auto copy = std::make_shared<Copy>();
  copy->object = obj;
  copy->kind = kind;
  copy->home = home;
  copies.push_back(copy);
  std::weak_ptr<Copy> weak = copy;
  // Placed or on its way home, a copy keeps still and cannot be grasped again.
  auto free = [this, weak] {
    auto c = weak.lock();
    return c && !rounds.pGameFinished && !c->pPlaced && !c->flying;
  };
  pf::DragSpec drag;
  drag.toFront = true;
  // The position is set in the moved callback instead, which lets free() stop a copy that is
  // placed or flying from following the finger.
  drag.follow = false;
  drag.canBegin = free;
  drag.began = [this, weak](const pf::Event&) {
    auto c = weak.lock();
    if (!c) return;
    pf::TweenSpec lift;
    lift.set(pf::prop::xScale, kLiftScale).set(pf::prop::yScale, kLiftScale).set(pf::prop::alpha, kLiftAlpha);
    lift.time = kLiftMs;
    scope.transitionTo(c->object, std::move(lift));
  };
  drag.moved = [weak, free](const pf::Event&, pf::Point to) {
    if (!free()) return;
    auto c = weak.lock();
    c->object->x = to.x;
    c->object->y = to.y;
  };
  drag.ended = [this, weak, free](const pf::Event&) {
    if (!free()) return;
    auto c = weak.lock();
    if (c->object->parent()) drop(c);
  };
  // The finger that made the copy carries it on.
  if (auto d = scope.drag(obj, std::move(drag))) d->start(e);
  return true;
}

void Series::drop(const std::shared_ptr<Copy>& copy) {
  const pf::Point at{copy->object->x, copy->object->y};
  // Both bounds are tested before either list is indexed, as pIndex runs one past the end once the
  // row is full.
  const bool hasSlot = pIndex >= 1 && pIndex <= pSolution.size() && pIndex <= pSeriesPositions.size();
  const bool near = hasSlot && drops.lands(at, pSeriesPositions[pIndex - 1]);
  if (near && copy->kind == pSolution[pIndex - 1]) {
    playSound("gameok");
    pSolutionItems.push_back(copy->object);
    copy->pPlaced = true;
    if (auto* parent = copy->object->parent()) parent->toFront(copy->object.get());
    // Taken before pIndex moves on, because the snap must lead to the slot just filled and not to
    // the next one.
    const pf::Point slot = pSeriesPositions[pIndex - 1];
    ++pIndex;
    // Called after the index and the copy are up to date, since placing the last piece ends the
    // round.
    drops.place([this, object = copy->object, slot] {
      pf::TweenSpec snap;
      snap.set(pf::prop::x, slot.x).set(pf::prop::y, slot.y).set(pf::prop::alpha, 1);
      snap.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
      snap.time = kSnapMs;
      scope.transitionTo(object, std::move(snap));
    }, at);
    return;
  }
  // Home, and gone once there; on the way it takes no touch. A copy dropped far from the slot is a slip.
  drops.miss([this, weak = std::weak_ptr<Copy>(copy)] {
    auto c = weak.lock();
    if (!c) return;
    // Set before the tween starts, so that free() refuses the copy for the whole flight.
    c->flying = true;
    pf::TweenSpec home;
    home.set(pf::prop::x, c->home.x).set(pf::prop::y, c->home.y).set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
    home.time = kFlyHomeMs;
    home.onComplete = [this, weak] {
      if (auto done = weak.lock()) destroyItem(done);
    };
    scope.transitionTo(c->object, std::move(home));
  }, near ? games::DropContract::Miss::Wrong : games::DropContract::Miss::Slip);
}

void Series::destroyItem(const std::shared_ptr<Copy>& copy) {
  // Its drag, when a finger still holds it, lets go with it.
  if (copy->object) copy->object->removeSelf();
  // The argument must be a pointer outside copies, as std::remove moves elements while comparing;
  // the completion callback passes its own.
  copies.erase(std::remove(copies.begin(), copies.end(), copy), copies.end());
}

}  // namespace nolu
