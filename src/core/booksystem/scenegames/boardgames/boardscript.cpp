#include "core/booksystem/scenegames/boardgames/boardscript.h"

#include "core/booksystem/scenegames/boardgames/bejeweled.h"
#include "core/booksystem/scenes/bookscene.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"

namespace nolu {

namespace {

// The match-three game of the book scene shown, if any.
Bejeweled* shownMatchThree() {
  auto* scene = dynamic_cast<BookScene*>(pf::engine().scenes().currentScene());
  if (!scene) return nullptr;
  for (const auto& layer : scene->layers())
    for (const auto& item : layer->pItems)
      if (auto* game = dynamic_cast<Bejeweled*>(item.get())) return game;
  return nullptr;
}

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
}

}  // namespace nolu
