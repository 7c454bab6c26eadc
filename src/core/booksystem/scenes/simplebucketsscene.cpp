/*
 * Plays a counting game in which objects are pulled from a source and laid in buckets until each
 * bucket holds exactly its number. A touch on the source makes an object, a touch on a bucket
 * takes out its last one, and both hand the finger to that object's drag. Letting go runs drop(),
 * which locks input and glides the object into a bucket or back to the source; the end of the
 * glide calls evaluate() and unlocks unless the round is won. objects_ owns the objects, while
 * buckets hold plain pointers to them, so an object must leave its bucket before it is deleted.
 */
#include "core/booksystem/scenes/simplebucketsscene.h"

#include "platform/displayobject.h"
#include "platform/names.h"
#include <algorithm>

#include "core/booksystem/booknumber.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "util/globalhelpers.h"
#include "util/tablehelper.h"

namespace nolu {

void SimpleBucketsScene::readGame(const XmlNodePtr& sceneXML) {
  auto game = sceneXML->child("game");
  if (!game) {
    pf::print("[Simple buckets] - Error: the scene has no game element");
    return;
  }
  if (auto creator = game->child("creator")) {
    source_ = makePieceOnRect(kItemId, creator);
    if (source_->pDisplayGroup)
      scope.addEventListener(source_->pDisplayGroup, "touch", [this](pf::Event& e) { return onSourceTouch(e); });
  }
  objectXML_ = game->child("item");
  int k = 0;
  for (auto& el : itemsOf(game->child("numbers"), "number")) {
    NumberImage n;
    // The order of the elements gives the value: the third picture is numbers_[2] and stands for
    // the number 3.
    n.item = makePiece("number" + std::to_string(++k), el);
    n.dx = numberAttr(*el, "left", 0);
    n.dy = numberAttr(*el, "top", 0);
    if (n.item->pDisplayGroup) n.item->pDisplayGroup->isVisible = false;
    numbers_.push_back(std::move(n));
  }
  const XmlNodePtr buckets = game->child("buckets");
  if (buckets) {
    startLeft_ = numberAttr(*buckets, "startleft", 0);
    startTop_ = numberAttr(*buckets, "starttop", 0);
    xOffset_ = numberAttr(*buckets, "xoffset", 0);
    yOffset_ = numberAttr(*buckets, "yoffset", 0);
    if (auto bucket = buckets->child("bucket")) {
      dropAreaXML_ = bucket->child("droparea");
      for (auto& p : itemsOf(bucket->child("itempositions"), "itemposition"))
        positions_.push_back({numberAttr(*p, "left", 0), numberAttr(*p, "top", 0)});
    }
  }
  const SayLine say = [](const std::string& line) { pf::print("[Simple buckets] - Error: " + line); };
  // Every number up to maxnumber needs its picture and a bucket room for that many objects; each
  // bucket shows a number of its own.
  const int shown = static_cast<int>(std::min(numbers_.size(), positions_.size()));
  if (shown < 1) say("no number pictures or no item positions: nothing can be counted");
  // With 8 pictures and 6 positions the upper bound is 6. With none of either it is still 1, so
  // the range is never upside down.
  max_ = countAttr(*game, "maxnumber", 10, 1, std::max(1, shown), say);
  if (buckets) bucketCount_ = countAttr(*buckets, "numbuckets", 0, 1, max_, say);
}

// Glides are cancelled first, because their callbacks hold plain pointers to objects deleted
// below. Number pictures are only hidden, since they are built once in readGame() and used again
// in each round, while buckets and objects are made anew.
void SimpleBucketsScene::clearGame() {
  if (pf::hasEngine()) pf::engine().cancelTweens(kTag);
  for (auto& b : buckets_) b->item->destroy();
  buckets_.clear();
  for (auto& n : numbers_)
    if (n.item->pDisplayGroup) n.item->pDisplayGroup->isVisible = false;
  for (auto& o : objects_) o->item->destroy();
  objects_.clear();
}

void SimpleBucketsScene::newGame() {
  clearGame();
  const auto order = TableHelper::unsortedTable(max_);
  for (int i = 1; i <= bucketCount_; ++i) {
    auto bucket = std::make_unique<Bucket>();
    bucket->item = makePiece(kItemId, dropAreaXML_);
    // With a start of 100 and an offset of 150, the third bucket stands at 100 + 2 * 150 = 400.
    bucket->x = startLeft_ + (i - 1) * xOffset_;
    bucket->y = startTop_ + (i - 1) * yOffset_;
    // Each bucket takes the next entry of the shuffled list: if it begins 4, 1, 3, three buckets
    // ask for 4, 1 and 3.
    bucket->number = order[i - 1];
    if (auto& g = bucket->item->pDisplayGroup) {
      g->x = bucket->x;
      g->y = bucket->y;
      Bucket* b = bucket.get();
      scope.addEventListener(g, "touch", [this, b](pf::Event& e) { return onBucketTouch(*b, e); });
    }
    if (bucket->number <= static_cast<int>(numbers_.size())) {
      auto& n = numbers_[bucket->number - 1];
      if (auto& g = n.item->pDisplayGroup) {
        g->x = bucket->x + n.dx;
        g->y = bucket->y + n.dy;
        g->isVisible = true;
        // The picture was inserted while the scene was built, so the bucket made just now would
        // cover it.
        if (auto* parent = g->parent()) parent->toFront(g.get());
      }
    }
    buckets_.push_back(std::move(bucket));
  }
  locked_ = false;
}

SimpleBucketsScene::Object& SimpleBucketsScene::makeObject(double x, double y) {
  auto object = std::make_unique<Object>();
  object->item = makePiece(kItemId, objectXML_);
  Object* o = object.get();
  if (auto& g = o->item->pDisplayGroup) {
    g->x = x;
    g->y = y;
    // Only a source or a bucket hands an object a finger: one lying in a bucket lets its
    // touches through to the bucket beneath.
    pf::DragSpec drag;
    drag.canBegin = [] { return false; };
    drag.passThrough = true;
    drag.follow = false;  // it sits under the finger itself
    // The plain pointer stays good when objects_ grows, because the vector moves the owning
    // pointers and not the objects themselves.
    drag.began = [this, o](const pf::Event& e) { follow(*o, e); };
    drag.moved = [this, o](const pf::Event& e, pf::Point) { follow(*o, e); };
    drag.ended = [this, o](const pf::Event&) { drop(*o); };
    o->drag = scope.drag(g, std::move(drag));
  }
  objects_.push_back(std::move(object));
  return *o;
}

// The object's drag refuses to begin by itself, so passing it the began event is what puts it
// under the finger.
void SimpleBucketsScene::grab(Object& object, const pf::Event& e) {
  if (object.drag) object.drag->start(e);
}

void SimpleBucketsScene::follow(Object& object, const pf::Event& e) {
  auto& g = object.item->pDisplayGroup;
  if (!g || !g->parent()) return;
  const pf::Point at = g->parent()->contentToLocal(e.x, e.y);
  g->x = at.x;
  g->y = at.y;
  g->parent()->toFront(g.get());
}

bool SimpleBucketsScene::onSourceTouch(pf::Event& e) {
  if (e.phase != pf::phase::began || locked_) return true;
  auto* parent = pieceParent();
  if (!parent) return true;
  const pf::Point at = parent->contentToLocal(e.x, e.y);
  grab(makeObject(at.x, at.y), e);
  return true;
}

bool SimpleBucketsScene::onBucketTouch(Bucket& bucket, pf::Event& e) {
  if (e.phase != pf::phase::began || locked_ || bucket.objects.empty()) return true;
  Object* last = bucket.objects.back();
  // Taken out at once, so the bucket no longer counts the object while it is dragged; dropping it
  // back on the same bucket adds it again at the end.
  bucket.objects.pop_back();
  grab(*last, e);
  return true;
}

void SimpleBucketsScene::drop(Object& object) {
  locked_ = true;
  auto& g = object.item->pDisplayGroup;
  for (auto& bucket : buckets_) {
    // The limit is max_, not the bucket's own number, so a child can put in too many and has to
    // take some out again.
    if (static_cast<int>(bucket->objects.size()) >= max_) continue;
    if (!objectsOverlap(g.get(), bucket->item->pDisplayGroup.get())) continue;
    bucket->objects.push_back(&object);
    playEffect("drop");
    // follow() brought the dragged object to the front, so the visible numbers are raised above it
    // again.
    for (auto& n : numbers_)
      if (auto& ng = n.item->pDisplayGroup; ng && ng->isVisible && ng->parent()) ng->parent()->toFront(ng.get());
    pf::Point at{bucket->x, bucket->y};
    if (!positions_.empty()) {
      // The object is already in the list, so its size gives the place: the third object uses
      // positions_[2]. Any beyond the last position share that one.
      const std::size_t k = std::min(bucket->objects.size(), positions_.size()) - 1;
      at.x += positions_[k].x;
      at.y += positions_[k].y;
    }
    pf::TweenSpec glide;
    glide.set(pf::prop::x, at.x).set(pf::prop::y, at.y);
    glide.time = kGlideMs;
    glide.easing = "easeOutQuad";
    glide.tag = kTag;
    glide.onComplete = [this] {
      if (!evaluate()) locked_ = false;
    };
    scope.transitionTo(g, glide);
    return;
  }
  pf::TweenSpec back;
  // Without a source to return to, the object stays where it was dropped and is still removed when
  // the tween ends.
  const double sx = source_ && source_->pDisplayGroup ? source_->pDisplayGroup->x : g->x;
  const double sy = source_ && source_->pDisplayGroup ? source_->pDisplayGroup->y : g->y;
  back.set(pf::prop::x, sx).set(pf::prop::y, sy);
  back.time = kGlideMs;
  back.easing = "easeOutQuad";
  back.tag = kTag;
  Object* o = &object;
  back.onComplete = [this, o] {
    // The object is in no bucket by now, so it does not affect the count. Taking one of 4 objects
    // from a bucket that asks for 3 and dropping it outside can therefore win the round here.
    const bool done = evaluate();
    removeObject(o);
    // A glide back that leaves every bucket right ends the game as a drop into one does:
    // input stays locked until the next game.
    if (!done) locked_ = false;
  };
  scope.transitionTo(g, back);
}

bool SimpleBucketsScene::evaluate() {
  // Without this test a game with no buckets would pass the loop below and show the popup.
  if (buckets_.empty()) return false;
  for (auto& b : buckets_)
    if (static_cast<int>(b->objects.size()) != b->number) return false;
  showGamePopup();
  return true;
}

// Deletes the object, so the pointer must not be used afterwards; one that is not in the list is
// ignored.
void SimpleBucketsScene::removeObject(Object* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [object](auto& o) { return o.get() == object; });
  if (it == objects_.end()) return;
  (*it)->item->destroy();
  objects_.erase(it);
}

void SimpleBucketsScene::stopGame() {
  if (auto* audio = pf::engine().audio()) audio->stop(0);
}

void SimpleBucketsScene::destroyGame() {
  if (pf::hasEngine()) pf::engine().cancelTweens(kTag);
  // Listeners and drags go before the pieces, since their callbacks point at the buckets and
  // objects that clearGame() deletes.
  scope.clear();
  clearGame();
  for (auto& n : numbers_) n.item->destroy();
  numbers_.clear();
  if (source_) source_->destroy();
  source_.reset();
}

}  // namespace nolu
