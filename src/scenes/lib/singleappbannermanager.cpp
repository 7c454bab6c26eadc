/*
 * Runs a chain of two downloads that the constructor starts: the list of apps, then the picture of
 * the one chosen. Each step begins in the callback of the one before, and a failure at either ends
 * the chain without a banner. Only when the picture is there does the overlay open.
 */
#include "scenes/lib/singleappbannermanager.h"

#include "core/libs/crossselling/marketing.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scenemanager.h"
#include "util/names.h"

namespace nolu {

// Returns a reference to one function shared by the whole program, so assigning to it also
// redirects the VersionChecker's banners. An empty function means no overlay opens.
std::function<void(const std::string&, const pf::Value&)>& SingleAppBannerManager::overlayOpener() {
  static std::function<void(const std::string&, const pf::Value&)> open = [](const std::string& name,
                                                                               const pf::Value& params) {
    pf::SceneOptions o;
    o.params = params;
    pf::engine().scenes().showOverlay(name, o);
  };
  return open;
}

// ---- single app banners ----

SingleAppBannerManager::SingleAppBannerManager(const std::string&) {
  pRequestHandler.get(listURL(), [this](const pf::HttpResponse& r) { onXMLLoaded(r); });
}

std::string SingleAppBannerManager::listURL() {
  return gMarketingSettings.appURL + "singleappbanners_" + gMarketingSettings.platform + ".xml?a=timestamp";
}

void SingleAppBannerManager::onXMLLoaded(const pf::HttpResponse& answer) {
  auto doc = readRemoteList(answer, "moreapps", "app");
  if (!doc) return;
  auto apps = doc->childList("app");
  // The draw is from 1 to the number of apps, so one is taken off for the index: of three apps, a
  // draw of 3 picks apps[2].
  auto app = apps.size() == 1 ? apps[0] : apps[static_cast<std::size_t>(pf::random().integer(1, static_cast<int>(apps.size())) - 1)];
  const std::string id = app->attrOr("id");
  const std::string link = app->attrOr("link");
  const std::string file = "appbanner-" + id + ".jpg";
  // The strings are captured by value because this method has returned, and its document is gone,
  // by the time a download ends.
  fetchPicture(pRequestHandler, app->attrOr("imagesrc"), file, [this, file, link, id](bool ok) {
    if (!ok) {
      pf::print("Network error - download failed");
      return;
    }
    showBannerOverlay(file, link, id);
  });
}

void SingleAppBannerManager::showBannerOverlay(const std::string& fileName, const std::string& link,
                                               const std::string& id) {
  if (auto& open = overlayOpener())
    open("scenes.lib.singlebannerpopup", pf::Record{{"bannerimg", fileName}, {"link", link}, {"id", id}});
}

}  // namespace nolu
