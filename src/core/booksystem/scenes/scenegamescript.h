#pragma once
// Runner commands that play the scene-type games where their rounds are random:
//   lay-piece MS     drags the presented piece of the one-piece puzzle onto its place
//   lay-puzzle MS    lays every piece of the puzzle shown, each once it is presented
//   fill-buckets MS  drags objects from the source into each bucket until it holds its number
// Both go through touches, as a child's finger would.
namespace nolu {

void registerSceneGameScriptCommands();

}  // namespace nolu
