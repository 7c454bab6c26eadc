#include "core/booksystem/scenes/simplebucketsscene.h"

#include <algorithm>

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
  pMax = std::max(1, static_cast<int>(game->attrNumber("maxnumber", 10)));
  if (auto creator = game->child("creator")) {
    pSource = makePieceOnRect(kItemId, creator);
    if (pSource->pDisplayGroup)
      scope.addEventListener(pSource->pDisplayGroup, "touch", [this](pf::Event& e) { return onSourceTouch(e); });
  }
  pObjectXML = game->child("item");
  int k = 0;
  for (auto& el : itemsOf(game->child("numbers"), "number")) {
    NumberImage n;
    n.item = makePiece("number" + std::to_string(++k), el);
    n.dx = el->attrNumber("left");
    n.dy = el->attrNumber("top");
    if (n.item->pDisplayGroup) n.item->pDisplayGroup->isVisible = false;
    pNumbers.push_back(std::move(n));
  }
  if (auto buckets = game->child("buckets")) {
    pBucketCount = static_cast<int>(buckets->attrNumber("numbuckets", 0));
    pStartLeft = buckets->attrNumber("startleft");
    pStartTop = buckets->attrNumber("starttop");
    pXOffset = buckets->attrNumber("xoffset");
    pYOffset = buckets->attrNumber("yoffset");
    if (auto bucket = buckets->child("bucket")) {
      pDropAreaXML = bucket->child("droparea");
      for (auto& p : itemsOf(bucket->child("itempositions"), "itemposition"))
        pPositions.push_back({p->attrNumber("left"), p->attrNumber("top")});
    }
  }
  if (pBucketCount > pMax) {
    pf::print("[Simple buckets] - Error: " + std::to_string(pBucketCount) + " buckets cannot show different numbers up to " +
              std::to_string(pMax));
    pBucketCount = pMax;
  }
  if (static_cast<int>(pNumbers.size()) < pMax || static_cast<int>(pPositions.size()) < pMax)
    pf::print("[Simple buckets] - Error: " + std::to_string(pMax) + " needs as many number pictures and item positions");
}

void SimpleBucketsScene::clearGame() {
  if (pf::hasEngine()) pf::engine().cancelTweens(kTag);
  for (auto& b : pBuckets) b->item->destroy();
  pBuckets.clear();
  for (auto& n : pNumbers)
    if (n.item->pDisplayGroup) n.item->pDisplayGroup->isVisible = false;
  for (auto& o : pObjects) o->item->destroy();
  pObjects.clear();
}

void SimpleBucketsScene::newGame() {
  clearGame();
  const auto order = TableHelper::unsortedTable(pMax);
  for (int i = 1; i <= pBucketCount; ++i) {
    auto bucket = std::make_unique<Bucket>();
    bucket->item = makePiece(kItemId, pDropAreaXML);
    bucket->x = pStartLeft + (i - 1) * pXOffset;
    bucket->y = pStartTop + (i - 1) * pYOffset;
    bucket->number = order[i - 1];
    if (auto& g = bucket->item->pDisplayGroup) {
      g->x = bucket->x;
      g->y = bucket->y;
      Bucket* b = bucket.get();
      scope.addEventListener(g, "touch", [this, b](pf::Event& e) { return onBucketTouch(*b, e); });
    }
    if (bucket->number <= static_cast<int>(pNumbers.size())) {
      auto& n = pNumbers[bucket->number - 1];
      if (auto& g = n.item->pDisplayGroup) {
        g->x = bucket->x + n.dx;
        g->y = bucket->y + n.dy;
        g->isVisible = true;
        if (auto* parent = g->parent()) parent->toFront(g.get());
      }
    }
    pBuckets.push_back(std::move(bucket));
  }
  pLocked = false;
}

SimpleBucketsScene::Object& SimpleBucketsScene::makeObject(double x, double y) {
  auto object = std::make_unique<Object>();
  object->item = makePiece(kItemId, pObjectXML);
  Object* o = object.get();
  if (auto& g = o->item->pDisplayGroup) {
    g->x = x;
    g->y = y;
    scope.addEventListener(g, "touch", [this, o](pf::Event& e) { return onObjectTouch(*o, e); });
  }
  pObjects.push_back(std::move(object));
  return *o;
}

void SimpleBucketsScene::grab(Object& object, const pf::Event& e) {
  object.dragging = true;
  if (object.item->pDisplayGroup) pf::engine().setFocus(object.item->pDisplayGroup, e.id);
  follow(object, e);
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
  if (e.phase != "began" || pLocked) return true;
  auto* parent = pieceParent();
  if (!parent) return true;
  const pf::Point at = parent->contentToLocal(e.x, e.y);
  grab(makeObject(at.x, at.y), e);
  return true;
}

bool SimpleBucketsScene::onBucketTouch(Bucket& bucket, pf::Event& e) {
  if (e.phase != "began" || pLocked || bucket.objects.empty()) return true;
  Object* last = bucket.objects.back();
  bucket.objects.pop_back();
  grab(*last, e);
  return true;
}

bool SimpleBucketsScene::onObjectTouch(Object& object, pf::Event& e) {
  // An object lying in a bucket lets the touch through to the bucket beneath.
  if (!object.dragging) return false;
  if (e.phase == "moved") {
    follow(object, e);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    pf::engine().setFocus(nullptr, e.id);
    object.dragging = false;
    drop(object);
  }
  return true;
}

void SimpleBucketsScene::drop(Object& object) {
  pLocked = true;
  auto& g = object.item->pDisplayGroup;
  for (auto& bucket : pBuckets) {
    if (static_cast<int>(bucket->objects.size()) >= pMax) continue;
    if (!objectsOverlap(g.get(), bucket->item->pDisplayGroup.get())) continue;
    bucket->objects.push_back(&object);
    playEffect("drop");
    for (auto& n : pNumbers)
      if (auto& ng = n.item->pDisplayGroup; ng && ng->isVisible && ng->parent()) ng->parent()->toFront(ng.get());
    pf::Point at{bucket->x, bucket->y};
    if (!pPositions.empty()) {
      const std::size_t k = std::min(bucket->objects.size(), pPositions.size()) - 1;
      at.x += pPositions[k].x;
      at.y += pPositions[k].y;
    }
    pf::TweenSpec glide;
    glide.set("x", at.x).set("y", at.y);
    glide.time = kGlideMs;
    glide.easing = "easeOutQuad";
    glide.tag = kTag;
    glide.onComplete = [this] {
      if (!evaluate()) pLocked = false;
    };
    scope.transitionTo(g, glide);
    return;
  }
  pf::TweenSpec back;
  const double sx = pSource && pSource->pDisplayGroup ? pSource->pDisplayGroup->x : g->x;
  const double sy = pSource && pSource->pDisplayGroup ? pSource->pDisplayGroup->y : g->y;
  back.set("x", sx).set("y", sy);
  back.time = kGlideMs;
  back.easing = "easeOutQuad";
  back.tag = kTag;
  Object* o = &object;
  back.onComplete = [this, o] {
    const bool done = evaluate();
    removeObject(o);
    // A glide back that leaves every bucket right ends the game as a drop into one does:
    // input stays locked until the next game.
    if (!done) pLocked = false;
  };
  scope.transitionTo(g, back);
}

bool SimpleBucketsScene::evaluate() {
  if (pBuckets.empty()) return false;
  for (auto& b : pBuckets)
    if (static_cast<int>(b->objects.size()) != b->number) return false;
  showGamePopup();
  return true;
}

void SimpleBucketsScene::removeObject(Object* object) {
  auto it = std::find_if(pObjects.begin(), pObjects.end(), [object](auto& o) { return o.get() == object; });
  if (it == pObjects.end()) return;
  (*it)->item->destroy();
  pObjects.erase(it);
}

void SimpleBucketsScene::stopGame() {
  if (auto* audio = pf::engine().audio()) audio->stop(0);
}

void SimpleBucketsScene::destroyGame() {
  if (pf::hasEngine()) pf::engine().cancelTweens(kTag);
  scope.clear();
  clearGame();
  for (auto& n : pNumbers) n.item->destroy();
  pNumbers.clear();
  if (pSource) pSource->destroy();
  pSource.reset();
}

}  // namespace nolu
