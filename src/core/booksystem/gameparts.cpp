/*
 * Shared parts of a game's play: hit tests for drops, the count of rounds, the dealing of puzzles,
 * stars, the answer to a wrong move and the judging of dropped pieces. DropContract settles a move
 * and reports it through the game's hooks, using the hit tests at the top. Rounds keeps a single
 * timer between the end of a round and what follows, so a new schedule replaces a pending one.
 * PuzzleDeck picks its list once and then deals from it in a ring. Rounds, PuzzleDeck and
 * DropContract do not call each other; joining them is left to the game.
 */
#include "core/booksystem/gameparts.h"

#include <cmath>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/particleloader.h"
#include "platform/random.h"
#include "platform/scope.h"
#include "util/tablehelper.h"

namespace nolu::games {

// The edge does not count: a drop 3 across and 4 down from the target is 5 away and misses with a
// radius of 5.
bool withinRadius(pf::Point drop, pf::Point target, double radius) {
  return std::hypot(drop.x - target.x, drop.y - target.y) < radius;
}

std::optional<std::size_t> nearestTarget(const std::vector<pf::Point>& targets, pf::Point drop, double radius,
                                         const std::function<bool(std::size_t)>& accepts) {
  std::optional<std::size_t> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const double d = std::hypot(drop.x - targets[i].x, drop.y - targets[i].y);
    // With equal distances the earlier target stays the best.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // The nearest decides: a nearer target that is taken is not passed over for a farther one.
  if (!best || !(bestDistance < radius)) return std::nullopt;
  if (accepts && !accepts(*best)) return std::nullopt;
  return best;
}

// ---------------------------------------------------------------- rounds

void Rounds::readIterations(const XmlNode& element) {
  // Without the attribute pIterations keeps the value it had.
  if (element.hasAttr("iterations"))
    pIterations = wholeIn(numberAttr(element, "iterations", kDefaultIterations), 1, kMaxIterations);
}

void Rounds::cancelEnd() {
  scope_.cancelTimer(pTimer);
  pTimer = 0;
}

// The count starts at 0 because next() raises it before a round, making the first round 1.
void Rounds::restart() {
  cancelEnd();
  pIteration = 0;
}

void Rounds::next() {
  cancelEnd();
  ++pIteration;
  pGameFinished = false;
}

// True only once per round: later calls give false until next() clears the flag, so a round cannot
// be won twice.
bool Rounds::win() {
  if (pGameFinished) return false;
  pGameFinished = true;
  return true;
}

void Rounds::end(std::function<void()> next, std::function<void()> completed) {
  endAfter(endDelayMs, std::move(next), std::move(completed));
}

void Rounds::endAfter(double delayMs, std::function<void()> next, std::function<void()> completed) {
  // Which of the two follows is settled now, by the round just won.
  schedule(delayMs, isLast() ? std::move(completed) : std::move(next));
}

void Rounds::replay(std::function<void()> next) {
  // Takes the round back so that a following next() lands on the same number: 3 becomes 2, then 3
  // again.
  --pIteration;
  schedule(endDelayMs, std::move(next));
}

void Rounds::schedule(double delayMs, std::function<void()> then) {
  cancelEnd();
  pTimer = scope_.performWithDelay(delayMs, [this, then = std::move(then)] {
    // Cleared before the callback runs, because the callback may schedule again and the new
    // timer's id must survive.
    pTimer = 0;
    if (then) then();
  });
}

// ---------------------------------------------------------------- puzzles

std::vector<XmlNodePtr> PuzzleDeck::chosen(const XmlNodePtr& puzzles, const Choice& c) {
  // A missing puzzles element counts as an empty list.
  const std::vector<XmlNodePtr> all = puzzles ? puzzles->childList("puzzle") : std::vector<XmlNodePtr>{};
  const auto playable = [&c](const XmlNodePtr& p) { return !c.playable || c.playable(*p); };
  const auto shuffled = [&c](std::vector<XmlNodePtr> list) {
    return c.shuffle && list.size() > 1 ? TableHelper::unsortTable(list) : list;
  };
  if (c.everyLevel) {
    std::vector<XmlNodePtr> out;
    for (const auto& p : all)
      if (playable(p)) out.push_back(p);
    return shuffled(std::move(out));
  }
  // A lone puzzle is used whatever its level; when it is not playable the result is empty and
  // fallBack is not called.
  if (c.loneServesEveryLevel && all.size() == 1) {
    if (playable(all.front())) return all;
    return {};
  }
  std::vector<XmlNodePtr> out;
  for (const auto& p : all)
    if (numberAttr(*p, "level", c.unlevelled) == c.level && playable(p)) out.push_back(p);
  if (!out.empty()) return shuffled(std::move(out));
  // With nothing at this level, the first playable puzzle of any level is dealt alone and reported
  // through fallBack; null reports that none was playable.
  if (!c.fallBack || all.empty()) return {};
  for (const auto& p : all) {
    if (!playable(p)) continue;
    c.fallBack(p);
    return {p};
  }
  c.fallBack(nullptr);
  return {};
}

void PuzzleDeck::take(std::vector<XmlNodePtr> puzzles) {
  pXMLPuzzles = std::move(puzzles);
  rewind();
}

void PuzzleDeck::choose(const XmlNodePtr& puzzles, const Choice& choice) { take(chosen(puzzles, choice)); }

void PuzzleDeck::rewind() {
  pIndex = 0;
  pCurrentPuzzle.reset();
}

const XmlNodePtr& PuzzleDeck::advance() {
  if (pXMLPuzzles.empty()) {
    rewind();
    return pCurrentPuzzle;
  }
  // pIndex counts from 1, with 0 meaning nothing dealt yet. With three puzzles it runs 1, 2, 3 and
  // then 3 % 3 + 1 = 1 again.
  pIndex = pIndex % pXMLPuzzles.size() + 1;
  pCurrentPuzzle = pXMLPuzzles[pIndex - 1];
  return pCurrentPuzzle;
}

// ---------------------------------------------------------------- stars

void Stars::show(pf::Group* group, pf::Point at) { show(group, at, at); }

void Stars::show(pf::Group* group, pf::Point at, pf::Point recordAs) {
  // Recorded even when there is no group or the emitter does not load.
  points.push_back(recordAs);
  if (!group) return;
  if (auto stars = pf::loadEmitter(group, kFile)) {
    stars->x = at.x;
    stars->y = at.y;
  }
}

// ---------------------------------------------------------------- wrong answers

namespace {

// A prompt loaded for one play: released when it ends, or at once when it cannot play. Nothing
// of the game is captured, so a game gone meanwhile does not matter.
void speakOnce(const std::string& file) {
  pf::AudioSystem* audio = pf::engine().audio();
  if (!audio) return;
  const pf::SoundId id = audio->load(file, pf::BaseDir::Resource);
  if (!id) return;
  pf::PlayOptions o;
  o.onComplete = [id](int, bool) {
    // The sound may end after the engine or its audio has gone, so both are looked up again.
    if (pf::hasEngine() && pf::engine().audio()) pf::engine().audio()->release(id);
  };
  if (!audio->play(id, o)) audio->release(id);
}

}  // namespace

void WrongAnswers::speakRetry() {
  // A voice still speaking is stopped first, so that it does not talk over the prompt.
  if (gSoundManager) gSoundManager->stopVoiceOff();
  const std::string language = gConfig ? gConfig->getLanguage() : std::string("en");
  speakOnce("resource/sound/speech/" + language + "/gamerepeat" + std::to_string(pf::random().integer(1, 2)) + ".mp3");
}

bool WrongAnswers::answer(bool spoken) const {
  // When the raise reports false the prompt is not spoken, and the caller learns that it must
  // stop.
  if (raise_ && !raise_("gameKO")) return false;
  if (spoken) speakRetry();
  return true;
}

// ---------------------------------------------------------------- drops

void DropContract::reset(int pieces) {
  placed = 0;
  toPlace = pieces;
}

bool DropContract::lands(pf::Point drop, pf::Point target) const { return withinRadius(drop, target, radius); }

std::optional<std::size_t> DropContract::nearestFree(const std::vector<pf::Point>& targets, pf::Point drop,
                                                     const std::function<bool(std::size_t)>& free) const {
  return nearestTarget(targets, drop, radius, free);
}

DropContract::Result DropContract::place(const pf::ObjectPtr& piece, pf::Point target, std::optional<pf::Point> starsAt) {
  // The move holds its own copies of the hook and the piece and does not reach back into the
  // contract.
  return place([snap = hooks.snap, piece, target] {
    if (snap) snap(piece, target);
  }, starsAt);
}

DropContract::Result DropContract::place(const Move& snap, std::optional<pf::Point> starsAt) {
  if (snap) snap();
  if (starsAt && hooks.stars) hooks.stars(*starsAt);
  // The last piece only calls won: with toPlace 3, the first two drops play the step sound and
  // raise "gameOK", the third does neither.
  if (++placed >= toPlace) {
    if (hooks.won) hooks.won();
    return Result::Won;
  }
  if (!stepSound.empty() && hooks.play) hooks.play(stepSound);
  if (hooks.raise && !hooks.raise("gameOK")) return Result::Gone;
  return Result::Step;
}

DropContract::Result DropContract::miss(const pf::ObjectPtr& piece, pf::Point home, double scale, Miss kind) {
  return miss([goHome = hooks.home, piece, home, scale] {
    if (goHome) goHome(piece, home, scale);
  }, kind);
}

DropContract::Result DropContract::miss(const Move& goHome, Miss kind) {
  // A slip sends the piece home quietly, with no sound and no wrong answer.
  if (kind != Miss::Slip) {
    if (hooks.play) hooks.play(kSnapSound);
    // A listener may end the game: the move holds its piece, not the round's state.
    if (hooks.wrong && !hooks.wrong(kind == Miss::WrongSpoken)) return Result::Gone;
  }
  if (goHome) goHome();
  return Result::Home;
}

// Settles a piece without counting it towards the win or raising an event.
void DropContract::putDown(const pf::ObjectPtr& piece, pf::Point target) {
  putDown([snap = hooks.snap, piece, target] {
    if (snap) snap(piece, target);
  });
}

void DropContract::putDown(const Move& snap) {
  if (snap) snap();
  if (hooks.play) hooks.play(kSnapSound);
}

}  // namespace nolu::games
