/*
 * Fetches a remote list of apps, keeps those usable on this platform, downloads their banners one
 * after another and shows each at most once as a popup. The loaded and shown flags of the entries
 * link the download chain to isLoaded and show. Progress goes to the listener given to init, which
 * must come first because it also starts the fetch.
 */
#include "core/ads/crosspromotion.h"

#include "core/libs/crossselling/marketing.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "util/names.h"
#include "util/tablehelper.h"

namespace nolu {

CrossPromotion::CrossPromotion(std::string listURL, std::string platform, std::string bundleId)
    : listURL_(std::move(listURL)), platform_(std::move(platform)), bundleId_(std::move(bundleId)) {
  showOverlay = [](const std::string& overlay, const pf::Value& params) {
    pf::SceneOptions o;
    o.params = params;
    pf::engine().scenes().showOverlay(overlay, o);
  };
}

CrossPromotion::~CrossPromotion() { scope_.clear(); }

void CrossPromotion::init(pf::Callback listener) {
  listener_ = std::move(listener);
  tryToLoad();
}

void CrossPromotion::tryToLoad() {
  requests_.get(listURL_, [this](const pf::HttpResponse& r) { onList(r); });
}

void CrossPromotion::notify(pf::Record notice) {
  if (listener_) listener_(pf::Value(std::move(notice)));
}

void CrossPromotion::onList(const pf::HttpResponse& answer) {
  // A failed or empty answer ends silently, with no notice, so it does not enable the ads manager.
  if (answer.isError || answer.status != 200 || answer.body.empty()) return;
  // Sent before the list is parsed: the listener may hear init although no banner ever becomes
  // ready, which is why isLoaded is asked before showing.
  notify({{"phase", "init"}});
  auto doc = readRemoteList(answer, "moreapps", "app");
  if (!doc) return;
  std::vector<Entry> usable;
  for (auto& app : doc->childList("app")) {
    std::string link;
    if (platform_ == "android") link = app->child("googleplayurl") ? app->child("googleplayurl")->valueOr() : "";
    else if (platform_ == "apple") link = app->child("applestoreurl") ? app->child("applestoreurl")->valueOr() : "";
    auto banner = app->child("banner");
    auto bundle = app->child("appbundleid");
    // An app is dropped when it has no link for this platform, its banner is not marked active
    // with "1", or it is this very app. On other platforms the link stays empty, so nothing is
    // kept.
    if (link.empty() || !banner || banner->attrOr("active") != "1" || !bundle || bundle->valueOr() == bundleId_) continue;
    // Remote ids become file names, remote links are opened: both are checked first.
    const std::string id = "banner" + app->attrOr("id");
    if (!isPlainName(id) || !isOpenableLink(link)) {
      pf::print("[Cross Promotion] - App skipped, unusable id or link:", id);
      continue;
    }
    usable.push_back({id, banner->valueOr(), link});
  }
  entries = TableHelper::unsortTable(usable);
  loadNext(0);
}

void CrossPromotion::loadNext(std::size_t index) {
  if (index >= entries.size()) return;
  // The next download starts only after this one succeeds. If the third of five fails, the first
  // two stay showable and the last two are not tried.
  fetchPicture(requests_, entries[index].url, entries[index].id + ".jpg", [this, index](bool ok) {
    if (!ok) {
      pf::print("[Cross Promotion] - Failed to Download Banner");
      return;
    }
    entries[index].loaded = true;
    notify({{"phase", "loaded"}, {"id", entries[index].id}});
    loadNext(index + 1);
  });
}

bool CrossPromotion::isLoaded() const {
  for (auto& e : entries)
    if (e.loaded && !e.shown) return true;
  return false;
}

void CrossPromotion::show() {
  for (auto& e : entries) {
    if (!e.loaded || e.shown) continue;
    // Marked before the popup opens, so a further call to show moves on to the next loaded entry.
    e.shown = true;
    // The popup may outlive this object: its callback then reaches nothing.
    pf::Callback cb = scope_.guard([this](const pf::Value& v) {
      if (listener_) listener_(v);
    });
    // Here url is the local picture name, such as "banner42.jpg" for id 42, and must match the
    // name loadNext saved it under.
    showOverlay("core.libs.crossselling.singlebannerpopup",
                pf::Record{{"id", e.id}, {"url", e.id + ".jpg"}, {"link", e.link}, {"callback", cb}});
    return;
  }
  notify({{"phase", "displayerror"}});
}

}  // namespace nolu
