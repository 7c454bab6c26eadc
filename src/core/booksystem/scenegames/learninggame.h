#pragma once
// The base every learning game of a book scene stands on: the level choice, check mode, the
// drag idiom, the sounds, the round's items and the teardown, with the frame's parts
// (core/booksystem/gameparts.h) for rounds, puzzles by level, stars, wrong answers and drops. A
// game adds its sounds, its fixed parts, its reading of a puzzle and the building of a round;
// everything else runs here, once for all games.
//
// Everything timed goes through the item's scope, so a restart, the scene being left or
// `destroy` during a round's end delay leave nothing behind that could still call the game.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/gameitem.h"
#include "core/booksystem/gameparts.h"
#include "platform/audio.h"
#include "platform/geometry.h"

namespace nolu {

class ButtonItem;

namespace games {

// An element's text, empty when it has none.
inline std::string textOf(const XmlNode& element) {
  const std::string_view* v = element.value();
  return v ? std::string(*v) : std::string();
}

}  // namespace games

class LearningGame : public GameItem {
 public:
  static constexpr double kEndDelayMs = games::Rounds::kEndDelayMs;
  static constexpr double kLiftMs = 100, kSnapMs = 100, kHomeMs = 400;
  static constexpr double kLiftAlpha = 0.7;
  // The working area most games lay their pieces out in: its top-left corner is the game
  // group's origin.
  static constexpr double kAreaWidth = 1123, kAreaHeight = 668;
  // The whole design stage, for games laid out over all of it.
  static constexpr double kStageWidth = 1332, kStageHeight = 960;

  explicit LearningGame(std::string module);
  ~LearningGame() override;

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  // Opens the level choice; the chosen level starts a new game. Without a level popup in the
  // app the game starts at level 1 at once.
  void startGame() override;
  // A new game at that level (1 when none): "startgame", the level's puzzles, round 1.
  void startGame2(std::optional<int> level);
  // The next round from the next puzzle, the list wrapping round.
  void nextIteration();
  // Check-mode games judge the whole board here; a no-op elsewhere.
  virtual void checkResult() {}
  void destroy() override;

  // The puzzles of a level as the frame chooses them (exposed for tests): a lone puzzle serves
  // every level; otherwise those of the level, in document order or, where the game honours
  // `random`, shuffled. Puzzles the game cannot play are left out; a level with none falls
  // back on the first playable puzzle, with a diagnostic.
  virtual std::vector<XmlNodePtr> choosePuzzles(int level) const;

  // Fields every game keeps (names as the rest of the app reads them).
  std::string pResourcePath;               // folder of the game's pictures and styles
  std::string layerResourcePath;          // the layer's: sounds and the check button
  pf::BaseDir pBasePath = pf::BaseDir::Resource;
  std::map<std::string, pf::SoundId> pSoundHandlers;
  pf::GroupPtr pGameGroup;     // everything the game draws
  pf::GroupPtr roundGroup;    // what the current round drew; emptied by the next round
  bool pMustCheck = false;
  std::unique_ptr<ButtonItem> pCheckButton;

  // The frame's parts. While rounds.pGameFinished (a round won and waiting) touches and the
  // check button do nothing.
  games::Rounds rounds{scope};
  games::PuzzleDeck puzzles;  // the level's puzzles; the round's is puzzles.pCurrentPuzzle
  games::Stars stars;         // points in game-group coordinates, emptied by the next round
  games::WrongAnswers wrongAnswers{[this](const std::string& name) { return raise(name); }};
  // Wired to the frame's snap, home, sounds, events, stars and round end; drops.toPlace is 1
  // at every round's start, for the game to set.
  games::DropContract drops;

 protected:
  // ---- what a game adds ----
  virtual std::vector<std::string> soundNames() const = 0;
  // Whether the item's `random` shuffles the level's puzzles.
  virtual bool honoursRandom() const { return false; }
  // The invisible working area, as its centre and size in game-group coordinates.
  struct Area {
    double x, y, width, height;
  };
  virtual Area area() const { return {kAreaWidth / 2 + 0.5, kAreaHeight / 2, kAreaWidth, kAreaHeight}; }
  static constexpr Area stageArea() { return {kStageWidth / 2, kStageHeight / 2, kStageWidth, kStageHeight}; }
  // A game without levels starts at once and plays every puzzle, whatever its `level`.
  virtual bool hasLevels() const { return true; }
  // Whether the working area is laid at all; without it the game's box is that of its content.
  virtual bool hasArea() const { return true; }
  // Whether the last round is announced with "gameIterationOK" too, before "gameCompleted".
  virtual bool announcesLastRound() const { return false; }
  // Folder of the game's own pictures, given the layer's; most games use the layer's.
  virtual std::string resourcePathFor(const std::string& layerPath) const { return layerPath; }
  // The game's fixed parts, drawn once after the sounds are loaded.
  virtual void buildFixedParts() {}
  // Whether a round can be built and won from the puzzle; with `report` a refused or mended
  // puzzle says why in one diagnostic line.
  virtual bool isPlayable(const XmlNode& /*puzzle*/, bool /*report*/) const { return true; }
  // Builds a round from the puzzle into roundGroup (emptied before).
  virtual void buildRound(const XmlNode& puzzle) = 0;
  // Forgets the game's own round state (the frame empties roundGroup itself).
  virtual void clearRound() {}

  // ---- what the frame offers ----
  // The round is won: "completed", then the next round or the game's end after the delay.
  void roundWon();
  // "gameKO"; with `spoken` the voice-off stops and "gamerepeat1|2" is spoken. Whether the game
  // outlived the event's listeners.
  bool wrongAnswer(bool spoken);
  void playSound(const std::string& name);
  // A stars burst at a success point of the game group.
  void showStars(double x, double y);
  // Raises a game event on the display group with the round's number; whether the game
  // outlived its listeners.
  bool raise(const std::string& name, pf::Record fields = {});
  // One diagnostic line naming the game.
  void diagnostic(const std::string& message) const;

  // A scene item of a registered kind built into a group of the round (destroyed with the
  // round) or of the fixed parts (destroyed with the game); null when it cannot be built.
  SceneItem* addItem(const std::string& kind, const std::string& id, const XmlNodePtr& element,
                     pf::Group* parent, bool fixed = false);
  // A picture from the game's folder at w x h; when the file is missing, a transparent stand-in
  // of that size takes its place (after the engine's warning), so the round still plays.
  pf::ObjectPtr picture(pf::Group* parent, const std::string& file, double w, double h) const;
  // An element's `left` and `top`, or `x` and `y` (0 when absent or not a number).
  static pf::Point placeOf(const XmlNode& element, const char* xName = "left", const char* yName = "top");
  // The `position` children of an element, as points.
  static std::vector<pf::Point> positionsOf(const XmlNodePtr& element);

  // The drag idiom on a piece of the round: the piece follows its finger from a lift and hands
  // the drop point (its centre, in its parent's coordinates) to onDrop.
  struct DragSpec {
    std::function<bool()> canDrag;  // besides the round not being won; null: always
    std::function<void(pf::Point drop)> onDrop;
    bool lift = true;  // 100 ms to scale 1 and alpha 0.7, and to the front
    std::optional<double> liftScale = 1.0;  // none: the lift leaves the scale (a mirrored piece stays so)
    bool liftUpright = false;               // the lift also turns the piece back to rotation 0
    std::function<void()> onBegin = nullptr;  // when the piece is picked up, before the lift
    std::function<void()> onLift = nullptr;  // after a lift was let through
  };
  void makeDraggable(const pf::ObjectPtr& piece, DragSpec spec);
  void snapTo(const pf::ObjectPtr& piece, pf::Point target, std::function<void()> done = nullptr);
  void sendHome(const pf::ObjectPtr& piece, pf::Point home, double scale);
  // An answer piece let go at `drop` (the drop contract of a round won by one piece): the right
  // one within reach of the answer snaps onto it, with stars at the drop, and wins the round;
  // any other plays "snap", raises "gameKO" and goes home at the given scale.
  void answerDropped(const pf::ObjectPtr& piece, bool right, pf::Point drop, pf::Point answer, pf::Point home,
                     double homeScale);

 private:
  void buildCheckButton(const XmlNodePtr& element);
  std::string module_;
  std::vector<std::unique_ptr<SceneItem>> fixedItems_, roundItems_;
};

}  // namespace nolu
