/*
 * Registers a runner command that plays the dealt memory game to its end. It hands each card to
 * the built-in tap-item command and advances the engine between taps, reading the state of the
 * turns again for every pair because the taps change it.
 */
#include "scenes/memorygame/memorygamescript.h"

#include <string>

#include "platform/engine.h"
#include "platform/scriptrunner.h"
#include "scenes/memorygame/memoryscreen.h"

namespace nolu {

void registerMemoryGameScriptCommands() {
  pf::addScriptCommand("memory-pairs", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 1 || !c.number(0, ms)) return c.fail("memory-pairs needs MS");
    auto* screen = dynamic_cast<MemoryScreen*>(pf::engine().scenes().currentScene());
    if (!screen || screen->pairs() == 0) return c.fail("no memory game is dealt");
    const auto tapItem = pf::ScriptRunner::builtin("tap-item");
    const int pairs = screen->pairs();
    for (int pair = 1; pair <= pairs; ++pair) {
      const auto& cards = screen->turns().cards();
      bool found = false;
      // One matched card is enough to skip its pair, so a half-played game can be finished.
      for (std::size_t i = 0; i < cards.size(); ++i) found = found || (cards[i].pId == pair && cards[i].pIsOK);
      if (found) continue;
      for (const char side : {'a', 'b'}) {
        // Pair 3 is tapped as "card3a", then "card3b", the names makeCard() gives the groups.
        pf::ScriptCommand tap{c.runner, {"card" + std::to_string(pair) + side}, c.line, c.out};
        if (tapItem(tap) != pf::ScriptStatus::Continue) return pf::ScriptStatus::Fail;
        pf::engine().advance(ms);
        // The last pair may open the finished popup, or a button may have left the screen.
        if (pf::engine().scenes().currentScene() != screen) return pf::ScriptStatus::Continue;
      }
    }
    // A tap the game did not accept shows up here, not at the tap itself.
    for (const auto& card : screen->turns().cards())
      if (!card.pIsOK) return c.fail("a pair of the memory game is still face down");
    return pf::ScriptStatus::Continue;
  });
}

}  // namespace nolu
