// The scene-type games, by the names the loading scene opens a scene's `type` as.
#include "core/booksystem/scenes/memoryscene.h"
#include "core/booksystem/scenes/onebyonepuzzlescene.h"
#include "core/booksystem/scenes/scenegame.h"
#include "core/booksystem/scenes/simplebucketsscene.h"

namespace nolu {

void registerSceneGames(pf::SceneManager& scenes) {
  registerScreen<MemoryScene>(scenes);
  registerScreen<OneByOnePuzzleScene>(scenes);
  registerScreen<SimpleBucketsScene>(scenes);
}

}  // namespace nolu
