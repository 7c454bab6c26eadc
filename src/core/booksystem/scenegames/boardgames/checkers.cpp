/*
 * Shows a draughts board as pictures and drives its turns, leaving the question of which moves are
 * legal to the rules code. pBoard is the working record of the position, and rules() turns it into
 * a plain board when a turn begins. nextTurn passes the turn, then either lights the squares white
 * may play or picks a move for black. Both ways lead to moveCounter, whose last glide calls
 * nextTurn again, until a side without moves brings endGame. build has to run before
 * nextIteration, which lays the counters and starts the first turn.
 */
#include "core/booksystem/scenegames/boardgames/checkers.h"

#include <algorithm>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/stage.h"
#include "platform/backdrop.h"
#include "platform/displayconfig.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "platform/random.h"
#include "platform/text.h"
#include "util/localize.h"

namespace nolu {

namespace {

using booklimits::kMaxCoordinate;
using checkers::Color;

std::string textOf(const XmlNode& el) {
  const std::string_view* v = el.value();
  return v ? std::string(*v) : std::string();
}

constexpr pf::Color kLight{0.984375f, 0.97265625f, 0.8046875f, 1}, kDark{0.2f, 0.2f, 0.2f, 1};

}  // namespace

Checkers::Checkers() { pGameModule = kModule; }

// The frame spans stage rows 109.5 to 886.5, and a band holding all of that leaves the layout
// alone. For a band of 150 to 850 the scale is (700 - 16) / 777, about 0.88, and the shift is 500
// - 498 = 2. The lower clamp keeps the scale positive when the band is smaller than its margins.
Checkers::FrameFit Checkers::fitFrame(double bandTop, double bandBottom) {
  if (kFrameY - kFrameHeight / 2 >= bandTop && kFrameY + kFrameHeight / 2 <= bandBottom) return {};
  FrameFit fit;
  fit.scale = std::clamp((bandBottom - bandTop - 2 * kFrameMargin) / kFrameHeight, 0.1, 1.0);
  fit.shiftY = (bandTop + bandBottom) / 2 - kFrameY;
  return fit;
}

Checkers::~Checkers() { destroy(); }

// Creates the squares and the frame but no counters; those come with nextIteration, which needs
// the picture names and sizes read here.
pf::GroupPtr Checkers::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                             pf::BaseDir baseDir, SceneItem* parent) {
  beforeBuild(id, xml, resourcesPath, baseDir, parent);
  double left = 300, top = 300;
  if (xml) {
    if (auto b = xml->child("board")) {
      cellSize_ = numberAttrIn(*b, "cellsize", cellSize_, 1, 1000);
      left = numberAttrIn(*b, "left", left, -kMaxCoordinate, kMaxCoordinate);
      top = numberAttrIn(*b, "top", top, -kMaxCoordinate, kMaxCoordinate);
    }
    for (auto [name, file, w, h] : {std::tuple{"whitecounter", &whiteFile_, &whiteW_, &whiteH_},
                                    std::tuple{"blackcounter", &blackFile_, &blackW_, &blackH_}}) {
      if (auto el = xml->child(name)) {
        *file = textOf(*el);
        *w = numberAttrIn(*el, "width", 0, 0, kMaxCoordinate);
        *h = numberAttrIn(*el, "height", 0, 0, kMaxCoordinate);
      } else {
        diagnostic(std::string("no ") + name + " element");
      }
    }
  }
  // The squares are laid about the board group's origin, which stands at the board's centre.
  pBoardGroup = pf::newGroup(pGameGroup.get());
  pBoardGroup->name = "board";
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      Square& s = square(r, c);
      s.pRow = r;
      s.pColumn = c;
      s.boardColor = (r + c) % 2 == 0 ? kLight : kDark;
      // Taking 4.5 off centres the eight cells on the group's origin: column 1 lies at -3.5 cells
      // and column 8 at +3.5.
      s.rect = pf::newRect(pBoardGroup.get(), (c - 4.5) * cellSize_, (r - 4.5) * cellSize_, cellSize_, cellSize_);
      s.rect->name = "square" + std::to_string(r) + "_" + std::to_string(c);
      s.rect->fill = s.boardColor;
    }
  // A wide screen shows less of the stage's height than the frame needs.
  const pf::DisplayConfig& display = pf::engine().display();
  // The screen's top edge is turned into a stage row, since fitFrame compares it with kFrameY.
  const double bandTop = display.screenOriginY - stage::layerY();
  const FrameFit fit = fitFrame(bandTop, bandTop + display.actualContentHeight);
  // The board's offset from the frame's centre shrinks by the same factor as the frame, so the
  // squares stay in place inside it. With a scale of 1 and no shift this gives exactly left and
  // top.
  pBoardGroup->x = kFrameX + fit.scale * (left - kFrameX);
  pBoardGroup->y = kFrameY + fit.shiftY + fit.scale * (top - kFrameY);
  pBoardGroup->xScale = pBoardGroup->yScale = fit.scale;
  if (auto frame = pf::newImage(pGameGroup.get(), pResourcePath + "checkers/frame.png", pBasePath, kFrameWidth, kFrameHeight)) {
    frame->name = "frame";
    frame->x = kFrameX;
    frame->y = kFrameY + fit.shiftY;
    frame->xScale = frame->yScale = fit.scale;
  }
  pDefeatScreen = newMessageScreen("defeatscreen", "defeattext", "YOU LOST!", areaWidth / 2, areaHeight / 2);
  return pDisplayGroup;
}

// Draws a counter at the square's centre and makes it that square's occupant. The crown picture is
// made for soldiers too, but hidden, so crowning only has to show it; crown stays null if the
// picture could not be made.
Checkers::CounterPtr Checkers::newCounter(Color color, Square& on) {
  auto c = std::make_shared<Counter>();
  c->pColor = color;
  c->group = pf::newGroup(pBoardGroup.get());
  c->group->name = color == Color::White ? "whitecounter" : "blackcounter";
  const bool white = color == Color::White;
  pf::newImage(c->group.get(), pResourcePath + (white ? whiteFile_ : blackFile_), pBasePath, white ? whiteW_ : blackW_,
               white ? whiteH_ : blackH_);
  if (auto crownImg = pf::newImage(c->group.get(), pResourcePath + "checkers/crown.png", pBasePath, white ? whiteW_ : blackW_,
                                   white ? whiteH_ : blackH_)) {
    // On a white counter the crown is drawn dark.
    if (white) crownImg->fill = pf::Color{0, 0, 0, 1};
    crownImg->isVisible = false;
    c->crown = crownImg;
  }
  c->group->x = on.rect->x;
  c->group->y = on.rect->y;
  on.pCounter = c;
  return c;
}

// Replaces every counter on the board. Old pictures are taken off the display before their
// counters are dropped, as the group would otherwise go on showing them. Queens appear crowned
// without the sound or event that crown() gives. Tap listeners are left as they are, which is why
// resetBoard removes them first.
void Checkers::layBoard(const checkers::Board& board) {
  for (auto& row : pBoard)
    for (auto& s : row) {
      if (s.pCounter && s.pCounter->group) s.pCounter->group->removeSelf();
      s.pCounter.reset();
      s.pOptions.clear();
    }
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      const checkers::Piece p = board.at({r, c});
      if (p.color == Color::None) continue;
      auto counter = newCounter(p.color, square(r, c));
      if (p.queen) {
        counter->queen = true;
        if (counter->crown) counter->crown->isVisible = true;
      }
    }
  resetBoardColors();
}

void Checkers::resetBoard() {
  destroyTouchListeners();
  layBoard(checkers::Board::start());
}

// Takes a snapshot of pBoard for the rules. A captured counter stays in its square until its fade
// ends, so the snapshot is right only once a move has come to rest.
checkers::Board Checkers::rules() const {
  checkers::Board b;
  for (const auto& row : pBoard)
    for (const auto& s : row)
      if (s.pCounter) b.set({s.pRow, s.pColumn}, {s.pCounter->pColor, s.pCounter->queen});
  return b;
}

void Checkers::nextIteration() {
  if (!pDisplayGroup) return;
  if (pDefeatScreen) pDefeatScreen->isVisible = false;
  moving_ = false;
  resetBoard();
  // nextTurn switches sides before anything else, so starting from black gives white the first
  // move.
  pTurn = Color::Black;
  beforeNextIteration();
  nextTurn();
  if (pDefeatScreen) pGameGroup->toFront(pDefeatScreen.get());
}

// Options of the previous turn are wiped from all squares before the new ones are moved in, so a
// square that is not playable has none. The pointers in pPlayableSquares stay good because pBoard
// is a fixed array inside this object.
void Checkers::nextTurn() {
  pTurn = checkers::enemyOf(pTurn);
  pPlayableSquares.clear();
  for (auto& row : pBoard)
    for (auto& s : row) s.pOptions.clear();
  for (auto& p : checkers::getPlayableSquares(rules(), pTurn)) {
    Square& s = square(p.square.row, p.square.column);
    s.pOptions = std::move(p.options);
    pPlayableSquares.push_back(&s);
  }
  // No playable square means the side to move has lost, so the winner is its opponent.
  if (pPlayableSquares.empty()) return endGame(checkers::enemyOf(pTurn));
  if (pTurn == Color::White) return highLightPlayableSquares();
  auto& rng = pf::random();
  // The square is drawn first and then one of its options, so a counter with many options is no
  // likelier to be chosen than one with a single option. The draws count from 1, hence the 1 taken
  // off for the index.
  Square& from = *pPlayableSquares[static_cast<std::size_t>(rng.integer(1, static_cast<int>(pPlayableSquares.size())) - 1)];
  const auto& option = from.pOptions[static_cast<std::size_t>(rng.integer(1, static_cast<int>(from.pOptions.size())) - 1)];
  const auto moves = option.moves;
  moveCounter(from, moves);
}

// A square holds at most one tap listener: an earlier one is removed first, so a tap cannot run
// two actions. The id is kept in s.tap for destroyTouchListeners, where 0 means none.
void Checkers::makeTappable(Square& s, std::function<void()> fn) {
  if (s.tap) scope.removeEventListener(s.tap);
  s.tap = scope.addEventListener(s.rect, "tap", [fn = std::move(fn)](pf::Event&) {
    fn();
    return true;
  });
}

void Checkers::destroyTouchListeners() {
  for (auto& row : pBoard)
    for (auto& s : row)
      if (s.tap) {
        scope.removeEventListener(s.tap);
        s.tap = 0;
      }
}

void Checkers::setSquareColor(Square& s, pf::Color color) {
  if (s.rect) s.rect->fill = color;
}

void Checkers::resetBoardColors() {
  for (auto& row : pBoard)
    for (auto& s : row) setSquareColor(s, s.boardColor);
}

void Checkers::highLightPlayableSquares() {
  destroyTouchListeners();
  for (Square* s : pPlayableSquares) {
    setSquareColor(*s, pPlayableColor);
    makeTappable(*s, [this, s] { highlightMove(*s); });
  }
}

// Shows where the chosen counter can go. The board is first put back to its state at the start of
// the choice, so the ends of a counter chosen earlier lose their colour and taps, while the other
// playable counters can still be picked. For a soldier's single capture, the enemy's square gets
// pHighLightColor and the landing gets pEndMoveColor and a tap.
void Checkers::highlightMove(Square& chosen) {
  playSound("snap");
  destroyTouchListeners();
  resetBoardColors();
  highLightPlayableSquares();
  setSquareColor(chosen, pHighLightColor);
  const checkers::Piece mover{chosen.pCounter ? chosen.pCounter->pColor : Color::None, chosen.pCounter && chosen.pCounter->queen};
  std::vector<Square*> ends;
  for (const auto& option : chosen.pOptions)
    for (std::size_t i = 0; i < option.moves.size(); ++i) {
      Square& s = square(option.moves[i].row, option.moves[i].column);
      if (!checkers::isEndStep(mover, option, i)) {
        // A square already an end of an earlier option keeps its colour.
        if (std::find(ends.begin(), ends.end(), &s) == ends.end()) setSquareColor(s, pHighLightColor);
        continue;
      }
      setSquareColor(s, pEndMoveColor);
      // Where two options end on one square, the tap plays the first.
      if (std::find(ends.begin(), ends.end(), &s) != ends.end()) continue;
      ends.push_back(&s);
      Square* from = &chosen;
      // A queen may stop partway, so each end plays just the steps up to itself.
      const auto moves = checkers::movesUpTo(option, i);
      makeTappable(s, [this, from, moves] { moveCounter(*from, moves); });
    }
}

// The crown's visibility doubles as the mark that the crowning was announced: moveCounter calls
// this after every move of a queen, but the sound and event come once.
void Checkers::crown(Counter& c) {
  if (c.crown && !c.crown->isVisible) {
    c.crown->isVisible = true;
    playSound("queenconversion");
    raise(c.pColor == Color::White ? "gameOK" : "gameKO");
  }
}

// Updates pBoard at once for the mover and lets the pictures follow. Step i glides from i * 500
// ms: for a capture of two steps, the enemy fades from 250 to 350 ms, the second glide starts at
// 500 and the turn passes at 1000. Captured counters have thus left pBoard before nextTurn reads
// it.
void Checkers::moveCounter(Square& from, const std::vector<checkers::Step>& moves) {
  if (moves.empty() || !from.pCounter) return;
  const bool white = from.pCounter->pColor == Color::White;
  if (white) playSound("snap");
  destroyTouchListeners();
  resetBoardColors();
  moving_ = true;
  CounterPtr counter = from.pCounter;
  from.pCounter.reset();
  Square& target = square(moves.back().row, moves.back().column);
  target.pCounter = counter;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    Square& s = square(moves[i].row, moves[i].column);
    const double start = static_cast<double>(i) * kStepMs;
    pf::TweenSpec glide;
    glide.set(pf::prop::x, s.rect->x).set(pf::prop::y, s.rect->y);
    glide.time = kStepMs;
    glide.delay = start;
    glide.easing = "inOutQuad";
    const bool last = i + 1 == moves.size();
    if (last)
      glide.onComplete = [this, counter] {
        moving_ = false;
        Square* on = nullptr;
        for (auto& row : pBoard)
          for (auto& sq : row)
            if (sq.pCounter == counter) on = &sq;
        // Crowning waits for the end of the whole move, so a counter plays its move out with the
        // rank it started with.
        if (on && !counter->queen && checkers::isCrowningRow(counter->pColor, on->pRow)) counter->queen = true;
        if (counter->queen) crown(*counter);
        // crown() raises an event, and the next turn is skipped if the display group is gone
        // afterwards.
        if (!pDisplayGroup) return;
        nextTurn();
      };
    scope.transitionTo(counter->group, std::move(glide));
    // The last square already holds the mover itself, which must not be taken for a captured
    // counter.
    if (last || !s.pCounter) continue;
    // A captured counter fades as the mover passes over it.
    CounterPtr eaten = s.pCounter;
    if (!raise(white ? "gameOK" : "gameKO")) return;
    Square* on = &s;
    pf::TweenSpec fade;
    fade.set(pf::prop::alpha, 0);
    fade.time = kEatMs;
    fade.delay = kEatDelayMs + start;
    fade.onStart = [this] { playSound("eatcounter"); };
    fade.onComplete = [on, eaten] {
      // The square is emptied only if it still holds the counter that faded, so one laid there
      // meanwhile survives.
      if (on->pCounter == eaten) on->pCounter.reset();
      if (eaten->group) eaten->group->removeSelf();
    };
    scope.transitionTo(eaten->group, std::move(fade));
  }
}

// Either outcome waits a second, so the final position can be seen. The timer's id is cleared
// before the follow-up runs, because showDefeatScreen stores a new one in the same field.
void Checkers::endGame(Color winner) {
  if (winner == Color::White) {
    rounds.pTimer = scope.performWithDelay(kEndDelayMs, [this] {
      rounds.pTimer = 0;
      raise("gameCompleted");
    });
    return;
  }
  rounds.pTimer = scope.performWithDelay(kEndDelayMs, [this] {
    rounds.pTimer = 0;
    showDefeatScreen();
  });
}

void Checkers::showDefeatScreen() {
  if (!raise("gameKO")) return;
  if (pDefeatScreen) {
    pDefeatScreen->isVisible = true;
    pGameGroup->toFront(pDefeatScreen.get());
  }
  playSound("defeatfanfare");
  rounds.pTimer = scope.performWithDelay(kNewGameMs, [this] {
    rounds.pTimer = 0;
    nextIteration();
  });
}

// Also run by the destructor, so it has to cope with a second call: clearing and resetting what is
// already empty does nothing. Resetting the squares drops their counters, rectangles and listener
// ids; the base's own cleanup comes last.
void Checkers::destroy() {
  pPlayableSquares.clear();
  for (auto& row : pBoard)
    for (auto& s : row) s = Square{};
  pBoardGroup.reset();
  pDefeatScreen.reset();
  afterDestroy();
}

}  // namespace nolu
