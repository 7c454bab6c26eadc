#include "core/booksystem/scenegames/mazewitharrows.h"

#include "core/booksystem/soundmanager.h"
#include "platform/engine.h"
#include "platform/names.h"

namespace nolu {

using gridpath::Direction;

MazeWithArrows::MazeWithArrows() : MazeGame("mazewitharrows") {}

void MazeWithArrows::buildFixedParts() {
  MazeGame::buildFixedParts();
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
    scope.addEventListener(g, "touch", [this, d = d, weak = std::weak_ptr<pf::Group>(g)](pf::Event& e) {
      auto button = weak.lock();
      return button ? tryToMoveCharacter(e, d, button) : true;
    });
  }
  buttonsOk_ = found == 4;
  if (!buttonsOk_) diagnostic("without all four arrows nothing can be played");
}

bool MazeWithArrows::isPlayable(const XmlNode& puzzle, bool report) const {
  return buttonsOk_ && MazeGame::isPlayable(puzzle, report);
}

void MazeWithArrows::clearRound() {
  scope.cancelTween(moveTween_);
  moveTween_ = 0;
  pAnimating = false;
}

void MazeWithArrows::buildRound(const XmlNode& puzzle) {
  if (!setUpRound(puzzle)) return;
  createCharacters(currentPair());
  paintMaze(true, {});
}

void MazeWithArrows::createCharacters(const XmlNodePtr& pair) {
  const double p = pitch();
  pObject = addPicture(pair ? pair->child("object") : nullptr, {p * pMaze.columns(), (pExitRow - 1) * p});
  pObject->name = "mazegoal";
  pCharacter = addPicture(pair ? pair->child("character") : nullptr, {-p, 0});
  pCharacter->name = "mazecharacter";
  pRow = 1;
  pColumn = 0;
}

bool MazeWithArrows::canMove(Direction d) const {
  if (pColumn == 0) return d == gridpath::kEast;
  if (!pMaze.inside(pRow, pColumn)) return false;
  return pMaze.cell(pRow, pColumn).open(d);
}

bool MazeWithArrows::tryToMoveCharacter(const pf::Event& e, Direction d, const pf::GroupPtr& button) {
  auto& eng = pf::engine();
  if (e.phase == pf::phase::began) {
    // A press during a move or after the win does nothing, not even shrink the button.
    if (pAnimating || rounds.pGameFinished) return true;
    eng.setFocus(button, e.id);
    button->xScale = button->yScale = kPressedScale;
    pressed_[e.id] = button;
    return true;
  }
  if (e.phase != pf::phase::ended && e.phase != pf::phase::cancelled) return true;
  // Whatever happened since the press, its button is let go and grows back.
  auto it = pressed_.find(e.id);
  if (it == pressed_.end() || it->second != button) return true;
  pressed_.erase(it);
  if (eng.focus(e.id) == button.get()) eng.setFocus(nullptr, e.id);
  button->xScale = button->yScale = 1;
  if (pAnimating || rounds.pGameFinished || !pCharacter) return true;
  if (!canMove(d)) {
    if (gSoundManager) gSoundManager->stopVoiceOff();
    playSound("snap");
    return true;
  }
  pRow += gridpath::rowStep(d);
  pColumn += gridpath::columnStep(d);
  pAnimating = true;
  const pf::Point to = mazepicture::cellCentre(pRow, pColumn, pitch());
  pf::TweenSpec t;
  t.set("x", to.x).set("y", to.y);
  t.time = kMoveMs;
  t.easing = "outCubic";
  t.onComplete = [this] {
    moveTween_ = 0;
    pAnimating = false;
  };
  moveTween_ = scope.transitionTo(pCharacter, std::move(t));
  checkSquare();
  return true;
}

void MazeWithArrows::checkSquare() {
  if (rounds.pGameFinished) return;
  if (pColumn > pMaze.columns()) {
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
  pressed_.clear();
  arrowGroups.clear();
  if (pButtons) pButtons->destroy();
  pButtons.reset();
  MazeGame::destroy();
}

}  // namespace nolu
