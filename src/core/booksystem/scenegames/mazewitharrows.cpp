/*
 * Walks a character through the maze with four arrow buttons. Letting go of an arrow calls
 * tryToMoveCharacter, which changes the square at once, starts the glide and has checkSquare judge
 * the new square. pAnimating shuts out further presses until the glide ends or the round is
 * cleared. The character starts in column 0, outside the maze, and wins on reaching the column
 * past the last.
 */
#include "core/booksystem/scenegames/mazewitharrows.h"

#include "core/booksystem/soundmanager.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/names.h"

namespace nolu {

using gridpath::Direction;

MazeWithArrows::MazeWithArrows() : MazeGame("mazewitharrows") {}

void MazeWithArrows::buildFixedParts() {
  MazeGame::buildFixedParts();
  // The base method may have returned early for lack of the item's XML, which does not stop this
  // one, so the test is repeated.
  if (!pItemXML) return;
  const XmlNodePtr buttons = pItemXML->child("buttons");
  if (!buttons || !buttons->hasAttr("left") || !buttons->hasAttr("top")) {
    diagnostic("the maze needs a buttons element with left and top; nothing can be played");
    return;
  }
  pButtons = std::make_unique<SceneLayer>();
  auto group = pButtons->build(buttons, "buttons", nullptr, layerResourcePath, pBasePath);
  if (!group) return;
  const pf::Point at = placeOf(*buttons);
  group->x = at.x;
  group->y = at.y;
  pGameGroup->insert(group);
  const std::pair<const char*, Direction> arrows[] = {
      {"rightbutton", gridpath::kEast}, {"leftbutton", gridpath::kWest},
      {"upbutton", gridpath::kNorth}, {"downbutton", gridpath::kSouth}};
  int found = 0;
  for (auto [id, d] : arrows) {
    SceneItem* item = pButtons->getItemById(id);
    if (!item || !item->pDisplayGroup) {
      diagnostic(std::string("the buttons need the item ") + id);
      continue;
    }
    ++found;
    pf::GroupPtr g = item->pDisplayGroup;
    g->name = id;
    arrowGroups[d] = g;
    // A press that owns its finger: the button shrinks while held, and however its touch ends
    // it is let go and grows back, and the character tries the move.
    std::weak_ptr<pf::Group> weak = g;
    pf::DragSpec press;
    press.follow = false;
    // A press during a move or after the win does nothing, not even shrink the button.
    press.canBegin = [this] { return !pAnimating && !rounds.pGameFinished; };
    // The button is held weakly, so a handler that outlives it finds nothing to scale.
    press.began = [weak](const pf::Event&) {
      if (auto button = weak.lock()) button->xScale = button->yScale = kPressedScale;
    };
    // The direction is captured by value, giving each button its own. The scale is restored before
    // the move is tried, so a refused move also leaves the button at full size.
    press.ended = [this, d = d, weak](const pf::Event&) {
      if (auto button = weak.lock()) button->xScale = button->yScale = 1;
      tryToMoveCharacter(d);
    };
    scope.drag(g, std::move(press));
  }
  buttonsOk_ = found == 4;
  if (!buttonsOk_) diagnostic("without all four arrows nothing can be played");
}

bool MazeWithArrows::isPlayable(const XmlNode& puzzle, bool report) const {
  // The arrows are tested first; without them no puzzle is looked at, and no complaint about its
  // size is made.
  return buttonsOk_ && MazeGame::isPlayable(puzzle, report);
}

void MazeWithArrows::clearRound() {
  // Both values are normally reset when the glide completes. Here it is cut short, and a
  // pAnimating left true would block every arrow in the next round.
  scope.cancelTween(moveTween_);
  moveTween_ = 0;
  pAnimating = false;
}

void MazeWithArrows::buildRound(const XmlNode& puzzle) {
  // After a failed set-up pCharacter is empty, so tryToMoveCharacter ignores the arrows.
  if (!setUpRound(puzzle)) return;
  // The pieces must exist before the maze is painted: paintMaze raises them above the walls and
  // counts them in the fit, and both stand outside the grid.
  createCharacters(currentPair());
  paintMaze(true, {});
}

void MazeWithArrows::createCharacters(const XmlNodePtr& pair) {
  const double p = pitch();
  // The goal stands one column past the last, beside the exit: with 5 columns, pitch 100 and exit
  // row 3 it lies at (500, 200). The character's x of -p is column 0 by the same rule.
  pObject = addPicture(pair ? pair->child("object") : nullptr, {p * pMaze.columns(), (pExitRow - 1) * p});
  pObject->name = "mazegoal";
  pCharacter = addPicture(pair ? pair->child("character") : nullptr, {-p, 0});
  pCharacter->name = "mazecharacter";
  pRow = 1;
  pColumn = 0;
}

bool MazeWithArrows::canMove(Direction d) const {
  // Column 0 is no cell of the grid, so it has a rule of its own: the only way is east, into cell
  // (1, 1). Past the last column the inside test refuses every move.
  if (pColumn == 0) return d == gridpath::kEast;
  if (!pMaze.inside(pRow, pColumn)) return false;
  return pMaze.cell(pRow, pColumn).open(d);
}

void MazeWithArrows::tryToMoveCharacter(Direction d) {
  if (pAnimating || rounds.pGameFinished || !pCharacter) return;
  if (!canMove(d)) {
    if (gSoundManager) gSoundManager->stopVoiceOff();
    playSound("snap");
    return;
  }
  // The square changes before the picture moves: going east from (1, 0) sets (1, 1), and the glide
  // then heads for (0, 0), that cell's centre.
  pRow += gridpath::rowStep(d);
  pColumn += gridpath::columnStep(d);
  pAnimating = true;
  const pf::Point to = mazepicture::cellCentre(pRow, pColumn, pitch());
  pf::TweenSpec t;
  t.set(pf::prop::x, to.x).set(pf::prop::y, to.y);
  t.time = kMoveMs;
  t.easing = "outCubic";
  t.onComplete = [this] {
    moveTween_ = 0;
    pAnimating = false;
  };
  moveTween_ = scope.transitionTo(pCharacter, std::move(t));
  // Judged as the glide starts, so the win or the good-move sound comes with the press and not on
  // arrival.
  checkSquare();
}

void MazeWithArrows::checkSquare() {
  if (rounds.pGameFinished) return;
  // Only a cell open to the east in the last column leads here, so leaving the grid means the exit
  // was taken.
  if (pColumn > pMaze.columns()) {
    // The goal's position is in picture units and the stars are placed in the game group, so it is
    // converted first.
    const pf::Point at = toGameGroup({pObject->x, pObject->y});
    showStars(at.x, at.y);
    pObject->isVisible = false;
    roundWon();
    return;
  }
  playSound("gameok");
  raise("gameOK");
}

void MazeWithArrows::destroy() {
  // The map shares ownership of the button groups, so it lets go of them before their layer is
  // destroyed; the base class comes last.
  arrowGroups.clear();
  if (pButtons) pButtons->destroy();
  pButtons.reset();
  MazeGame::destroy();
}

}  // namespace nolu
