/*
 * Gives the app-wide strings their storage; each is empty until assigned.
 */
#include "main/globals.h"

namespace nolu {

std::string gAppBundleId;
std::string gMarketingURL;
std::string gAppLink;
std::string gDeveloperLink;
std::string gIOSAppId;
std::string gWebsiteLink;
std::string gWebsiteDomain;

}  // namespace nolu
