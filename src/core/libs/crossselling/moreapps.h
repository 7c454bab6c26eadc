#pragma once
// The data half of the more-apps button and popup: the remote lists, the icon cycle, the apps
// the popup lists, their icons kept in the temporary storage, and what a tap on a tile opens.
// The button and popup screens drive these and show what they hand out. An owner that goes
// takes its requests and timers with it: a late answer reaches nothing.
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/http.h"
#include "platform/scope.h"
#include "util/xmlparser.h"

namespace nolu {

enum class MoreAppsVariant {
  Shared,       // the maker's shared lists; the main menu's
  PerPlatform,  // this app's lists named by platform
};

class MoreAppsButtonLogic {
 public:
  // onIcon gets the file name (temporary storage) of each icon in place, every 2000 ms plus the
  // download time, for as long as this lives. Nothing is requested when the promotion is dormant.
  MoreAppsButtonLogic(MoreAppsVariant variant, std::function<void(const std::string& iconFile)> onIcon);
  MoreAppsButtonLogic(const MoreAppsButtonLogic&) = delete;
  MoreAppsButtonLogic& operator=(const MoreAppsButtonLogic&) = delete;

  static bool dormant();
  std::string listURL() const;
  void onGetMoreAppsButton(const pf::HttpResponse& answer);
  void loadNextMoreApp();

  XmlNodePtr pBannersXML;
  int pBannerIndex = 1;
  pf::TimerId pTimer = 0;

 private:
  MoreAppsVariant variant_;
  std::function<void(const std::string&)> onIcon_;
  pf::HttpRequests requests_;
  pf::Scope scope_;  // the icon cycle
};

struct MoreApp {
  std::string id;
  XmlNodePtr title;   // translations, for the localiser
  std::string iconURL;
  std::string link;   // the store page to open; empty: none on this platform
  std::string iconFile() const { return "moreapp-" + id + ".png"; }
};

// The shared app list of this run, once a request has succeeded.
extern XmlNodePtr gMoreAppsXML;

class MoreAppsListLogic {
 public:
  MoreAppsListLogic(MoreAppsVariant variant, std::function<void(const std::vector<MoreApp>&)> onList,
                    std::function<void()> onFailed);
  MoreAppsListLogic(const MoreAppsListLogic&) = delete;
  MoreAppsListLogic& operator=(const MoreAppsListLogic&) = delete;

  std::string listURL() const;
  // Lists the cached shared list at once, or requests the list.
  void start();
  // The accepted apps of a moreapps element, in document order.
  std::vector<MoreApp> accepted(const XmlNode& moreapps) const;
  // done(file) when the icon is in the temporary storage; nothing on failure.
  void fetchIcon(const MoreApp& app, std::function<void(const std::string& file)> done);
  // Logs the tap and opens the app's store page.
  void tapApp(const MoreApp& app);

 private:
  void onAnswer(const pf::HttpResponse& answer);
  MoreAppsVariant variant_;
  std::function<void(const std::vector<MoreApp>&)> onList_;
  std::function<void()> onFailed_;
  pf::HttpRequests requests_;
};

}  // namespace nolu
