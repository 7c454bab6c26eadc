#pragma once
// The runner's command for the memory card game:
//   memory-pairs MS   taps every pair of the deal on the screen in turn, "card" + pair + "a"
//                     and then "b", MS apart, until none is left face down
// through taps on the cards where they are drawn, as a child's finger would.
namespace nolu {

void registerMemoryGameScriptCommands();

}  // namespace nolu
