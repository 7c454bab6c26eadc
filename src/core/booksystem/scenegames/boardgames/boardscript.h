#pragma once
// Runner commands that play the board games:
//   match-move MS   drags the gem of one of match-three's solutions onto its odd cell, over MS
//                   (from the game's own list of solutions; fails when the board has none)
//   checkers-move MS taps the child's first playable counter and the end square of its first
//                   option (from the game's own options), then lets MS pass, and more until the
//                   computer's answer has come to rest
//   tile-pair       taps the first free pair of the tile solitaire that the game finds, one tile
//                   then the other (fails when there is none)
namespace nolu {

void registerBoardScriptCommands();

}  // namespace nolu
