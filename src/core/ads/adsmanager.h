#pragma once
// One way for every screen to show an ad before it moves on: the caller's next step is the
// callback of show, which runs whether or not an ad is shown.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/scope.h"
#include "platform/value.h"

namespace nolu {

class CrossPromotion;

class AdsManagerBase {
 public:
  virtual ~AdsManagerBase() = default;
  // adType "interstitial" or "rewardedVideo"; placement "startgame" or "mainmenu".
  virtual void show(const std::string& adType, const std::string& placement, std::function<void()> callback) = 0;
  virtual void hide() {}
};

// The callback-only manager: shows nothing and runs each callback at once.
class OemManager : public AdsManagerBase {
 public:
  void show(const std::string& adType, const std::string& placement, std::function<void()> callback) override;
  void init();
  void hide() override {}
};

// An ad network's plug-in. It reports to its listener with records holding "phase" ("init",
// "loaded", "displayed", "playbackBegan", "hidden", "closed", "playbackEnded", "clicked",
// "failed") and "type" (the ad type).
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual std::string name() const = 0;
  virtual void init(pf::Callback listener, const std::string& appKey, bool testMode,
                    const std::vector<std::string>& adTypes) = 0;
  virtual bool isLoaded(const std::string& adType) const = 0;
  virtual void show(const std::string& adType, const std::string& placement) = 0;
};

struct AdsSettings {
  struct Keys {
    std::string androidKey, iosKey;  // 48 hexadecimal digits each
  };
  std::optional<Keys> adnetwork;
  bool crosspromotion = false;
};

// Interstitials at most once every two minutes, and at the main menu a cross-promotion banner
// instead, with its own two-minute gap.
class AdsManager : public AdsManagerBase {
 public:
  // os: the device's system ("android", "ios", anything else picks no key). network may be
  // null (no plug-in); crossPromotion is used when the settings ask for it.
  AdsManager(const AdsSettings& settings, std::shared_ptr<AdNetwork> network, std::shared_ptr<CrossPromotion> crossPromotion,
             const std::string& os);
  ~AdsManager() override;

  void show(const std::string& adType, const std::string& placement, std::function<void()> callback) override;
  void adListenerAdNetwork(const pf::Value& notice);
  void adListenerCrosspromotion(const pf::Value& notice);
  void restartTimer();
  void restartTimerCrossProm();

  bool pEnabled = false;
  std::function<void()> pCallback;
  bool pTimesUp = false;
  double pFirstAdGap = 120000;
  double pTimeGap = 120000;
  pf::TimerId pTimer = 0;
  bool pTimesUpCrossProm = false;
  double pTimeGapCrossProm = 120000;
  pf::TimerId pTimerCrossProm = 0;

 private:
  void runCallback();
  std::shared_ptr<AdNetwork> network_;
  std::shared_ptr<CrossPromotion> crossPromotion_;
  pf::Scope scope_;  // the two gap timers, and guards on the network's and cross-promotion's notices
};

// The manager of the platform variant: the ad manager on "android" and "apple" with ads on,
// the callback-only manager everywhere else.
std::unique_ptr<AdsManagerBase> makeAdsManager(const std::string& platform, bool disableAds, const AdsSettings& settings,
                                               std::shared_ptr<AdNetwork> network,
                                               std::shared_ptr<CrossPromotion> crossPromotion, const std::string& os);

extern AdsManagerBase* gAdsManager;

}  // namespace nolu
