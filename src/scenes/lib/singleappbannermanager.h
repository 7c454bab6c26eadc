#pragma once
// Fetches this platform's list of single app banners, picks one at random, keeps its picture
// in the temporary storage ("appbanner-<id>.jpg", reused across runs) and opens the banner
// popup with it. At most one banner per creation; going cancels what is still on its way.
#include <functional>
#include <string>

#include "platform/http.h"
#include "platform/value.h"

namespace nolu {

class SingleAppBannerManager {
 public:
  explicit SingleAppBannerManager(const std::string& url = "");  // the address is built from the settings
  SingleAppBannerManager(const SingleAppBannerManager&) = delete;
  SingleAppBannerManager& operator=(const SingleAppBannerManager&) = delete;

  static std::string listURL();
  void onXMLLoaded(const pf::HttpResponse& answer);
  void showBannerOverlay(const std::string& fileName, const std::string& link, const std::string& id);
  void destroy() { pRequestHandler.cancelAll(); }

  // Opens "scenes.lib.singlebannerpopup"; tests record instead.
  static std::function<void(const std::string& overlay, const pf::Value& params)>& overlayOpener();

  pf::HttpRequests pRequestHandler;
};

}  // namespace nolu
