/*
 * Runs the cross promotion banners, the more-apps button and the more-apps list against a loopback
 * server, with files kept in temporary folders. Most tests serve a list, build the object under
 * test, let pumpNetwork() deliver the answers, then compare callbacks, request counts and cached
 * files. Steps on a timer need the engine's advance() as well, and a download started by such a
 * step needs another pump. The fixture resets the global settings, the kept list and the link
 * opener, so state meant to last a whole run does not reach the next test.
 */
#include "core/libs/crossselling/moreapps.h"

#include <gtest/gtest.h>

#include "core/ads/crosspromotion.h"
#include "core/libs/crossselling/marketing.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "support/loopback.h"
#include "support/tempfolders.h"

namespace {

using namespace nolu;
using nolu::testing::LoopbackServer;
using nolu::testing::pumpNetwork;
using nolu::testing::TempEngine;

// The eight-byte PNG signature and three filler bytes: not a drawable image, yet enough for the
// loaders tested here to accept it as a picture, even under a .jpg name.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "png";

class MarketingTest : public ::testing::Test {
 protected:
  MarketingTest() {
    LoopbackServer::installClient();
    gMarketingSettings = {server.url("/maker/"), server.url("/app/"), "android", "com.nolu.books", false};
    gMoreAppsXML = nullptr;
    for (const char* p : {"/i1.png", "/i2.png", "/i3.png", "/b1.jpg", "/b2.jpg", "/b3.jpg"}) server.serve(p, kPng);
    server.serve("/text.png", "<html>not a picture</html>");
  }
  ~MarketingTest() override {
    gMarketingSettings = {};
    gMoreAppsXML = nullptr;
    // A test's opener captures its local variables by reference, and those are gone by the time
    // the fixture is destroyed.
    gOpenLink = nullptr;
  }
  std::string app(const std::string& id, const std::string& inner) {
    return "<app id=\"" + id + "\">" + inner + "</app>";
  }
  // Members are built in this order and destroyed in reverse, so the engine exists before the
  // server and outlives it.
  TempEngine eng;
  LoopbackServer server;
};

// An entry needs more than the test's name says. On android app 1 passes; 2 has an inactive
// banner, 3 names no bundle id, 4 is the running app itself, 5 has an id with path characters, 6
// has a script link and 7 has no Google Play link. That last one is the single entry left for
// apple, and OEM gets none.
TEST_F(MarketingTest, CrossPromotionKeepsAppsWithABannerAndALinkForThePlatform) {
  const std::string banner = "<banner active=\"1\">" + server.url("/b1.jpg") + "</banner>";
  const std::string list =
      "<moreapps>" + app("1", banner + "<googleplayurl>market://a</googleplayurl><appbundleid>o</appbundleid>") +
      app("2", "<banner active=\"0\">" + server.url("/b2.jpg") + "</banner><googleplayurl>market://b</googleplayurl><appbundleid>o</appbundleid>") +
      app("3", banner + "<googleplayurl>market://c</googleplayurl>") +
      app("4", banner + "<googleplayurl>market://d</googleplayurl><appbundleid>com.nolu.books</appbundleid>") +
      app("../5", banner + "<googleplayurl>market://e</googleplayurl><appbundleid>o</appbundleid>") +
      app("6", banner + "<googleplayurl>javascript:alert(1)</googleplayurl><appbundleid>o</appbundleid>") +
      app("7", banner + "<applestoreurl>https://apple/7</applestoreurl><appbundleid>o</appbundleid>") + "</moreapps>";
  server.serve("/list.xml", list);
  struct Case {
    std::string platform;
    std::vector<std::string> ids;
  } cases[] = {{"android", {"banner1"}}, {"apple", {"banner7"}}, {"OEM", {}}};
  for (auto& c : cases) {
    CrossPromotion cp(server.url("/list.xml"), c.platform, "com.nolu.books");
    std::vector<std::string> phases;
    cp.showOverlay = [](const std::string&, const pf::Value&) {};
    cp.init([&](const pf::Value& n) { phases.push_back(n["phase"].asString()); });
    ASSERT_TRUE(pumpNetwork());
    std::vector<std::string> ids;
    for (auto& e : cp.entries) ids.push_back(e.id);
    EXPECT_EQ(ids, c.ids) << c.platform;
    // At most one entry is left per platform, so the second call has to end in "displayerror"; for
    // OEM there is nothing to show at all.
    cp.show();
    cp.show();
    EXPECT_EQ(phases.front(), "init");
    EXPECT_EQ(phases.back(), "displayerror") << c.platform;
  }
}

TEST_F(MarketingTest, CachedBannersLoadBeforeAnyDownloadAndAFailedOneEndsTheChain) {
  std::string list = "<moreapps>";
  for (const char* id : {"1", "2", "3"})
    list += app(id, "<banner active=\"1\">" + server.url("/text.png") +
                        "</banner><googleplayurl>market://x</googleplayurl><appbundleid>o</appbundleid>");
  server.serve("/list.xml", list + "</moreapps>");
  // The cache name is "banner", the app's id and ".jpg". The listed address serves HTML, so three
  // loaded banners can come only from these files.
  for (const char* f : {"banner1.jpg", "banner2.jpg", "banner3.jpg"})
    pf::engine().storage().writeAtomic(f, kPng, pf::BaseDir::Temporary);
  {
    CrossPromotion cp(server.url("/list.xml"), "android", "com.nolu.books");
    int loaded = 0;
    cp.init([&](const pf::Value& n) { loaded += n["phase"].asString() == "loaded"; });
    ASSERT_TRUE(pumpNetwork());
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(server.count("/text.png"), 0);
  }
  // Not cached, and what comes is no picture: the chain stops at the first and keeps nothing.
  pf::engine().storage().remove("banner1.jpg", pf::BaseDir::Temporary);
  pf::engine().storage().remove("banner2.jpg", pf::BaseDir::Temporary);
  pf::engine().storage().remove("banner3.jpg", pf::BaseDir::Temporary);
  pf::PrintCapture cap;
  CrossPromotion cp(server.url("/list.xml"), "android", "com.nolu.books");
  int loaded = 0;
  cp.init([&](const pf::Value& n) { loaded += n["phase"].asString() == "loaded"; });
  ASSERT_TRUE(pumpNetwork());
  EXPECT_EQ(loaded, 0);
  // All three banners share this address, so a count of one shows that the second and third were
  // not requested after the first failed.
  EXPECT_EQ(server.count("/text.png"), 1);
  EXPECT_TRUE(cap.contains("[Cross Promotion] - Failed to Download Banner"));
  EXPECT_TRUE(pf::engine().storage().list("", pf::BaseDir::Temporary).empty());
}

TEST_F(MarketingTest, TheButtonIsDormantOnOemOrWithAdsOff) {
  server.serve("/maker/moreapps/moreappsbutton.xml", "<moreapps>" + app("1", "") + "</moreapps>");
  for (auto [platform, off] : {std::pair{"OEM", false}, {"android", true}}) {
    gMarketingSettings.platform = platform;
    gMarketingSettings.adsDisabled = off;
    MoreAppsButtonLogic b(MoreAppsVariant::Shared, nullptr);
    // The button requests its list from the constructor, so a dormant one must have nothing
    // pending right here, without a pump.
    EXPECT_EQ(pf::engine().http().pending(), 0u) << platform;
  }
  EXPECT_EQ(server.count("/maker/moreapps/moreappsbutton.xml"), 0);
}

TEST_F(MarketingTest, TheButtonCyclesItsIconsUntilOneFails) {
  server.serve("/maker/moreapps/moreappsbutton.xml",
               "<moreapps><app id=\"a\" imagesrc=\"" + server.url("/i1.png") + "\"/><app id=\"b\" imagesrc=\"" +
                   server.url("/404") + "\"/></moreapps>");
  server.serve("/app/moreappsbutton_android.xml", "<moreapps><app id=\"c\" imagesrc=\"" + server.url("/i2.png") + "\"/></moreapps>");
  std::vector<std::string> icons;
  {
    MoreAppsButtonLogic shared(MoreAppsVariant::Shared, [&](const std::string& f) { icons.push_back(f); });
    ASSERT_TRUE(pumpNetwork());
    ASSERT_EQ(icons, std::vector<std::string>{"a.png"});
    // The next icon is due after 2000 ms. Advancing starts its download and the pump delivers the
    // failure; the 4000 ms that follow would cover two more turns if the cycle still ran.
    pf::engine().advance(2000);
    ASSERT_TRUE(pumpNetwork());
    pf::engine().advance(4000);
    EXPECT_EQ(icons, std::vector<std::string>{"a.png"}) << "the failed second icon stops the cycle";
  }
  icons.clear();
  MoreAppsButtonLogic one(MoreAppsVariant::PerPlatform, [&](const std::string& f) { icons.push_back(f); });
  ASSERT_TRUE(pumpNetwork());
  // A single icon follows itself: one report from the first load and one for each of three turns
  // make four. No pump is needed between turns because the file is already cached.
  for (int i = 0; i < 3; ++i) pf::engine().advance(2000);
  EXPECT_EQ(icons, (std::vector<std::string>{"c.png", "c.png", "c.png", "c.png"}));
  EXPECT_EQ(server.count("/i2.png"), 1) << "the cached icon is reused";
}

TEST_F(MarketingTest, NoListLeavesTheButtonHidden) {
  pf::PrintCapture cap;
  int icons = 0;
  MoreAppsButtonLogic b(MoreAppsVariant::Shared, [&](const std::string&) { ++icons; });
  ASSERT_TRUE(pumpNetwork());
  EXPECT_EQ(icons, 0);
  EXPECT_TRUE(cap.contains("No internet connexion"));
}

TEST_F(MarketingTest, TheSharedAppListIsFetchedUntilItArrivesThenKeptForTheRun) {
  const std::string path = "/maker/moreapps/moreappspopup.xml";
  // Each call stands for opening the popup anew. An app without a link leaves its id with a
  // trailing blank, as in "4 ".
  auto open = [&](int& failed) {
    std::vector<std::string> ids;
    MoreAppsListLogic l(MoreAppsVariant::Shared, [&](const std::vector<MoreApp>& apps) {
      for (auto& a : apps) ids.push_back(a.id + " " + a.link);
    }, [&] { ++failed; });
    l.start();
    EXPECT_TRUE(pumpNetwork());
    return ids;
  };
  int failed = 0;
  EXPECT_TRUE(open(failed).empty());
  EXPECT_EQ(failed, 1);
  const std::string icon = "<icon active=\"1\">" + server.url("/i1.png") + "</icon>";
  // App 2 is dropped for its inactive icon, 3 because it is the running app, and the last for the
  // blank in its id. App 4 stays without a link, and app 1 needs no bundle id, unlike in the cross
  // promotion list.
  server.serve(path, "<moreapps>" + app("1", icon + "<googleplayurl>market://1</googleplayurl>") +
                         app("2", "<icon active=\"0\">x</icon>") + app("3", icon + "<appbundleid>com.nolu.books</appbundleid>") +
                         app("4", icon) + app("a b", icon) + "</moreapps>");
  EXPECT_EQ(open(failed), (std::vector<std::string>{"1 market://1", "4 "}));
  EXPECT_EQ(open(failed), (std::vector<std::string>{"1 market://1", "4 "}));
  // The one counted fetch belongs to the second opening: nothing was served at this path before
  // it, and the third opening reuses the list.
  EXPECT_EQ(server.count(path), 1);
  EXPECT_EQ(failed, 1);
}

TEST_F(MarketingTest, ATileFetchesItsIconOnceAndOpensOnlyStoreOrWebLinks) {
  std::vector<std::string> opened;
  gOpenLink = [&](const std::string& u) { opened.push_back(u); };
  MoreAppsListLogic l(MoreAppsVariant::PerPlatform, nullptr, nullptr);
  MoreApp a{"7", nullptr, server.url("/i3.png"), "https://store/7"};
  std::vector<std::string> files;
  l.fetchIcon(a, [&](const std::string& f) { files.push_back(f); });
  ASSERT_TRUE(pumpNetwork());
  // With the icon cached the callback runs inside the call, so the result can be checked without
  // another pump.
  l.fetchIcon(a, [&](const std::string& f) { files.push_back(f); });
  EXPECT_EQ(files, (std::vector<std::string>{"moreapp-7.png", "moreapp-7.png"}));
  EXPECT_EQ(server.count("/i3.png"), 1);
  l.tapApp(a);
  l.tapApp({"8", nullptr, "", "javascript:alert(1)"});
  l.tapApp({"9", nullptr, "", "file:///etc/passwd"});
  l.tapApp({"10", nullptr, "", "market://details?id=x"});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store/7", "market://details?id=x"}));
}

TEST_F(MarketingTest, AnAnswerAfterThePopupClosedReachesNothing) {
  server.serve("/app/moreappspopup_android.xml", "<moreapps>" + app("1", "") + "</moreapps>");
  int calls = 0;
  {
    // Both callbacks count, so neither a success nor a failure may arrive late. The list and the
    // icon are really served, which means there are answers to drop.
    MoreAppsListLogic l(MoreAppsVariant::PerPlatform, [&](const std::vector<MoreApp>&) { ++calls; }, [&] { ++calls; });
    l.start();
    MoreApp a{"7", nullptr, server.url("/i3.png"), ""};
    l.fetchIcon(a, [&](const std::string&) { ++calls; });
  }
  // Frames for a while: whatever the workers finish after the close is dropped.
  nolu::testing::pumpUntil([] { return false; }, 150);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pf::engine().http().pending(), 0u);
}

}  // namespace
