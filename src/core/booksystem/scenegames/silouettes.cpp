/*
 * Runs a matching round in which dealt objects fall to their places and their silhouettes come up
 * one by one at a shared spot. buildRound fills objects in dealt order and shows the first
 * silhouette; each right drop in onDrop then shows the next. silhouetteCursor ties the two
 * together: it holds the 1-based number of the object now wanted, so it must be reset whenever
 * objects is cleared. Delayed steps and drag handlers can outlast a round, so they go by index
 * checks, weak pointers or tween ids.
 */
#include "core/booksystem/scenegames/silouettes.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/booknumber.h"
#include "platform/displayobject.h"
#include "platform/names.h"
#include "platform/random.h"
#include "util/tablehelper.h"

namespace nolu {

// The end delay of 2100 ms is longer than the 1000 ms wait and 300 ms shrink that follow the last
// right drop.
Silouettes::Silouettes() : LearningGame("silouettes") {
  rounds.endDelayMs = kEndDelay;
  drops.stepSound = "gameok";
}

int Silouettes::objectCount(const XmlNode& puzzle, std::size_t positions, const SayLine& say) {
  const int asked = countAttr(puzzle, "numobjects", 3, 1, kMaxObjects, say);
  // Zero positions give 0, which isPlayable and buildRound both refuse. The inner min caps the
  // size before the cast to int. Asked for 5 with 4 positions, a round has 4 objects.
  return std::min(asked, static_cast<int>(std::min<std::size_t>(positions, kMaxObjects)));
}

std::vector<Silouettes::Dealt> Silouettes::deal(int n, int elements, int positions) {
  const std::vector<int> which = TableHelper::unsortedTable(elements);
  const std::vector<int> where = TableHelper::unsortedTable(positions);
  std::vector<Dealt> out;
  // Entry i of one table is paired with entry i of the other, and the shortest of the three bounds
  // ends the deal: n 3, 5 elements and 4 positions give 3 pairs.
  for (int i = 0; i < n && i < elements && i < positions; ++i)
    out.push_back({which[static_cast<std::size_t>(i)], where[static_cast<std::size_t>(i)]});
  return out;
}

void Silouettes::buildFixedParts() {
  if (!pItemXML) return;
  positions_ = positionsOf(pItemXML->child("objectspositions"));
  if (auto el = pItemXML->child("objects")) objectElements_ = el->childList("object");
  if (auto s = pItemXML->child("silouette")) {
    initialPoint = placeOf(*s, "initialx", "initialy");
    finalPoint = placeOf(*s, "finalx", "finaly");
  } else {
    diagnostic("no silouette element: silhouettes come from and go to (0, 0)");
  }
}

bool Silouettes::isPlayable(const XmlNode& puzzle, bool report) const {
  const int n = objectCount(puzzle, positions_.size(), [this, report](const std::string& line) {
    if (report) diagnostic(line);
  });
  std::string why;
  // The count is already cut to the positions, but not to the object elements: 2 elements for a
  // round of 3 leave the puzzle out rather than shrink it.
  if (n < 1)
    why = "no object positions: puzzle left out";
  else if (static_cast<int>(objectElements_.size()) < n)
    why = std::to_string(objectElements_.size()) + " objects for " + std::to_string(n) + " a round needs: puzzle left out";
  if (report && !why.empty()) diagnostic(why);
  return why.empty();
}

void Silouettes::clearRound() {
  objects.clear();
  silhouetteCursor = 0;
}

// A null element gives a null picture, which the callers allow for. Width and height are scaled by
// kPictureScale here, so buildRound has to apply the same factor when it works out an object's
// height.
pf::ObjectPtr Silouettes::picture(const XmlNodePtr& el, const std::string& name, double* drawnHeight) {
  if (!el) return nullptr;
  std::string file = el->valueOr();
  const auto a = file.find_first_not_of(" \t\r\n");
  file = a == std::string::npos ? std::string() : file.substr(a, file.find_last_not_of(" \t\r\n") - a + 1);
  const double w = numberAttr(*el, "width", 0) * kPictureScale, h = numberAttr(*el, "height", 0) * kPictureScale;
  // A missing picture gives the frame's stand-in: the round stays playable.
  pf::ObjectPtr img = LearningGame::picture(roundGroup.get(), file, w, h);
  img->name = name;
  if (drawnHeight) *drawnHeight = img->contentBounds().height();
  return img;
}

void Silouettes::buildRound(const XmlNode& puzzle) {
  const int n = objectCount(puzzle, positions_.size());
  // The same limits as in isPlayable; they keep the dealt numbers usable as indices into both
  // lists below.
  if (n < 1 || static_cast<int>(objectElements_.size()) < n) return;
  const auto dealt = deal(n, static_cast<int>(objectElements_.size()), static_cast<int>(positions_.size()));
  // Silhouettes first, so the objects are dragged over them.
  std::vector<pf::ObjectPtr> silhouettes;
  for (std::size_t i = 0; i < dealt.size(); ++i) {
    auto s = picture(objectElements_[static_cast<std::size_t>(dealt[i].element - 1)]->child("silouette"),
                     "silhouette" + std::to_string(i + 1));
    if (s) {
      // It waits unseen and almost without size at the initial point; showNextSilhouette makes it
      // visible and its flight brings both scales to 1.
      s->isVisible = false;
      s->xScale = kHidden;
      s->yScale = kHidden / 10;
      s->x = initialPoint.x;
      s->y = initialPoint.y;
    }
    // Null pictures are pushed too, so that silhouettes[i] still belongs to dealt[i] in the next
    // loop.
    silhouettes.push_back(s);
  }
  for (std::size_t i = 0; i < dealt.size(); ++i) {
    Object o;
    o.silhouette = silhouettes[i];
    const XmlNodePtr& el = objectElements_[static_cast<std::size_t>(dealt[i].element - 1)];
    const XmlNodePtr original = el->child("original");
    const double drawnHeight = (original ? numberAttr(*original, "height", 0) : 0) * kPictureScale;
    o.image = picture(original, "object" + std::to_string(i + 1));
    const pf::Point stand = positions_[static_cast<std::size_t>(dealt[i].position - 1)];
    // The position marks the foot of the picture, while y is set for its middle. A height of 200
    // is drawn at 180, so a position at y 500 gives a home at y 410.
    o.home = {stand.x, stand.y - drawnHeight / 2};
    // The handlers keep this index and not a reference, because o is moved into the vector below
    // and the vector may reallocate as it grows.
    const std::size_t index = objects.size();
    if (o.image) {
      o.image->isHitTestable = true;  // a transparent stand-in still takes the finger
      o.image->x = o.home.x;
      o.image->y = kStartY;
      pf::TweenSpec fall;
      fall.set(pf::prop::y, o.home.y);
      fall.time = kDropInMs;
      // The random step is drawn anew for each object, so the third waits between 3 and 600 ms and
      // may still fall before the second.
      fall.delay = static_cast<double>(i + 1) * pf::random().integer(1, static_cast<int>(kDropInStepMaxMs));
      fall.easing = "outBounce";
      o.dropIn = scope.transitionTo(o.image, std::move(fall));
      DragSpec spec;
      spec.canDrag = [this, index] { return index < objects.size() && !objects[index].solved; };
      // A grab during the drop-in takes the object out of its fall: it follows the finger. (A fall
      // that has ended is no longer held, and cancelling it does nothing.)
      spec.onBegin = [this, index] {
        scope.cancelTween(objects[index].dropIn);
        objects[index].dropIn = 0;
      };
      spec.liftScale = kLiftScale;
      spec.liftUpright = true;
      spec.onDrop = [this, index](pf::Point drop) { onDrop(index, drop); };
      makeDraggable(o.image, std::move(spec));
    }
    objects.push_back(std::move(o));
  }
  drops.toPlace = static_cast<int>(objects.size());
  showNextSilhouette();
}

// The cursor moves on even when the silhouette is null. Its object then still has to be dropped on
// the final point before the next one is shown.
void Silouettes::showNextSilhouette() {
  if (silhouetteCursor >= static_cast<int>(objects.size())) return;
  Object& o = objects[static_cast<std::size_t>(silhouetteCursor++)];
  if (!o.silhouette) return;
  o.silhouette->isVisible = true;
  pf::TweenSpec t;
  t.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1).set(pf::prop::x, finalPoint.x).set(pf::prop::y, finalPoint.y);
  t.delay = kFlightDelayMs;
  t.time = kFlightMs;
  t.easing = "outCubic";
  o.flight = scope.transitionTo(o.silhouette, std::move(t));
}

void Silouettes::onDrop(std::size_t i, pf::Point drop) {
  if (i >= objects.size() || objects[i].solved) return;
  Object& o = objects[i];
  const bool onSpot = drops.lands(drop, finalPoint);
  // Objects and silhouettes share the dealt order, so with the cursor at 2 only the object at
  // index 1 is right. Being on the spot is not enough, and a miss goes back to its home.
  if (!onSpot || static_cast<int>(i) + 1 != silhouetteCursor) {
    // Only a wrong object on the silhouette hears the prompt.
    drops.miss(o.image, o.home, 1, onSpot ? games::DropContract::Miss::WrongSpoken : games::DropContract::Miss::Wrong);
    return;
  }
  // Set before any animation starts, so canDrag and the check above refuse this object from now
  // on.
  o.solved = true;
  std::weak_ptr<pf::DisplayObject> image = o.image, silhouette = o.silhouette;
  // By its id, not the object's place: a new round may have begun meanwhile.
  const pf::TweenId flight = o.flight;
  // A silhouette's flight lasts from 1500 to 1800 ms after it is shown. A right drop at 600 ms
  // gets here at 1600 ms, with the flight still under way; both tweens would otherwise pull at the
  // same properties.
  scope.performWithDelay(kShrinkDelayMs, [this, flight, image, silhouette] {
    // A right drop before the silhouette has arrived: its flight stops here.
    scope.cancelTween(flight);
    for (const auto& weak : {image, silhouette}) {
      auto obj = weak.lock();
      if (!obj) continue;
      pf::TweenSpec away;
      away.set(pf::prop::xScale, kHidden).set(pf::prop::yScale, kHidden).set(pf::prop::x, initialPoint.x).set(pf::prop::y, initialPoint.y);
      away.time = kShrinkMs;
      away.easing = "inCubic";
      scope.transitionTo(obj, std::move(away));
    }
  });
  // The object lands upright on the silhouette.
  const auto snap = [this, piece = o.image, at = finalPoint] {
    pf::TweenSpec t;
    // Scale 1 and rotation 0 undo what the drag's lift changed.
    t.set(pf::prop::x, at.x).set(pf::prop::y, at.y).set(pf::prop::xScale, 1).set(pf::prop::yScale, 1).set(pf::prop::alpha, 1).set(pf::prop::rotation, 0);
    t.time = kSnapMs;
    t.easing = "outQuad";
    scope.transitionTo(piece, std::move(t));
  };
  // The next silhouette is started at once, but its flight waits 1500 ms, by which time the solved
  // pair has finished shrinking at 1300 ms.
  if (drops.place(snap, finalPoint) == games::DropContract::Result::Step) showNextSilhouette();
}

}  // namespace nolu
