/*
 * Carries a game of a book scene from its XML element to its last round, leaving the drawing and
 * judging of a board to a subclass. Building loads the sounds, draws the fixed parts and checks
 * the puzzles; starting asks for a level where there is a choice, picks that level's puzzles and
 * moves to the first round. nextIteration clears the old round and has buildRound draw the next,
 * and a win comes back through roundWon, which leads to nextIteration again or to "gameCompleted".
 * Code that raises an event must check that the game survived its listeners before it touches a
 * member again.
 */
#include "core/booksystem/scenegames/learninggame.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/booknumber.h"
#include "core/booksystem/sceneitems/buttonitem.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/names.h"

namespace nolu {

namespace {

constexpr const char* kLevelPopup = "scenes.choosegamelevel";

}  // namespace

LearningGame::LearningGame(std::string module) : module_(std::move(module)) {
  pGameModule = module_;
  pDisplayGroup = pf::newGroup();
  pGameGroup = pf::newGroup();
  roundGroup = pf::newGroup();
  // The hooks let drops act through this object's own moves, sounds and events. A subclass
  // constructor runs later and can replace one of them.
  drops.hooks.snap = [this](const pf::ObjectPtr& piece, pf::Point at) { snapTo(piece, at); };
  drops.hooks.home = [this](const pf::ObjectPtr& piece, pf::Point home, double scale) { sendHome(piece, home, scale); };
  drops.hooks.play = [this](const std::string& sound) { playSound(sound); };
  drops.hooks.raise = [this](const std::string& name) { return raise(name); };
  drops.hooks.wrong = [this](bool spoken) { return wrongAnswer(spoken); };
  drops.hooks.stars = [this](pf::Point at) { showStars(at.x, at.y); };
  drops.hooks.won = [this] { roundWon(); };
}

// Inside a destructor this call reaches LearningGame::destroy and not an override further down, as
// the subclass part is already gone.
LearningGame::~LearningGame() { destroy(); }

void LearningGame::diagnostic(const std::string& message) const {
  pf::print("[" + module_ + "] " + (pId ? *pId + ": " : std::string()) + message);
}

pf::Point LearningGame::placeOf(const XmlNode& el, const char* xName, const char* yName) {
  using booklimits::kMaxCoordinate;
  return {numberAttrIn(el, xName, 0, -kMaxCoordinate, kMaxCoordinate), numberAttrIn(el, yName, 0, -kMaxCoordinate, kMaxCoordinate)};
}

pf::ObjectPtr LearningGame::picture(pf::Group* parent, const std::string& file, double w, double h) const {
  if (auto img = pf::newImage(parent, pResourcePath + file, pBasePath, w, h)) return img;
  auto standIn = pf::newRect(parent, 0, 0, w, h);
  standIn->fill = pf::Color{1, 1, 1, 0};
  return standIn;
}

std::vector<pf::Point> LearningGame::positionsOf(const XmlNodePtr& element) {
  std::vector<pf::Point> out;
  if (!element) return out;
  for (const auto& p : element->childList("position")) out.push_back(placeOf(*p, "x", "y"));
  return out;
}

pf::GroupPtr LearningGame::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                                 pf::BaseDir baseDir, SceneItem* parent) {
  beginBuild(id, xml, parent);
  layerResourcePath = resourcesPath;
  pResourcePath = resourcePathFor(resourcesPath);
  pBasePath = baseDir;
  pDisplayGroup->insert(pGameGroup);

  // The invisible working area fixes the game's box while pieces stay inside it.
  if (hasArea()) {
    const Area areaBox = area();
    auto areaRect = pf::newRect(pGameGroup.get(), areaBox.x, areaBox.y, areaBox.width, areaBox.height);
    areaRect->isVisible = false;
    areaRect->name = "gamearea";
  }

  if (xml) {
    if (auto sounds = xml->child("sound")) {
      for (const auto& name : soundNames()) {
        const std::string_view* file = sounds->childValue(name);
        if (!file || file->empty() || !pf::engine().audio()) continue;
        if (pf::SoundId sid = pf::engine().audio()->load(layerResourcePath + std::string(*file), baseDir))
          pSoundHandlers[name] = sid;
      }
    }
    rounds.readIterations(*xml);
  }
  // Comes before the puzzles are checked, because a game may judge a puzzle by what it reads here,
  // such as how many positions the layout offers.
  buildFixedParts();
  pGameGroup->insert(roundGroup);
  if (xml) {
    if (auto check = xml->child("checkbutton")) buildCheckButton(check);
    // Every puzzle is read once here, so that one that cannot be played is reported once.
    if (auto puzzles = xml->child("puzzles")) {
      // Only the report is wanted, so the answer is dropped; choosePuzzles asks again later with
      // the report off.
      for (const auto& p : puzzles->childList("puzzle")) isPlayable(*p, true);
      if (puzzles->childList("puzzle").empty()) diagnostic("no puzzle to play");
    } else {
      diagnostic("no puzzles element");
    }
  }
  // Centred once on the content box of what build drew: pieces dragged past the area later do
  // not move the whole game.
  const pf::Bounds box = pGameGroup->localBounds();
  if (!box.empty) {
    // With a box from 0.5 to 1123.5 across and 0 to 668 down, the group moves to -562, -334, which
    // puts the middle of the box on the display group's origin.
    pGameGroup->x = -(box.xMin + box.xMax) / 2;
    pGameGroup->y = -(box.yMin + box.yMax) / 2;
  }
  return pDisplayGroup;
}

void LearningGame::buildCheckButton(const XmlNodePtr& element) {
  auto button = std::make_unique<ButtonItem>();
  button->layer = layer;
  auto group = button->build("base", element, layerResourcePath, pBasePath, this);
  if (!group) return;
  const pf::Point at = placeOf(*element);
  group->x = at.x;
  group->y = at.y;
  group->name = "checkbutton";
  pGameGroup->insert(group);
  scope.addEventListener(group, "tap", [this](pf::Event&) {
    checkResult();
    return true;
  });
  pMustCheck = true;
  pCheckButton = std::move(button);
}

SceneItem* LearningGame::addItem(const std::string& kind, const std::string& id, const XmlNodePtr& element,
                                 pf::Group* parent, bool fixed) {
  if (!element) return nullptr;
  auto factory = itemKinds().find(kind);
  if (factory == itemKinds().end() || !factory->second) {
    diagnostic("no item kind " + kind);
    return nullptr;
  }
  auto item = factory->second();
  item->layer = layer;
  auto group = item->build(id, element, pResourcePath, pBasePath, this);
  if (!group) {
    item->destroy();
    return nullptr;
  }
  item->pDisplayGroup = group;
  group->name = id;
  if (parent) parent->insert(group);
  // The list owns the item and the caller gets a bare pointer: for a round item it is good until
  // the next nextIteration or destroy, for a fixed one until destroy.
  auto* raw = item.get();
  (fixed ? fixedItems_ : roundItems_).push_back(std::move(item));
  return raw;
}

std::vector<XmlNodePtr> LearningGame::choosePuzzles(int level) const {
  games::PuzzleDeck::Choice c;
  c.level = level;
  c.everyLevel = !hasLevels();
  c.shuffle = honoursRandom() && pItemXML && numberAttr(*pItemXML, "random", 0) == 1;
  c.playable = [this](const XmlNode& p) { return isPlayable(p, false); };
  c.fallBack = [this, level](const XmlNodePtr& instead) {
    if (instead)
      diagnostic("no puzzle to play at level " + std::to_string(level) + ": playing the first one");
    else
      diagnostic("no puzzle can be played");
  };
  return games::PuzzleDeck::chosen(pItemXML ? pItemXML->child("puzzles") : nullptr, c);
}

void LearningGame::startGame() {
  if (!pDisplayGroup) return;
  // A round that was won keeps waiting no longer: the new game starts from the level choice.
  rounds.cancelEnd();
  if (!hasLevels()) {
    startGame2(1);
    return;
  }
  auto& scenes = pf::engine().scenes();
  if (!scenes.hasScene(kLevelPopup)) {
    diagnostic("no level choice in this app: starting at level 1");
    startGame2(1);
    return;
  }
  pf::SceneOptions o;
  // The popup may answer after the game is gone: its callback then does nothing.
  o.params = pf::Record{{"callback", pf::Value(pf::Callback(scope.guard([this](const pf::Value& level) {
                           // An answer that is not a number becomes nullopt, which startGame2
                           // turns into level 1.
                           startGame2(level.isNumber() ? std::optional<int>(level.asInt()) : std::nullopt);
                         })))}};
  scenes.showOverlay(kLevelPopup, o);
}

void LearningGame::startGame2(std::optional<int> level) {
  if (!pDisplayGroup) return;
  // Repeated here because the popup can answer long after startGame, and startGame2 can be called
  // directly; a pending round end would otherwise advance the new game.
  rounds.cancelEnd();
  pLevel = level.value_or(1);
  std::string sceneName, book;
  if (gBookManager) {
    sceneName = gBookManager->getCurrentSceneName().value_or("");
    book = gBookManager->pId;
  }
  // On false a listener may have freed the game, so no member may be touched after this.
  if (!raise("startgame", {{"level", *pLevel}, {"sceneName", sceneName}, {"module", pGameModule}, {"book", book}}))
    return;
  // The choice needs pLevel, which is filled even for a game without levels and is cleared for it
  // only afterwards.
  puzzles.take(choosePuzzles(*pLevel));
  // Progress of a game without levels is kept at level 1 by the progress manager itself.
  if (!hasLevels()) pLevel.reset();
  rounds.restart();
  nextIteration();
}

void LearningGame::nextIteration() {
  if (!pDisplayGroup) return;
  rounds.cancelEnd();
  if (puzzles.empty()) {
    diagnostic("nothing to play");
    return;
  }
  rounds.next();
  const XmlNodePtr puzzle = puzzles.advance();
  // The subclass forgets its pieces first, then the items are destroyed and the group is emptied.
  // drops.reset has to come before buildRound, which may set its own toPlace for the new round.
  clearRound();
  for (auto& item : roundItems_) item->destroy();
  roundItems_.clear();
  roundGroup->removeAllChildren();
  stars.clear();
  drops.reset();
  buildRound(*puzzle);
  if (pCheckButton && pCheckButton->pDisplayGroup) pGameGroup->toFront(pCheckButton->pDisplayGroup.get());
}

bool LearningGame::raise(const std::string& name, pf::Record fields) {
  pf::Event e;
  e.name = name;
  // startGame2 raises "startgame" before rounds.restart, so the round numbers would still be those
  // from before the new game.
  if (name != "startgame") {
    fields.emplace("iteration", rounds.pIteration);
    fields.emplace("maxiterations", rounds.pIterations);
  }
  e.fields = std::move(fields);
  // A listener may end the game, or free it: a guard made before tells whether it still stands.
  bool standing = false;
  auto stillStanding = scope.guard([&standing] { standing = true; });
  dispatchGameEvent(*this, e);
  stillStanding();
  // standing is a local, so it can be read even when this object is freed; the && then stops
  // before pDisplayGroup, a member, is read.
  return standing && pDisplayGroup;
}

void LearningGame::roundWon() {
  if (!pDisplayGroup || !rounds.win()) return;
  playSound("completed");
  // Of three rounds, the first two raise "gameIterationOK" and the third goes straight to the end,
  // unless announcesLastRound says otherwise.
  if (!rounds.isLast() || announcesLastRound()) {
    if (!raise("gameIterationOK")) return;
    // A listener may have started a new game meanwhile: that one's rounds go on alone.
    if (!rounds.pGameFinished) return;
  }
  rounds.end([this] { nextIteration(); }, [this] { raise("gameCompleted"); });
}

bool LearningGame::wrongAnswer(bool spoken) { return wrongAnswers.answer(spoken); }

void LearningGame::playSound(const std::string& name) {
  auto it = pSoundHandlers.find(name);
  if (it == pSoundHandlers.end() || !pf::engine().audio()) return;
  pf::engine().audio()->play(it->second);
}

void LearningGame::showStars(double x, double y) {
  // In the round's group: a burst plays out by itself, and a new round takes what is left.
  stars.show(roundGroup.get(), {x, y});
}

void LearningGame::makeDraggable(const pf::ObjectPtr& piece, DragSpec spec) {
  if (!piece) return;
  // The drag callbacks hold the piece weakly, so they do not keep it alive once its round is
  // cleared.
  std::weak_ptr<pf::DisplayObject> weak = piece;
  pf::DragSpec drag;
  drag.canBegin = [this, canDrag = std::move(spec.canDrag)] { return !rounds.pGameFinished && (!canDrag || canDrag()); };
  drag.toFront = spec.lift;
  drag.began = [this, weak, spec](const pf::Event&) {
    auto p = weak.lock();
    if (!p) return;
    if (spec.onBegin) spec.onBegin();
    if (spec.lift) {
      pf::TweenSpec lift;
      if (spec.liftScale) lift.set(pf::prop::xScale, *spec.liftScale).set(pf::prop::yScale, *spec.liftScale);
      if (spec.liftUpright) lift.set(pf::prop::rotation, 0);
      lift.set(pf::prop::alpha, kLiftAlpha);
      lift.time = kLiftMs;
      scope.transitionTo(p, std::move(lift));
    }
    if (spec.onLift) spec.onLift();
  };
  drag.ended = [this, weak, onDrop = spec.onDrop](const pf::Event&) {
    auto p = weak.lock();
    // The piece may have been taken off the board, or the round won, while it was held; such a
    // drop is not judged.
    if (!p || !p->parent() || rounds.pGameFinished) return;
    if (onDrop) onDrop({p->x, p->y});
  };
  scope.drag(piece, std::move(drag));
}

void LearningGame::snapTo(const pf::ObjectPtr& piece, pf::Point target, std::function<void()> done) {
  // The glide ends at scale 1, so a game whose pieces keep another scale, such as a mirrored -1,
  // has to replace the snap hook.
  pf::glideTo(scope, piece, target, 1, kSnapMs, std::move(done));
}

void LearningGame::sendHome(const pf::ObjectPtr& piece, pf::Point home, double scale) {
  pf::glideTo(scope, piece, home, scale, kHomeMs);
}

void LearningGame::answerDropped(const pf::ObjectPtr& piece, bool right, pf::Point drop, pf::Point answer,
                                 pf::Point home, double homeScale) {
  if (right && drops.lands(drop, answer)) {
    drops.place(piece, answer, drop);
    return;
  }
  drops.miss(piece, home, homeScale);
}

void LearningGame::destroy() {
  // Cleared before anything is torn down, so that no listener or timer held by the scope can reach
  // an item already destroyed.
  scope.clear();
  rounds.pTimer = 0;
  // The destructor runs destroy again after an explicit call. Lists are emptied and the button is
  // reset once handled, so that no item is destroyed and no sound released a second time.
  for (auto& item : roundItems_) item->destroy();
  roundItems_.clear();
  for (auto& item : fixedItems_) item->destroy();
  fixedItems_.clear();
  if (pCheckButton) pCheckButton->destroy();
  pCheckButton.reset();
  // hasEngine is asked before engine(), so a game destroyed when no engine stands skips the
  // release.
  if (pf::hasEngine() && pf::engine().audio())
    for (auto& [name, id] : pSoundHandlers) pf::engine().audio()->release(id);
  pSoundHandlers.clear();
  removeDisplayObject(roundGroup);
  removeDisplayObject(pGameGroup);
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
