#include "main/globals.h"

namespace nolu {

Config* gConfig = nullptr;
Localize* _ = nullptr;
BackTo gBackTo;
double gWideScreenCorrection = 0;
double gYOffset = 0;
std::string gAppBundleId;
std::string gMarketingURL;
std::string gAppLink;
std::string gDeveloperLink;
std::string gIOSAppId;

}  // namespace nolu
