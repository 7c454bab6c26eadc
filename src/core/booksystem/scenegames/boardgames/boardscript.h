#pragma once
// Runner commands that play the board games:
//   match-move MS   drags the gem of one of match-three's solutions onto its odd cell, over MS
//                   (from the game's own list of solutions; fails when the board has none)
namespace nolu {

void registerBoardScriptCommands();

}  // namespace nolu
