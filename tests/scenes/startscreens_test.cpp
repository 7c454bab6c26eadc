// The loading screen, the maker's splash and the title splash.
#include "scenes/licensesplash.h"

#include "platform/scriptrunner.h"
#include "support/screenfixture.h"

namespace nolu {
namespace {

class StartScreens : public testing::ShellScreenFixture {};

TEST_F(StartScreens, StartUpReachesTheTitleSplashOnItsTimeline) {
  // This one call starts the whole chain. After it the test only moves the clock, and each screen
  // opens the next by its own timers.
  sm().gotoScene("scenes.buildinitems", {"fade", 300});
  // Each row: the time since start-up and what is shown then.
  struct Step {
    // Milliseconds from start-up, not from the row before.
    double at;
    const char* screen;
    // Whether dragon2 has taken the place of dragon1; looked at only while the splash is shown.
    bool secondPicture;
  } steps[] = {
      {100, "scenes.buildinitems", false}, {1000, "scenes.vrksplash", false}, {2200, "scenes.vrksplash", false},
      {2400, "scenes.vrksplash", true},    {4200, "scenes.vrksplash", true},  {4500, "scenes.licensesplash", false},
  };
  double now = 0;
  for (const auto& s : steps) {
    // advance takes a duration, so the step is the difference: from 1000 to 2200 it runs 1200 ms.
    pf::engine().advance(s.at - now);
    now = s.at;
    // Must stop the test on failure, since the pictures looked up below exist on the splash alone.
    ASSERT_EQ(sm().currentName(), s.screen) << s.at;
    if (std::string(s.screen) == "scenes.vrksplash") {
      EXPECT_EQ(pf::shownOnStage(*find("dragon2")), s.secondPicture) << s.at;
      EXPECT_EQ(pf::shownOnStage(*find("dragon1")), !s.secondPicture) << s.at;
    }
  }
  EXPECT_EQ(sm().getScene("scenes.buildinitems"), nullptr);  // removed on the next screen's entry
  pf::engine().advance(400);
  EXPECT_EQ(sm().getScene("scenes.vrksplash"), nullptr);
}

TEST_F(StartScreens, ThePlayButtonSpringsInOnceAtTwoSecondsOrWhenAnOverlayCloses) {
  sm().registerScene("test.popup", [] { return std::make_unique<testing::StandIn>(); });
  open("scenes.licensesplash", 100);
  auto button = find("playbutton");
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isVisible);
  EXPECT_DOUBLE_EQ(button->xScale, 0.001);
  // Only 100 ms have passed, far from the two seconds, so it is the closing of the overlay that
  // starts the spring.
  sm().showOverlay("test.popup");
  pf::engine().advance(100);
  sm().hideOverlay();
  pf::engine().advance(1100);  // the spring takes 1000 ms
  EXPECT_TRUE(button->isVisible);
  EXPECT_DOUBLE_EQ(button->xScale, 1);
  button->xScale = 0.5;  // a second spring would move it again
  // The clock goes from 1300 to 3300 ms and so passes the two-second mark, where the timer must
  // find its work already done.
  pf::engine().advance(2000);
  EXPECT_DOUBLE_EQ(button->xScale, 0.5);

  open("scenes.mainmenu");
  open("scenes.licensesplash", 1900);  // the way back: it springs again, after the full 2000 ms
  // Looked up again, because the old pointer may belong to a screen that has since been removed.
  button = find("playbutton");
  EXPECT_FALSE(button->isVisible);
  pf::engine().advance(200);
  EXPECT_TRUE(button->isVisible);
}

TEST_F(StartScreens, ThePlayButtonLeadsToTheMainMenu) {
  // Long enough for the wait of 2000 ms and the spring of 1000 ms, so the button is at full size
  // when tapped.
  open("scenes.licensesplash", 3200);
  tapItem("playbutton");
  pf::engine().advance(400);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
}

TEST_F(StartScreens, TheTitleShowsTheBackgroundOfTheLanguageOrTheEnglishOne) {
  // Set before the Config is built from the flags, so that "fr" can be chosen; it has no
  // background of its own and gets the English one.
  flags.availableLanguages = {"en", "es", "fr"};
  for (const char* lang : {"es", "fr"}) {
    config = std::make_unique<Config>(flags, DeviceLocale{"en", ""});
    config->init();
    config->setLanguage(lang);
    // The assignment to config destroyed the previous object, so the global pointer must move to
    // the new one before any screen opens.
    gConfig = config.get();
    // Makes the title build again in the new language instead of reusing the one already built.
    sm().removeScene("scenes.licensesplash");
    open("scenes.mainmenu");
    open("scenes.licensesplash");
    const std::string shown = std::string(lang) == "fr" ? "background_en" : "background_es";
    for (const char* bg : {"background_en", "background_es", "background_de"})
      EXPECT_EQ(pf::shownOnStage(*find(bg)), bg == shown) << lang << " " << bg;
  }
}

TEST_F(StartScreens, SplashesPlayTheirSoundsOnFreeChannels) {
  pf::engine().advance(100);
  open("scenes.vrksplash", 100);
  // The count starts at channel 2, which leaves out the theme on channel 1.
  EXPECT_EQ(voicesPlaying(), 1);  // the jingle
  open("scenes.licensesplash", 100);
  EXPECT_TRUE(env.audio().isPlaying(1));  // the theme
  EXPECT_GE(voicesPlaying(), 1);          // the spoken title
  config->setVoiceOn(false);              // the voice switch does not silence prompts
  open("scenes.mainmenu");
  open("scenes.licensesplash", 100);
  EXPECT_GE(voicesPlaying(), 1);
}

TEST_F(StartScreens, AMissingLayoutSaysSoAndTheScreenStillLeadsOn) {
  std::filesystem::remove(env.dir("resource") / "splash/vrksplash.xml");
  std::filesystem::remove(env.dir("resource") / "splash/licensesplash.xml");
  std::vector<std::string> printed;
  pf::setPrintSink([&](const std::string& line) { printed.push_back(line); });
  // The fixture switches printing off, so without this the sink would receive nothing.
  pf::setPrintEnabled(true);
  open("scenes.vrksplash", 4000);
  EXPECT_EQ(sm().currentName(), "scenes.licensesplash");
  // Runs past the play button's two seconds, so its timer also fires with no button to spring in.
  pf::engine().advance(3000);
  // The sink holds a reference to the local list and must be gone before the list is.
  pf::setPrintSink(nullptr);
  // One message for each of the two screens.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "Error: Login XML file doesn't exist"), 2);
  for (const auto& line : printed) EXPECT_EQ(line.find("item"), std::string::npos) << line;  // none on the ids  // and nothing about the items it cannot find
}

}  // namespace
}  // namespace nolu
