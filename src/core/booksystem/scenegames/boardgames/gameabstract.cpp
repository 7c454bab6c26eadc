/*
 * Carries a board game from its XML to its teardown, leaving the content of a round to the derived
 * class. beforeBuild lays the groups, overlay, sounds and character; startGame then selects the
 * puzzles, announces the start and either waits behind the play button or goes on to the first
 * round. A solved round passes through goodAnswer, which gives the feedback and hands rounds the
 * choice between another nextIteration and the completion event. Listeners may end the game during
 * an event, so raise reports survival and its callers stop at once on false. Timers and tweens run
 * through scope, which afterDestroy clears before it releases what they use.
 */
#include "core/booksystem/scenegames/boardgames/gameabstract.h"

#include <limits>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/booknumber.h"
#include "core/booksystem/soundmanager.h"
#include "platform/backdrop.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/names.h"
#include "platform/text.h"
#include "util/localize.h"

namespace nolu {

namespace {

constexpr double kPopDelayMs = 500, kPopMs = 700, kReleaseMs = 1000;
constexpr double kFlashMs = 100, kFlashAlpha = 0.5;

double number(const XmlNode& el, const char* name, double def) {
  using booklimits::kMaxCoordinate;
  return numberAttrIn(el, name, def, -kMaxCoordinate, kMaxCoordinate);
}

// An element without text gives an empty string, which the character and sound loaders treat as no
// file named.
std::string textOf(const XmlNode& el) {
  const std::string_view* v = el.value();
  return v ? std::string(*v) : std::string();
}

}  // namespace

SkeletonObjectPtr newObjectFromXML(const XmlNode& element, const std::string& resourcePath, pf::Group* parent) {
  const std::string file = textOf(element);
  if (file.empty()) {
    pf::print("[Board games] - The character names no skeleton file");
    return nullptr;
  }
  SkeletonObjectOptions o;
  o.skeletonFile = resourcePath + file;
  // The folder keeps its closing slash: "book/hero/a.json" gives "book/hero/", and a path without
  // a slash gives an empty folder.
  const auto slash = o.skeletonFile.rfind('/');
  o.imagesPath = slash == std::string::npos ? std::string() : o.skeletonFile.substr(0, slash + 1);
  o.x = number(element, "left", 0);
  o.y = number(element, "top", 0);
  o.parent = parent;
  auto character = newSkeletonObject(o);
  if (character && character->pDisplayGroup) {
    const double scale = numberAttrIn(element, "scale", 1, 0.01, 100);
    character->pDisplayGroup->xScale = character->pDisplayGroup->yScale = scale;
  }
  return character;
}

GameAbstract::GameAbstract() { pGameModule = "abstract"; }

// The derived part is already gone here, so the base's own teardown is called directly. It may
// have run before: what it releases it also resets or clears, so sounds are not released twice.
GameAbstract::~GameAbstract() { afterDestroy(); }

void GameAbstract::diagnostic(const std::string& message) const {
  pf::print("[" + pGameModule + "] " + (pId ? *pId + ": " : std::string()) + message);
}

pf::GroupPtr GameAbstract::beforeBuild(const std::string& id, const XmlNodePtr& xml, const std::string& resourcePath,
                                       pf::BaseDir basePath, SceneItem* parent) {
  // This has to come first, since pDisplayGroup is the parent of the game group made below.
  beginBuild(id, xml, parent);
  pResourcePath = resourcePath;
  pBasePath = basePath;
  if (xml) {
    areaWidth = numberAttrIn(*xml, "width", kDefaultWidth, 1, booklimits::kMaxCoordinate);
    areaHeight = numberAttrIn(*xml, "height", kDefaultHeight, 1, booklimits::kMaxCoordinate);
  }
  // The game area is centred on the item's position: the game group is laid once on the
  // invisible area, so pieces that leave it do not move the rest.
  pGameGroup = pf::newGroup(pDisplayGroup.get());
  pGameGroup->name = "gamegroup";
  // With the default 1332 by 960 the group sits at (-666, -480), so the game point (666, 480)
  // falls on the item's position and games can count from the top left corner.
  pGameGroup->x = -areaWidth / 2;
  pGameGroup->y = -areaHeight / 2;
  auto area = pf::newRect(pGameGroup.get(), areaWidth / 2, areaHeight / 2, areaWidth, areaHeight);
  area->isVisible = false;
  area->name = "gamearea";
  if (xml)
    if (auto play = xml->child("playbutton")) buildPlayButton(*play);
  // Paths are built from pResourcePath and pBasePath, which therefore have to be set before this
  // call.
  loadSoundHandlers();
  if (xml) rounds.readIterations(*xml);
  if (xml)
    if (auto element = xml->child("character")) {
      pCharacter = newObjectFromXML(*element, pResourcePath, pGameGroup.get());
      if (pCharacter) {
        pCharacter->setAnimation(0, "idle", true);
        // Blend times are set in both directions, so going to a reaction and back to idle does not
        // jump.
        pCharacter->setMix("ok", "idle", 0.2);
        pCharacter->setMix("idle", "ok", 0.2);
        pCharacter->setMix("wrong", "idle", 0.2);
        pCharacter->setMix("idle", "wrong", 0.2);
      }
    }
  return pDisplayGroup;
}

void GameAbstract::buildPlayButton(const XmlNode& el) {
  // The overlay hangs on the display group beside the game group, not inside it, so it repeats the
  // same half-size offset and can be raised above the whole game.
  pBlackBg = pf::newGroup(pDisplayGroup.get());
  pBlackBg->name = "playoverlay";
  pBlackBg->x = -areaWidth / 2;
  pBlackBg->y = -areaHeight / 2;
  auto back = pf::newRect(pBlackBg.get(), areaWidth / 2, areaHeight / 2, areaWidth, areaHeight);
  back->fill = pf::Color{0, 0, 0, 1};
  back->alpha = kOverlayAlpha;
  // While the overlay is visible, touches beside the button stop at the dark rectangle and do not
  // reach the board.
  pf::swallowTouches(scope, back);
  using booklimits::kMaxCoordinate;
  const double w = numberAttrIn(el, "width", 0, 0, kMaxCoordinate), h = numberAttrIn(el, "height", 0, 0, kMaxCoordinate);
  auto button = pf::newImage(pBlackBg.get(), "resource/common/" + textOf(el), pf::BaseDir::Resource, w, h);
  if (!button) {
    // A missing picture still leaves a button to press, so the game can be started.
    auto standIn = pf::newRect(pBlackBg.get(), 0, 0, w > 0 ? w : 200, h > 0 ? h : 200);
    standIn->fill = pf::Color{1, 1, 1, 0.6};
    pPlayButton = standIn;
  } else {
    pPlayButton = button;
  }
  pPlayButton->name = "playbutton";
  pPlayButton->x = number(el, "left", 0);
  pPlayButton->y = number(el, "top", 0);
  // A press that holds its finger: the scope's drag, not following it.
  pf::DragSpec press;
  press.follow = false;
  // The drag registers no listener of its own; onTouchPlayButton passes it the touches through
  // playPress_.
  press.listens = false;
  press.began = [this](const pf::Event&) {
    // A pop or release tween still running would overwrite the squashed scale set below.
    scope.cancelTween(playButtonTween_);
    rounds.cancelEnd();
    pPlayButton->xScale = 0.8;
    pPlayButton->yScale = 0.7;
  };
  press.ended = [this](const pf::Event&) { releasePlayButton(); };
  playPress_ = scope.drag(pPlayButton, std::move(press));
  scope.addEventListener(pPlayButton, "touch", [this](pf::Event& e) { return onTouchPlayButton(e); });
  scope.addEventListener(pPlayButton, "tap", [](pf::Event&) { return true; });
}

void GameAbstract::loadSoundHandlers() {
  if (!pItemXML || !pf::engine().audio()) return;
  auto sound = pItemXML->child("sound");
  if (!sound) return;
  for (const auto& file : sound->childList("file")) {
    const std::string id = file->attrOr("id");
    const std::string name = textOf(*file);
    if (id.empty() || name.empty()) continue;
    // Common sounds lie in the app's own folder, whatever storage the book comes from.
    const bool common = file->attrOr("iscommonresource") == "1" && !file->hasAttr("path");
    const std::string path = (common ? std::string("resource/") : pResourcePath) + name;
    const pf::SoundId sid = pf::engine().audio()->load(path, common ? pf::BaseDir::Resource : pBasePath);
    // A sound that fails to load is skipped before the map is touched, so an earlier one with the
    // same id stays usable.
    if (!sid) continue;
    // For a repeated id the later file wins, and the replaced sound is released here because
    // nothing else would still know its handle.
    if (auto old = pSoundHandlers.find(id); old != pSoundHandlers.end()) pf::engine().audio()->release(old->second);
    pSoundHandlers[id] = sid;
  }
}

void GameAbstract::playSound(const std::string& id) {
  auto it = pSoundHandlers.find(id);
  if (it == pSoundHandlers.end() || !pf::engine().audio()) return;
  pf::engine().audio()->play(it->second);
}

// Dispatches an event whose listeners may destroy this object. The guarded callback sets the local
// flag only if the scope outlived the dispatch, and the flag is tested first, so pDisplayGroup is
// not read from a destroyed game. After false a caller must return without touching a member.
bool GameAbstract::raise(const std::string& name, pf::Record fields) {
  bool alive = false;
  auto stillHere = scope.guard([&alive] { alive = true; });
  pf::Event e;
  e.name = name;
  e.fields = std::move(fields);
  dispatchGameEvent(*this, e);
  stillHere();
  return alive && pDisplayGroup;
}

void GameAbstract::setLevel(std::optional<int> level) { pLevel = level.value_or(1); }

void GameAbstract::getXMLPuzzles() {
  // A lone puzzle serves every level; of several, those of the level (1 when a puzzle says
  // none), shuffled with `random` 1; a level without one plays none.
  games::PuzzleDeck::Choice choice;
  choice.level = pLevel.value_or(1);
  choice.unlevelled = 1;
  choice.shuffle = pItemXML && pItemXML->attrOr("random") == "1";
  puzzles.choose(pItemXML ? pItemXML->child("puzzles") : nullptr, choice);
}

bool GameAbstract::dispatchStartGameEvent() {
  // Without a book manager both names go out as empty strings and the event is still raised.
  std::string sceneName, book;
  if (gBookManager) {
    sceneName = gBookManager->getCurrentSceneName().value_or("");
    book = gBookManager->pId;
  }
  return raise("startgame", {{"level", pLevel.value_or(1)}, {"sceneName", sceneName}, {"module", pGameModule}, {"book", book}});
}

void GameAbstract::startGame(std::optional<int> level) {
  if (!pDisplayGroup) return;
  setLevel(level);
  // The puzzles are chosen from pLevel, so the level is set first.
  getXMLPuzzles();
  // A listener may close the scene on this event; going on would then work on a destroyed game.
  if (!dispatchStartGameEvent()) return;
  pCoins = 0;
  // A solved iteration of the last game waits no longer.
  rounds.restart();
  // With an overlay the first nextIteration waits for the button's release. A custom start runs at
  // once behind the overlay, and the release still calls nextIteration afterwards.
  if (pBlackBg) {
    showPlayButton();
    if (hasCustomStartGame()) customStartGame();
  } else if (hasCustomStartGame()) {
    customStartGame();
  } else {
    nextIteration();
  }
  // Done last, because groups added by the first round would otherwise lie over the hint.
  if (pInstructions)
    if (auto hint = pInstructions->displayGroup(); hint && hint->parent()) hint->parent()->toFront(hint.get());
}

void GameAbstract::showPlayButton() {
  pBlackBg->isVisible = true;
  pDisplayGroup->toFront(pBlackBg.get());
  if (!pPlayButton) return;
  scope.cancelTween(playButtonTween_);
  // The button starts almost invisible, waits 500 ms and grows for 700 ms, reaching full size 1200
  // ms after the start. The overlay itself is there from the first moment.
  pPlayButton->xScale = pPlayButton->yScale = 0.0001;
  pf::TweenSpec pop;
  pop.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  pop.time = kPopMs;
  pop.delay = kPopDelayMs;
  pop.easing = "outElastic";
  playButtonTween_ = scope.transitionTo(pPlayButton, std::move(pop));
}

bool GameAbstract::onTouchPlayButton(pf::Event& e) {
  // Every touch is the button's: a press squashes it, its release lifts the overlay.
  if (playPress_) playPress_->touch(e);
  return true;
}

void GameAbstract::releasePlayButton() {
  if (!pPlayButton) return;
  pf::TweenSpec back;
  back.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  back.time = kReleaseMs;
  back.easing = "outElastic";
  playButtonTween_ = scope.transitionTo(pPlayButton, std::move(back));
  // The overlay disappears at once, while the first round follows kPlayDelayMs later.
  if (pBlackBg) pBlackBg->isVisible = false;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  rounds.pTimer = scope.performWithDelay(kPlayDelayMs, [this] {
    // The timer has fired, so its id is forgotten before nextIteration, which may cancel or set a
    // step of its own.
    rounds.pTimer = 0;
    nextIteration();
  });
}

void GameAbstract::beforeNextIteration() {
  // Counted, open to input again, and the next puzzle (back to the first after the last).
  rounds.next();
  puzzles.advance();
}

// Marks the round solved, tells the listeners, shows the feedback and schedules what comes next.
// Nothing happens on a game without a display group, and nothing is scheduled when a listener has
// ended it.
void GameAbstract::goodAnswer(double delay) {
  if (!pDisplayGroup) return;
  // Set before the event, so listeners and later touches already find the round closed.
  rounds.pGameFinished = true;
  if (!raise("gameIterationOK", {{"iteration", rounds.pIteration}, {"maxiterations", rounds.pIterations}})) return;
  // A yellow flash over the whole screen, gone once it has faded.
  const auto& display = pf::engine().display();
  std::shared_ptr<pf::Rect> flash = pf::newRect(pDisplayGroup.get(), 0, 0, display.contentWidth, display.contentHeight);
  flash->name = "flash";
  flash->fill = pf::Color{0.95, 0.9, 0.1, 1};
  flash->blendMode = pf::BlendMode::Add;
  flash->alpha = 0;
  pf::TweenSpec in;
  in.set(pf::prop::alpha, kFlashAlpha);
  in.time = kFlashMs;
  scope.transitionTo(flash, std::move(in));
  pf::TweenSpec out;
  out.set(pf::prop::alpha, 0);
  out.time = kFlashMs;
  // Counted from now, the flash brightens until 100 ms, holds until 200 and has faded at 300.
  out.delay = 2 * kFlashMs;
  // The callback holds the flash weakly, so it does not keep the rectangle alive if the display
  // goes first.
  std::weak_ptr<pf::Rect> weak = flash;
  out.onComplete = [weak] {
    if (auto f = weak.lock()) f->removeSelf();
  };
  scope.transitionTo(flash, std::move(out));
  if (pCharacter) {
    pCharacter->setAnimation(0, "ok", false);
    // Queued behind the reaction, so "ok" plays to its end before idle returns.
    pCharacter->addAnimation(0, "idle", false);
  }
  playSound(rounds.isLast() ? "gamecompleted" : "gameok");
  // Both continuations are handed over and rounds picks one. pCoins is read when the completion
  // event is raised, so coins added during the delay are counted.
  rounds.endAfter(
      delay, [this] { nextIteration(); },
      [this] { raise("gameCompleted", {{"params", pf::Value(pf::Record{{"coins", pCoins}})}}); });
}

void GameAbstract::destroyInstructions() {
  if (!pInstructions) return;
  // The entry is moved out and the member emptied before destroy is called. The hint stays alive
  // through its own teardown, and a nested call finds nothing left to destroy.
  auto held = std::move(*pInstructions);
  pInstructions.reset();
  if (held.destroy) held.destroy();
}

void GameAbstract::afterDestroy() {
  // The scope holds every tween, timer and listener the base and the game started.
  scope.clear();
  rounds.pTimer = 0;
  playButtonTween_ = 0;
  if (pCharacter) {
    // Its pending timer, if it keeps one, ends with it.
    pCharacter->removeSelf();
    pCharacter.reset();
  }
  destroyInstructions();
  // The teardown also runs from the destructor, when the engine may no longer exist, so its
  // presence is tested before the audio is asked for.
  if (pf::hasEngine() && pf::engine().audio())
    for (auto& [id, sound] : pSoundHandlers) pf::engine().audio()->release(sound);
  pSoundHandlers.clear();
  // These references are dropped before the display group is removed, so the base no longer holds
  // on to children of a removed tree.
  playPress_.reset();
  pPlayButton.reset();
  pBlackBg.reset();
  pGameGroup.reset();
  removeDisplayObject(pDisplayGroup);
}

pf::GroupPtr GameAbstract::newMessageScreen(const std::string& name, const std::string& textName,
                                            const std::string& key, double x, double y) {
  // As a child of the game group the screen needs no teardown of its own.
  auto screen = pf::newGroup(pGameGroup.get());
  screen->name = name;
  // Added before the text, so the text is drawn over the dark backdrop.
  pf::newBackdrop(*screen, 0.8);
  pf::TextOptions o;
  o.text = _().t(key);
  o.font = "CoopBlack";
  o.fontSize = 80;
  o.width = 1200;
  o.align = pf::TextAlign::Center;
  o.x = x;
  o.y = y;
  o.parent = screen.get();
  pf::newText(o)->name = textName;
  // The screen starts hidden; the game that asked for it shows it by setting isVisible on the
  // returned group.
  screen->isVisible = false;
  return screen;
}

}  // namespace nolu
