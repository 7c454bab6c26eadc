#pragma once
#include <string>

#include "platform/http.h"

namespace nolu {

// Asks the maker's host whether a newer version exists for this platform and, when it does
// and brings a banner, shows it in the banner popup.
class VersionChecker {
 public:
  static constexpr double kCurrentSoftwareVersion = 4;
  VersionChecker();
  VersionChecker(const VersionChecker&) = delete;
  VersionChecker& operator=(const VersionChecker&) = delete;

  void onXMLLoaded(const pf::HttpResponse& answer);
  void showBannerOverlay(const std::string& fileName, const std::string& link);
  void destroy() { pRequestHandler.cancelAll(); }

  double pCurrentSoftwareVersion = kCurrentSoftwareVersion;
  std::string pLastVersionURL;
  pf::HttpRequests pRequestHandler;
};

}  // namespace nolu
