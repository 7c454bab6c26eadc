/*
 * Checks what the analytics manager sends to its client and what it returns, with a recording
 * client in place of a real one. The recorder turns each call into one line of text, so a test
 * compares whole lists of lines. Time is the engine's clock, which the fixture resets before each
 * test, so a stay of ten minutes passes at once.
 */
#include "util/analytics.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

using nolu::AnalyticsManager;
using nolu::AnalyticsSettings;

struct Recorder : nolu::AnalyticsClient {
  std::vector<std::string> calls;
  void init(bool live, const std::string& t, const std::string& p, bool debug) override {
    calls.push_back("init " + std::to_string(live) + " " + t + " " + p + " " + std::to_string(debug));
  }
  void trackScenes(const std::vector<std::string>& names) override {
    calls.push_back("track " + std::to_string(names.size()));
  }
  void logEvent(const std::string& c, const std::string& a, const std::string& l, std::optional<double> v) override {
    // The value is cut to a whole number and "-" stands for none, so a level of 2 ends the line
    // with "|2" and an event without a level with "|-".
    calls.push_back(c + "|" + a + "|" + l + "|" + (v ? std::to_string(static_cast<int>(*v)) : "-"));
  }
  void logTiming(double ms, const std::string& c, const std::string& l) override {
    calls.push_back("timing " + std::to_string(static_cast<long long>(ms)) + " " + c + " " + l);
  }
};

AnalyticsSettings settings(bool enabled) {
  AnalyticsSettings s;
  s.gaTestingId = s.gaProductionId = "UA-00000000-0";
  s.scenesToTrack = {"mainmenu", "bookscene"};
  s.enabled = enabled;
  return s;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() { pf::resetEngine(); }
  // Shared with the manager, so the test can still read and clear the calls after handing it over.
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
};

TEST_F(AnalyticsTest, DisabledSendsNothingAndSaysSo) {
  AnalyticsManager a(settings(false), rec);
  EXPECT_FALSE(a.logEvent("start_activity", {{"sceneName", "1-s"}, {"level", 1}}));
  EXPECT_FALSE(a.enterBookScene("1-s"));
  EXPECT_FALSE(a.exitBookScene("1-s"));
  // Covers the constructor too: a disabled manager does not even call init or trackScenes.
  EXPECT_TRUE(rec->calls.empty());
}

TEST_F(AnalyticsTest, TheTableNamesWhatIsSentAndHow) {
  AnalyticsManager a(settings(true), rec);
  // Constructing an enabled manager already makes these two calls, so they are checked and cleared
  // before the events. "track 2" counts the two names in scenesToTrack.
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"init 1 UA-00000000-0 UA-00000000-0 1", "track 2"}));
  rec->calls.clear();
  // The label comes from a parameter that differs by event, such as sceneName for start_activity
  // but scene for end_activity. The share events take no parameters and send a fixed label under
  // the one action "share".
  struct Case {
    std::string name;
    pf::Record params;
    std::string sent;  // empty: dropped
  } cases[] = {
      {"start_activity", {{"sceneName", "1-s2"}, {"level", 2}}, "Games|start_activity|1-s2|2"},
      {"end_activity", {{"scene", "s3"}, {"level", 1}}, "Games|end_activity|s3|1"},
      {"click_more_apps_button", {{"from", "mainmenu"}}, "Marketing|click_more_apps_button|mainmenu|-"},
      {"click_moreapps_popup", {{"banner", "7"}}, "Marketing|click_moreapps_popup|7|-"},
      {"click_single_banner", {{"banner_id", "b1"}}, "Marketing|click_single_banner|b1|-"},
      {"share_paint", {}, "Share|share|paint|-"},
      {"share_puzzle", {}, "Share|share|puzzle|-"},
      {"enter_main_menu", {}, ""},
      {"show_single_banner", {{"banner_id", "b1"}}, ""},
      {"Cross_Promotion", {}, ""},
  };
  for (auto& c : cases) {
    rec->calls.clear();
    // The return value has to agree with the client: true exactly when a line was sent.
    EXPECT_EQ(a.logEvent(c.name, c.params), !c.sent.empty()) << c.name;
    EXPECT_EQ(rec->calls, c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent}) << c.name;
  }
}

TEST_F(AnalyticsTest, BookSceneStaysUnderTenMinutesAreTimed) {
  AnalyticsManager a(settings(true), rec);
  a.currentSceneLabel = [] { return std::string("nolutale-scene3"); };
  rec->calls.clear();
  // The limit is exclusive: 599000 ms is timed, 600000 ms is dropped. Leaving a scene other than
  // the one entered drops the time too. The label sent is the one from currentSceneLabel, not
  // "t-1".
  struct Case {
    std::string enter, exit;
    double ms;
    std::string sent;
  } cases[] = {
      {"t-1", "t-1", 599000, "timing 599000 Playing Time nolutale-scene3"},
      {"t-1", "t-1", 600000, ""},
      {"t-1", "t-2", 1000, ""},
  };
  for (auto& c : cases) {
    rec->calls.clear();
    a.enterBookScene(c.enter);
    pf::engine().advance(c.ms);
    EXPECT_EQ(a.exitBookScene(c.exit), !c.sent.empty()) << c.ms;
    EXPECT_EQ(rec->calls, c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent}) << c.ms;
    // An exit clears the current scene even when it sent nothing, so a dropped stay cannot be
    // timed by a later exit.
    EXPECT_FALSE(a.pCurrentScene);
    EXPECT_FALSE(a.exitBookScene(c.exit)) << "a second exit sends nothing";
  }
}

}  // namespace
