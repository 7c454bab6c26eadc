/*
 * Plays two of the scene games from scripted commands, by converting game positions to content
 * coordinates and dragging between them. Each command takes one number, the drag time, and fails
 * with a message when the current scene is not of the type it needs. The commands that make
 * several drags move engine time on between them, and check the game's own state after each drag
 * to see that it took effect.
 */
#include "core/booksystem/scenes/scenegamescript.h"

#include "core/booksystem/scenes/onebyonepuzzlescene.h"
#include "core/booksystem/scenes/simplebucketsscene.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"

namespace nolu {

void registerSceneGameScriptCommands() {
  pf::addScriptCommand("lay-piece", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 1 || !c.number(0, ms)) return c.fail("lay-piece needs MS");
    auto* scene = dynamic_cast<OneByOnePuzzleScene*>(pf::engine().scenes().currentScene());
    auto* piece = scene ? scene->presented() : nullptr;
    if (!piece || !piece->item->pDisplayGroup) return c.fail("no puzzle piece is presented");
    auto& g = *piece->item->pDisplayGroup;
    // The solution is kept in the coordinates of the piece's parent, as x and y are, so both ends
    // need the same conversion.
    const pf::Point from = g.parent()->localToContent(g.x, g.y);
    const pf::Point to = g.parent()->localToContent(piece->solutionX, piece->solutionY);
    pf::scriptDrag(from, to, ms);
    return pf::ScriptStatus::Continue;
  });
  pf::addScriptCommand("lay-puzzle", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 1 || !c.number(0, ms)) return c.fail("lay-puzzle needs MS");
    auto* scene = dynamic_cast<OneByOnePuzzleScene*>(pf::engine().scenes().currentScene());
    if (!scene) return c.fail("no one-piece puzzle is shown");
    int laid = 0;
    while (auto* piece = scene->presented()) {
      auto& g = *piece->item->pDisplayGroup;
      // Waits for the piece to arrive at the exposure point.
      pf::engine().advance(OneByOnePuzzleScene::kPresentMs + 50);
      // Read after the wait, since the piece's position changes while it moves in.
      const pf::Point from = g.parent()->localToContent(g.x, g.y);
      const pf::Point to = g.parent()->localToContent(piece->solutionX, piece->solutionY);
      pf::scriptDrag(from, to, ms);
      if (!piece->placed) return c.fail("a piece was not placed");
      // Keeps the loop finite: 100 pieces may be laid, and the 101st makes the command fail.
      if (++laid > 100) return c.fail("the puzzle does not end");
      pf::engine().advance(OneByOnePuzzleScene::kNextMs);
    }
    return pf::ScriptStatus::Continue;
  });
  pf::addScriptCommand("fill-buckets", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 1 || !c.number(0, ms)) return c.fail("fill-buckets needs MS");
    auto* scene = dynamic_cast<SimpleBucketsScene*>(pf::engine().scenes().currentScene());
    if (!scene || !scene->source() || !scene->source()->pDisplayGroup) return c.fail("no buckets game is shown");
    const pf::Point from = pf::contentCentre(*scene->source()->pDisplayGroup);
    for (auto& bucket : scene->buckets()) {
      const pf::Point to = pf::contentCentre(*bucket->item->pDisplayGroup);
      while (static_cast<int>(bucket->objects.size()) < bucket->number) {
        const std::size_t before = bucket->objects.size();
        pf::scriptDrag(from, to, ms);
        // 300 ms of glide plus 100 ms to spare: the game ignores touches until the glide has ended
        // and unlocked it.
        pf::engine().advance(SimpleBucketsScene::kGlideMs + 100);
        if (bucket->objects.size() == before) return c.fail("a bucket did not take the object");
      }
    }
    return pf::ScriptStatus::Continue;
  });
}

}  // namespace nolu
