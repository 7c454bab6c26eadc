#pragma once
// The runner's commands for the jigsaw puzzle screen:
//   jigsaw-place K MS   drags piece K onto its own snap point (from the screen's points): the
//                       box is scrolled to show it, the finger pulls it out sideways and
//                       carries it there over MS, and lets go
//   jigsaw-solve MS     lays every piece not yet fixed so, in turn, and lets the last glides end
// with touches where the pieces are drawn, as a child's finger would.
namespace nolu {

void registerJigsawScriptCommands();

}  // namespace nolu
