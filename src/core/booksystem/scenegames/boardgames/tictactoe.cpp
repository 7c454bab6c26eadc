/*
 * Plays noughts-and-crosses matches between the child and the computer on a 3 by 3 board of
 * invisible tap squares. build reads the layout and makes the hidden end screen and the hint;
 * nextIteration lays a fresh board for each match. A tap lays the user's counter and, unless that
 * ends the match, a timer brings the computer's reply; after either move checkEndGame asks the
 * rules for the outcome. pTurn and rounds.pGameFinished decide whether a tap counts, and
 * rounds.pTimer is the one slot shared by the reply, the end pause and the restart.
 */
#include "core/booksystem/scenegames/boardgames/tictactoe.h"

#include "core/booksystem/booknumber.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/libs/instructions/tap.h"
#include "platform/backdrop.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "platform/random.h"
#include "util/localize.h"

namespace nolu {

namespace {

using booklimits::kMaxCoordinate;
using tictactoe::Side;

double coordinate(const XmlNode& el, const char* name, double def) {
  return numberAttrIn(el, name, def, -kMaxCoordinate, kMaxCoordinate);
}
double size(const XmlNode& el, const char* name, double def) { return numberAttrIn(el, name, def, 0, kMaxCoordinate); }

std::string textOf(const XmlNode& el) {
  const std::string_view* v = el.value();
  return v ? std::string(*v) : std::string();
}

}  // namespace

TicTacToe::TicTacToe() { pGameModule = kModule; }

// Runs the same clean-up as an explicit destroy(), which may already have happened, so destroy()
// has to bear a second call.
TicTacToe::~TicTacToe() { destroy(); }

// Optional parts may be absent: a missing board or counter element is reported and the build goes
// on with the values already in the fields. Without any xml the end screen and hint are not made,
// which is why later methods test both for null.
pf::GroupPtr TicTacToe::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                              pf::BaseDir baseDir, SceneItem* parent) {
  beforeBuild(id, xml, resourcesPath, baseDir, parent);
  if (!xml) return pDisplayGroup;
  if (auto b = xml->child("board")) {
    boardLeft_ = coordinate(*b, "left", boardLeft_);
    boardTop_ = coordinate(*b, "top", boardTop_);
    cellWidth_ = size(*b, "cellwidth", cellWidth_);
    cellHeight_ = size(*b, "cellheight", cellHeight_);
    offset_ = size(*b, "offset", offset_);
  } else {
    diagnostic("no board element");
  }
  for (auto [name, file, w, h] : {std::tuple{"usercounter", &userFile_, &userW_, &userH_},
                                  std::tuple{"computercounter", &computerFile_, &computerW_, &computerH_}}) {
    if (auto el = xml->child(name)) {
      *file = textOf(*el);
      *w = size(*el, "width", 0);
      *h = size(*el, "height", 0);
    } else {
      diagnostic(std::string("no ") + name + " element");
    }
  }

  // The end screen darkens the whole screen wherever the item stands, and takes the taps.
  pDefeatScreen = pf::newGroup(pDisplayGroup.get());
  // The screen hangs in the display group, not the game group, shifted by half the area so that
  // its own origin is the area's top-left corner.
  pDefeatScreen->name = "defeatscreen";
  pDefeatScreen->x = -areaWidth / 2;
  pDefeatScreen->y = -areaHeight / 2;
  pf::newBackdrop(*pDefeatScreen, 0.8);
  if (auto el = xml->child("defeattext")) {
    pText = std::make_unique<SimpleTextItem>();
    pText->layer = layer;
    if (auto group = pText->build("defeattext", el, pResourcePath, pBasePath, this)) {
      group->name = "defeattext";
      pDefeatScreen->insert(group);
      // The default puts the text in the middle: with an area 1000 wide the screen stands at -500
      // and the text at 500 inside it, which is 0 in the display group.
      group->x = coordinate(*el, "left", areaWidth / 2);
      group->y = coordinate(*el, "top", areaHeight / 2);
    } else {
      // A text item that gave no group is dropped, so a non-null pText means there is a text to
      // change.
      pText.reset();
    }
    pLooseText = _().getTranslationFromXML(*el).value_or("");
  }
  if (auto el = xml->child("drawtext")) pDrawnText = _().getTranslationFromXML(*el).value_or("");
  pDefeatScreen->isVisible = false;

  instructions::TapOptions o;
  o.x = 100;
  o.y = 100;
  o.parent = pGameGroup.get();
  hint = setInstructions(std::make_shared<instructions::Tap>(o));
  if (hint) hint->hide();
  return pDisplayGroup;
}

// Returns a reference, so the empty answer is a static string that outlives the call.
const std::string& TicTacToe::endText() const {
  static const std::string none;
  return pText ? pText->pTextAsString : none;
}

void TicTacToe::nextIteration() {
  if (!pDisplayGroup) return;
  beforeNextIteration();
  if (pDefeatScreen) pDefeatScreen->isVisible = false;
  // A computer's move of an earlier match waits no longer.
  if (rounds.pTimer) scope.cancelTimer(rounds.pTimer);
  rounds.pTimer = 0;
  rounds.pGameFinished = false;
  pTurn = Side::User;
  // The old squares and counters are children of this group and leave the screen with it; the
  // records in pBoard are reset one by one below.
  if (pBoardGroup) pBoardGroup->removeSelf();
  pBoardGroup = pf::newGroup(pGameGroup.get());
  pBoardGroup->name = "board";
  // The group centres its contents: the cells span from the first centre to the last.
  const double stepX = cellWidth_ + offset_, stepY = cellHeight_ + offset_;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      auto& cell = pBoard[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      cell = CellRecord{};
      // Positions are relative to the middle cell, which lies at 0. With a width of 100 and an
      // offset of 10 the three columns stand at -110, 0 and 110.
      cell.x = (c - 1) * stepX - stepX;
      cell.y = (r - 1) * stepY - stepY;
      auto rect = pf::newRect(pBoardGroup.get(), cell.x, cell.y, cellWidth_, cellHeight_);
      rect->name = "cell" + std::to_string(r) + "_" + std::to_string(c);
      rect->alpha = 0;
      // The square is fully transparent but still has to receive taps.
      rect->isHitTestable = true;
      scope.addEventListener(rect, "tap", [this, r, c](pf::Event&) {
        onTapSquare(r, c);
        return true;
      });
    }
  pBoardGroup->x = boardLeft_;
  pBoardGroup->y = boardTop_;
  // The accuracy belongs to the current puzzle, so it is read again for each match; without a
  // puzzle the default applies.
  const XmlNodePtr& puzzle = puzzles.pCurrentPuzzle;
  pComputerAccuracy = puzzle ? static_cast<int>(wholeIn(numberAttr(*puzzle, "computeraccuracy", tictactoe::kDefaultAccuracy), 0, 100))
                             : tictactoe::kDefaultAccuracy;
  if (hint && hint->pDisplayGroup) {
    // The board's origin is the middle of its centre cell, so the hint group is placed there, then
    // raised above the new squares.
    hint->pDisplayGroup->x = pBoardGroup->x;
    hint->pDisplayGroup->y = pBoardGroup->y;
    pGameGroup->toFront(hint->pDisplayGroup.get());
    hint->startAnimation();
  }
  if (pDefeatScreen) pDisplayGroup->toFront(pDefeatScreen.get());
}

// Built afresh from the owners in pBoard at each call, so the rules have no second copy of the
// position to keep in step.
tictactoe::Board TicTacToe::board() const {
  tictactoe::Board b;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) b.set({r, c}, pBoard[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)].owner);
  return b;
}

void TicTacToe::layCounter(int row, int column, Side side) {
  auto& cell = pBoard[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  const bool user = side == Side::User;
  auto img = pf::newImage(pBoardGroup.get(), pResourcePath + (user ? userFile_ : computerFile_), pBasePath,
                          user ? userW_ : computerW_, user ? userH_ : computerH_);
  // The owner is recorded before the image is checked: if the picture can't be made, the move
  // still counts and the cell is no longer free.
  cell.owner = side;
  if (!img) return;
  img->name = user ? "usercounter" : "computercounter";
  img->x = cell.x;
  img->y = cell.y;
  // Starts at a tenth of its size, from which the tween below makes it spring up.
  img->xScale = img->yScale = 0.1;
  cell.counter = img;
  pf::TweenSpec pop;
  const double to = user ? kUserScale : 1;
  pop.set(pf::prop::xScale, to).set(pf::prop::yScale, to);
  pop.time = user ? kUserPopMs : kComputerPopMs;
  pop.easing = "outElastic";
  scope.transitionTo(img, std::move(pop));
}

void TicTacToe::onTapSquare(int row, int column) {
  // Taps are ignored after the end, during the computer's turn and on a taken cell. Passing the
  // turn at once, before the delayed reply, keeps a quick second tap from laying two counters.
  if (rounds.pGameFinished || pTurn != Side::User || !board().isFree({row, column})) return;
  pTurn = Side::Computer;
  layCounter(row, column, Side::User);
  playSound("chalk");
  // When raise returns false the method stops here without touching the game again, so no reply is
  // scheduled.
  if (!raise("gameOK")) return;
  // The hint has done its work for good.
  if (hint) {
    // The pointer is cleared before the instructions are destroyed, so later matches find null and
    // skip the hint.
    hint = nullptr;
    destroyInstructions();
  }
  checkEndGame();
  // checkEndGame has already put its own timer in rounds.pTimer when the match is over; scheduling
  // a reply then would overwrite it.
  if (!rounds.pGameFinished)
    rounds.pTimer = scope.performWithDelay(kComputerDelayMs, [this] {
      rounds.pTimer = 0;
      computersTurn();
    });
}

void TicTacToe::computersTurn() {
  if (rounds.pGameFinished) return;
  const auto cell = tictactoe::computerChoice(board(), pComputerAccuracy, pf::random());
  if (!cell) return;
  layCounter(cell->row, cell->column, Side::Computer);
  playSound("chalk");
  // The turn goes back before the end check, which is harmless for a finished match because
  // pGameFinished also blocks taps.
  pTurn = Side::User;
  checkEndGame();
}

void TicTacToe::checkEndGame() {
  if (rounds.pGameFinished) return;
  const auto outcome = tictactoe::checkEndGame(board());
  if (!outcome.finished) return;
  // Set before the animation starts, so the result is handled once and the board takes no more
  // taps while the end pause runs.
  rounds.pGameFinished = true;
  playEndGameAnimation(outcome);
}

void TicTacToe::playEndGameAnimation(const tictactoe::Outcome& outcome) {
  if (outcome.winner != Side::None) {
    // All counters are dimmed first and those on the winning line restored, which leaves only that
    // line bright. A draw has no line and dims nothing.
    for (auto& row : pBoard)
      for (auto& cell : row)
        if (cell.counter) cell.counter->alpha = 0.5;
    for (const auto& c : outcome.line)
      if (auto& counter = pBoard[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(c.column - 1)].counter)
        counter->alpha = 1;
  }
  // A win ends in gameCompleted after the pause; a loss or a draw goes to the end screen, which
  // starts the level again.
  if (outcome.winner == Side::User) {
    rounds.pTimer = scope.performWithDelay(kEndDelayMs, [this] {
      rounds.pTimer = 0;
      raise("gameCompleted");
    });
    return;
  }
  const bool isDraw = outcome.winner == Side::None;
  rounds.pTimer = scope.performWithDelay(kEndDelayMs, [this, isDraw] {
    rounds.pTimer = 0;
    defeatAnimation1(isDraw);
  });
}

void TicTacToe::defeatAnimation1(bool isDraw) {
  // Only a loss raises gameKO and plays the fanfare; a draw shows its text without either. If
  // raise returns false, neither the end screen nor the restart follows.
  if (!isDraw) {
    if (!raise("gameKO")) return;
    playSound("defeatfanfare");
  }
  if (pText) pText->changeText(isDraw ? pDrawnText : pLooseText);
  if (pDefeatScreen) {
    pDefeatScreen->isVisible = true;
    pDisplayGroup->toFront(pDefeatScreen.get());
  }
  rounds.pTimer = scope.performWithDelay(kRestartDelayMs, [this] {
    rounds.pTimer = 0;
    // Starts the same level again, so a lost or drawn match is replayed.
    startGame(pLevel);
  });
}

// The text item is destroyed and the group references dropped before the base's afterDestroy. Each
// step accepts what is already null.
void TicTacToe::destroy() {
  hint = nullptr;
  if (pText) {
    pText->destroy();
    pText.reset();
  }
  pBoardGroup.reset();
  pDefeatScreen.reset();
  afterDestroy();
}

}  // namespace nolu
