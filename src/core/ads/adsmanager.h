#pragma once
// One way for every screen to show an ad before it moves on: the caller's next step is the
// callback of show, which runs whether or not an ad is shown.
#include <functional>
#include <memory>
#include <string>

namespace nolu {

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

extern AdsManagerBase* gAdsManager;

}  // namespace nolu
