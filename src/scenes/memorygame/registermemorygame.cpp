// The memory card game's screen and its two popups, registered by their exact names.
#include "platform/engine.h"
#include "scenes/memorygame/memoryfinishedpopup.h"
#include "scenes/memorygame/memorylevelpopup.h"
#include "scenes/memorygame/memoryscreen.h"

namespace nolu {

void registerMemoryGameScreens(pf::SceneManager& scenes) {
  registerScreen<MemoryScreen>(scenes);
  registerScreen<MemoryLevelPopup>(scenes);
  registerScreen<MemoryFinishedPopup>(scenes);
}

}  // namespace nolu
