#pragma once
// Runner commands that play the games by their pieces' names, wherever a round laid them out:
//   drag-onto ID TARGET MS   drags the centre of object ID onto the centre of object TARGET
//   drag-to ID X Y MS        drags object ID so that its position becomes (X, Y) in its group's
//                            coordinates (the layout's numbers of a game's pieces and gaps)
//   drag-by ID DX DY MS      drags the centre of object ID by (DX, DY) content units
//   tap-on ID                taps the centre of object ID
// Objects are found as tap-item and drag-item find them (the runner's item lookup: the overlay
// first, then the screen, one a finger can reach first), and dragged by the runner's finger.
namespace nolu {

void registerGameScriptCommands();
// For the runner of an app built without the level-choice and game-completed popups: plain
// stand-ins under their names, with buttons "easybutton", "mediumbutton", "hardbutton" and
// "restartbutton", so that games can be played through to their end. Nothing when the real
// popups are there.
void registerStandInGamePopups();

}  // namespace nolu
