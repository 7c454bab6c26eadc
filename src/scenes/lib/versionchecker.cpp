/*
 * Compares the version number in a remote file with pCurrentSoftwareVersion, once per object. If
 * the remote one is higher, it downloads the banner's picture and opens it through
 * SingleAppBannerManager's opener. An answer that is missing or can't be read ends the check
 * without a banner.
 */
#include "scenes/lib/versionchecker.h"

#include <cstdlib>

#include "core/libs/crossselling/marketing.h"
#include "platform/log.h"
#include "scenes/lib/singleappbannermanager.h"

namespace nolu {

VersionChecker::VersionChecker()
    : pLastVersionURL(gMarketingSettings.makerURL + "nolu/version" + gMarketingSettings.platform + ".xml") {
  pRequestHandler.get(pLastVersionURL, [this](const pf::HttpResponse& r) { onXMLLoaded(r); });
}

void VersionChecker::onXMLLoaded(const pf::HttpResponse& answer) {
  if (answer.isError || answer.status != 200 || answer.body.empty()) return;
  auto root = XmlParser().ParseXmlText(answer.body);
  auto version = root ? root->child("version") : nullptr;
  const std::string_view* current = version ? version->attr("currentversion") : nullptr;
  if (!current || current->empty()) return;
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string text(*current);
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // The whole text must be used up: "2.5" passes, "2.5b" does not. The second test catches NaN,
  // which strtod accepts as a word.
  if (end != text.c_str() + text.size() || number != number) return;  // not a number
  if (number <= pCurrentSoftwareVersion) {
    pf::print("User version is last version");
    return;
  }
  auto banner = version->child("banner");
  if (!banner) return;
  const std::string link = banner->attrOr("link");
  // The older copy is replaced: a new version brings a new banner.
  fetchPicture(pRequestHandler, banner->attrOr("imagesrc"), "updatebanner.jpg", [this, link](bool ok) {
    if (!ok) {
      pf::print("Network error - download failed");
      return;
    }
    showBannerOverlay("updatebanner.jpg", link);
  }, false);
}

// Passes no id, so the popup keeps an empty one and logs its events with that.
void VersionChecker::showBannerOverlay(const std::string& fileName, const std::string& link) {
  if (auto& open = SingleAppBannerManager::overlayOpener())
    open("scenes.lib.singlebannerpopup", pf::Record{{"bannerimg", fileName}, {"link", link}});
}

}  // namespace nolu
