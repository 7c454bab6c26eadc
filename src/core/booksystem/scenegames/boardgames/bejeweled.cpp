/*
 * Runs a timed match-three board: swapping neighbouring gems into a group removes it, the gems
 * above fall, new ones drop in, and this repeats until no group is left. A start clears the old
 * board, deals a new one and opens the first level; points from the cascade open further levels,
 * while the clock's ticks end the game. The board is kept twice, as kinds in `grid` for the
 * matching rules and as gem objects in `pPuzzle` for the display, and the two must change
 * together. `pAnimating` locks touches from a swap until its cascade has settled.
 */
#include "core/booksystem/scenegames/boardgames/bejeweled.h"

#include <algorithm>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/sceneitems/progressbar.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/soundmanager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/names.h"
#include "platform/random.h"

namespace nolu {

namespace {

using booklimits::kMaxCoordinate;

double coordinate(const XmlNode& el, const char* name) { return numberAttrIn(el, name, 0, -kMaxCoordinate, kMaxCoordinate); }

std::string textOf(const XmlNode& el) {
  const std::string_view* v = el.value();
  return v ? std::string(*v) : std::string();
}

// The static empty string lets a reference be returned even when the text item was never built.
const std::string& shownText(const std::unique_ptr<SimpleTextItem>& item) {
  static const std::string none;
  return item ? item->pTextAsString : none;
}

}  // namespace

Bejeweled::Bejeweled() { pGameModule = kModule; }

Bejeweled::~Bejeweled() { destroy(); }

const std::string& Bejeweled::timeText() const { return shownText(pTimeText); }
const std::string& Bejeweled::scoreText() const { return shownText(pScoreText); }

pf::GroupPtr Bejeweled::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                              pf::BaseDir baseDir, SceneItem* parent) {
  beforeBuild(id, xml, resourcesPath, baseDir, parent);
  if (!xml) return pDisplayGroup;
  if (auto board = xml->child("board")) {
    pRows = wholeIn(numberAttr(*board, "rows", pRows), 1, matchthree::kMaxRows);
    pColumns = wholeIn(numberAttr(*board, "columns", pColumns), 1, matchthree::kMaxColumns);
    pSquareSize = numberAttrIn(*board, "squaresize", pSquareSize, 1, 1000);
  } else {
    diagnostic("no board element: an 8 x 8 board");
  }
  const auto gems = xml->child("gems");
  kinds = gems ? static_cast<int>(gems->childList("gem").size()) : 0;
  if (kinds < 2 || kinds > matchthree::kMaxKinds) {
    diagnostic("the gems element needs 2 to " + std::to_string(matchthree::kMaxKinds) + " gem elements, not " +
               std::to_string(kinds));
    // Play goes on with a usable number of kinds: one listed gem still gives two. Pictures are
    // loaded by kind number in createRandomGem(), not from the listed elements.
    kinds = std::clamp(kinds, 2, matchthree::kMaxKinds);
  }
  grid = matchthree::Grid(pRows, pColumns);
  buildBox(xml->child("score"), "scorebg", "score", pScoreText);
  buildBox(xml->child("time"), "timebg", "time", pTimeText);
  if (auto score = xml->child("score")) floatingElement_ = score->child("floatingmessage");

  // The level bar fills upwards beside the board.
  pProgressBar = std::make_unique<ProgressBar>(true);
  pProgressBar->layer = layer;
  if (auto bar = pProgressBar->build("progressbar", newNode("progressbar"), pResourcePath, pBasePath, this)) {
    bar->name = "progressbar";
    pDisplayGroup->insert(bar);
    bar->x = kBarX;
    bar->y = kBarY;
    pProgressBar->reset();
    bar->rotation = -90;
  }

  if (auto message = xml->child("message")) {
    pMessage = std::make_unique<SimpleTextItem>();
    pMessage->layer = layer;
    if (auto group = pMessage->build("message", message, pResourcePath, pBasePath, this)) {
      group->name = "message";
      pDisplayGroup->insert(group);
      group->x = coordinate(*message, "left");
      // The resting height is remembered because showMessage() lets the message rise from it and
      // has to put it back for the next one.
      group->y = messageY_ = coordinate(*message, "top");
      group->isVisible = false;
    } else {
      pMessage.reset();
    }
  }

  // The drag hint's points are content positions, turned into the display group's own.
  instructions::DragOptions o;
  // Both ends are only a start value; noteSolutions() replaces them with the cells of a swap that
  // can be made.
  o.from = instructions::HintPoint{100, 100};
  o.to = instructions::HintPoint{100, 100};
  o.duration = 500;
  o.parent = pDisplayGroup.get();
  hint = setInstructions(std::make_shared<instructions::Drag>(o));
  pShowed = 0;
  return pDisplayGroup;
}

// Builds the background and text of the score or time box. The text's position counts from the
// box: a box at left 100 with a text at left 20 puts the text at 120. `text` stays null when there
// is nothing to show, which is why its users test it.
void Bejeweled::buildBox(const XmlNodePtr& box, const char* bgName, const char* textId,
                         std::unique_ptr<SimpleTextItem>& text) {
  if (!box) {
    diagnostic(std::string("no ") + textId + " element");
    return;
  }
  const pf::Point at{coordinate(*box, "left"), coordinate(*box, "top")};
  if (auto bg = box->child(bgName)) {
    const double w = numberAttrIn(*bg, "width", 0, 0, kMaxCoordinate), h = numberAttrIn(*bg, "height", 0, 0, kMaxCoordinate);
    if (auto img = pf::newImage(pDisplayGroup.get(), pResourcePath + textOf(*bg), pBasePath, w, h)) {
      img->name = std::string(textId) + "box";
      img->x = at.x;
      img->y = at.y;
    }
  }
  auto element = box->child("text");
  if (!element) return;
  text = std::make_unique<SimpleTextItem>();
  text->layer = layer;
  auto group = text->build(textId, element, pResourcePath, pBasePath, this);
  if (!group) {
    text.reset();
    return;
  }
  group->name = textId;
  pDisplayGroup->insert(group);
  group->x = at.x + coordinate(*element, "left");
  group->y = at.y + coordinate(*element, "top");
}

// ---------------------------------------------------------------- the game and its levels

void Bejeweled::customStartGame() {
  // A start in the middle of a game leaves no second clock behind.
  stopClock();
  // Must be cleared before nextIteration(), which opens no level while it is set.
  timeUp_ = false;
  score = matchthree::Score{};
  updateScore(0, true);
  // The old board goes with its tweens and timers first, so that no step of an earlier cascade
  // runs on the new gems.
  destroyPuzzle();
  generatePuzzle();
  // Behind a play button the clock and level 1 wait for its release (the base's nextIteration).
  if (!pBlackBg) nextIteration();
}

void Bejeweled::nextIteration() {
  // Points scored after the time ran out still count, but open no level.
  if (timeUp_ || !pDisplayGroup) return;
  beforeNextIteration();
  score.startLevel(rounds.pIteration);
  rounds.pGameFinished = false;
  if (pProgressBar) pProgressBar->reset();
  // Each level gets the full time; seconds left over from the last one are not carried on.
  pTime = kLevelSeconds;
  // The new time shows at once: a restart would otherwise keep "0:00" up until the first tick.
  if (pTimeText) pTimeText->changeText(matchthree::timeToString(pTime));
  // One endless timer serves all levels. A level reached while the clock runs keeps it, since a
  // second timer would count the seconds down twice as fast.
  if (!pWatchTimer)
    pWatchTimer = scope.performWithDelay(kTickMs, [this](const pf::TimerEvent&) { updateTime(); }, 0);
  playSound("levelup");
  showMessage("Level " + std::to_string(rounds.pIteration));
  if (pMessage) pDisplayGroup->toFront(pMessage->pDisplayGroup.get());
}

void Bejeweled::showMessage(const std::string& text, double duration) {
  if (!pMessage || !pMessage->pDisplayGroup) return;
  auto group = pMessage->pDisplayGroup;
  // A message still on its way would otherwise go on moving and fading the same group, and its end
  // would hide the new text.
  for (auto id : messageTweens_) scope.cancelTween(id);
  messageTweens_.clear();
  group->y = messageY_;
  pMessage->changeText(text);
  group->xScale = group->yScale = 0.0001;
  group->alpha = 0;
  group->isVisible = true;
  pf::TweenSpec pop;
  pop.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1).set(pf::prop::alpha, 1);
  pop.time = 500;
  pop.easing = "outElastic";
  messageTweens_.push_back(tween(group, std::move(pop)));
  pf::TweenSpec rise;
  rise.set(pf::prop::alpha, 0).set(pf::prop::y, messageY_ - 300);
  rise.time = duration;
  rise.delay = 300;
  rise.easing = "outQuad";
  // Held weakly, so a pending tween does not keep the message's group alive.
  std::weak_ptr<pf::Group> weak = group;
  rise.onComplete = [weak] {
    if (auto g = weak.lock()) g->isVisible = false;
  };
  messageTweens_.push_back(tween(group, std::move(rise)));
  pDisplayGroup->toFront(group.get());
}

// One tick of the clock. At zero it closes the board to touches, stops itself and announces the
// end after a delay.
void Bejeweled::updateTime() {
  if (rounds.pGameFinished) return;
  --pTime;
  if (pTimeText) pTimeText->changeText(matchthree::timeToString(pTime));
  if (pTime <= kPulseSeconds && pTimeText && pTimeText->pDisplayGroup) {
    // The pulse lasts as long as 1000 ms, so the one before is cancelled before the scale is set
    // back to 0.1.
    scope.cancelTween(pulseTween_);
    auto group = pTimeText->pDisplayGroup;
    group->xScale = group->yScale = 0.1;
    pf::TweenSpec pulse;
    pulse.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
    pulse.time = 1000;
    pulse.easing = "outElastic";
    pulseTween_ = tween(group, std::move(pulse));
  }
  if (pTime <= kPulseSeconds) playSound("beep");
  if (pTime > 0) return;
  rounds.pGameFinished = true;
  // A cascade under way when time runs out goes on scoring; this flag keeps those points from
  // opening a level and starting the clock again.
  timeUp_ = true;
  stopClock();
  showMessage("Game Over", kGameOverMessageMs);
  if (gSoundManager) gSoundManager->stopMusic();
  playSound("gameover");
  completionTimer_ = scope.performWithDelay(kCompletedDelayMs, [this] {
    completionTimer_ = 0;
    // The total is read when the delay is over, not when the time ran out, so points a running
    // cascade adds in between are included.
    raise("gameCompleted", {{"score", score.total}});
  });
  forgetHint();
}

// Adds points and shows the total. Reaching the target calls nextIteration() from here, which can
// happen in the middle of a cascade step, so the level, target and bar may have changed when this
// returns.
void Bejeweled::updateScore(int points, bool reset) {
  const bool reached = score.add(points, reset);
  if (pScoreText) pScoreText->changeText(std::to_string(score.total));
  if (score.target <= 0) return;
  if (pProgressBar) pProgressBar->update(score.level, score.target);
  if (reached) nextIteration();
}

void Bejeweled::stopClock() {
  scope.cancelTimer(pWatchTimer);
  pWatchTimer = 0;
}

// ---------------------------------------------------------------- touches and swaps

bool Bejeweled::onGemTouch(GemPtr gem, pf::Event& e) {
  // Touches during an animation are swallowed: a swap started then would change cells the running
  // cascade is still working on.
  if (rounds.pGameFinished || pAnimating) return true;
  if (e.phase == pf::phase::began) {
    if (pSelectedSquare)
      trySwap(pSelectedSquare, gem);
    else
      pSelectedSquare = gem;
  } else if (e.phase == pf::phase::moved) {
    // The finger is not held by a gem, so sliding from the selected gem onto a neighbour swaps.
    if (pSelectedSquare && pSelectedSquare != gem) trySwap(pSelectedSquare, gem);
  }
  // A lifted finger holds no focus: the engine lets it go.
  return true;
}

// Makes the swap in the data first, looks for groups, and only then chooses the animation: there
// and back when nothing matches, or there and on into the cascade. Two gems that are not
// neighbours only lose the selection.
void Bejeweled::trySwap(GemPtr a, GemPtr b) {  // by value: a is often pSelectedSquare, cleared here
  pAnimating = true;
  pSelectedSquare.reset();
  if (!a || !b || !matchthree::areNeighbours({a->pRow, a->pColumn}, {b->pRow, b->pColumn})) {
    pAnimating = false;
    return;
  }
  pBoardGroup->toFront(b->image.get());
  pBoardGroup->toFront(a->image.get());
  // From here each gem's row and column name its new cell, so the glides below can take their goal
  // from the gem itself.
  swap(a, b);
  auto groups = matchthree::getExplosionGroups(grid);
  if (groups.empty()) {
    glide(a, cellPoint(a->pRow, a->pColumn), kSwapMs, 0, nullptr);
    glide(b, cellPoint(b->pRow, b->pColumn), kSwapMs, 0, nullptr);
    // The data is swapped back at once, while the picture follows later: the first glides already
    // hold the far cells as goals, and the return glides wait kSwapMs for them to finish.
    swap(a, b);
    glide(a, cellPoint(a->pRow, a->pColumn), kSwapMs, kSwapMs, nullptr);
    // Only the last of the four glides unlocks the board.
    glide(b, cellPoint(b->pRow, b->pColumn), kSwapMs, kSwapMs, [this] { pAnimating = false; });
    return;
  }
  glide(a, cellPoint(a->pRow, a->pColumn), kSwapMs, 0, nullptr);
  // The board stays locked here; the cascade releases it when it settles.
  glide(b, cellPoint(b->pRow, b->pColumn), kSwapMs, 0,
        [this, groups = std::move(groups)] { startExplosionCicle(groups, 0); });
}

void Bejeweled::swap(const GemPtr& a, const GemPtr& b) {
  // a's cell is saved first because placing a overwrites it. With a at (2,3) and b at (2,4), a
  // goes to (2,4) and b then to the saved (2,3).
  const int ra = a->pRow, ca = a->pColumn;
  matchthree::swapCells(grid, {ra, ca}, {b->pRow, b->pColumn});
  placeGem(a, b->pRow, b->pColumn);
  placeGem(b, ra, ca);
}

void Bejeweled::glide(const GemPtr& gem, pf::Point to, double ms, double delay, std::function<void()> done) {
  pf::TweenSpec t;
  t.set(pf::prop::x, to.x).set(pf::prop::y, to.y);
  t.time = ms;
  t.delay = delay;
  t.easing = "inOutQuad";
  t.onComplete = std::move(done);
  tween(gem->image, std::move(t));
}

// ---------------------------------------------------------------- the cascade

void Bejeweled::startExplosionCicle(const std::vector<matchthree::Group>& groups, int combo) {
  // The timer that led here has fired, so its id is forgotten before a new one may be stored.
  cascadeTimer_ = 0;
  if (!pBoardGroup) return;
  if (hint) {
    if (hint->pDisplayGroup) hint->pDisplayGroup->isVisible = false;
    // After enough showings the hint is dropped for good at the next cascade step, not in the
    // middle of its animation.
    if (pShowed > kHintShowings) forgetHint();
  }
  // The rules work out the whole step at once: what goes, what falls and what is refilled. The
  // loops below carry it over to the gem objects in that order, as each needs the cells left by
  // the one before.
  const auto step = matchthree::cascadeStep(grid, groups, combo, kinds, pf::random());
  for (std::size_t i = 0; i < step.removals.size(); ++i) {
    const auto& removal = step.removals[i];
    for (const auto& c : removal.shared)
      pf::print("Gem is in two or more groups at " + std::to_string(c.row) + " " + std::to_string(c.column));
    for (const auto& c : removal.removed) {
      stars.show(pBoardGroup.get(), cellPoint(c.row, c.column));
      // The slot is tested because a cell may have been emptied already; the burst of stars shows
      // either way.
      if (auto& gem = pPuzzle[c.row - 1][c.column - 1]) {
        // The selection must not outlive its gem, or the next touch would try to swap one that has
        // left the board.
        if (gem == pSelectedSquare) pSelectedSquare.reset();
        removeDisplayObject(gem->image);
        gem.reset();
      }
    }
    // The number passed as points is the removal's combo, so groups later in a chain hand over
    // more than the first.
    updateScore(removal.combo);
    if (removal.combo > 1) showComboText(groups[i], removal.combo);
    playSound("gameok");
  }
  for (const auto& f : step.falls) {
    // Moving the pointer out empties the old slot. placeGem() overwrites the new one, so a fall
    // may only be carried out once its goal has been vacated: the order of the falls matters.
    GemPtr gem = std::move(pPuzzle[f.fromRow - 1][f.column - 1]);
    if (!gem) continue;
    placeGem(gem, f.toRow, f.column);
    pBoardGroup->toFront(gem->image.get());
    pf::TweenSpec t;
    const pf::Point to = cellPoint(f.toRow, f.column);
    t.set(pf::prop::x, to.x).set(pf::prop::y, to.y);
    t.time = kFallMs;
    t.easing = "outBounce";
    tween(gem->image, std::move(t));
  }
  for (const auto& r : step.refills) {
    auto gem = createRandomGem(r.cell.row, r.cell.column, r.kind);
    if (!gem) continue;
    const pf::Point to = cellPoint(r.cell.row, r.cell.column);
    // The gem is created at its final cell in the data, and only its picture starts at kDropFrom
    // and falls down the column.
    gem->image->x = to.x;
    gem->image->y = kDropFrom;
    pf::TweenSpec t;
    t.set(pf::prop::x, to.x).set(pf::prop::y, to.y);
    t.time = kDropMs;
    t.easing = "outBounce";
    tween(gem->image, std::move(t));
  }
  // Searched only after the refills, so groups formed by the new gems continue the chain too. The
  // combo reached is passed on to the next step, which keeps counting from it.
  auto next = matchthree::getExplosionGroups(grid);
  if (!next.empty()) {
    // The falls may still be under way: the next step waits only so long.
    cascadeTimer_ = scope.performWithDelay(kNextStepMs, [this, next = std::move(next), reached = step.combo] {
      startExplosionCicle(next, reached);
    });
  } else {
    // The search also picks a swap for the hint through noteSolutions(), so it may start the hint
    // as well as decide whether the board is unlocked.
    if (!getPuzzleSolutions().empty())
      pAnimating = false;
    else
      pf::print("No More Solutions");  // the board stays locked until the time runs out
    // Brings back a hint hidden at the start of a step when noteSolutions() has not just shown it.
    if (hint && hint->pDisplayGroup && !hint->pDisplayGroup->isVisible) hint->startAnimation();
  }
  // Falling and new gems were put in front during this step, so the combo texts are raised above
  // them again.
  for (const auto& text : pFloatingMessages)
    if (text->pDisplayGroup) pBoardGroup->toFront(text->pDisplayGroup.get());
}

void Bejeweled::showComboText(const matchthree::Group& group, int combo) {
  if (!floatingElement_ || group.empty()) return;
  auto text = std::make_unique<SimpleTextItem>();
  text->layer = layer;
  auto g = text->build("floating", floatingElement_, pResourcePath, pBasePath, this);
  if (!g) return;
  text->changeText(matchthree::comboText(combo));
  g->name = "floating";
  pBoardGroup->insert(g);
  const auto& first = group.front();
  const auto& last = group.back();
  // The text is centred on the group. For row 3, columns 2 to 4, the middle is (2 + 4) / 2 - 1 = 2
  // squares across and 2 down, which is the cell at row 3, column 3. Dividing by 2.0 keeps the
  // half square of a group with an even length.
  g->x = ((first.column + last.column) / 2.0 - 1) * pSquareSize;
  g->y = ((first.row + last.row) / 2.0 - 1) * pSquareSize;
  const double y0 = g->y;
  g->alpha = 0;
  g->xScale = g->yScale = 0.2;
  pf::TweenSpec up;
  up.set(pf::prop::alpha, 1).set(pf::prop::xScale, 1).set(pf::prop::yScale, 1).set(pf::prop::y, y0 - 50);
  up.time = 300;
  tween(g, std::move(up));
  pf::TweenSpec drift;
  drift.set(pf::prop::y, y0 - 100);
  drift.time = 2000;
  tween(g, std::move(drift));
  pf::TweenSpec fade;
  fade.set(pf::prop::alpha, 0);
  fade.time = 500;
  // The fade starts at 1500 ms and takes 500, so it ends together with the 2000 ms drift.
  fade.delay = 1500;
  tween(g, std::move(fade));
  // The list owns the text item until destroyPuzzle() releases it; letting go of it here would
  // take the item away while its tweens run.
  pFloatingMessages.push_back(std::move(text));
}

std::vector<matchthree::Solution> Bejeweled::getPuzzleSolutions() {
  auto sols = matchthree::getPuzzleSolutions(grid);
  noteSolutions(sols);
  return sols;
}

// Points the hint at a random one of the possible swaps. With two or fewer the hint keeps its
// earlier ends and is not counted as shown.
void Bejeweled::noteSolutions(const std::vector<matchthree::Solution>& sols) {
  if (!hint || !hint->pDisplayGroup || sols.size() <= 2 || !pBoardGroup) return;
  const auto& s = sols[static_cast<std::size_t>(pf::random().integer(1, static_cast<int>(sols.size())) - 1)];
  if (auto* parent = hint->pDisplayGroup->parent()) {
    parent->toFront(hint->pDisplayGroup.get());
    // Board and hint may sit in different groups, so the cells go through content coordinates and
    // then into the hint's parent.
    const pf::Point from = cellContentPoint(s.gem.row, s.gem.column), to = cellContentPoint(s.target.row, s.target.column);
    hint->changePositions(parent->contentToLocal(from.x, from.y), parent->contentToLocal(to.x, to.y));
  }
  hint->startAnimation();
  ++pShowed;
}

void Bejeweled::forgetHint() {
  // Both references are given up, this one and the one the base keeps. Code that uses the hint
  // tests it for null, as it can vanish during a game.
  hint = nullptr;
  destroyInstructions();
}

// ---------------------------------------------------------------- the board

pf::Point Bejeweled::cellPoint(int row, int column) const {
  // Cells count from 1 and the first one's centre is the board's origin: with squares of 50, row
  // 3, column 2 lies at (50, 100).
  return {(column - 1) * pSquareSize, (row - 1) * pSquareSize};
}

pf::Point Bejeweled::cellContentPoint(int row, int column) const {
  const pf::Point p = cellPoint(row, column);
  return pBoardGroup ? pBoardGroup->localToContent(p.x, p.y) : p;
}

// Gives null for a cell outside the board as well as for one that is empty at the moment.
Bejeweled::GemPtr Bejeweled::gemAt(int row, int column) const {
  if (row < 1 || column < 1 || row > static_cast<int>(pPuzzle.size())) return nullptr;
  const auto& line = pPuzzle[row - 1];
  return column <= static_cast<int>(line.size()) ? line[column - 1] : nullptr;
}

// Keeps the gem's own cell, its slot in pPuzzle and its picture's name in step. It neither changes
// `grid` nor empties the slot the gem came from; both are left to the caller.
void Bejeweled::placeGem(const GemPtr& gem, int row, int column) {
  gem->pRow = row;
  gem->pColumn = column;
  pPuzzle[row - 1][column - 1] = gem;
  gem->image->name = "gem" + std::to_string(row) + "_" + std::to_string(column);
}

void Bejeweled::generatePuzzle() {
  pBoardGroup = pf::newGroup();
  pBoardGroup->name = "board";
  // Under the play button's overlay, when there is one: the board is dealt behind it.
  if (pBlackBg)
    pDisplayGroup->insertAt(static_cast<std::size_t>(std::max(0, pDisplayGroup->indexOf(pBlackBg.get()))), pBoardGroup);
  else
    pDisplayGroup->insert(pBoardGroup);
  // The centre of the cell grid at the board's position, fixed once: gems dropping in from above
  // or stars bursting at the edge do not move the board.
  double left = 0, top = 0;
  if (pItemXML)
    if (auto board = pItemXML->child("board")) {
      left = coordinate(*board, "left");
      top = coordinate(*board, "top");
    }
  // The origin is a cell's centre, so half of columns - 1 squares lie on either side. For 8
  // columns of 50 around left 400, it is 400 - 175 = 225, and the last cell lies at 575.
  pBoardGroup->x = left - (pColumns - 1) * pSquareSize / 2;
  pBoardGroup->y = top - (pRows - 1) * pSquareSize / 2;

  const XmlNodePtr squarebg = pItemXML ? pItemXML->child("squarebg") : nullptr;
  for (int r = 1; r <= pRows; ++r)
    for (int c = 1; c <= pColumns; ++c) {
      const pf::Point p = cellPoint(r, c);
      pf::ObjectPtr cell;
      if (squarebg) cell = pf::newImage(pBoardGroup.get(), pResourcePath + textOf(*squarebg), pBasePath, pSquareSize, pSquareSize);
      if (!cell) {
        auto square = pf::newRect(pBoardGroup.get(), 0, 0, pSquareSize, pSquareSize);
        square->fill = (r + c) % 2 == 0 ? pf::Color{0xac / 255.0, 0xce / 255.0, 0xd8 / 255.0, 1}
                                        : pf::Color{0xf2 / 255.0, 0xe6 / 255.0, 0xde / 255.0, 1};
        cell = square;
      }
      cell->x = p.x;
      cell->y = p.y;
      cell->alpha = 0;  // gives the board its extent, never seen
    }

  // The callback turns cells into content points through pBoardGroup, so the group has to be in
  // place and positioned before the deal is drawn.
  const auto open = matchthree::openingBoard(pRows, pColumns, kinds, pf::random(),
                                             [this](const std::vector<matchthree::Solution>& s) { noteSolutions(s); });
  openingAttempts = open.attempts;
  if (!open.enough)
    diagnostic("no opening board with " + std::to_string((pRows + 1) / 2) + " moves in " + std::to_string(open.attempts) +
               " deals: playing the one with the most (" + std::to_string(open.solutions.size()) + ")");
  layBoard(open.grid);
}

void Bejeweled::layBoard(const matchthree::Grid& kindsOfCells) {
  if (!pBoardGroup) return;
  // The old pictures are taken off the display before pPuzzle is refilled, as that drops the
  // pointers needed to find them.
  for (auto& row : pPuzzle)
    for (auto& gem : row)
      if (gem) removeDisplayObject(gem->image);
  // Starts empty and is filled cell by cell in createRandomGem(), together with pPuzzle.
  grid = matchthree::Grid(pRows, pColumns);
  pPuzzle.assign(static_cast<std::size_t>(pRows), std::vector<GemPtr>(static_cast<std::size_t>(pColumns)));
  for (int r = 1; r <= pRows; ++r)
    for (int c = 1; c <= pColumns; ++c)
      if (auto gem = createRandomGem(r, c, kindsOfCells.at(r, c))) {
        const pf::Point p = cellPoint(r, c);
        gem->image->x = p.x;
        gem->image->y = p.y;
      }
  pAnimating = false;
  pSelectedSquare.reset();
}

// Creates a gem of the given kind; only a kind outside 1 to `kinds` is replaced by a random one.
// It enters both `grid` and pPuzzle, but the caller has to position the picture.
Bejeweled::GemPtr Bejeweled::createRandomGem(int row, int column, int kind) {
  if (!pBoardGroup || row < 1 || column < 1 || row > pRows || column > pColumns) return nullptr;
  if (kind < 1 || kind > kinds) kind = pf::random().integer(1, kinds);
  auto gem = std::make_shared<Gem>();
  gem->pId = kind;
  gem->image = pf::newImage(pBoardGroup.get(), pResourcePath + "bejeweled/gem" + std::to_string(kind) + ".png", pBasePath,
                            kGemWidth, kGemHeight);
  if (!gem->image) {
    // A missing picture leaves a pale stand-in of the gem's size, still to be played.
    gem->image = std::make_shared<pf::Image>();
    gem->image->setSize(kGemWidth, kGemHeight);
    gem->image->fill = pf::Color{1, 1, 1, 0.5};
    pBoardGroup->insert(gem->image);
  }
  grid.set(row, column, kind);
  placeGem(gem, row, column);
  // The listener holds the gem weakly, since a shared pointer would keep a removed gem alive for
  // as long as the listener exists.
  std::weak_ptr<Gem> weak = gem;
  scope.addEventListener(gem->image, "touch", [this, weak](pf::Event& e) {
    auto g = weak.lock();
    return g ? onGemTouch(g, e) : true;
  });
  return gem;
}

void Bejeweled::cancelBoardTweens() {
  // The message and pulse tweens were also started through tween(), so this list covers them, and
  // their own ids only need to be forgotten.
  for (auto id : tweens_) scope.cancelTween(id);
  tweens_.clear();
  messageTweens_.clear();
  pulseTween_ = 0;
}

// Tweens of this game go through here so that their ids are collected; one started directly on the
// scope would be missed by cancelBoardTweens().
pf::TweenId Bejeweled::tween(const pf::ObjectPtr& obj, pf::TweenSpec spec) {
  spec.tag = "bejeweled";
  const pf::TweenId id = scope.transitionTo(obj, std::move(spec));
  tweens_.push_back(id);
  return id;
}

void Bejeweled::destroyPuzzle() {
  // Tweens go first: the end of a swap's glide starts a cascade, which must not happen while the
  // gems are being taken away.
  cancelBoardTweens();
  for (auto& text : pFloatingMessages) text->destroy();
  pFloatingMessages.clear();
  stars.clear();
  // The next cascade step and the completion are timers of their own, so that neither
  // forgets the other when the time runs out during a cascade.
  rounds.cancelEnd();
  scope.cancelTimer(cascadeTimer_);
  scope.cancelTimer(completionTimer_);
  cascadeTimer_ = completionTimer_ = 0;
  for (auto row = pPuzzle.rbegin(); row != pPuzzle.rend(); ++row)
    for (auto gem = row->rbegin(); gem != row->rend(); ++gem)
      if (*gem) removeDisplayObject((*gem)->image);
  pPuzzle.clear();
  grid = matchthree::Grid(pRows, pColumns);
  pSelectedSquare.reset();
  pAnimating = false;
  removeDisplayObject(pBoardGroup);
}

void Bejeweled::destroy() {
  // The board goes before the texts and the hint, so no tween or cascade timer is left that would
  // still reach for them.
  destroyPuzzle();
  stopClock();
  for (auto* item : {&pScoreText, &pTimeText, &pMessage})
    if (*item) {
      (*item)->destroy();
      item->reset();
    }
  if (pProgressBar) pProgressBar->destroy();
  pProgressBar.reset();
  hint = nullptr;
  afterDestroy();
}

}  // namespace nolu
