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
// The maker's web site, and its domain name as the share mails show it.
extern std::string gWebsiteLink;
extern std::string gWebsiteDomain;

}  // namespace nolu
