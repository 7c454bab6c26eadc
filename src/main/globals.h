#pragma once
// The app-wide values start-up alone sets. The services it makes live with their modules:
// gConfig (core/booksystem/config.h), _() (util/localize.h),
// gPuzzlesData (scenes/puzzlegame/puzzlesdata.h), gBackTo (core/booksystem/navigation.h),
// gWideScreenCorrection and gYOffset (util/globalhelpers.h).
#include <string>

namespace nolu {

extern std::string gAppBundleId;
extern std::string gMarketingURL;
extern std::string gAppLink;
extern std::string gDeveloperLink;
extern std::string gIOSAppId;

}  // namespace nolu
