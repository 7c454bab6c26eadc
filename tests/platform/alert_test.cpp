// The engine's alert box: over everything, it keeps touches from what lies under it until a
// button is pressed, and says which button.
#include "platform/alert.h"

#include <gtest/gtest.h>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/scenemanager.h"
#include "platform/scriptrunner.h"

namespace {

TEST(Alert, BlocksWhatLiesUnderItUntilAButtonIsPressed) {
  pf::resetEngine();
  auto& eng = pf::engine();
  const auto& d = eng.display();
  int under = 0;
  auto target = pf::newRect(eng.scenes().scenesLayer(), d.contentWidth / 2, d.contentHeight / 2, d.contentWidth,
                            d.contentHeight);
  target->addEventListener("tap", [&](pf::Event&) { return ++under, true; });
  int pressed = -1;
  pf::showAlert("Warning", "No camera.", {"OK", "Later"}, [&](int i) { pressed = i; });
  ASSERT_TRUE(pf::currentAlert());
  EXPECT_EQ(pf::currentAlert()->message, "No camera.");
  eng.tap(10, 10);
  EXPECT_EQ(under, 0);
  EXPECT_FALSE(pf::dismissAlert(2));  // no such button
  EXPECT_TRUE(pf::dismissAlert(1));
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(pf::currentAlert());
  eng.tap(10, 10);
  EXPECT_EQ(under, 1);
  EXPECT_FALSE(pf::dismissAlert());
}

TEST(Alert, TheRunnerChecksAndDismissesIt) {
  pf::resetEngine();
  pf::showAlert("Warning", "This device does not have a camera.");
  pf::ScriptRunner runner;
  std::ostringstream out, err;
  runner.setStreams(out, err);
  EXPECT_EQ(runner.runText("expect-alert This device does not have a camera.\nexpect-alert Warning\n"), 0) << err.str();
  EXPECT_EQ(runner.runText("expect-alert Something else\n"), 1);
  EXPECT_EQ(runner.runText("dismiss-alert Cancel\n"), 1);  // the alert has only "OK"
  EXPECT_EQ(runner.runText("dismiss-alert OK\nexpect-alert none\n"), 0) << err.str();
  EXPECT_EQ(runner.runText("dismiss-alert\n"), 1);
  // An alert of an engine that is gone is not shown.
  pf::showAlert("Warning", "x");
  pf::resetEngine();
  EXPECT_FALSE(pf::currentAlert());
}

}  // namespace
