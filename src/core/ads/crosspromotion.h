#pragma once
// Cross-promotion: full-screen banners of the maker's other apps. The shared app list is
// fetched once; apps with a banner and a store link for this platform have their banner
// pictures fetched one after another into the temporary storage ("banner<id>.jpg", reused
// across runs); each show() opens one banner not shown yet.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/scope.h"
#include "platform/value.h"

namespace nolu {

class CrossPromotion {
 public:
  struct Entry {
    std::string id, url, link;
    bool loaded = false, shown = false;
  };

  // listURL: the shared app list; platform and bundleId choose the apps.
  CrossPromotion(std::string listURL, std::string platform, std::string bundleId);
  virtual ~CrossPromotion();

  // Notices: records with "phase" "init", "loaded" (with "id"), "displayerror"; the banner popup
  // sends "playbackEnded" to the same listener when it closes.
  void init(pf::Callback listener);
  void tryToLoad();
  bool isLoaded() const;
  void show();

  // Opens the banner popup; the scene manager's overlay by default.
  std::function<void(const std::string& overlay, const pf::Value& params)> showOverlay;

  std::vector<Entry> entries;

 private:
  void onList(const pf::HttpResponse& answer);
  void loadNext(std::size_t index);
  void notify(pf::Record notice);

  std::string listURL_, platform_, bundleId_;
  pf::Callback listener_;
  pf::HttpRequests requests_;
  pf::Scope scope_;  // guards on the banner popups' callbacks
};

}  // namespace nolu
