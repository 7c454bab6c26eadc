#pragma once
// The parts a game frame is made of. An item game (LearningGame), a screen-type game (SceneGame)
// and the board-game base each hold the parts they need as members; none of the parts owns
// anything global: what one times goes through its owner's scope, what it says or plays goes
// through the hooks its owner gives it.
//
//   Rounds        the rounds of one game: pIterations, pIteration, the won flag, the end delay and its timer
//   PuzzleDeck    the puzzles chosen for a level (a lone one, by level, shuffled) and the cursor that cycles them
//   Stars         success stars: a burst at a point of a group, and the points asked for since the round began
//   WrongAnswers  a wrong answer: "gameKO", and the spoken retry prompt where the game asks for it
//   DropContract  a dropped piece: on its target it snaps and answers (the round won, or "gameOK"); off it,
//                 "snap", "gameKO" and home; in check mode it is only put down or sent home
//
// A frame wires a part once, when it is made (see LearningGame's constructor); a game changes only
// what differs (its end delay, the sound of a placed piece, its own snap). The board-game base
// takes the same parts: its puzzles with Choice{.unlevelled = 1} and no fallBack (a level without
// a puzzle plays none), `beforeNextIteration` as rounds.next() and puzzles.advance(), and
// `goodAnswer(delay)` as setting rounds.pGameFinished, its events and sounds, then
// rounds.endAfter(delay, ...).
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/geometry.h"
#include "util/xmlparser.h"

namespace pf {
class DisplayObject;
class Group;
class Scope;
using ObjectPtr = std::shared_ptr<DisplayObject>;
}  // namespace pf

namespace nolu::games {

// A drop hits a point when it lies strictly closer than the radius.
bool withinRadius(pf::Point drop, pf::Point target, double radius);
// The target nearest the drop point among those `accepts` lets through (all when null), when it
// lies within the radius. Of equally near targets the first in list order wins.
std::optional<std::size_t> nearestTarget(const std::vector<pf::Point>& targets, pf::Point drop, double radius,
                                         const std::function<bool(std::size_t)>& accepts = nullptr);

// A game event by name on the game that holds a part; false once a listener has ended the game.
using Raise = std::function<bool(const std::string& name)>;

class Rounds {
 public:
  static constexpr int kDefaultIterations = 5;
  static constexpr int kMaxIterations = 1000000;
  static constexpr double kEndDelayMs = 2500;

  explicit Rounds(pf::Scope& scope) : scope_(scope) {}

  int pIterations = kDefaultIterations;  // rounds in one game
  int pIteration = 0;                    // the current round, from 1; 0 before the first
  bool pGameFinished = false;            // the round is won: input waits for the next round
  pf::TimerId pTimer = 0;                // the won round's end: the next round or the game's end
  double endDelayMs = kEndDelayMs;       // how long a won round waits

  // The element's `iterations`, when it has one; fewer than one round would never end a game.
  void readIterations(const XmlNode& element);
  // A new game: no round played yet, and a won round's end waits no longer.
  void restart();
  // The next round: counted, and open to input again.
  void next();
  bool isLast() const { return pIteration >= pIterations; }
  // The round is won and input stops; false when it was won already (a round is won once).
  bool win();
  // After the end delay (or `delayMs`): `next` while rounds remain, else `completed`.
  void end(std::function<void()> next, std::function<void()> completed);
  void endAfter(double delayMs, std::function<void()> next, std::function<void()> completed);
  // The round is played again after the end delay, not counted: `next` builds it under the same number.
  void replay(std::function<void()> next);
  void cancelEnd();

 private:
  void schedule(double delayMs, std::function<void()> then);
  pf::Scope& scope_;
};

class PuzzleDeck {
 public:
  // How the puzzles of a level are chosen from a `puzzles` element.
  struct Choice {
    int level = 1;
    bool everyLevel = false;            // every playable puzzle, whatever its level (a game without levels)
    bool loneServesEveryLevel = true;   // a lone puzzle is played at every level
    double unlevelled = std::numeric_limits<double>::quiet_NaN();  // the level of a puzzle without one
    bool shuffle = false;               // `random` 1 where the game honours it: never the document order
    std::function<bool(const XmlNode&)> playable;  // null: every puzzle can be played
    // A level without a puzzle: with this hook the first playable puzzle is played instead and
    // the hook hears of it (null when none can be played, the list then staying empty); without
    // it the list stays empty.
    std::function<void(const XmlNodePtr& instead)> fallBack;
  };

  std::vector<XmlNodePtr> pXMLPuzzles;  // the chosen puzzles, in playing order
  std::size_t pIndex = 0;               // position of the current puzzle, from 1; 0 before the first
  XmlNodePtr pCurrentPuzzle;            // the puzzle under the cursor; none before the first or with none chosen

  // The `puzzle` children of `puzzles` (none: an empty list) that the choice takes, in playing order.
  static std::vector<XmlNodePtr> chosen(const XmlNodePtr& puzzles, const Choice& choice);
  // Takes those the choice takes, or these, as the deck, the cursor before the first.
  void choose(const XmlNodePtr& puzzles, const Choice& choice);
  void take(std::vector<XmlNodePtr> puzzles);
  void rewind();
  // The cursor moves on to the next puzzle, back to the first after the last; the puzzle under
  // it, or null when the deck is empty.
  const XmlNodePtr& advance();
  bool empty() const { return pXMLPuzzles.empty(); }
};

class Stars {
 public:
  static constexpr const char* kFile = "resource/particles/stars.json";
  // The points bursts were asked for since the last clear, as the game gave them.
  std::vector<pf::Point> points;
  // A burst at `at` of the group: it plays out by itself and goes with the group. Recorded as
  // `at`, or as `recordAs` when the game keeps its points in other coordinates.
  void show(pf::Group* group, pf::Point at);
  void show(pf::Group* group, pf::Point at, pf::Point recordAs);
  void clear() { points.clear(); }
};

class WrongAnswers {
 public:
  explicit WrongAnswers(Raise raise) : raise_(std::move(raise)) {}
  // "gameKO", then with `spoken` the prompt; whether the game outlived the event's listeners.
  bool answer(bool spoken) const;
  // The voice-off stops and "gamerepeat1" or "gamerepeat2" of the app's language is spoken once.
  static void speakRetry();

 private:
  Raise raise_;
};

class DropContract {
 public:
  static constexpr double kRadius = 100;
  static constexpr const char* kSnapSound = "snap";

  // What a drop off the target is: a wrong answer ("gameKO"), one with the spoken prompt, or a
  // slip that only goes home.
  enum class Miss { Wrong, WrongSpoken, Slip };
  // Step: placed, more to come. Won: the round's last piece (a listener may have ended the round
  // or the game: the caller touches none of its round after it). Home: sent home. Gone: a
  // listener ended the game.
  enum class Result { Step, Won, Home, Gone };
  // A move the contract starts after its events: it holds what it moves by value.
  using Move = std::function<void()>;

  // Set by the frame when it is made; a game with its own moves replaces snap and home.
  struct Hooks {
    std::function<void(const pf::ObjectPtr&, pf::Point target)> snap;
    std::function<void(const pf::ObjectPtr&, pf::Point home, double scale)> home;
    std::function<void(const std::string& sound)> play;
    Raise raise;                               // "gameOK"; null: the game raises no events
    std::function<bool(bool spoken)> wrong;    // a wrong answer; false once the game is gone; null: none
    std::function<void(pf::Point at)> stars;   // null: no stars
    std::function<void()> won;                 // the round's last piece is placed
  };

  Hooks hooks;
  double radius = kRadius;
  std::string stepSound;  // played for a placed piece that leaves more to place; empty: none
  int placed = 0;         // pieces placed this round
  int toPlace = 1;        // pieces whose placing wins the round

  // A new round of that many pieces to place.
  void reset(int pieces = 1);
  // Whether a drop lies on the target: strictly within the radius.
  bool lands(pf::Point drop, pf::Point target) const;
  // The nearest target that `free` lets through, when it lies within the radius.
  std::optional<std::size_t> nearestFree(const std::vector<pf::Point>& targets, pf::Point drop,
                                         const std::function<bool(std::size_t)>& free = nullptr) const;

  // The piece lies on its target: it snaps there and stars burst at `starsAt`; the last piece
  // wins the round, any other plays the step sound and raises "gameOK".
  Result place(const pf::ObjectPtr& piece, pf::Point target, std::optional<pf::Point> starsAt = std::nullopt);
  Result place(const Move& snap, std::optional<pf::Point> starsAt = std::nullopt);
  // The piece missed: "snap" and the wrong answer, then home (a slip: home only).
  Result miss(const pf::ObjectPtr& piece, pf::Point home, double scale, Miss kind = Miss::Wrong);
  Result miss(const Move& goHome, Miss kind = Miss::Wrong);
  // Check mode: the piece is put on a target with "snap"; nothing is answered until the check.
  void putDown(const pf::ObjectPtr& piece, pf::Point target);
  void putDown(const Move& snap);
};

}  // namespace nolu::games
