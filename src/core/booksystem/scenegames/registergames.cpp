// The learning games built on the frame, under their module names.
#include "core/booksystem/scenegames/abacus.h"
#include "core/booksystem/scenegames/additionanditemscount.h"
#include "core/booksystem/scenegames/additionpuzzle.h"
#include "core/booksystem/scenegames/fillthegaps.h"
#include "core/booksystem/scenegames/matchsymmetricobjects.h"
#include "core/booksystem/scenegames/findthedifferences.h"
#include "core/booksystem/scenegames/mazewitharrows.h"
#include "core/booksystem/scenegames/mazewithgravity.h"
#include "core/booksystem/scenegames/onebyonesquarepuzzle.h"
#include "core/booksystem/scenegames/placeincoordinates.h"
#include "core/booksystem/scenegames/sameobjectsincontainers.h"
#include "core/booksystem/scenegames/series.h"
#include "core/booksystem/scenegames/shortestpath.h"
#include "core/booksystem/scenegames/silouettes.h"
#include "core/booksystem/scenegames/simetrycolordots.h"
#include "core/booksystem/scenegames/sortimagebynumbers.h"
#include "core/booksystem/scenegames/substractionwithimages.h"
#include "core/booksystem/scenegames/tapmovingobjects.h"
#include "core/booksystem/scenegames/traceshapes.h"

namespace nolu {

// Fills the table returned by gameModules() with one factory per learning game, keyed by
// kGameModulePrefix followed by the game's own name. No game is built here: each lambda captures
// nothing and makes a new object when it is called, so two calls give two independent games, and
// whoever calls it owns the result through the unique_ptr. These entries exist only once this
// function has run, so it must come before a lookup by module name.
void registerLearningGames() {
  auto& modules = gameModules();
  // Held as a std::string so that + joins it to the literals below. No separator is added between
  // the two parts, so one that is wanted must already end the prefix.
  const std::string prefix = kGameModulePrefix;
  modules.add(prefix + "abacus", [] { return std::make_unique<Abacus>(); });
  modules.add(prefix + "additionanditemscount", [] { return std::make_unique<AdditionAndItemsCount>(); });
  modules.add(prefix + "additionpuzzle", [] { return std::make_unique<AdditionPuzzle>(); });
  modules.add(prefix + "mazewitharrows", [] { return std::make_unique<MazeWithArrows>(); });
  modules.add(prefix + "mazewithgravity", [] { return std::make_unique<MazeWithGravity>(); });
  modules.add(prefix + "shortestpath", [] { return std::make_unique<ShortestPath>(); });
  modules.add(prefix + "series", [] { return std::make_unique<Series>(); });
  modules.add(prefix + "fillthegaps", [] { return std::make_unique<FillTheGaps>(); });
  modules.add(prefix + "matchsymmetricobjects", [] { return std::make_unique<MatchSymmetricObjects>(); });
  modules.add(prefix + "silouettes", [] { return std::make_unique<Silouettes>(); });
  modules.add(prefix + "placeincoordinates", [] { return std::make_unique<PlaceInCoordinates>(); });
  modules.add(prefix + "sameobjectsincontainers", [] { return std::make_unique<SameObjectsInContainers>(); });
  modules.add(prefix + "findthedifferences", [] { return std::make_unique<FindTheDifferences>(); });
  modules.add(prefix + "onebyonesquarepuzzle", [] { return std::make_unique<OneByOneSquarePuzzle>(); });
  // The key is text that the compiler does not compare with the class name. Respelling it here, as
  // with silouettes or substractionwithimages, would register the game under a different key.
  modules.add(prefix + "simetrycolordots", [] { return std::make_unique<SimetryColorDots>(); });
  modules.add(prefix + "substractionwithimages", [] { return std::make_unique<SubstractionWithImages>(); });
  modules.add(prefix + "tapmovingobjects", [] { return std::make_unique<TapMovingObjects>(); });
  modules.add(prefix + "sortimagebynumbers", [] { return std::make_unique<SortImageByNumbers>(); });
  modules.add(prefix + "traceshapes", [] { return std::make_unique<TraceShapes>(); });
}

}  // namespace nolu
