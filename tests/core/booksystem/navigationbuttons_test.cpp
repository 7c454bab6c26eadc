// The navigation bar in book scenes: what each scene shows, the options bar's slides and
// auto-hide on the virtual clock, the thumbnail strip, and where every button leads.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bookfixture.h"
#include "core/ads/adsmanager.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/navigationbuttons.h"
#include "core/booksystem/sceneitems/elasticbutton.h"

namespace {

using nolu::NavigationButtons;

// n1 (first), n2, game (not browsable), n3, end; n1 has a tilt margin.
const char* kNavBook = R"(<?xml version="1.0"?>
<book id="book4"><scenes>
  <scene id="n1" type="bookscene" browse="1" padding="40"/>
  <scene id="n2" type="bookscene" browse="1"/>
  <scene id="game" type="bookscene"/>
  <scene id="n3" type="bookscene" browse="1"/>
  <scene id="end" type="bookscene" browse="1"/>
</scenes></book>)";

// Records where a screen change went.
struct Stub : pf::Scene {
  // Static because the scene manager makes the instances; the tests read the target's name and
  // parameters without holding the scene.
  static inline std::string last;
  static inline pf::Value params;
  void create(pf::SceneEvent& e) override {
    last = e.name;
    params = e.params;
  }
};

// Counts the ads asked for and calls back at once, as the callback-only manager does.
struct CountingAds : nolu::AdsManagerBase {
  int shown = 0;
  void show(const std::string& type, const std::string& placement, std::function<void()> cb) override {
    EXPECT_EQ(type, "interstitial");
    EXPECT_EQ(placement, "startgame");
    ++shown;
    // Calling back inside show() lets a scene change that waits for the ad go on without any
    // advance of the clock.
    if (cb) cb();
  }
};

// Book scenes with the navigation bar's real layout from the source tree, small generated pictures
// and stub screens as the buttons' targets. The global ads manager and return target are replaced
// for the length of a test.
class NavTest : public booktest::BookFixture {
 protected:
  void SetUp() override {
    BookFixture::SetUp();
    const auto res = env->dir("resource");
    // The layout is the one in the source tree, so the item ids used in these tests, such as
    // "optionsbutton", have to match that file.
    std::ifstream in(std::string(NOLU_SOURCE_DIR) + "/resource/taleui/navigationbuttons.xml");
    std::stringstream layout;
    layout << in.rdbuf();
    booktest::writeFile(res / "taleui" / "navigationbuttons.xml", layout.str());
    for (const char* f : {"previous", "next", "cover", "back", "options", "optionsbar"})
      booktest::writePng(res / "taleui" / (std::string(f) + ".png"));
    booktest::writeFile(res / "book4" / "scenes.xml", kNavBook);
    for (const char* id : {"n1", "n2", "game", "n3", "end"})
      booktest::writePng(res / "book4" / "covers" / (std::string(id) + ".jpg"));
    // Loaded after the book file and the cover pictures have been written, since it reads the book
    // from that folder.
    nolu::gBookManager->loadFromFile("scenes.xml", "book4/", pf::BaseDir::Resource);
    for (const char* n : {"scenes.bookcover", "scenes.bookactivities", "scenes.boardgamesmenu", "scenes.gamecompleted"})
      sm().registerScene(n, [] { return std::make_unique<Stub>(); });
    Stub::last.clear();
    savedAds = nolu::gAdsManager;
    // The global now points at a member of this fixture, so TearDown has to put the old pointer
    // back before the fixture is destroyed.
    nolu::gAdsManager = &ads;
    savedBackTo = nolu::gBackTo;
  }
  void TearDown() override {
    nolu::gAdsManager = savedAds;
    nolu::gBackTo = savedBackTo;
    BookFixture::TearDown();
  }
  // Opens the scene and hands out its bar. The bar lives no longer than its scene, so the
  // reference must not be used after another scene has been opened.
  NavigationButtons& bar(const std::string& sceneId) {
    auto* s = open(sceneId);
    EXPECT_NE(s, nullptr);
    EXPECT_NE(s->navigationButtons(), nullptr);
    return *s->navigationButtons();
  }
  nolu::SceneItem* item(NavigationButtons& b, const char* id) { return b.layer->getItemById(id); }
  // An id without an item, or an item without a display group, counts as hidden.
  bool visible(NavigationButtons& b, const char* id) {
    auto* i = item(b, id);
    return i && i->pDisplayGroup && i->pDisplayGroup->isVisible;
  }
  // Taps the middle of an object on the screen, and lets an elastic button's callback run.
  void tapOn(const pf::DisplayObject& o) {
    const auto bounds = o.contentBounds();
    pf::engine().tap((bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
    // The 400 ms cover the button's callback and also the slide that the options button starts;
    // the tests read the bar's final position straight after a tap.
    pf::engine().advance(400);
  }
  void tapItem(NavigationButtons& b, const char* id) { tapOn(*item(b, id)->pDisplayGroup); }

  CountingAds ads;
  nolu::AdsManagerBase* savedAds = nullptr;
  nolu::BackTo savedBackTo;
};

struct VisibilityCase {
  const char* id;
  bool browsable, first;
  NavigationButtons::Visibility expected;  // previous, next, cover, options, back
};

class NavVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(NavVisibility, EachKindOfSceneShowsItsControls) {
  const auto c = GetParam();
  EXPECT_EQ(NavigationButtons::visibilityFor(c.id, c.browsable, c.first), c.expected);
}

// Browsable scenes show everything except back, and the first one also lacks previous. The id
// "end" loses both arrows whether it is browsable or not. The other scenes that are not browsable
// show back alone, even when first.
INSTANTIATE_TEST_SUITE_P(Table, NavVisibility,
                         ::testing::Values(VisibilityCase{"scene0", true, true, {false, true, true, true, false}},
                                           VisibilityCase{"scene3", true, false, {true, true, true, true, false}},
                                           VisibilityCase{"end", true, false, {false, false, true, true, false}},
                                           VisibilityCase{"end", false, false, {false, false, true, true, false}},
                                           VisibilityCase{"gamescene2", false, false, {false, false, false, false, true}},
                                           VisibilityCase{"gamescene1", false, true, {false, false, false, false, true}}));

TEST_F(NavTest, TheBuiltBarFollowsTheScenesRule) {
  struct Case {
    const char* scene;
    bool previous, next, cover, options, back;
  };
  // The same rule on bars built from the layout: n1 is first and so has no previous, while "game"
  // carries no browse attribute and gets just the back button.
  for (auto c : {Case{"n1", false, true, true, true, false}, Case{"n2", true, true, true, true, false},
                 Case{"game", false, false, false, false, true}, Case{"end", false, false, true, true, false}}) {
    auto& b = bar(c.scene);
    EXPECT_EQ(visible(b, "previousbutton"), c.previous) << c.scene;
    EXPECT_EQ(visible(b, "nextbutton"), c.next) << c.scene;
    EXPECT_EQ(visible(b, "coverbutton"), c.cover) << c.scene;
    EXPECT_EQ(visible(b, "optionsbutton"), c.options) << c.scene;
    EXPECT_EQ(visible(b, "backbutton"), c.back) << c.scene;
  }
}

TEST_F(NavTest, TheBarSitsAboveTheLayersUndoingTheTiltMargin) {
  auto* s = open("n1");
  ASSERT_NE(s, nullptr);
  auto& group = *s->navigationButtons()->pDisplayGroup;
  auto* parent = group.parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->childAt(parent->numChildren() - 1).get(), &group);
  EXPECT_DOUBLE_EQ(parent->x, -20);
  EXPECT_DOUBLE_EQ(parent->y, -10);
  // The parent is shifted by -20 and -10, so the group's own position has to make up for it. The
  // sums are taken now because opening n2 below leaves n1 and its bar behind.
  const double netX = parent->x + group.x, netY = parent->y + group.y;
  auto& plain = *bar("n2").pDisplayGroup;  // no tilt margin
  EXPECT_DOUBLE_EQ(netX, plain.parent()->x + plain.x);
  EXPECT_DOUBLE_EQ(netY, plain.parent()->y + plain.y);
}

TEST_F(NavTest, ThumbnailsOfTheBrowsableScenesStandInARow) {
  auto& b = bar("n2");
  // "game" is left out because it is not browsable; the others keep the order of the book.
  EXPECT_EQ(b.thumbnailScenes, (std::vector<std::string>{"n1", "n2", "n3", "end"}));
  auto& content = b.pBrowserSV->content();
  ASSERT_EQ(content.numChildren(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    // The thumbnails start at 136, 434, 732 and 1030. With a width of 261.8 and a step of 298, a
    // gap of 36.2 stays between neighbours.
    EXPECT_DOUBLE_EQ(content.childAt(k)->x, 136 + 298.0 * k);
    EXPECT_DOUBLE_EQ(content.childAt(k)->y, 85);
    EXPECT_DOUBLE_EQ(content.childAt(k)->width(), 261.8);
  }
  EXPECT_DOUBLE_EQ(b.pBrowserSV->getContentPosition().x, 20);
}

TEST_F(NavTest, TheOptionsButtonSlidesTheBarInAndOutAndItHidesByItself) {
  auto& b = bar("n2");
  auto& eng = pf::engine();
  EXPECT_EQ(b.pState, "HIDE");
  EXPECT_DOUBLE_EQ(b.pBrowser->y, b.pBrowserPositions.hide);
  // Smaller y is higher up, so the hidden bar rests 310 units above its shown place.
  EXPECT_DOUBLE_EQ(b.pBrowserPositions.hide, b.pBrowserPositions.show - 310);
  tapItem(b, "optionsbutton");
  EXPECT_EQ(b.pState, "SHOW");
  EXPECT_DOUBLE_EQ(b.pBrowser->y, b.pBrowserPositions.show);
  // Shown, the strip lies 100 below the bar's position; hidden, both share the same y. The strip
  // therefore travels 410 units while the bar travels 310.
  EXPECT_DOUBLE_EQ(b.pBrowserSV->y, b.pBrowserPositions.show + 100);
  // Twice in a row: in and out again.
  tapItem(b, "optionsbutton");
  EXPECT_EQ(b.pState, "HIDE");
  EXPECT_DOUBLE_EQ(b.pBrowserSV->y, b.pBrowserPositions.hide);
  // Left alone after showing, it hides 8 s later.
  b.show();
  // The two checks enclose the 8 s limit: still shown at 7.9 s, hidden at 8.1 s. The position is
  // compared after 250 ms more, which give the slide time to end.
  eng.advance(7900);
  EXPECT_EQ(b.pState, "SHOW");
  eng.advance(200);
  EXPECT_EQ(b.pState, "HIDE");
  eng.advance(250);
  EXPECT_DOUBLE_EQ(b.pBrowser->y, b.pBrowserPositions.hide);
}

TEST_F(NavTest, ScrollingTheStripHidesTheBarThreeSecondsAfterTheLastScroll) {
  auto& b = bar("n2");
  auto& eng = pf::engine();
  b.show();
  // Leaves 2 s of the first 8 s. If the scroll did not replace that deadline, the bar would be
  // hidden by the time of the check at 8.9 s.
  eng.advance(6000);
  const auto strip = b.pBrowserSV->contentBounds();
  // The touch has to land on the strip itself, so its height is taken from the bounds of the bar
  // once shown.
  const double y = (strip.yMin + strip.yMax) / 2;
  eng.injectTouch("began", 600, y);
  eng.stepFrame();
  eng.injectTouch("moved", 500, y);
  eng.stepFrame();
  eng.injectTouch("ended", 480, y);
  eng.advance(2900);  // 8.9 s after showing
  EXPECT_EQ(b.pState, "SHOW");
  eng.advance(200);
  EXPECT_EQ(b.pState, "HIDE");
}

TEST_F(NavTest, AThumbnailGoesToItsSceneThroughTheAds) {
  auto& b = bar("n1");
  b.show();
  // The slide has to be over before the tap, because the thumbnail's place on the screen is read
  // from its current bounds.
  pf::engine().advance(400);
  tapOn(*b.pBrowserSV->content().childAt(2));  // the third: n3
  EXPECT_EQ(ads.shown, 1);
  pf::engine().advance(1000);
  ASSERT_NE(scene(), nullptr);
  EXPECT_EQ(scene()->pId.value_or(""), "n3");
}

TEST_F(NavTest, PreviousAndNextGoThroughTheAds) {
  auto& b = bar("n2");
  tapItem(b, "nextbutton");
  EXPECT_EQ(ads.shown, 1);
  pf::engine().advance(1000);
  // The arrows follow the order of the book and not the thumbnails: "game" is a stop on the way
  // even though it is not browsable, from n2 forwards and from n3 backwards.
  EXPECT_EQ(scene()->pId.value_or(""), "game");
  auto& n3 = bar("n3");
  tapItem(n3, "previousbutton");
  // Opening n3 directly in between asked for no ad, so the count goes from 1 to 2 by the previous
  // button alone.
  EXPECT_EQ(ads.shown, 2);
  pf::engine().advance(1000);
  EXPECT_EQ(scene()->pId.value_or(""), "game");
}

TEST_F(NavTest, TheCoverAndBackButtonsFollowTheReturnTarget) {
  struct Case {
    const char* scene;
    const char* button;
    const char* backScene;
    pf::Value bookId;
    const char* goesTo;
    bool withBook;
  };
  for (auto c : {Case{"n2", "coverbutton", "book", "tale", "scenes.bookcover", false},
                 Case{"n2", "coverbutton", "activities", 2, "scenes.bookactivities", true},
                 Case{"game", "backbutton", "activities", 1, "scenes.bookactivities", true},
                 Case{"game", "backbutton", "boardgames", "boardgames", "scenes.boardgamesmenu", true}}) {
    nolu::gBackTo.scene = c.backScene;
    nolu::gBackTo.bookId = c.bookId;
    auto& b = bar(c.scene);
    // Cleared in each pass, since two neighbouring cases lead to scenes.bookactivities and the
    // earlier result would otherwise satisfy the later check.
    Stub::last.clear();
    tapItem(b, c.button);
    pf::engine().advance(500);
    EXPECT_EQ(Stub::last, c.goesTo) << c.scene << " " << c.button;
    if (c.withBook) {
      // The id may be a number or text, so it is compared in both readings; the same two lines
      // then serve the 2 of the activities and the "boardgames" of the board games.
      EXPECT_EQ(Stub::params["bookId"].asNumber(-1), c.bookId.asNumber(-1)) << c.goesTo;
      EXPECT_EQ(Stub::params["bookId"].asString(), c.bookId.asString()) << c.goesTo;
    }
    // Unlike the arrows and the thumbnails, these two buttons lead away without an ad; the count
    // stays 0 over all four cases.
    EXPECT_EQ(ads.shown, 0);
  }
}

TEST_F(NavTest, TheBackButtonIsHiddenUnderTheGameCompletedPopupAndOnlyComesBackWhereItBelongs) {
  for (auto [sceneId, backAfter] : {std::pair{"game", true}, std::pair{"n2", false}, std::pair{"end", false}}) {
    auto& b = bar(sceneId);
    sm().showOverlay("scenes.gamecompleted");
    pf::engine().advance(100);
    EXPECT_FALSE(visible(b, "backbutton")) << sceneId;
    sm().hideOverlay();
    pf::engine().advance(100);
    // On n2 and "end" the button was hidden before the popup came, so closing the popup must not
    // bring it up there.
    EXPECT_EQ(visible(b, "backbutton"), backAfter) << sceneId;
  }
}

TEST_F(NavTest, LeavingTheSceneCancelsTheAutoHideAndTheSlides) {
  auto& b = bar("n2");
  b.show();
  // 100 ms after show() the 8 s timer is still waiting, so the scene is left with work pending.
  pf::engine().advance(100);
  open("n3");
  pf::engine().advance(9000);  // a timer or tween of the old bar would run on freed objects
  // Opens n3 afresh; a new bar starts out hidden, whatever state the bar of n2 was left in.
  EXPECT_EQ(bar("n3").pState, "HIDE");
}

}  // namespace
