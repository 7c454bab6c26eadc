#include "core/booksystem/scenegames/boardgames/boardscript.h"

#include "core/booksystem/scenegames/boardgames/bejeweled.h"
#include "core/booksystem/scenegames/boardgames/checkers.h"
#include "core/booksystem/scenegames/boardgames/mahjong.h"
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

}  // namespace

void registerBoardScriptCommands() {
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
