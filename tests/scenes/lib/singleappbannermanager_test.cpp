/*
 * Runs the single-banner manager and the version checker against a loopback server, without any
 * scene. Creating either object starts its request, pumpNetwork() brings the answers in, and a
 * usable result ends in a call to the overlay opener. The fixture swaps that opener for one that
 * writes each call down as a line of text, so a test compares lines instead of looking at a popup.
 * The object under test has to stay alive while the network is pumped.
 */
#include "scenes/lib/singleappbannermanager.h"
#include "scenes/lib/versionchecker.h"

#include <gtest/gtest.h>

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

// Not a whole picture, only a few lead bytes and text: these tests store and compare the files but
// never draw them.
const std::string kJpeg = std::string("\xff\xd8\xff\xe0", 4) + "jpeg";

class BannersTest : public ::testing::Test {
 protected:
  BannersTest() {
    LoopbackServer::installClient();
    gMarketingSettings = {server.url("/maker/"), server.url("/app/"), "android", "com.nolu.books", false};
    server.serve("/pic.jpg", kJpeg);
    server.serve("/pic2.jpg", kJpeg + "2");
    // The opener is shared by the whole program, so the old one is kept for the destructor to put
    // back.
    saved = SingleAppBannerManager::overlayOpener();
    SingleAppBannerManager::overlayOpener() = [this](const std::string& name, const pf::Value& p) {
      // Scene, picture, link and id with spaces between; a dash stands for parameters without an
      // id, as the update banner's are.
      opened.push_back(name + " " + p["bannerimg"].asString() + " " + p["link"].asString() + " " +
                       (p.has("id") ? p["id"].asString() : "-"));
    };
  }
  // Runs before the members go, so the opener that writes into opened is replaced while opened
  // still exists.
  ~BannersTest() override {
    SingleAppBannerManager::overlayOpener() = saved;
    gMarketingSettings = {};
  }
  TempEngine eng;
  LoopbackServer server;
  std::vector<std::string> opened;
  std::function<void(const std::string&, const pf::Value&)> saved;
};

TEST_F(BannersTest, OneBannerIsShownAndItsPictureReusedNextTime) {
  server.serve("/app/singleappbanners_android.xml",
               "<moreapps><app id=\"9\" imagesrc=\"" + server.url("/pic.jpg") + "\" link=\"market://9\"/></moreapps>");
  // The second manager asks for the list again but finds appbanner-9.jpg in the storage, hence two
  // openings and one picture request.
  for (int i = 0; i < 2; ++i) {
    SingleAppBannerManager m;
    ASSERT_TRUE(pumpNetwork());
  }
  EXPECT_EQ(opened, std::vector<std::string>(2, "scenes.lib.singlebannerpopup appbanner-9.jpg market://9 9"));
  EXPECT_EQ(server.count("/pic.jpg"), 1);
}

TEST_F(BannersTest, UnusableListsAndIdsShowNothing) {
  pf::PrintCapture cap;
  struct Case {
    std::string list;
  } cases[] = {
      {"not xml <"},
      {"<other/>"},
      {"<moreapps/>"},
      {"<moreapps><app id=\"../../x\" imagesrc=\"" + server.url("/pic.jpg") + "\" link=\"market://9\"/></moreapps>"},
      {"<moreapps><app id=\"1\" imagesrc=\"" + server.url("/404") + "\" link=\"market://9\"/></moreapps>"},
  };
  for (auto& c : cases) {
    server.serve("/app/singleappbanners_android.xml", c.list);
    SingleAppBannerManager m;
    ASSERT_TRUE(pumpNetwork());
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(cap.contains("Network error - download failed"));
  // The id with "../../" is refused before its picture is even asked for, so nothing can be
  // written outside the folder.
  EXPECT_EQ(server.count("/pic.jpg"), 0);
  EXPECT_FALSE(pf::engine().storage().exists("../../x.jpg", pf::BaseDir::Temporary));
}

TEST_F(BannersTest, AClosedManagerGetsNoLateAnswer) {
  server.serve("/app/singleappbanners_android.xml",
               "<moreapps><app id=\"9\" imagesrc=\"" + server.url("/pic.jpg") + "\" link=\"market://9\"/></moreapps>");
  {
    // Destroyed right after it was created, before any answer could be pumped in.
    SingleAppBannerManager m;
  }
  nolu::testing::pumpUntil([] { return false; }, 150);
  EXPECT_TRUE(opened.empty());
}

TEST_F(BannersTest, TheVersionCheckerShowsTheUpdateBannerOnlyForANewerVersion) {
  pf::PrintCapture cap;
  const std::string banner = "<banner imagesrc=\"" + server.url("/pic.jpg") + "\" link=\"market://update\"/>";
  // Only a number above the installed version shows the banner; a word, an empty value or no
  // version at all counts as nothing new.
  struct Case {
    std::string file;
    bool shown;
  } cases[] = {
      {"<version currentversion=\"5\">" + banner + "</version>", true},
      {"<version currentversion=\"4\">" + banner + "</version>", false},
      {"<version currentversion=\"5\"/>", false},
      {"<version>" + banner + "</version>", false},
      {"<version currentversion=\"five\">" + banner + "</version>", false},
      {"<version currentversion=\"\">" + banner + "</version>", false},
      {"garbage", false},
  };
  for (auto& c : cases) {
    opened.clear();
    server.serve("/maker/nolu/versionandroid.xml", c.file);
    VersionChecker v;
    ASSERT_TRUE(pumpNetwork());
    EXPECT_EQ(opened, c.shown ? std::vector<std::string>{"scenes.lib.singlebannerpopup updatebanner.jpg market://update -"}
                              : std::vector<std::string>{})
        << c.file;
  }
  EXPECT_TRUE(cap.contains("User version is last version"));
  // A newer banner replaces the older copy.
  server.serve("/maker/nolu/versionandroid.xml",
               "<version currentversion=\"6\"><banner imagesrc=\"" + server.url("/pic2.jpg") + "\" link=\"market://u\"/></version>");
  // Unlike an app's banner, the update banner is fetched again although updatebanner.jpg exists
  // from the first case.
  VersionChecker v;
  ASSERT_TRUE(pumpNetwork());
  EXPECT_EQ(pf::engine().storage().read("updatebanner.jpg", pf::BaseDir::Temporary), kJpeg + "2");
}

}  // namespace
