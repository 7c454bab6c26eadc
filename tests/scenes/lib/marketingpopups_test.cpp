// The marketing screens as a reader meets them: the main menu's more-apps button, the more-apps
// popup and the banner popups, fed by a real HTTPS server on the loopback address.
#include "scenes/lib/moreappsbutton.h"
#include "scenes/lib/moreappspopup.h"
#include "scenes/lib/singlebannerpopup.h"

#include <condition_variable>
#include <mutex>
#include <set>

#include "core/ads/crosspromotion.h"
#include "core/libs/crossselling/marketing.h"
#include "scenes/lib/singleappbannermanager.h"
#include "scenes/lib/versionchecker.h"
#include "scenes/mainmenu.h"
#include "support/screenfixture.h"
#include "support/loopback.h"
#include "support/png.h"

namespace nolu {
namespace {

using nolu::testing::LoopbackServer;
using nolu::testing::pumpNetwork;
using nolu::testing::pumpUntil;

// A 4 by 4 picture in one flat colour. The shade goes into the red channel only, so pictures made
// with different shades differ in their bytes.
std::string png(std::uint8_t shade) {
  return testing::pngBytes(4, 4, [shade](int, int) { return testing::Rgba{shade, 80, 160, 255}; });
}

// Shell screens over a loopback server, with the marketing globals pointed at it. SetUp fills the
// globals that the scenes read, a test serves its own list and opens a scene, and pumpNetwork() or
// pumpUntil() brings the answers in. The globals outlive a test, so TearDown puts each one back.
class Marketing : public testing::ShellScreenFixture {
 protected:
  void SetUp() override {
    ShellScreenFixture::SetUp();
    const auto res = env.dir("resource");
    std::filesystem::create_directories(res / "marketingpopups");
    // The popup is built from the source tree's own layout, so the item names used below
    // ("closebutton", "background") are the ones found there.
    std::filesystem::copy_file(std::filesystem::path(NOLU_SOURCE_DIR) / MoreAppsPopup::kLayout, layoutFile(),
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* p : {"marketingpopups/background.png", "marketingpopups/close.png", "marketingpopups/moreappbg.png",
                          "marketingpopups/mask.png", "common/moreappsframe.png", "common/moreappsmask.png"})
      picture(res / p);
    LoopbackServer::installClient();
    // In order: the maker's address, the app's address, the platform, this app's own bundle id and
    // whether ads are off. The bundle id matters to the lists: an entry carrying the same id is
    // left out.
    gMarketingSettings = {server.url("/maker/"), server.url("/app/"), "android", "com.nolu.books", false};
    // A list kept from an earlier test would be shown without a request, and the list served by
    // this test would go unread.
    gMoreAppsXML = nullptr;
    // Links are recorded instead of opened. The lambda holds this fixture, so it must not stay in
    // the global after the test.
    gOpenLink = [this](const std::string& url) { opened.push_back(url); };
    // Shades 40, 80, 120, 160 and 200 for /i1.png to /i5.png, all within a byte.
    for (int i = 1; i <= 5; ++i) server.serve("/i" + std::to_string(i) + ".png", png(static_cast<std::uint8_t>(40 * i)));
    // Answers with success but with a body that is neither a picture nor an app list.
    server.serve("/text.png", "<html>not a picture</html>");
  }
  // An overlay left open goes first, while the fixture's engine and the settings it was opened
  // with are still there. The globals are cleared last, after the base fixture has taken down the
  // scenes that may read them.
  void TearDown() override {
    if (sm().overlay()) sm().hideOverlay();
    sm().removeHidden();
    ShellScreenFixture::TearDown();
    gMarketingSettings = {};
    gMoreAppsXML = nullptr;
    gOpenLink = nullptr;
  }
  // One list entry that is accepted on "android": its icon is active, it has a Play link and its
  // bundle id is not this app's. The extra text goes in as a further child, such as the store link
  // needed on "apple". The English title of id "1" is "App 1".
  std::string app(const std::string& id, const std::string& icon, const std::string& extra = "") {
    return "<app id=\"" + id + "\"><title><translation lang=\"en\">App " + id + "</translation><translation lang=\"de\">Spiel " +
           id + "</translation></title><icon active=\"1\">" + server.url(icon) +
           "</icon><googleplayurl>https://play.example/" + id + "</googleplayurl><appbundleid>other</appbundleid>" + extra +
           "</app>";
  }
  // Where the popups' layout lies in the test's resource folder (the engine's resource folder
  // stands for "resource/").
  std::filesystem::path layoutFile() const {
    return env.dir("resource") / std::string(MoreAppsPopup::kLayout).substr(std::string("resource/").size());
  }
  // Null when no overlay is up or when it is of another kind, so tests check it before they use
  // it.
  MoreAppsPopup* popup() { return dynamic_cast<MoreAppsPopup*>(sm().overlay()); }
  BannerPopup* banner() { return dynamic_cast<BannerPopup*>(sm().overlay()); }
  // The 20 ms let the overlay appear. A failed ASSERT here leaves only this helper, not the
  // calling test, which is why tests check popup() or the overlay's name themselves.
  void openPopup(const char* name = SharedMoreAppsPopup::kName) {
    ASSERT_TRUE(sm().showOverlay(name));
    pf::engine().advance(20);
  }
  // The text of the first child that has this name and is a text object. An empty result can also
  // mean that there is no such child.
  static std::string textOf(const pf::GroupPtr& tile, const std::string& name) {
    for (auto& c : tile->children())
      if (c->name == name)
        if (auto* t = dynamic_cast<pf::Text*>(c.get())) return t->text();
    return "";
  }
  static bool hasIcon(const pf::GroupPtr& tile) {
    for (auto& c : tile->children())
      if (c->name == "icon") return true;
    return false;
  }
  // Taps the middle of the object's bounds on the screen, so the touch takes the same way as a
  // reader's and an object lying on top could take it.
  static void tapObject(const pf::DisplayObject& o) {
    const pf::Bounds b = o.contentBounds();
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }

  // Member of the fixture, so it answers for the whole test, including the teardown of the scenes
  // that ask it.
  LoopbackServer server;
  // Every address handed to gOpenLink, in order; tests with several cases clear it between them.
  std::vector<std::string> opened;
};

// ---- the button on the main menu ----

TEST_F(Marketing, TheMenuHasNoButtonOnOemOrWithAdsOff) {
  server.serve("/maker/moreapps/moreappsbutton.xml", "<moreapps><app id=\"a\" imagesrc=\"" + server.url("/i1.png") + "\"/></moreapps>");
  // One condition at a time: "OEM" with ads on, then "android" with ads off. Either alone must
  // keep the button away.
  for (auto [platform, off] : {std::pair{"OEM", false}, {"android", true}}) {
    gMarketingSettings.platform = platform;
    gMarketingSettings.adsDisabled = off;
    open("scenes.mainmenu", 1500);
    auto* menu = dynamic_cast<MainMenuScene*>(sm().currentScene());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->pMoreAppsButton) << platform;
    // Leaves the menu, so that the next round builds a new one under the changed settings.
    open("scenes.bookactivities", 700);
  }
  // The list was served, so a count of zero shows that a dormant menu does not even ask for it.
  EXPECT_EQ(server.count("/maker/moreapps/moreappsbutton.xml"), 0);
}

// Follows one button through its life: hidden while it loads, growing in, cycling its two icons,
// pressed, opening the popup and finally leaving with the menu. The steps build on each other and
// can't be reordered.
TEST_F(Marketing, TheButtonGrowsInWithItsFirstIconCyclesAndOpensThePopup) {
  server.serve("/maker/moreapps/moreappsbutton.xml", "<moreapps><app id=\"a\" imagesrc=\"" + server.url("/i1.png") +
                                                         "\"/><app id=\"b\" imagesrc=\"" + server.url("/i2.png") + "\"/></moreapps>");
  server.serve("/maker/moreapps/moreappspopup.xml", "<moreapps>" + app("1", "/i3.png") + "</moreapps>");
  open("scenes.mainmenu", 300);
  auto* menu = dynamic_cast<MainMenuScene*>(sm().currentScene());
  ASSERT_TRUE(menu && menu->pMoreAppsButton);
  MoreAppsButton& b = *menu->pMoreAppsButton;
  EXPECT_FALSE(b.pDisplayGroup->isVisible);  // until an icon is in
  // Its corner of the screen, wherever the menu's layer lies.
  const pf::Point place = MoreAppsButton::defaultPlace();
  // The button's own origin in screen units. Comparing it with defaultPlace() catches an offset of
  // the parent layer that was not undone.
  const pf::Point at = b.pDisplayGroup->localToContent(0, 0);
  EXPECT_NEAR(at.x, place.x, 1e-9);
  EXPECT_NEAR(at.y, place.y, 1e-9);
  ASSERT_TRUE(pumpUntil([&] { return b.pIcon != nullptr; }));
  EXPECT_TRUE(b.pDisplayGroup->isVisible);
  // The stored file is named after the app's id, "a", not after the address it came from, /i1.png.
  EXPECT_EQ(b.pIcon->file, "a.png");
  ASSERT_TRUE(b.pIcon->mask);
  EXPECT_EQ(b.pIcon->mask->file, MoreAppsButton::kMask);
  EXPECT_EQ(b.pDisplayGroup->indexOf(b.pIcon.get()), 0);  // behind the frame
  // 50 ms past the growing time, so that the scale has reached its end value.
  pf::engine().advance(MoreAppsButton::kGrowMs + 50);
  EXPECT_NEAR(b.pDisplayGroup->xScale, 1, 1e-6);
  // 2000 ms later the next icon, then the first again.
  ASSERT_TRUE(pumpUntil([&] { return b.pIcon->file == "b.png"; }, 4000));
  EXPECT_EQ(b.pDisplayGroup->numChildren(), 2u);  // the old icon went
  ASSERT_TRUE(pumpUntil([&] { return b.pIcon->file == "a.png"; }, 4000));
  EXPECT_EQ(server.count("/i1.png"), 1);  // kept in the temporary storage

  // A press in two halves, because the squeezed look exists only between the touch's beginning and
  // its end.
  pf::engine().injectTouch(pf::phase::began, place.x, place.y);
  EXPECT_DOUBLE_EQ(b.pDisplayGroup->xScale, MoreAppsButton::kPressXScale);
  pf::engine().injectTouch(pf::phase::ended, place.x, place.y);
  // The popup waits for the tap delay: 50 ms before its end nothing is open, and 100 ms later, 50
  // ms past it, the popup is.
  pf::engine().advance(MoreAppsButton::kTapDelayMs - 50);
  EXPECT_EQ(sm().overlayName(), "");
  pf::engine().advance(100);
  EXPECT_EQ(sm().overlayName(), SharedMoreAppsPopup::kName);
  // The popup reads its own list, moreappspopup.xml, which holds one app here; the button's two
  // icons come from the other list.
  ASSERT_TRUE(pumpUntil([&] { return popup() && popup()->tiles().size() == 1; }));

  // Leaving the menu takes the button, its cycle and its requests with it.
  sm().hideOverlay();
  // Taken before the menu is left, since b refers to an object that is gone afterwards. A weak
  // pointer does not keep the group alive, which would spoil the check below.
  std::weak_ptr<pf::Group> group = b.pDisplayGroup;
  sm().gotoScene("scenes.bookactivities");
  EXPECT_FALSE(menu->pMoreAppsButton);  // gone as the menu is left (the menu itself goes later)
  pf::engine().advance(700);
  EXPECT_TRUE(group.expired() || group.lock()->isDestroyed());
  // The count so far, compared again after 5000 ms. That is more than two turns of the 2000 ms
  // cycle, so a timer that was still running would have had its chance to ask.
  const int asked = server.count("/i1.png") + server.count("/i2.png");
  pf::engine().advance(5000);
  EXPECT_EQ(pf::engine().http().pending(), 0u);
  EXPECT_EQ(server.count("/i1.png") + server.count("/i2.png"), asked);
}

// Clearing the scenes destroys the menu without the leaving step that drops the button in the test
// above, so here the menu's destruction has to do it.
TEST_F(Marketing, AMenuRemovedWithoutBeingLeftTakesItsButtonAlong) {
  server.serve("/maker/moreapps/moreappsbutton.xml", "<moreapps><app id=\"a\" imagesrc=\"" + server.url("/i1.png") + "\"/></moreapps>");
  open("scenes.mainmenu", 300);
  auto* menu = dynamic_cast<MainMenuScene*>(sm().currentScene());
  ASSERT_TRUE(menu && menu->pMoreAppsButton);
  // Must be read before clear(), after which menu points to a destroyed scene.
  std::weak_ptr<pf::Group> group = menu->pMoreAppsButton->pDisplayGroup;
  sm().clear();  // as the app stops: the menu is destroyed where it stands
  EXPECT_TRUE(group.expired() || group.lock()->isDestroyed());
  EXPECT_EQ(pf::engine().http().pending(), 0u);
}

// Dormant does not mean null: the caller gets a button whose group exists but has no children, and
// no request is started.
TEST_F(Marketing, APerPlatformButtonIsEmptyWhenDormant) {
  gMarketingSettings.platform = "OEM";
  auto b = MoreAppsButton::createPerPlatform();
  ASSERT_TRUE(b && b->pDisplayGroup);
  EXPECT_EQ(b->pDisplayGroup->numChildren(), 0u);
  EXPECT_EQ(pf::engine().http().pending(), 0u);
}

// ---- the popup ----

TEST_F(Marketing, ThePopupListsTheAcceptedAppsInTwoColumns) {
  std::string list = "<moreapps>";
  // Apps 1 to 4 and "e" have icons that load. The three entries after them each test one rule: an
  // inactive icon and this app's own bundle id keep an entry out, a failing icon download does
  // not.
  for (int i = 1; i <= 4; ++i) list += app(std::to_string(i), "/i" + std::to_string(i) + ".png");
  list += app("e", "/i5.png");
  list += "<app id=\"off\"><icon active=\"0\">" + server.url("/i1.png") + "</icon><appbundleid>x</appbundleid></app>";
  list += "<app id=\"mine\"><icon active=\"1\">" + server.url("/i1.png") + "</icon><appbundleid>com.nolu.books</appbundleid></app>";
  list += app("5", "/404");  // listed without its icon
  server.serve("/maker/moreapps/moreappspopup.xml", list + "</moreapps>");
  openPopup();
  ASSERT_TRUE(popup());
  // No answer has been pumped in yet, so this is the state a reader sees while waiting.
  EXPECT_EQ(popup()->message()->text(), "Loading...");
  EXPECT_TRUE(popup()->message()->isVisible);
  ASSERT_TRUE(pumpNetwork());
  auto& tiles = popup()->tiles();
  std::vector<std::string> names;
  for (auto& t : tiles) names.push_back(t->name);
  // The tiles keep the order of the list. "off" and "mine" leave no gap, so app 5, the eighth
  // entry, becomes the sixth tile.
  EXPECT_EQ(names, (std::vector<std::string>{"moreapp-1", "moreapp-2", "moreapp-3", "moreapp-4", "moreapp-e", "moreapp-5"}));
  EXPECT_FALSE(popup()->message()->isVisible);
  // Two columns, rows 160 apart: the fifth starts the third row on the left.
  EXPECT_DOUBLE_EQ(tiles[1]->y, tiles[0]->y);
  EXPECT_GT(tiles[1]->x, tiles[0]->x);
  EXPECT_DOUBLE_EQ(tiles[2]->x, tiles[0]->x);
  EXPECT_DOUBLE_EQ(tiles[2]->y - tiles[0]->y, MoreAppsPopup::kRowGap);
  EXPECT_DOUBLE_EQ(tiles[4]->x, tiles[0]->x);
  EXPECT_DOUBLE_EQ(tiles[4]->y - tiles[0]->y, 2 * MoreAppsPopup::kRowGap);
  EXPECT_EQ(textOf(tiles[0], "title"), "App 1");
  EXPECT_EQ(textOf(tiles[0], "free"), "FREE");
  // The sixth tile, index 5, is the one whose icon address answers 404: it has its texts but no
  // icon.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(hasIcon(tiles[i])) << i;
  EXPECT_FALSE(hasIcon(tiles[5]));
  // A downloaded icon is stored under its tile's name, "moreapp-" and the app's id.
  EXPECT_TRUE(pf::engine().storage().exists("moreapp-2.png", pf::BaseDir::Temporary));
  // The list lies on the panel, behind the close button.
  auto& layer = *popup()->layers().front()->pDisplayGroup;
  // A higher index in the layer is drawn further in front.
  EXPECT_LT(layer.indexOf(popup()->list()), layer.indexOf(popup()->item("closebutton")->pDisplayGroup.get()));
  EXPECT_GT(layer.indexOf(popup()->list()), layer.indexOf(popup()->item("background")->pDisplayGroup.get()));
}

TEST_F(Marketing, ATapOnATileOpensItsStorePageOnlyWhereThePlatformHasOne) {
  // The platform picks the link: the Play address on "android", the Apple one on "apple". On
  // "amazon" the app is still listed, but a tap opens nothing, although both links are in its
  // entry.
  struct Case {
    std::string platform;
    std::string extra;  // of the one app
    std::vector<std::string> opened;
  } cases[] = {
      {"android", "", {"https://play.example/1"}},
      {"apple", "<applestoreurl>https://apple.example/1</applestoreurl>", {"https://apple.example/1"}},
      {"amazon", "<applestoreurl>https://apple.example/1</applestoreurl>", {}},
  };
  for (auto& c : cases) {
    gMarketingSettings.platform = c.platform;
    // Each case serves a changed list under the same address, so the kept one has to go or the
    // popup would show the previous case's app.
    gMoreAppsXML = nullptr;
    opened.clear();
    server.serve("/maker/moreapps/moreappspopup.xml", "<moreapps>" + app("1", "/i1.png", c.extra) + "</moreapps>");
    openPopup();
    ASSERT_TRUE(pumpNetwork());
    ASSERT_EQ(popup()->tiles().size(), 1u) << c.platform;
    tapObject(*popup()->tiles()[0]);
    EXPECT_EQ(opened, c.opened) << c.platform;
    EXPECT_EQ(sm().overlayName(), SharedMoreAppsPopup::kName);  // the popup stays
    sm().hideOverlay();
  }
  // On "apple" an app without a store link there is not listed.
  gMarketingSettings.platform = "apple";
  gMoreAppsXML = nullptr;
  server.serve("/maker/moreapps/moreappspopup.xml", "<moreapps>" + app("1", "/i1.png") + "</moreapps>");
  openPopup();
  ASSERT_TRUE(pumpNetwork());
  EXPECT_TRUE(popup()->tiles().empty());
}

TEST_F(Marketing, AFailedListSaysSoAndTheNextOpeningAsksAgainUntilOneComes) {
  // The address that is asked when makerURL is the usual one; the cases below lead the request
  // elsewhere.
  const std::string path = "/maker/moreapps/moreappspopup.xml";
  const std::string good = "<moreapps>" + app("1", "/i1.png") + "</moreapps>";
  struct Case {
    std::string why, redirect;  // redirect: the list's address is answered by that path
  } cases[] = {{"404", "/404"}, {"cut", "/cut/4000"}, {"not xml", "/text.png"}, {"no app", ""}};
  for (auto& c : cases) {
    server.serve(path, c.why == "no app" ? "<moreapps/>" : "x");
    // The popup appends "moreapps/moreappspopup.xml" to makerURL. The question mark turns that
    // into a query, so "/404?moreapps/moreappspopup.xml" is answered by the path /404.
    gMarketingSettings.makerURL = c.redirect.empty() ? server.url("/maker/") : server.url(c.redirect + "?");
    openPopup();
    ASSERT_TRUE(pumpNetwork()) << c.why;
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->message()->text(), MoreAppsPopup::kFailed) << c.why;
    EXPECT_TRUE(popup()->message()->isVisible);
    EXPECT_TRUE(popup()->tiles().empty());
    // A failed list must not be kept, or the next opening would show it instead of asking again.
    EXPECT_FALSE(gMoreAppsXML) << c.why;
    tapItem("closebutton");
    pf::engine().advance(400);
    EXPECT_EQ(sm().overlayName(), "") << c.why;
  }
  gMarketingSettings.makerURL = server.url("/maker/");
  server.serve(path, good);
  // The "no app" case has already asked this path, so the requests are counted from here on.
  const int before = server.count(path);
  for (int visit = 0; visit < 2; ++visit) {
    openPopup();
    ASSERT_TRUE(pumpNetwork());
    EXPECT_EQ(popup()->tiles().size(), 1u);
    sm().hideOverlay();
  }
  EXPECT_EQ(server.count(path), before + 1);  // the second visit lists the kept list
}

// Runs once for each of the two popup kinds, since they ask different addresses.
TEST_F(Marketing, AClosedPopupGetsNoLateAnswer) {
  // The server holds the list back until the popup is closed.
  struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
  };
  // Shared with the handler, which stays registered in the server after this test's locals are
  // gone.
  auto gate = std::make_shared<Gate>();
  const std::string list = "<moreapps>" + app("1", "/i1.png") + "</moreapps>";
  auto late = [gate, list](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(gate->m);
    // Waits at most two seconds, so a test that fails before it opens the gate does not hold up
    // the server's thread for good.
    gate->cv.wait_for(lock, std::chrono::seconds(2), [&] { return gate->open; });
    res.set_content(list, "text/xml");
  };
  server.server().Get("/late/moreapps/moreappspopup.xml", late);
  // The per-platform popup asks the app's address, with the platform in the file name.
  server.server().Get("/app/moreappspopup_android.xml", late);
  gMarketingSettings.makerURL = server.url("/late/");
  for (const char* name : {SharedMoreAppsPopup::kName, PerPlatformMoreAppsPopup::kName}) {
    {
      // The first round leaves the gate open, so it is shut again before the next request. The
      // lock is needed because the server's thread reads the flag.
      std::lock_guard lock(gate->m);
      gate->open = false;
    }
    openPopup(name);
    pf::engine().advance(100);
    ASSERT_EQ(pf::engine().http().pending(), 1u) << name;
    sm().hideOverlay();
    pf::engine().advance(20);
    EXPECT_EQ(sm().overlayName(), "");
    EXPECT_EQ(pf::engine().http().pending(), 0u) << name;  // cancelled with the popup
    {
      std::lock_guard lock(gate->m);
      gate->open = true;
    }
    gate->cv.notify_all();
    // The condition is never true, so this pumps for the full 300 ms.
    pumpUntil([] { return false; }, 300);  // room for the answer to come back
    EXPECT_FALSE(gMoreAppsXML) << name;
    // A list that had been taken in would have led to a request for its icon.
    EXPECT_EQ(server.count("/i1.png"), 0) << name;
  }
}

TEST_F(Marketing, AMissingLayoutSaysSoAndThePopupGoesByItself) {
  // Removes the copy in the test's resource folder, not the file in the source tree.
  std::filesystem::remove(layoutFile());
  pf::PrintCapture cap;
  for (const char* name : {SharedMoreAppsPopup::kName, SingleBannerPopup::kName}) {
    openPopup(name);
    EXPECT_TRUE(cap.contains("[Login Scene] - Error: Login XML file doesn't exist"));
    pf::engine().advance(600);
    EXPECT_EQ(sm().overlayName(), "") << name;
  }
}

// ---- the banner popups ----

class Banners : public Marketing {
 protected:
  void SetUp() override {
    Marketing::SetUp();
    for (const char* f : {"banner1.jpg", "banner2.jpg", "banner3.jpg", "pic.jpg"})
      pf::engine().storage().writeAtomic(f, png(200), pf::BaseDir::Temporary);
  }
  // Parameters for the cross-promotion's popup. With an empty url the key is left out altogether,
  // which is the "no picture given" case. The callback notes each phase in ended.
  pf::Record crossParams(const std::string& url) {
    pf::Callback cb = [this](const pf::Value& v) { ended.push_back(v["phase"].asString()); };
    pf::Record r{{"id", "banner1"}, {"link", "https://play.example/1"}, {"callback", cb}};
    if (!url.empty()) r["url"] = url;
    return r;
  }
  // Shows a popup with its parameters. Like openPopup(), a failed ASSERT leaves only this helper.
  void show(const char* name, pf::Record params) {
    pf::SceneOptions o;
    o.params = pf::Value(std::move(params));
    ASSERT_TRUE(sm().showOverlay(name, o));
    pf::engine().advance(20);
  }
  std::vector<std::string> ended;
};

TEST_F(Banners, APictureIsShownMaskedAndATapOpensItsLink) {
  // The two popups take their picture under different keys, "bannerimg" and "url".
  for (auto [name, param] : {std::pair{SingleBannerPopup::kName, "bannerimg"}, {CrossPromotionBannerPopup::kName, "url"}}) {
    opened.clear();
    pf::Record p = crossParams("");
    p[param] = "pic.jpg";
    show(name, p);
    ASSERT_TRUE(banner() && banner()->picture()) << name;
    auto* pic = banner()->picture();
    // The 4 units wide picture is scaled up to the popup's fixed width.
    EXPECT_DOUBLE_EQ(pic->width(), BannerPopup::kWidth);
    EXPECT_DOUBLE_EQ(pic->x, BannerPopup::kX);
    ASSERT_TRUE(pic->mask);
    EXPECT_EQ(pic->mask->file, BannerPopup::kMask);
    tapObject(*pic);
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.example/1"}) << name;
    pf::engine().advance(2000);
    EXPECT_EQ(sm().overlayName(), name);  // stays until closed
    tapItem("closebutton");
    pf::engine().advance(400);
    EXPECT_EQ(sm().overlayName(), "");
  }
  // Only the cross-promotion's popup has a caller to tell, once.
  EXPECT_EQ(ended, std::vector<std::string>{"playbackEnded"});
}

TEST_F(Banners, WithoutAPictureThePopupClosesItselfAndTellsItsCallerOnce) {
  struct Case {
    std::string url;
    std::size_t endedAtOnce;
  } cases[] = {{"", 1}, {"gone.jpg", 0}, {"../banner1.jpg", 0}};
  for (auto& c : cases) {
    ended.clear();
    show(CrossPromotionBannerPopup::kName, crossParams(c.url));
    ASSERT_TRUE(banner());
    EXPECT_FALSE(banner()->picture()) << c.url;
    EXPECT_EQ(ended.size(), c.endedAtOnce) << c.url;
    // show() has already run 20 ms, so this stands 80 ms before the popup closes itself, and the
    // next step 120 ms after.
    pf::engine().advance(BannerPopup::kSelfCloseMs - 100);
    EXPECT_EQ(sm().overlayName(), CrossPromotionBannerPopup::kName) << c.url;
    pf::engine().advance(200);
    EXPECT_EQ(sm().overlayName(), "") << c.url;
    EXPECT_EQ(ended, std::vector<std::string>{"playbackEnded"}) << c.url;
  }
}

// The banner addresses all answer 404, so "loaded" can only come from banner1.jpg to banner3.jpg,
// which SetUp put into the storage under the apps' ids.
TEST_F(Banners, TheCrossPromotionShowsEachLoadedBannerOnceThenRunsDry) {
  std::string list = "<moreapps>";
  for (const char* id : {"1", "2", "3"})
    list += std::string("<app id=\"") + id + "\"><banner active=\"1\">" + server.url("/404") +
            "</banner><googleplayurl>https://play.example/" + id + "</googleplayurl><appbundleid>o</appbundleid></app>";
  server.serve("/maker/moreapps/moreappspopup.xml", list + "</moreapps>");
  CrossPromotion cp(server.url("/maker/moreapps/moreappspopup.xml"), "android", "com.nolu.books");
  std::vector<std::string> phases;
  cp.init([&](const pf::Value& n) { phases.push_back(n["phase"].asString()); });
  ASSERT_TRUE(pumpNetwork());
  EXPECT_EQ(phases, (std::vector<std::string>{"init", "loaded", "loaded", "loaded"}));  // all cached
  // A set, because each banner must come once but the order is left open.
  std::set<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    cp.show();
    pf::engine().advance(20);
    ASSERT_TRUE(banner() && banner()->picture()) << i;
    shown.insert(banner()->picture()->file);
    tapObject(*banner()->picture());
    tapItem("closebutton");
    pf::engine().advance(400);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"banner1.jpg", "banner2.jpg", "banner3.jpg"}));
  EXPECT_EQ(opened.size(), 3u);
  // The fourth call finds no banner left: no popup opens and the caller gets "displayerror".
  cp.show();
  EXPECT_EQ(sm().overlayName(), "");
  EXPECT_EQ(phases, (std::vector<std::string>{"init", "loaded", "loaded", "loaded", "playbackEnded", "playbackEnded",
                                              "playbackEnded", "displayerror"}));
}

// Version 5 counts as newer than the installed one and 4 does not. A missing banner, a missing
// version and a picture that breaks off also show nothing, the last although the first case has
// already fetched a good update banner.
TEST_F(Banners, ANewerVersionShowsItsUpdateBannerAndTheLatestShowsNothing) {
  server.serve("/upd.jpg", png(90));
  struct Case {
    std::string file;
    bool shown;
  } cases[] = {
      {"<version currentversion=\"5\"><banner imagesrc=\"" + server.url("/upd.jpg") + "\" link=\"https://play.example/nolu\"/></version>", true},
      {"<version currentversion=\"4\"><banner imagesrc=\"" + server.url("/upd.jpg") + "\" link=\"https://play.example/nolu\"/></version>", false},
      {"<version currentversion=\"5\"/>", false},
      {"<version><banner imagesrc=\"" + server.url("/upd.jpg") + "\" link=\"https://play.example/nolu\"/></version>", false},
      {"<version currentversion=\"5\"><banner imagesrc=\"" + server.url("/cut/3000") + "\" link=\"https://play.example/nolu\"/></version>", false},
  };
  for (auto& c : cases) {
    server.serve("/maker/nolu/versionandroid.xml", c.file);
    opened.clear();
    // Creating the checker starts the request. It has to live until the network is pumped, and
    // each round gets a new one.
    VersionChecker v;
    ASSERT_TRUE(pumpNetwork());
    pf::engine().advance(20);
    EXPECT_EQ(sm().overlayName(), c.shown ? SingleBannerPopup::kName : "") << c.file;
    if (!c.shown) continue;
    ASSERT_TRUE(banner() && banner()->picture());
    EXPECT_EQ(banner()->picture()->file, "updatebanner.jpg");
    tapObject(*banner()->picture());
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.example/nolu"});
    // The next cases expect no overlay, so this one must not be left standing.
    sm().hideOverlay();
  }
}

// The whole way from the list to the tap. App 9's picture is stored as appbanner-9.jpg, whatever
// its address was called, and the popup gets that name.
TEST_F(Banners, ASingleAppBannerIsShownFromItsList) {
  server.serve("/app/singleappbanners_android.xml",
               "<moreapps><app id=\"9\" imagesrc=\"" + server.url("/i1.png") + "\" link=\"https://play.example/9\"/></moreapps>");
  SingleAppBannerManager m;
  ASSERT_TRUE(pumpNetwork());
  pf::engine().advance(20);
  ASSERT_EQ(sm().overlayName(), SingleBannerPopup::kName);
  ASSERT_TRUE(banner()->picture());
  EXPECT_EQ(banner()->picture()->file, "appbanner-9.jpg");
  tapObject(*banner()->picture());
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.example/9"});
}

}  // namespace
}  // namespace nolu
