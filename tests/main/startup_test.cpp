// Start-up: the services and globals it leaves, the side bars, the suspend handling, the
// silenced diagnostics and the return target.
#include <gtest/gtest.h>

#include "core/ads/adsmanager.h"
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "core/purchases/library.h"
#include "main/globals.h"
#include "main/main.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/virtualaudio.h"
#include "scenes/devicenavigation.h"
#include "scenes/puzzlegame/puzzlesdata.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"
#include "util/localize.h"
#include "util/xmlparser.h"
#include "support/tempfolders.h"

namespace {

// Starts the whole app on a test engine and stops it after each test. Some tests stop the app
// themselves or start it several times, so stopApp must bear a second call and startApp must bear
// an app that is already running.
class Startup : public ::testing::Test {
 protected:
  void start(const std::string& platform = "OEM", bool debug = true, bool editing = false) {
    // The audio has to be in place before startApp, which reserves channels on it.
    pf::engine().setAudio(pf::makeVirtualAudio());
    pf::LaunchOptions o;
    o.platform = platform;
    o.debug = debug;
    o.editing = editing;
    o.locale = "en_US";
    nolu::startApp(o);
  }
  void TearDown() override { nolu::stopApp(); }
  nolu::testing::TempEngine env;
};

TEST_F(Startup, LeavesEveryServiceAndTheReturnTarget) {
  // These values are left over on purpose: start-up must replace them with its own return target,
  // not keep what it finds.
  nolu::gBackTo.scene = "book";
  nolu::gBackTo.bookId = "1b";
  // Only the address is kept, to tell the default localiser from the one start-up installs and to
  // see the default return after stopApp.
  const nolu::Localize* beforeStart = &nolu::_();
  start();
  EXPECT_NE(nolu::gPuzzlesData, nullptr);
  ASSERT_NE(nolu::gConfig, nullptr);
  EXPECT_EQ(nolu::gConfig->getAvailableLanguages(),
            (std::vector<std::string>{"en", "es", "pt", "it", "de", "ru"}));
  EXPECT_FALSE(nolu::gConfig->pEditingMode);
  EXPECT_NE(nolu::gLibrary, nullptr);
  EXPECT_NE(nolu::gAdsManager, nullptr);
  EXPECT_NE(nolu::gAnalytics, nullptr);
  EXPECT_NE(nolu::gProgressManager, nullptr);
  EXPECT_NE(&nolu::_(), beforeStart);  // start-up installed its own localiser
  EXPECT_NE(nolu::gCodeAnimationsManager, nullptr);
  ASSERT_NE(nolu::gSoundManager, nullptr);
  EXPECT_EQ(pf::engine().audio()->reservedChannels(), 4);
  EXPECT_NE(nolu::gDeviceNavigationButtonsManager, nullptr);
  EXPECT_NE(nolu::gBookManager, nullptr);
  EXPECT_FALSE(nolu::gAppBundleId.empty());
  EXPECT_FALSE(nolu::gMarketingURL.empty());
  EXPECT_EQ(nolu::gBackTo.scene, "activities");
  // The fallback 0 differs from the expected 1, so a value that is not a number fails here.
  EXPECT_EQ(nolu::gBackTo.bookId.asNumber(0), 1);
  EXPECT_EQ(pf::engine().scenes().currentName(), "scenes.buildinitems");
  nolu::stopApp();
  EXPECT_EQ(nolu::gBookManager, nullptr);
  EXPECT_EQ(nolu::gSoundManager, nullptr);
  EXPECT_EQ(nolu::gConfig, nullptr);
  EXPECT_EQ(&nolu::_(), beforeStart);  // back to the default one
}

// What each platform should get. The developer link follows the app link, so one flag covers both;
// only "apple" has an app id as well.
struct LinkCase {
  const char* platform;
  bool appLink, iosId;
};

class StartupLinks : public Startup, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(StartupLinks, PerPlatformVariant) {
  auto c = GetParam();
  start(c.platform);
  EXPECT_EQ(!nolu::gAppLink.empty(), c.appLink);
  EXPECT_EQ(!nolu::gDeveloperLink.empty(), c.appLink);
  EXPECT_EQ(!nolu::gIOSAppId.empty(), c.iosId);
}

INSTANTIATE_TEST_SUITE_P(Platforms, StartupLinks,
                         ::testing::Values(LinkCase{"OEM", false, false}, LinkCase{"apple", true, true},
                                           LinkCase{"android", true, false}, LinkCase{"amazon", true, false},
                                           LinkCase{"amazonunderground", true, false}));

// A screen in pixels, then the content size and bar width expected for it. At 1920 x 1080 a
// content height of 750 gives a width of 1333.3, listed as 1334. Both wide rows leave 1332 units
// between the bars: 1334 - 2 x 1 and 1500 - 2 x 84. The 4:3 screen is narrower than that and gets
// a bar of 0.
struct BarCase {
  int pw, ph;
  double width, height, bar;
  bool drawn;  // a bar of one unit is counted but not drawn
};

class SideBars : public Startup, public ::testing::WithParamInterface<BarCase> {};

TEST_P(SideBars, DrawnAboveEveryScreenOnWideScreens) {
  auto c = GetParam();
  // The display must be set before start(), because the bars are worked out and drawn during
  // start-up.
  pf::engine().setDisplay(c.pw, c.ph);
  start();
  const auto& d = pf::engine().display();
  EXPECT_DOUBLE_EQ(d.contentWidth, c.width);
  EXPECT_DOUBLE_EQ(d.contentHeight, c.height);
  EXPECT_DOUBLE_EQ(nolu::gWideScreenCorrection, c.bar);
  auto* top = pf::engine().scenes().topLayer();
  if (!c.drawn) {
    EXPECT_EQ(top->numChildren(), 0u);
    return;
  }
  // The left bar is the first child and the right bar the second.
  ASSERT_EQ(top->numChildren(), 2u);
  auto l = top->childAt(0)->contentBounds();
  auto r = top->childAt(1)->contentBounds();
  EXPECT_DOUBLE_EQ(l.xMin, 0);
  EXPECT_DOUBLE_EQ(l.xMax, c.bar);
  EXPECT_DOUBLE_EQ(l.yMax - l.yMin, c.height);
  EXPECT_DOUBLE_EQ(r.xMin, c.width - c.bar);
  EXPECT_DOUBLE_EQ(r.xMax, c.width);
  // A second start draws its own bars instead of adding two more.
  start();
  // top was fetched before the second start, so the layer itself has to outlive a restart; only
  // its bars are replaced.
  EXPECT_EQ(top->numChildren(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Screens, SideBars,
                         ::testing::Values(BarCase{1920, 1080, 1334, 750, 1, false},
                                           BarCase{1500, 750, 1500, 750, 84, true},
                                           BarCase{1024, 768, 1280, 960, 0, false}));

struct SuspendCase {
  const char* from;
  const char* event;
  const char* to;
};

class Suspend : public Startup, public ::testing::WithParamInterface<SuspendCase> {};

TEST_P(Suspend, LeavesOnlyTheJigsawAndPaintScreens) {
  auto c = GetParam();
  start();
  auto& sm = pf::engine().scenes();
  for (const char* n : {"scenes.puzzlegame.puzzle", "scenes.puzzlegame.choosepuzzle", "scenes.paintgame.paint",
                        "scenes.mainmenu", "test.other"}) {
    // Scenes that start-up has registered are kept, and the other names get an empty scene so that
    // the switches have somewhere to go.
    if (!sm.hasScene(n)) sm.registerScene(n, [] { return std::make_unique<pf::Scene>(); });
  }
  // Gives the scene change begun by start-up time to finish before the test makes its own.
  pf::engine().advance(1000);
  sm.gotoScene(c.from);
  pf::engine().advance(100);
  ASSERT_EQ(sm.currentName(), c.from);
  pf::engine().injectSystem(c.event);
  // The engine is not advanced after the system event, so the switch must be complete when the
  // handler returns.
  EXPECT_EQ(sm.currentName(), c.to);
  EXPECT_FALSE(sm.inTransition());  // without an effect
}

// The jigsaw goes back to its chooser and painting to the main menu, while other scenes stay. The
// last row shows that a resume moves nothing, even on the jigsaw screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, Suspend,
    ::testing::Values(SuspendCase{"scenes.puzzlegame.puzzle", "applicationSuspend", "scenes.puzzlegame.choosepuzzle"},
                      SuspendCase{"scenes.paintgame.paint", "applicationSuspend", "scenes.mainmenu"},
                      SuspendCase{"test.other", "applicationSuspend", "test.other"},
                      SuspendCase{"scenes.mainmenu", "applicationSuspend", "scenes.mainmenu"},
                      SuspendCase{"scenes.puzzlegame.puzzle", "applicationResume", "scenes.puzzlegame.puzzle"}));

TEST_F(Startup, DiagnosticsAreSilencedUnlessDebug) {
  {
    pf::PrintCapture capture;
    start("OEM", false);
    // Drops what start-up printed, so that only the two diagnostics below are judged.
    capture.clear();
    pf::print("a diagnostic");
    nolu::gBookManager->gotoScene("nope");
    EXPECT_TRUE(capture.lines().empty());
  }
  {
    pf::PrintCapture capture;
    // Starts again over the silenced app, so this also shows that the debug option turns printing
    // back on.
    start("OEM", true);
    pf::print("a diagnostic");
    EXPECT_TRUE(capture.contains("a diagnostic"));
  }
}

// The sequencer window learns of each step from "nextSequenceTask", raised in editing mode only.
TEST_F(Startup, SequencesAnnounceTheirStepsInEditingMode) {
  // The app is restarted in each round, because editing mode is a launch option.
  for (bool editing : {false, true}) {
    start("OEM", true, editing);
    int announced = 0;
    auto listener = pf::engine().addRuntimeListener("nextSequenceTask", [&](pf::Event&) {
      ++announced;
      return false;
    });
    nolu::TriggersManager tm;
    // The task is due at time 0, so it runs inside playSequence and the clock need not be
    // advanced.
    auto doc = nolu::XmlParser().ParseXmlText("<sequence id='s'><task time='0' actions='x:(stopMusic)'/></sequence>");
    tm.addSequence(doc->children()[0]);
    tm.playSequence("s");
    // The listener refers to the counter of this round, so it must go before the round ends.
    pf::engine().removeRuntimeListener(listener);
    EXPECT_EQ(announced, editing ? 1 : 0) << editing;
  }
  nolu::stopApp();
  // The last round ran in editing mode, so this shows that stopApp switches it off.
  EXPECT_FALSE(nolu::isEditingMode());
}

}  // namespace
