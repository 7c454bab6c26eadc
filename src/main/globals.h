#pragma once
// The app-wide values start-up leaves behind; every screen may read them.
#include <string>

#include "platform/value.h"

namespace nolu {

class Config;
class Localize;
class PuzzlesData;
class TableHelper;
extern PuzzlesData* gPuzzlesData;
extern TableHelper* th;
extern Config* gConfig;  // the settings
extern Localize* _;      // the localiser

// Where the navigation bar, the back key and the game-completed popup return to.
struct BackTo {
  std::string scene = "activities";
  pf::Value bookId = 1;  // 1, "1b", 2, "boardgames" or the tale's id
};

extern BackTo gBackTo;
extern double gWideScreenCorrection;  // width of each black side bar, content units
extern double gYOffset;
extern std::string gAppBundleId;
extern std::string gMarketingURL;
extern std::string gAppLink;
extern std::string gDeveloperLink;
extern std::string gIOSAppId;

}  // namespace nolu
