/*
 * Decides when an ad may appear and hands the caller's next step on. A request to show passes a
 * time gap, then a check that some ad source has reported itself ready, and then goes to the
 * cross-promotion at the main menu or to the ad network elsewhere. Notices from these two sources
 * come back through the listeners, which enable the manager and, when an ad ends, restart the
 * matching gap. The two gaps run apart, so an ad of one kind does not delay the other. The timers
 * and guarded listeners live in one scope, cleared on destruction.
 */
#include "core/ads/adsmanager.h"
#include "core/ads/crosspromotion.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/names.h"

namespace nolu {

// Both gap flags start false, so the first interstitial waits out pFirstAdGap: with 120000 ms, a
// request 90 seconds after construction is skipped and one at 130 seconds passes the gap.
AdsManager::AdsManager(const AdsSettings& settings, std::shared_ptr<AdNetwork> network,
                       std::shared_ptr<CrossPromotion> crossPromotion, const std::string& os)
    : network_(std::move(network)) {
  // The network and the cross-promotion may report after the manager is gone: guarded.
  if (settings.adnetwork) {
    pf::print("[ADS MANAGER] - Init ad network");
    const std::string key = os == "android" ? settings.adnetwork->androidKey
                            : os == "ios"   ? settings.adnetwork->iosKey
                                            : std::string();
    // With an empty key the network is never initialised here, so it sends no init notice and only
    // the cross-promotion can set pEnabled.
    if (!key.empty() && network_)
      network_->init(scope_.guard([this](const pf::Value& n) { adListenerAdNetwork(n); }), key, false,
                     {"interstitial"});
  }
  if (settings.crosspromotion && crossPromotion) {
    crossPromotion_ = std::move(crossPromotion);
    crossPromotion_->init(scope_.guard([this](const pf::Value& n) { adListenerCrosspromotion(n); }));
  }
  pTimer = scope_.performWithDelay(pFirstAdGap, [this] { pTimesUp = true; });
  pTimerCrossProm = scope_.performWithDelay(pTimeGapCrossProm, [this] { pTimesUpCrossProm = true; });
}

AdsManager::~AdsManager() { scope_.clear(); }

void AdsManager::runCallback() {
  // Runs a copy: the callback may call show again, which replaces pCallback, and the function
  // being executed must not be destroyed under itself.
  if (auto cb = pCallback) cb();
}

void AdsManager::show(const std::string& adType, const std::string& placement, std::function<void()> callback) {
  pCallback = std::move(callback);
  if (adType == "interstitial" && placement != "mainmenu" && !pTimesUp) {
    pf::print("[ADS MANAGER] - Show() - Time gap not completed. Skipping Ad.");
    runCallback();
    return;
  }
  // The main menu is held back by its own flag alone; an interstitial that just closed elsewhere
  // does not block it.
  if (adType == "interstitial" && placement == "mainmenu" && !pTimesUpCrossProm) {
    pf::print("[ADS MANAGER] - Show() - Time gap cross prom not completed. Skipping Ad.");
    runCallback();
    return;
  }
  if (!pEnabled) {
    pf::print("[ADS MANAGER] - Show() - Ads Manager is not Enabled. Skipping Ad.");
    runCallback();
    return;
  }
  if (placement == "mainmenu") {
    if (crossPromotion_ && crossPromotion_->isLoaded()) crossPromotion_->show();
    return;  // no callback on this path
  }
  const std::string type = adType.empty() ? "interstitial" : adType;
  const std::string where = placement.empty() ? "unknownplacement" : placement;
  if (!network_) {
    pf::print("[ADS MANAGER] - Show() - No ad network. Skipping Ad.");
    runCallback();
    return;
  }
  if (network_->isLoaded(type)) {
    pf::print("[ADS MANAGER] - Show() - Showing", network_->name(), type);
    network_->show(type, where);
    runCallback();  // the caller's next step goes on under the ad
    return;
  }
  pf::print("[ADS MANAGER] - Show() - No Ad is loaded. Skipping Ad.", type);
  runCallback();
}

// The gap counts from the end of an ad, not from its display: an interstitial closed at 300 s
// allows the next at 420 s. Only the "interstitial" type restarts it, so a rewarded video leaves
// the gap as it is.
void AdsManager::adListenerAdNetwork(const pf::Value& notice) {
  const std::string phase = notice["phase"].asString();
  const std::string type = notice["type"].asString();
  pf::print("[ADS MANAGER] - Ad network -", phase, type);
  if (phase == pf::phase::init) {
    pEnabled = true;
  } else if (phase == pf::phase::hidden || phase == pf::phase::closed || phase == pf::phase::playbackEnded) {
    if (type == "interstitial") restartTimer();
    // A rewarded video's end would credit coins; this app has no coin wallet, so it does nothing.
  }
}

void AdsManager::adListenerCrosspromotion(const pf::Value& notice) {
  const std::string phase = notice["phase"].asString();
  if (phase == pf::phase::init) {
    pf::print("[ADS MANAGER] - Crosspromotion - Init successfully.");
    pEnabled = true;
  } else if (phase == pf::phase::loaded) {
    pf::print("[ADS MANAGER] - Crosspromotion - Ad Loaded successfully.");
  } else if (phase == pf::phase::displayError) {
    pf::print("[ADS MANAGER] - Crosspromotion - DisplayError.");
  } else if (phase == pf::phase::hidden || phase == pf::phase::closed || phase == pf::phase::playbackEnded) {
    pf::print("[ADS MANAGER] - Crosspromotion - Ad Finished successfully.", phase);
    restartTimerCrossProm();
  }
}

void AdsManager::restartTimer() {
  // The old timer must go first. If an ad reports closed at 0 s and hidden at 5 s, the timer from
  // the first notice would otherwise open the gap at 120 s instead of 125 s.
  scope_.cancelTimer(pTimer);
  pf::print("[ADS MANAGER] - RestartTimer()");
  pTimesUp = false;
  pTimer = scope_.performWithDelay(pTimeGap, [this] { pTimesUp = true; });
}

void AdsManager::restartTimerCrossProm() {
  scope_.cancelTimer(pTimerCrossProm);
  pf::print("[ADS MANAGER] - RestartTimerCrossProm()");
  pTimesUpCrossProm = false;
  pTimerCrossProm = scope_.performWithDelay(pTimeGapCrossProm, [this] { pTimesUpCrossProm = true; });
}

std::unique_ptr<AdsManagerBase> makeAdsManager(const std::string& platform, bool disableAds, const AdsSettings& settings,
                                               std::shared_ptr<AdNetwork> network,
                                               std::shared_ptr<CrossPromotion> crossPromotion, const std::string& os) {
  // The platform variant picks the manager, while os only picks the key inside AdsManager. With
  // the callback-only manager the network and cross-promotion passed in are not used.
  if (disableAds || (platform != "android" && platform != "apple")) return std::make_unique<OemManager>();
  return std::make_unique<AdsManager>(settings, std::move(network), std::move(crossPromotion), os);
}

}  // namespace nolu
