#pragma once
// The base of the board games: the build frame (display group, game group, game area), the
// optional play-button overlay, the item's own sounds, the optional animated character, puzzles
// by level, the iteration counter, the feedback of a solved iteration with the step to the next
// one or to the game's end, and the teardown. A game supplies `build` (calling `beforeBuild`
// first) and `nextIteration`, and may take over the first start with `customStartGame`.
//
// It holds the frame's parts (core/booksystem/gameparts.h): `rounds` (the iteration counter,
// `pGameFinished`, and `pTimer`, the solved iteration's step that the play button cancels when
// pressed) and `puzzles` (the level's puzzles and their cursor). Everything timed goes through
// the item's scope; a game's own timers are its own, and the teardown ends them all.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/gameparts.h"
#include "core/booksystem/gameitem.h"
#include "core/libs/skeletonobject.h"
#include "platform/audio.h"

namespace pf {
class Drag;
}  // namespace pf

namespace nolu {

// The character of a board game from its `character` element: the skeleton file `file` (under
// the resource path; its atlas beside it, the atlas pages in its folder), placed at `left`,
// `top` of the game area, scaled by `scale` (1), put into `parent`. Null (with a diagnostic)
// when the element names no file or the skeleton cannot be read.
SkeletonObjectPtr newObjectFromXML(const XmlNode& element, const std::string& resourcePath, pf::Group* parent);

class GameAbstract : public GameItem {
 public:
  static constexpr double kDefaultWidth = 1332, kDefaultHeight = 960;
  static constexpr double kGoodAnswerDelayMs = games::Rounds::kEndDelayMs;
  static constexpr double kPlayDelayMs = 1000;  // from the play button's release to the first iteration
  static constexpr double kOverlayAlpha = 0.85;

  GameAbstract();
  ~GameAbstract() override;

  // ---- the game item contract ----
  // A start without a level plays level 1 (the book's action and the popup's restart).
  void startGame() override { startGame(std::nullopt); }
  void startGame(std::optional<int> level);
  // The teardown; a game with its own ends with afterDestroy.
  void destroy() override { afterDestroy(); }

  // ---- operations for the games ----
  pf::GroupPtr beforeBuild(const std::string& id, const XmlNodePtr& xml, const std::string& resourcePath,
                           pf::BaseDir basePath, SceneItem* parent);
  void setLevel(std::optional<int> level);
  void getXMLPuzzles();
  // Whether the game is still there afterwards.
  bool dispatchStartGameEvent();
  void loadSoundHandlers();
  bool onTouchPlayButton(pf::Event& e);
  void beforeNextIteration();
  void goodAnswer(double delay = kGoodAnswerDelayMs);
  void destroyInstructions();
  void afterDestroy();
  // Plays a sound of the item's sound map; an id it does not hold plays nothing.
  void playSound(const std::string& id);

  // The game's gesture hint, whatever its kind: held here so that a start brings it to the
  // front and the teardown ends it. Returns the hint for the game's own use.
  template <class Hint>
  Hint* setInstructions(std::shared_ptr<Hint> hint) {
    destroyInstructions();
    if (!hint) return nullptr;
    Hint* raw = hint.get();
    pInstructions = Instructions{hint, [raw] { return pf::ObjectPtr(raw->pDisplayGroup); }, [hint] { hint->destroy(); }};
    return raw;
  }

  // ---- hooks a game supplies ----
  virtual void nextIteration() = 0;
  // Whether the game takes over the first nextIteration of a start.
  virtual bool hasCustomStartGame() const { return false; }
  virtual void customStartGame() {}

  // ---- fields ----
  std::string pResourcePath;
  pf::BaseDir pBasePath = pf::BaseDir::Resource;
  std::map<std::string, pf::SoundId> pSoundHandlers;
  pf::GroupPtr pGameGroup;
  double areaWidth = kDefaultWidth, areaHeight = kDefaultHeight;
  // The frame's parts: pIterations (5 unless the item's `iterations` says), pIteration,
  // pGameFinished and pTimer; pXMLPuzzles, its cursor pIndex and pCurrentPuzzle.
  games::Rounds rounds{scope};
  games::PuzzleDeck puzzles;
  pf::GroupPtr pBlackBg;
  pf::ObjectPtr pPlayButton;
  SkeletonObjectPtr pCharacter;
  int pCoins = 0;
  struct Instructions {
    std::shared_ptr<void> hint;
    std::function<pf::ObjectPtr()> displayGroup;
    std::function<void()> destroy;
  };
  std::optional<Instructions> pInstructions;

 protected:
  // Dispatches a game event on the display group; whether the game is still there afterwards
  // (a listener may have ended the scene).
  bool raise(const std::string& name, pf::Record fields = {});
  // One diagnostic line naming the game.
  void diagnostic(const std::string& message) const;
  // A hidden full-screen message over the game: a dark backdrop that takes every touch and the
  // translated text key, in large letters centred on (x, y) of the game group.
  pf::GroupPtr newMessageScreen(const std::string& name, const std::string& textName, const std::string& key, double x,
                                double y);

 private:
  void buildPlayButton(const XmlNode& element);
  void showPlayButton();
  void releasePlayButton();
  pf::TweenId playButtonTween_ = 0;
  std::shared_ptr<pf::Drag> playPress_;
};

}  // namespace nolu
