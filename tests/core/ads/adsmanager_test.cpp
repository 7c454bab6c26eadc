/*
 * Checks when an ad request shows something and when it just lets the game go on, without real ads
 * or real waiting. The manager under test gets a scripted network or a cross promotion fed from a
 * loopback server, and the tests move the engine's clock by hand to cross the time gaps. Notices
 * travel the other way: the script calls the listener it got at init, and a kept popup callback
 * stands for the popup ending. Order matters, since the first gap runs from the manager's
 * construction and showing needs an init notice or a loaded promotion.
 */
#include "core/ads/adsmanager.h"

#include <gtest/gtest.h>

#include "core/ads/crosspromotion.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/loopback.h"
#include "support/tempfolders.h"

namespace {

using nolu::AdsManager;
using nolu::AdsSettings;
using nolu::CrossPromotion;
using nolu::testing::LoopbackServer;
using nolu::testing::pumpNetwork;
using nolu::testing::TempEngine;

const std::string kJpeg = std::string("\xff\xd8\xff\xe0", 4) + "jpeg";

// The ad network as a script: what is loaded is set by the test, notices are sent by it.
struct ScriptedNetwork : nolu::AdNetwork {
  std::string name() const override { return "Scripted"; }
  void init(pf::Callback l, const std::string& key, bool test, const std::vector<std::string>& types) override {
    listener = std::move(l);
    // Folds key, mode and first ad type into one string, such as "a-key live interstitial"; at(0)
    // throws if the manager passes no types.
    initCalls.push_back(key + (test ? " test " : " live ") + types.at(0));
  }
  bool isLoaded(const std::string& type) const override { return loaded && type == "interstitial"; }
  void show(const std::string& type, const std::string& placement) override { shown.push_back(type + "@" + placement); }
  void notify(const std::string& phase, const std::string& type = "interstitial") {
    // Needs a manager to have called init first, because that is where the listener comes from.
    listener(pf::Value(pf::Record{{"phase", phase}, {"type", type}}));
  }
  pf::Callback listener;
  std::vector<std::string> initCalls, shown;
  bool loaded = false;
};

class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() {
    settings.adnetwork = AdsSettings::Keys{"a-key", "i-key"};
  }
  // Runs show and says whether the callback ran (exactly once, before show returned).
  bool show(AdsManager& m, const std::string& placement) {
    int runs = 0;
    m.show("interstitial", placement, [&] { ++runs; });
    // At most one run is allowed. No run is a valid outcome too, which the caller sees as false:
    // the main menu popup withholds the callback.
    EXPECT_LE(runs, 1);
    return runs == 1;
  }
  TempEngine eng;
  AdsSettings settings;
  // Shared with the manager, so a test can change what is loaded and send notices while the
  // manager holds the same object.
  std::shared_ptr<ScriptedNetwork> net = std::make_shared<ScriptedNetwork>();
};

TEST_F(AdsManagerTest, TheCallbackOnlyManagerRunsTheCallbackAtOnce) {
  nolu::OemManager m;
  int runs = 0;
  m.show("interstitial", "startgame", [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  // A null callback must be accepted as well.
  m.show("interstitial", "mainmenu", nullptr);
  // Three store names get the callback-only manager even with ads not disabled; the other two get
  // it because the disable flag is set.
  for (auto [platform, disable] : {std::pair{"OEM", false}, {"amazon", false}, {"amazonunderground", false},
                                   {"android", true}, {"apple", true}})
    EXPECT_NE(dynamic_cast<nolu::OemManager*>(nolu::makeAdsManager(platform, disable, settings, net, nullptr, "android").get()),
              nullptr)
        << platform;
  EXPECT_NE(dynamic_cast<AdsManager*>(nolu::makeAdsManager("android", false, settings, net, nullptr, "android").get()), nullptr);
}

TEST_F(AdsManagerTest, TheKeyFollowsTheDeviceSystem) {
  // The same settings hold both keys and the system name picks one; "linux" has none, so init must
  // not be called at all.
  for (auto [os, expected] : {std::pair{"android", "a-key live interstitial"}, {"ios", "i-key live interstitial"}, {"linux", ""}}) {
    auto n = std::make_shared<ScriptedNetwork>();
    AdsManager m(settings, n, nullptr, os);
    EXPECT_EQ(n->initCalls, std::string(expected).empty() ? std::vector<std::string>{} : std::vector<std::string>{expected}) << os;
  }
}

TEST_F(AdsManagerTest, InterstitialsKeepTheirGapFromTheEndOfTheLastOne) {
  pf::PrintCapture cap;
  AdsManager m(settings, net, nullptr, "android");
  net->loaded = true;
  // Not enabled and within the first gap: the gap rule comes first.
  EXPECT_TRUE(show(m, "startgame"));
  EXPECT_TRUE(cap.contains("[ADS MANAGER] - Show() - Time gap not completed. Skipping Ad."));
  // The clock stands at 119900 ms here and at 120100 ms after the next step, so the two checks
  // enclose a gap of 120 seconds.
  pf::engine().advance(119900);
  EXPECT_TRUE(show(m, "startgame"));
  EXPECT_TRUE(net->shown.empty());
  pf::engine().advance(200);
  cap.clear();
  EXPECT_TRUE(show(m, "startgame"));
  EXPECT_TRUE(cap.contains("[ADS MANAGER] - Show() - Ads Manager is not Enabled. Skipping Ad."));
  // This notice is what enables the manager; until now a loaded ad was skipped even with the gap
  // over.
  net->notify("init");
  // Shown, and the next step runs under the ad; a second one before it closes is shown too.
  EXPECT_TRUE(show(m, "startgame"));
  EXPECT_TRUE(show(m, ""));
  // An empty placement reaches the network as "unknownplacement".
  EXPECT_EQ(net->shown, (std::vector<std::string>{"interstitial@startgame", "interstitial@unknownplacement"}));
  // The end of a rewarded video restarts nothing (and credits nothing).
  net->notify("playbackEnded", "rewardedVideo");
  EXPECT_TRUE(m.pTimesUp);
  // Closing the interstitial starts a new gap, so the next request runs its callback and the shown
  // count stays at two.
  net->notify("closed");
  EXPECT_TRUE(cap.contains("[ADS MANAGER] - RestartTimer()"));
  EXPECT_TRUE(show(m, "startgame"));
  EXPECT_EQ(net->shown.size(), 2u);
  pf::engine().advance(120100);
  // With the gap over and the manager enabled, the loaded check is the one left to stop the ad,
  // and it must be the sole line printed.
  net->loaded = false;
  cap.clear();
  EXPECT_TRUE(show(m, "startgame"));
  EXPECT_EQ(cap.lines(), std::vector<std::string>{"[ADS MANAGER] - Show() - No Ad is loaded. Skipping Ad.\tinterstitial"});
}

TEST_F(AdsManagerTest, WithoutAnyInitEveryShowRunsItsCallback) {
  pf::PrintCapture cap;
  AdsManager m(settings, nullptr, nullptr, "android");
  pf::engine().advance(120100);
  for (const char* where : {"startgame", "mainmenu", "unknown"}) {
    cap.clear();
    EXPECT_TRUE(show(m, where)) << where;
    EXPECT_TRUE(cap.contains("Ads Manager is not Enabled")) << where;
  }
}

class CrossPromotionAdsTest : public AdsManagerTest {
 protected:
  CrossPromotionAdsTest() {
    // The client has to be in place before a manager asks for the list.
    LoopbackServer::installClient();
    server.serve("/b1.jpg", kJpeg);
    server.serve("/list.xml",
                 "<moreapps><app id=\"1\"><banner active=\"1\">" + server.url("/b1.jpg") +
                     "</banner><googleplayurl>market://details?id=other</googleplayurl>"
                     "<appbundleid>com.other</appbundleid></app></moreapps>");
    settings.crosspromotion = true;
    cross = std::make_shared<CrossPromotion>(server.url("/list.xml"), "android", "com.nolu.books");
    // Stands in for the popup: it notes what would be opened and keeps the callback, so the test
    // decides when the popup ends.
    cross->showOverlay = [this](const std::string& name, const pf::Value& params) {
      opened.push_back(name + " " + params["id"].asString() + " " + params["url"].asString() + " " +
                       params["link"].asString());
      popupCallback = *params["callback"].callback();
    };
  }
  LoopbackServer server;
  std::shared_ptr<CrossPromotion> cross;
  std::vector<std::string> opened;
  pf::Callback popupCallback;
};

TEST_F(CrossPromotionAdsTest, TheMainMenuGetsEachBannerOnceAndItsOwnGap) {
  pf::PrintCapture cap;
  AdsManager m(settings, nullptr, cross, "linux");
  // Runs the pending requests for the list and its banner; the manager is enabled by them alone,
  // as it has no network here.
  ASSERT_TRUE(pumpNetwork());
  EXPECT_TRUE(cap.contains("[ADS MANAGER] - Crosspromotion - Init successfully."));
  EXPECT_TRUE(cap.contains("[ADS MANAGER] - Crosspromotion - Ad Loaded successfully."));
  EXPECT_TRUE(m.pEnabled);
  EXPECT_TRUE(show(m, "mainmenu")) << "the banner gap runs first";
  EXPECT_TRUE(cap.contains("[ADS MANAGER] - Show() - Time gap cross prom not completed. Skipping Ad."));
  pf::engine().advance(120100);
  EXPECT_FALSE(show(m, "mainmenu")) << "no callback at the main menu";
  EXPECT_EQ(opened, std::vector<std::string>{
                        "core.libs.crossselling.singlebannerpopup banner1 banner1.jpg market://details?id=other"});
  // Asking again before the popup has ended opens nothing new and still runs no callback.
  EXPECT_FALSE(show(m, "mainmenu"));
  EXPECT_EQ(opened.size(), 1u);
  popupCallback(pf::Value(pf::Record{{"phase", "playbackEnded"}}));
  EXPECT_TRUE(cap.contains("[ADS MANAGER] - Crosspromotion - Ad Finished successfully.\tplaybackEnded"));
  EXPECT_TRUE(show(m, "mainmenu"));
}

TEST_F(CrossPromotionAdsTest, APopupClosingAfterTheManagerWentReachesNothing) {
  {
    // The inner block destroys the manager while the popup's callback is still held by the
    // fixture.
    AdsManager m(settings, nullptr, cross, "linux");
    ASSERT_TRUE(pumpNetwork());
    pf::engine().advance(120100);
    show(m, "mainmenu");
  }
  // Proves that the popup did open; otherwise the call below would test nothing.
  ASSERT_TRUE(popupCallback);
  popupCallback(pf::Value(pf::Record{{"phase", "playbackEnded"}}));  // must not touch the gone manager
}

}  // namespace
