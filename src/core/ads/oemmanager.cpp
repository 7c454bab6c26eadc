/*
 * Shows no ads: show runs the callback at once, before returning, and init only logs.
 */
#include "core/ads/adsmanager.h"
#include "platform/log.h"

namespace nolu {

AdsManagerBase* gAdsManager = nullptr;

void OemManager::show(const std::string&, const std::string&, std::function<void()> callback) {
  if (callback) callback();
}

void OemManager::init() { pf::print("[OEM ADS MANAGER] - INIT"); }

}  // namespace nolu
