/*
 * Plays a tracing game: pictures drawn at random form a series, which is shown beside a board that
 * hides the same series, and a finger's path over the squares is compared with it. build prepares
 * the touch layer and the hint, and nextIteration then lays a fresh series and board. Touches
 * gather picture numbers in pTouchedWord while tracing_ is set, and onGameGroupTouch judges them
 * when the finger lifts. A right trace leads to endGame, which schedules the next round or the
 * completion event; a wrong one clears the board for another try. pSolution and the squares'
 * pIconId must come from the same round for the comparison to hold.
 */
#include "core/booksystem/scenegames/boardgames/crossimages.h"

#include "core/booksystem/booknumber.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/names.h"
#include "platform/random.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

using booklimits::kMaxCoordinate;

constexpr const char* kSquareImage = "tetris/piecebase.png";

}  // namespace

CrossImages::CrossImages() { pGameModule = kModule; }

// destroy runs here while the squares and the hint pointer still exist; the base destructor then
// calls afterDestroy again, which copes with members already reset.
CrossImages::~CrossImages() { destroy(); }

pf::GroupPtr CrossImages::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                                pf::BaseDir baseDir, SceneItem* parent) {
  beforeBuild(id, xml, resourcesPath, baseDir, parent);
  if (xml) {
    if (auto board = xml->child("board")) {
      squareWidth = numberAttrIn(*board, "squarewidth", squareWidth, 1, 1000);
      squareHeight = numberAttrIn(*board, "squareheight", squareHeight, 1, 1000);
      boardAt = {numberAttrIn(*board, "left", 0, -kMaxCoordinate, kMaxCoordinate),
                 numberAttrIn(*board, "top", 0, -kMaxCoordinate, kMaxCoordinate)};
    } else {
      diagnostic("no board element");
    }
  }
  // A lift anywhere on the game ends the trace; the runtime's "touchLifted" below also hears
  // a finger lifted outside it.
  auto area = pf::newRect(pGameGroup.get(), areaWidth / 2, areaHeight / 2, areaWidth, areaHeight);
  area->name = "touchlayer";
  area->isVisible = false;
  area->isHitTestable = true;
  scope.addEventListener(area, "touch", [this](pf::Event& e) {
    if (e.phase == pf::phase::ended || e.phase == pf::phase::cancelled) onGameGroupTouch();
    return true;
  });
  // One lift can reach both listeners. The first call clears tracing_, so the second returns at
  // once and the trace is judged a single time.
  scope.addRuntimeListener("touchLifted", [this](pf::Event&) {
    onGameGroupTouch();
    return false;
  });
  instructions::DragOptions o;
  // Both ends are placeholders until nextIteration knows where the series lies and calls
  // changePositions.
  o.from = instructions::HintPoint{100, 100};
  o.to = instructions::HintPoint{100, 100};
  o.duration = 500;
  o.parent = pGameGroup.get();
  // The base owns the hint; this raw pointer has to be set to null before destroyInstructions or
  // afterDestroy releases it.
  hint = setInstructions(std::make_shared<instructions::Drag>(o));
  return pDisplayGroup;
}

std::shared_ptr<pf::Image> CrossImages::picture(pf::Group* parent, int number, double x, double y) {
  // At 0.8 of the square a picture leaves a margin of a tenth on each side: an 80 wide square
  // holds a 64 wide picture with 8 left and right.
  auto img = pf::newImage(parent, pResourcePath + "mahjong/token" + std::to_string(number) + ".png", pBasePath,
                          squareWidth * 0.8, squareHeight * 0.8);
  if (img) {
    img->x = x;
    img->y = y;
  }
  return img;
}

void CrossImages::nextIteration() {
  if (!pDisplayGroup) return;
  // This moves the puzzle cursor, so it has to run before pCurrentPuzzle is read below.
  beforeNextIteration();
  // The shrinking tween of a solved series ends at 500 + 300 = 800 ms, while the next round is
  // asked for after kNextMs, 500. It can still be running here and is cancelled before its group
  // goes.
  for (auto id : seriesTweens_) scope.cancelTween(id);
  seriesTweens_.clear();
  removeDisplayObject(pWordToFind);
  removeDisplayObject(pBoard);
  pSquares.clear();
  pSolution.clear();
  placement.reset();
  tracing_ = false;
  pTouchedWord.clear();
  // A step still waiting from the previous round is dropped, so it cannot replace the new board
  // later.
  rounds.cancelEnd();
  const XmlNodePtr puzzle = puzzles.pCurrentPuzzle;
  if (!puzzle) {
    // Nothing to lay: the game's display stays empty.
    diagnostic("no puzzle for level " + std::to_string(pLevel.value_or(1)) + ": no board");
    return;
  }
  pRows = wholeIn(numberAttr(*puzzle, "rows", 0), 1, wordsearch::kMaxSide);
  pColumns = wholeIn(numberAttr(*puzzle, "columns", 0), 1, wordsearch::kMaxSide);
  const int n = wordsearch::seriesLength(wholeIn(numberAttr(*puzzle, "serielength", 1), 1, wordsearch::kMaxSide), pRows, pColumns);
  const bool diagonal = numberAttr(*puzzle, "diagonalallowed", 0) == 1, reverse = numberAttr(*puzzle, "reverseallowed", 0) == 1;

  // The series above the board.
  pWordToFind = pf::newGroup(pGameGroup.get());
  pWordToFind->name = "series";
  pWordToFind->anchorChildren = true;
  pWordToFind->x = kSeriesX;
  pWordToFind->y = kSeriesY;
  for (int i = 1; i <= n; ++i) {
    // Each draw is independent, so a series such as 3, 3, 7 with a repeated picture is possible.
    const int number = pf::random().integer(1, wordsearch::kPictures);
    pSolution.push_back(number);
    auto cell = pf::newGroup(pWordToFind.get());
    cell->name = "series" + std::to_string(i);
    const double x = (i - 1) * squareWidth;
    if (auto back = pf::newImage(cell.get(), pResourcePath + kSquareImage, pBasePath, squareWidth, squareHeight)) back->x = x;
    picture(cell.get(), number, x, 0);
  }

  // The board.
  pBoard = pf::newGroup(pGameGroup.get());
  pBoard->name = "board";
  pBoard->anchorChildren = true;
  pBoard->x = boardAt.x;
  pBoard->y = boardAt.y;
  // Rows and columns count from 1 but the vectors from 0: the square at row 3, column 5 is
  // pSquares[2][4].
  pSquares.assign(static_cast<std::size_t>(pRows), {});
  std::vector<wordsearch::Cell> starts;
  for (int r = 1; r <= pRows; ++r)
    for (int c = 1; c <= pColumns; ++c) {
      auto s = std::make_shared<Square>();
      s->pRow = r;
      s->pColumn = c;
      s->group = pf::newGroup(pBoard.get());
      s->group->name = "square" + std::to_string(r) + "_" + std::to_string(c);
      s->group->x = (c - 1) * squareWidth;
      s->group->y = (r - 1) * squareHeight;
      s->image = pf::newImage(s->group.get(), pResourcePath + kSquareImage, pBasePath, squareWidth, squareHeight);
      if (!s->image) {
        // Without the picture a plain rectangle, 76 by 76 for the default size, keeps the square
        // visible and touchable. s->image stays null, which tint checks for.
        auto stand = pf::newRect(s->group.get(), 0, 0, squareWidth - 4, squareHeight - 4);
        stand->fill = pf::Color{1, 1, 1, 1};
      }
      // The listener holds the square weakly, so clearing pSquares really frees it; a late touch
      // then finds nothing and returns false.
      std::weak_ptr<Square> weak = s;
      scope.addEventListener(s->group, "touch", [this, weak](pf::Event& e) {
        auto sq = weak.lock();
        return sq ? onTouchSquare(sq, e) : false;
      });
      pSquares[static_cast<std::size_t>(r - 1)].push_back(s);
      starts.push_back({r, c});
    }

  // The series laid over the start cells in a shuffled order, then the rest filled.
  wordsearch::Grid grid(pRows, pColumns);
  // The series goes in before fill, which completes the grid around it. When no placement results,
  // the board is still filled and shown, but the hint is not started.
  placement = wordsearch::placeSeries(grid, pSolution, TableHelper::unsortTable(starts), wordsearch::directions(diagonal, reverse),
                                      [](std::vector<wordsearch::Step>& steps) { steps = TableHelper::unsortTable(steps); });
  wordsearch::fill(grid, [] { return pf::random().integer(1, wordsearch::kPictures); });
  for (auto& row : pSquares)
    for (auto& s : row) {
      s->pIconId = grid.at({s->pRow, s->pColumn});
      s->pIcon = picture(s->group.get(), s->pIconId, 0, 0);
    }
  rounds.pGameFinished = false;
  // hint is null from the first right trace on, so later rounds run without it.
  if (hint && placement && !placement->cells.empty()) {
    // The hint lies in the game group; its glide runs over the series' first and last squares.
    auto centreOf = [this](wordsearch::Cell c) {
      // The squares lie inside pBoard, which has its own position and anchoring, so the point goes
      // through content coordinates to reach the game group's.
      const auto& g = pSquares[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(c.column - 1)]->group;
      const pf::Point p = g->localToContent(0, 0);
      return pGameGroup->contentToLocal(p.x, p.y);
    };
    hint->changePositions(centreOf(placement->cells.front()), centreOf(placement->cells.back()));
    hint->startAnimation();
    if (hint->pDisplayGroup) pGameGroup->toFront(hint->pDisplayGroup.get());
  }
}

void CrossImages::tint(Square& s, pf::Color c) {
  if (s.image) s.image->fill = c;
  if (s.pIcon) s.pIcon->fill = c;
}

bool CrossImages::onTouchSquare(const SquarePtr& square, pf::Event& e) {
  // Between a solved round and the next board, touches are taken but change nothing.
  if (rounds.pGameFinished) return true;
  if (e.phase == pf::phase::began) {
    // A new trace begins with this square.
    tracing_ = true;
    pTouchedWord = {square->pIconId};
    square->pTouched = true;
    tint(*square, kTraceTint);
    if (hint) hint->hide();
  } else if (e.phase == pf::phase::moved) {
    // A finger resting on a square sends many moved events; pTouched lets the square count once.
    // Passing over pictures 4, 4 and 7 on three squares gives {4, 4, 7}, however slowly the finger
    // goes.
    if (tracing_ && !square->pTouched) {
      square->pTouched = true;
      tint(*square, kTraceTint);
      pTouchedWord.push_back(square->pIconId);
    }
  } else if (e.phase == pf::phase::ended || e.phase == pf::phase::cancelled) {
    onGameGroupTouch();
  }
  return true;
}

void CrossImages::clearTrace() {
  for (auto& row : pSquares)
    for (auto& s : row) {
      s->pTouched = false;
      tint(*s, pf::Color{1, 1, 1, 1});
    }
}

void CrossImages::onGameGroupTouch() {
  if (!tracing_ || rounds.pGameFinished) return;
  tracing_ = false;
  // Picture numbers are compared, not positions, so another path that yields the same numbers is
  // judged the same way.
  if (wordsearch::judge(pTouchedWord, pSolution)) {
    if (pWordToFind) {
      pWordToFind->xScale = pWordToFind->yScale = 0.2;
      pf::TweenSpec pop;
      pop.set(pf::prop::xScale, 1.1).set(pf::prop::yScale, 1.1);
      pop.time = 500;
      pop.easing = "outElastic";
      seriesTweens_.push_back(scope.transitionTo(pWordToFind, std::move(pop)));
      pf::TweenSpec away;
      away.set(pf::prop::xScale, 0.0001).set(pf::prop::yScale, 0.0001).set(pf::prop::alpha, 0);
      away.time = 300;
      // The delay equals the pop's 500 ms, so shrinking starts as growing ends and the two do not
      // fight over the scale.
      away.delay = 500;
      seriesTweens_.push_back(scope.transitionTo(pWordToFind, std::move(away)));
    }
    playSound("gameok");
    hint = nullptr;
    destroyInstructions();
    endGame();
    return;
  }
  playSound("wrong");
  // A listener may have ended the game, in which case no member may be touched any more.
  if (!raise("gameKO")) return;
  if (hint) hint->startAnimation();
  clearTrace();
}

void CrossImages::endGame() {
  // Set before the event and the wait, so touches arriving meanwhile cannot start or judge another
  // trace.
  rounds.pGameFinished = true;
  if (pBoard) stars.show(pGameGroup.get(), {pBoard->x, pBoard->y});
  // Unlike goodAnswer in the base, the last round raises no gameIterationOK; gameCompleted follows
  // after the delay instead.
  if (!rounds.isLast()) {
    playSound("gameok");
    if (!raise("gameIterationOK", {{"iteration", rounds.pIteration}, {"maxiterations", rounds.pIterations}})) return;
  } else {
    playSound("gamecompleted");
  }
  rounds.endAfter(
      kNextMs, [this] { nextIteration(); }, [this] { raise("gameCompleted"); });
}

void CrossImages::destroy() {
  if (!pDisplayGroup) return;
  pSquares.clear();
  // afterDestroy destroys the hint itself, so the borrowed pointer is dropped first.
  hint = nullptr;
  afterDestroy();
}

}  // namespace nolu
