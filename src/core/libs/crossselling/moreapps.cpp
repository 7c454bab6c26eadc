/*
 * Feeds the more-apps button and popup from remote XML lists. The button logic requests its list
 * when constructed, then cycles: fetch an icon, hand it out, wait, move on. The popup logic acts
 * on start, filters the list into MoreApp records and hands them to onList_, after which the
 * screen asks for icons and reports taps. The shared popup list is kept in gMoreAppsXML, which
 * every popup logic of the run reads.
 */
#include "core/libs/crossselling/moreapps.h"

#include "core/libs/crossselling/marketing.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "util/analytics.h"
#include "util/names.h"

namespace nolu {

XmlNodePtr gMoreAppsXML;

namespace {

std::string childText(const XmlNode& n, std::string_view name) {
  auto c = n.child(name);
  return c ? c->valueOr() : std::string();
}

}  // namespace

// ---- button ----

MoreAppsButtonLogic::MoreAppsButtonLogic(MoreAppsVariant variant, std::function<void(const std::string&)> onIcon)
    : variant_(variant), onIcon_(std::move(onIcon)) {
  // When dormant, pBannersXML stays null, so a later loadNextMoreApp returns at once too.
  if (dormant()) return;
  requests_.get(listURL(), [this](const pf::HttpResponse& r) { onGetMoreAppsButton(r); });
}

bool MoreAppsButtonLogic::dormant() { return gMarketingSettings.dormant(); }

std::string MoreAppsButtonLogic::listURL() const {
  auto& m = gMarketingSettings;
  return variant_ == MoreAppsVariant::Shared ? m.makerURL + "moreapps/moreappsbutton.xml"
                                             : m.appURL + "moreappsbutton_" + m.platform + ".xml?a=timestamp";
}

void MoreAppsButtonLogic::onGetMoreAppsButton(const pf::HttpResponse& answer) {
  if (answer.isError || answer.status != 200 || answer.body.empty()) {
    pf::print("No internet connexion");
    return;
  }
  pBannersXML = readRemoteList(answer, "moreapps", "app");
  if (!pBannersXML) return;
  pBannerIndex = 1;
  loadNextMoreApp();
}

void MoreAppsButtonLogic::loadNextMoreApp() {
  if (!pBannersXML) return;
  auto apps = pBannersXML->childList("app");
  if (apps.empty()) return;
  // The index counts from 1 and is a public field, so a value past the end of the list falls back
  // to the first app.
  if (pBannerIndex > static_cast<int>(apps.size())) pBannerIndex = 1;
  auto app = apps[static_cast<std::size_t>(pBannerIndex - 1)];
  // Stepped before the fetch, so the next call takes the following app. With three apps it runs 1,
  // 2, 3, then 3 % 3 + 1 = 1 again.
  pBannerIndex = pBannerIndex % static_cast<int>(apps.size()) + 1;
  // The popup puts "moreapp-" before the id, so for the id "x" the button keeps "x.png" and the
  // popup "moreapp-x.png". An id that makes no plain file name fails the fetch and ends the cycle.
  const std::string file = app->attrOr("id") + ".png";
  fetchPicture(requests_, app->attrOr("imagesrc"), file, [this, file](bool ok) {
    if (!ok) return;  // the cycle stops on the last icon
    if (onIcon_) onIcon_(file);
    // The wait starts when the icon is in place, so a slow download delays the cycle. The timer
    // also prevents recursion: for an icon already stored, this callback runs inside fetchPicture.
    pTimer = scope_.performWithDelay(2000, [this] { loadNextMoreApp(); });
  });
}

// ---- popup ----

MoreAppsListLogic::MoreAppsListLogic(MoreAppsVariant variant, std::function<void(const std::vector<MoreApp>&)> onList,
                                     std::function<void()> onFailed)
    : variant_(variant), onList_(std::move(onList)), onFailed_(std::move(onFailed)) {}

std::string MoreAppsListLogic::listURL() const {
  auto& m = gMarketingSettings;
  return variant_ == MoreAppsVariant::Shared ? m.makerURL + "moreapps/moreappspopup.xml"
                                             : m.appURL + "moreappspopup_" + m.platform + ".xml?a=timestamp";
}

void MoreAppsListLogic::start() {
  // On a cache hit onList_ runs before start returns, so the caller must be ready for it. The
  // per-platform list is requested on every start.
  if (variant_ == MoreAppsVariant::Shared && gMoreAppsXML) {
    if (onList_) onList_(accepted(*gMoreAppsXML));
    return;
  }
  requests_.get(listURL(), [this](const pf::HttpResponse& r) { onAnswer(r); });
}

void MoreAppsListLogic::onAnswer(const pf::HttpResponse& answer) {
  auto doc = readRemoteList(answer, "moreapps", "app");
  if (!doc) {
    if (onFailed_) onFailed_();
    return;
  }
  // The whole element is kept, not the filtered apps, so each popup applies the settings in force
  // when it lists them.
  if (variant_ == MoreAppsVariant::Shared) gMoreAppsXML = doc;
  if (onList_) onList_(accepted(*doc));
}

std::vector<MoreApp> MoreAppsListLogic::accepted(const XmlNode& moreapps) const {
  auto& m = gMarketingSettings;
  std::vector<MoreApp> out;
  for (auto& app : moreapps.childList("app")) {
    MoreApp a;
    a.id = app->attrOr("id");
    a.title = app->child("title");
    if (variant_ == MoreAppsVariant::Shared) {
      auto icon = app->child("icon");
      // Leaves out the running app itself. childText gives an empty string for a missing element,
      // so the second test keeps an entry without appbundleid from matching an empty bundleId.
      if (childText(*app, "appbundleid") == m.bundleId && app->child("appbundleid")) continue;
      if (!icon || icon->attrOr("active") != "1") continue;
      // On "apple" an app without a store address is dropped here. On "android" it stays in the
      // list with an empty link, and a tap on it opens nothing.
      if (m.platform == "apple" && !app->child("applestoreurl")) continue;
      a.iconURL = icon->valueOr();
      if (m.platform == "android") a.link = childText(*app, "googleplayurl");
      else if (m.platform == "apple") a.link = childText(*app, "applestoreurl");
    } else {
      // Per-platform entries carry their icon and link as attributes, and only the name check
      // below can drop them.
      a.iconURL = app->attrOr("imagesrc");
      a.link = app->attrOr("link");
    }
    // The id names the icon file.
    if (!isPlainName(a.iconFile())) {
      pf::print("[More Apps] App skipped, its id is not a plain name:", a.id);
      continue;
    }
    out.push_back(std::move(a));
  }
  return out;
}

void MoreAppsListLogic::fetchIcon(const MoreApp& app, std::function<void(const std::string& file)> done) {
  const std::string file = app.iconFile();
  fetchPicture(requests_, app.iconURL, file, [done = std::move(done), file](bool ok) {
    if (ok && done) done(file);
  });
}

void MoreAppsListLogic::tapApp(const MoreApp& app) {
  // The tap is logged before the link is looked at, so it counts even when nothing opens.
  if (gAnalytics) {
    if (variant_ == MoreAppsVariant::Shared) gAnalytics->logEvent("Cross_Promotion");
    else gAnalytics->logEvent("click_moreapps_popup", {{"banner", app.id}});
  }
  if (!app.link.empty()) openMarketingLink(app.link);
}

}  // namespace nolu
