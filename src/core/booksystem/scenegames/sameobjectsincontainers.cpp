/*
 * Shows a shuffled statement of pictures and lets the child fill a container with the same number
 * of each kind. buildFixedParts reads the two sets of positions, and isPlayable and buildRound
 * depend on them, so it must run first. A touch on a creator makes a copy whose drag leads through
 * pickUp and onObjectDropped to a slot or back home. pSolution and pCurrentSolution hold the
 * wanted and the present counts per kind; pickUp and onObjectDropped keep the latter in step with
 * the slots, and checkResult compares the two.
 */
#include "core/booksystem/scenegames/sameobjectsincontainers.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/sceneitems/buttonitem.h"
#include "core/booksystem/scenelayer.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "platform/random.h"
#include "platform/scenemanager.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

constexpr const char* kEditorScene = "core.booksystem.scenes.editorscene";

// Pictures of one kind in a statement: far past what any layout has positions for.
int intAttr(const XmlNode& el, const char* name, int def, const SayLine& say = nullptr) {
  constexpr int kMaxPictures = 100;
  return countAttr(el, name, def, 0, kMaxPictures, say);
}

}  // namespace

SameObjectsInContainers::SameObjectsInContainers() : LearningGame("sameobjectsincontainers") {}

// Inside a destructor the call resolves to this class's destroy(), so the front layer is released
// before the base class is torn down. The front layer's part of destroy() can run a second time,
// because the pointer is tested and then reset.
SameObjectsInContainers::~SameObjectsInContainers() { destroy(); }

SameObjectsInContainers::Area SameObjectsInContainers::areaAround(const std::vector<pf::Point>& slots) {
  Area a;
  // Without slots the area stays all zero, and as contains() is strict it holds no point at all,
  // so a drop then counts as outside.
  if (slots.empty()) return a;
  a.left = a.right = slots.front().x;
  a.top = a.bottom = slots.front().y;
  for (const auto& p : slots) {
    a.left = std::min(a.left, p.x);
    a.right = std::max(a.right, p.x);
    a.top = std::min(a.top, p.y);
    a.bottom = std::max(a.bottom, p.y);
  }
  // The margin also gives a single slot an area: one slot at (200, 300) accepts centres with x
  // between 150 and 250 and y between 250 and 350, borders excluded.
  a.left -= kAreaMargin;
  a.right += kAreaMargin;
  a.top -= kAreaMargin;
  a.bottom += kAreaMargin;
  return a;
}

int SameObjectsInContainers::targetCount(int min, int max) {
  // A reversed range falls back to min: 3 and 1 give 3, while 1 and 3 draw 1, 2 or 3. largestCount
  // has the same branch and must change together with this one, since isPlayable relies on it to
  // bound the draw.
  if (min >= max) return min;
  return pf::random().integer(min, max);
}

void SameObjectsInContainers::buildFixedParts() {
  if (!pItemXML) return;
  // Slots count from the last position of the document.
  pOriginalPositions = positionsOf(pItemXML->child("statementpositions"));
  std::vector<pf::Point> solution = positionsOf(pItemXML->child("solutionpositions"));
  const std::size_t n = pOriginalPositions.size();
  if (solution.size() < n)
    diagnostic("solutionpositions holds " + std::to_string(solution.size()) + " positions for " + std::to_string(n) +
               " statement positions: the container has " + std::to_string(solution.size()) + " slots");
  // The surplus is cut before the lists are reversed, so the first positions of the document
  // survive. With 3 statement positions and 5 solution positions the first three are kept, and the
  // third of them becomes slot 1.
  solution.resize(std::min(solution.size(), n));
  std::reverse(pOriginalPositions.begin(), pOriginalPositions.end());
  std::reverse(solution.begin(), solution.end());
  for (const auto& p : solution) pEndPositions.push_back({p, true, nullptr});
  pDestinationArea = areaAround(solution);
  // The slots show only while a book is edited.
  const bool editing = pf::engine().scenes().currentName() == kEditorScene;
  for (const auto& s : pEndPositions) {
    auto dot = pf::newCircle(pGameGroup.get(), s.at.x, s.at.y, 20);
    dot->fill = pf::Color{0, 0.7f, 0, 1};
    // Outside the editor the dots still exist but are fully transparent.
    dot->alpha = editing ? 1 : 0;
  }
  if (auto front = pItemXML->child("frontgroup")) {
    frontLayer_ = std::make_unique<SceneLayer>();
    pFrontGroup = frontLayer_->build(front, "frontgroup", nullptr, layerResourcePath, pBasePath);
    // The layer centres itself on the screen; here its items stand in the game's coordinates.
    pFrontGroup->x = 0;
    pFrontGroup->y = 0;
    pFrontGroup->name = "frontgroup";
    pGameGroup->insert(pFrontGroup);
  }
}

bool SameObjectsInContainers::isPlayable(const XmlNode& puzzle, bool report) const {
  const auto kinds = puzzle.childList("object");
  SaidLines said;
  const SayLine say = said.sink();
  long long most = 0;
  // Adds up the worst draw of each kind, so that a puzzle passes only if every possible draw fits.
  // Kinds with ranges 2 to 4 and 1 to 3 need 7 statement positions and 7 container slots, even if
  // a round draws fewer.
  for (const auto& k : kinds) most += largestCount(intAttr(*k, "min", 0, say), intAttr(*k, "max", 0, say));
  std::string why;
  if (kinds.empty()) why = "no object to play with";
  else if (most > static_cast<int>(pOriginalPositions.size()))
    why = "up to " + std::to_string(most) + " pictures for " + std::to_string(pOriginalPositions.size()) + " statement positions";
  else if (most > static_cast<int>(pEndPositions.size()))
    why = "up to " + std::to_string(most) + " pictures for " + std::to_string(pEndPositions.size()) + " container slots";
  if (!why.empty()) said.add(why + ": puzzle left out");
  // The text can hold remarks on attributes even when the puzzle is playable, so it is reported
  // whether or not a reason to leave the puzzle out was found.
  if (report && !said.text.empty()) diagnostic(said.text);
  return why.empty();
}

void SameObjectsInContainers::clearRound() {
  // The slots outlive the round: only their contents are emptied, and their positions stay as
  // buildFixedParts set them.
  for (auto& s : pEndPositions) {
    s.isFree = true;
    s.item.reset();
  }
  copies.clear();
  pCreators.clear();
  pOriginalItems.clear();
  pSolution.clear();
  pCurrentSolution.clear();
  kinds_.clear();
}

// Draws a target for each kind, sets up its creator, then lays out the shuffled statement. The
// entries of pSolution, pCurrentSolution, pCreators and kinds_ share one index per kind, while the
// numbers in the statement and in Copy::kind count from 1.
void SameObjectsInContainers::buildRound(const XmlNode& puzzle) {
  if (!isPlayable(puzzle, false)) return;
  kinds_ = puzzle.childList("object");
  const bool lone = kinds_.size() == 1;
  std::vector<int> statement;
  for (std::size_t k = 0; k < kinds_.size(); ++k) {
    const XmlNode& el = *kinds_[k];
    const int target = std::max(0, targetCount(intAttr(el, "min", 0), intAttr(el, "max", 0)));
    pSolution.push_back(target);
    pCurrentSolution.push_back(0);
    for (int i = 0; i < target; ++i) statement.push_back(static_cast<int>(k) + 1);
    auto* creator = addItem("image", lone ? "creator" : "creator" + std::to_string(k + 1), kinds_[k], roundGroup.get());
    if (!creator) {
      // An empty entry keeps the later creators at the index of their kind; onCreateObject tests
      // for it.
      pCreators.push_back(nullptr);
      continue;
    }
    auto g = creator->pDisplayGroup;
    const pf::Point at = placeOf(el);
    g->x = at.x;
    g->y = at.y;
    g->rotation = numberAttr(el, "rotation", 0);
    const std::size_t kind = k;
    scope.addEventListener(g, "touch", [this, kind](pf::Event& e) {
      onCreateObject(kind, e);
      return true;
    });
    pCreators.push_back(g);
  }
  // Before the shuffle the kinds stand in blocks: targets 2 and 1 give 1, 1, 2.
  statement = TableHelper::unsortTable(statement);
  // Runs from the last position to the first, so the picture at position 1 is added last. The
  // bound j >= 1 also ends the loop at once for an empty statement, where an unsigned index
  // counted down to 0 would wrap.
  for (std::size_t j = statement.size(); j >= 1; --j) {
    const XmlNodePtr& el = kinds_[static_cast<std::size_t>(statement[j - 1] - 1)];
    if (auto* pic = addItem("image", "original" + std::to_string(j), el, roundGroup.get())) {
      pic->pDisplayGroup->x = pOriginalPositions[j - 1].x;
      pic->pDisplayGroup->y = pOriginalPositions[j - 1].y;
      pOriginalItems.push_back(pic->pDisplayGroup);
    }
  }
  raiseFront();
}

void SameObjectsInContainers::raiseFront() {
  if (pFrontGroup) pGameGroup->toFront(pFrontGroup.get());
  // Nothing may cover the check button.
  if (pCheckButton && pCheckButton->pDisplayGroup) pGameGroup->toFront(pCheckButton->pDisplayGroup.get());
}

std::optional<std::size_t> SameObjectsInContainers::findEmptyPos() const {
  for (std::size_t i = 0; i < pEndPositions.size(); ++i)
    if (pEndPositions[i].isFree) return i;
  return std::nullopt;
}

void SameObjectsInContainers::onCreateObject(std::size_t kind, pf::Event& e) {
  // Only the start of a touch makes a copy; the later phases of the same touch would otherwise
  // each add another.
  if (rounds.pGameFinished || e.phase != pf::phase::began || kind >= kinds_.size() || !pCreators[kind]) return;
  auto* item = addItem("image", "creator", kinds_[kind], roundGroup.get());
  if (!item) return;
  auto copy = std::make_shared<Copy>();
  copy->object = item->pDisplayGroup;
  copy->object->name = "copy" + std::to_string(kind + 1);
  copy->kind = static_cast<int>(kind) + 1;
  copy->home = {pCreators[kind]->x, pCreators[kind]->y};
  copy->object->x = copy->home.x;
  copy->object->y = copy->home.y;
  copies.push_back(copy);
  // The drag callbacks hold the copy weakly: once it has left copies and nobody else holds it,
  // they find nothing and do nothing.
  std::weak_ptr<Copy> weak = copy;
  pf::DragSpec drag;
  drag.toFront = true;
  drag.canBegin = [this] { return !rounds.pGameFinished; };
  drag.began = [this, weak](const pf::Event&) {
    if (auto c = weak.lock()) pickUp(*c);
  };
  drag.ended = [this, weak](const pf::Event&) {
    auto c = weak.lock();
    if (c && !rounds.pGameFinished) onObjectDropped(c);
  };
  // The finger that made the copy carries it on.
  if (auto d = scope.drag(copy->object, std::move(drag))) d->start(e);
}

void SameObjectsInContainers::pickUp(Copy& c) {
  // A copy lifted out of the container gives up its slot and its count at once, so onObjectDropped
  // can treat it like a new one. The slot's position is carried over into the fresh value.
  if (c.slot) {
    --pCurrentSolution[static_cast<std::size_t>(c.kind - 1)];
    pEndPositions[*c.slot] = {pEndPositions[*c.slot].at, true, nullptr};
    c.slot.reset();
  }
  pf::TweenSpec lift;
  lift.set(pf::prop::xScale, kCopyLift).set(pf::prop::yScale, kCopyLift).set(pf::prop::alpha, kLiftAlpha);
  lift.time = kLiftMs;
  scope.transitionTo(c.object, std::move(lift));
}

void SameObjectsInContainers::onObjectDropped(const std::shared_ptr<Copy>& c) {
  const pf::Point drop{c->object->x, c->object->y};
  if (!pDestinationArea.contains(drop)) {
    flyHomeAndRemove(c);
    // Taking a copy out can also complete the answer: with targets 2 and 1, lifting one from
    // counts 3 and 1 leaves the right set.
    if (!pMustCheck) checkResult();
    return;
  }
  const auto f = findEmptyPos();
  if (!f) {
    // The container is full. No check is needed, as this drop changes no count.
    flyHomeAndRemove(c);
    return;
  }
  playSound("snap");
  Slot& slot = pEndPositions[*f];
  pf::TweenSpec t;
  t.set(pf::prop::x, slot.at.x).set(pf::prop::y, slot.at.y).set(pf::prop::alpha, 1).set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  t.time = kSlotMs;
  t.easing = "linear";
  scope.transitionTo(c->object, std::move(t));
  slot.isFree = false;
  slot.item = c->object;
  c->slot = *f;
  ++pCurrentSolution[static_cast<std::size_t>(c->kind - 1)];
  if (!pMustCheck) checkResult();
  // The check may have gone through roundWon, so the display group is tested again before pictures
  // are reordered.
  if (!pDisplayGroup) return;
  // The copy in slot 1 lies on top.
  for (std::size_t i = pEndPositions.size(); i >= 1; --i)
    if (pEndPositions[i - 1].item && pEndPositions[i - 1].item->parent() == roundGroup.get())
      roundGroup->toFront(pEndPositions[i - 1].item.get());
  raiseFront();
}

void SameObjectsInContainers::flyHomeAndRemove(const std::shared_ptr<Copy>& c) {
  pf::TweenSpec t;
  t.set(pf::prop::x, c->home.x).set(pf::prop::y, c->home.y).set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  t.time = kFlyMs;
  t.easing = "linear";
  std::weak_ptr<Copy> weak = c;
  t.onComplete = [this, weak] {
    if (auto copy = weak.lock()) destroyItem(copy);
  };
  scope.transitionTo(c->object, std::move(t));
}

// Takes the copy out of play. The argument must not refer to an element of copies itself, because
// std::remove shifts the elements while it still compares with it; flyHomeAndRemove passes its own
// locked pointer.
void SameObjectsInContainers::destroyItem(const std::shared_ptr<Copy>& c) {
  if (c->slot) {
    pEndPositions[*c->slot] = {pEndPositions[*c->slot].at, true, nullptr};
    c->slot.reset();
  }
  // Hidden rather than removed at once: its item goes with the round.
  if (c->object) c->object->isVisible = false;
  copies.erase(std::remove(copies.begin(), copies.end(), c), copies.end());
}

void SameObjectsInContainers::checkResult() {
  if (rounds.pGameFinished || !pDisplayGroup) return;
  if (matches(pCurrentSolution, pSolution)) {
    roundWon();
    return;
  }
  // Without a check button an unfinished set is no mistake, so a mismatch is answered only when
  // the child asked for the check.
  if (pMustCheck) wrongAnswer(true);
}

void SameObjectsInContainers::destroy() {
  // The layer's items sit in pGameGroup, so the layer goes first, while the base class still has
  // its groups.
  if (frontLayer_) frontLayer_->destroy();
  frontLayer_.reset();
  pFrontGroup.reset();
  copies.clear();
  LearningGame::destroy();
}

}  // namespace nolu
