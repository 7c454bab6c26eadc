#include "core/booksystem/scenegames/boardgames/boardscript.h"

#include "core/booksystem/scenegames/boardgames/bejeweled.h"
#include "core/booksystem/scenegames/boardgames/checkers.h"
#include "core/booksystem/scenegames/boardgames/crossimages.h"
#include "core/booksystem/scenegames/boardgames/mahjong.h"
#include "core/booksystem/scenegames/boardgames/tangramtetris.h"
#include "core/booksystem/scenes/bookscene.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"

namespace nolu {

namespace {

// The game of that kind in the book scene shown, if any.
template <class Game>
Game* shownGame() {
  auto* scene = dynamic_cast<BookScene*>(pf::engine().scenes().currentScene());
  if (!scene) return nullptr;
  for (const auto& layer : scene->layers())
    for (const auto& item : layer->pItems)
      if (auto* game = dynamic_cast<Game*>(item.get())) return game;
  return nullptr;
}

// The match-three game of the book scene shown, if any.
Bejeweled* shownMatchThree() { return shownGame<Bejeweled>(); }

constexpr int kMoveBoundMs = 30000, kFrameStepMs = 100;

template <class Game>
Game* shownBoardGame() {
  return shownGame<Game>();
}

}  // namespace

void registerBoardScriptCommands() {
  // One finger glides over the squares of the word search's hidden series, first to last: the
  // series lies in a straight line, so the glide passes over every square of it in turn.
  pf::addScriptCommand("trace-series", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 1 || !c.number(0, ms)) return c.fail("trace-series needs MS");
    auto* game = shownBoardGame<CrossImages>();
    if (!game) return c.fail("no word search shown");
    if (!game->placement || game->placement->cells.empty()) return c.fail("no series laid on the board");
    auto square = [&](nolu::wordsearch::Cell cell) {
      return game->pSquares[static_cast<std::size_t>(cell.row - 1)][static_cast<std::size_t>(cell.column - 1)];
    };
    const auto first = square(game->placement->cells.front()), last = square(game->placement->cells.back());
    pf::scriptDrag(pf::contentCentre(*first->group), pf::contentCentre(*last->group), ms);
    return pf::ScriptStatus::Continue;
  });
  // Each piece still waiting beside the tetromino board goes, by the finger, to the first place
  // of the board as it stands that its shape fits.
  pf::addScriptCommand("fill-holes", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 1 || !c.number(0, ms)) return c.fail("fill-holes needs MS");
    auto* game = shownBoardGame<TangramTetris>();
    if (!game) return c.fail("no tetromino game shown");
    if (!game->pPuzzleRepresentation) return c.fail("no tetromino board shown");
    const auto pieces = game->pPieces;
    for (const auto& piece : pieces) {
      if (piece->onBoard()) continue;
      const auto places = nolu::tetromino::fits(game->pPuzzle, piece->type);
      if (places.empty()) return c.fail(piece->group->name + " fits nowhere on the board");
      if (piece->pCells.empty()) return c.fail(piece->group->name + " has no cell to take");
      // The finger goes down on the piece's first cell and moves its origin onto the place.
      const pf::Point from = pf::contentCentre(*piece->pCells.front());
      const pf::Point origin = piece->group->localToContent(0, 0), to = game->cellContentPoint(places.front());
      pf::scriptDrag(from, {from.x + to.x - origin.x, from.y + to.y - origin.y}, ms);
      if (shownBoardGame<TangramTetris>() != game) return pf::ScriptStatus::Continue;  // the scene moved on
      if (!piece->onBoard()) return c.fail(piece->group->name + " was not laid on the board");
    }
    return pf::ScriptStatus::Continue;
  });

  pf::addScriptCommand("match-move", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 1 || !c.number(0, ms)) return c.fail("match-move needs MS");
    auto* game = shownMatchThree();
    if (!game) return c.fail("no match-three game shown");
    const auto solutions = game->solutions();
    if (solutions.empty()) return c.fail("the board has no move that makes a run");
    const auto& s = solutions.front();
    auto gem = game->gemAt(s.gem.row, s.gem.column);
    auto onto = game->gemAt(s.target.row, s.target.column);
    if (!gem || !onto) return c.fail("a gem of the move is missing");
    // The finger goes down on the gem and slides onto its neighbour, as a child swaps them.
    pf::scriptDrag(pf::contentCentre(*gem->image), pf::contentCentre(*onto->image), ms);
    return pf::ScriptStatus::Continue;
  });
  pf::addScriptCommand("checkers-move", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 1 || !c.number(0, ms)) return c.fail("checkers-move needs MS");
    auto* game = shownGame<Checkers>();
    if (!game) return c.fail("no checkers game shown");
    if (game->pTurn != checkers::Color::White || game->moving() || game->pPlayableSquares.empty())
      return c.fail("it is not the child's turn to move");
    auto* from = game->pPlayableSquares.front();
    const auto& option = from->pOptions.front();
    auto& to = game->square(option.moves.back().row, option.moves.back().column);
    // The counter first, then the end of its first option, as a child taps them.
    for (auto* s : {from, &to}) {
      const pf::Point p = pf::contentCentre(*s->rect);
      pf::engine().tap(p.x, p.y);
    }
    // At least MS, and on until the computer's answer has come to rest (a queen's long slide
    // takes longer), within a bound.
    pf::engine().advance(ms);
    for (int waited = 0; game->moving() && waited < kMoveBoundMs; waited += kFrameStepMs) pf::engine().advance(kFrameStepMs);
    if (game->moving()) return c.fail("the move did not come to rest");
    return pf::ScriptStatus::Continue;
  });
  pf::addScriptCommand("tile-pair", [](pf::ScriptCommand& c) {
    if (!c.args.empty()) return c.fail("tile-pair takes no arguments");
    auto* game = shownGame<Mahjong>();
    if (!game) return c.fail("no tile solitaire shown");
    const auto pair = game->checkPairs();
    if (!pair) return c.fail("no free pair on the board");
    // Two taps, as a child picks one tile and then its twin.
    for (int id : {pair->first, pair->second}) {
      const auto& token = game->pTokens[static_cast<std::size_t>(id)];
      if (!token || !token->group) return c.fail("tile " + std::to_string(id) + " is missing");
      const pf::Point p = pf::contentCentre(*token->group);
      pf::engine().tap(p.x, p.y);
    }
    return pf::ScriptStatus::Continue;
  });
}

}  // namespace nolu
