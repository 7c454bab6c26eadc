/*
 * Injects touches into an ElasticButton built from layer XML and steps the engine's clock to check
 * its squash, sound, delayed callback and hold on the touch. SetUp sends app sounds into a vector,
 * and makeButton adds counters on the picture beneath and a callback that notes the time. A press
 * scales the group to 0.8 by 0.7; the release sounds "tap" at once and the callback follows about
 * 300 ms later. Tests therefore look once before that delay ends and again after it.
 */
#include "core/booksystem/sceneitems/elasticbutton.h"

#include <gtest/gtest.h>

#include "core/booksystem/layertestkit.h"
#include "util/appsounds.h"

using namespace nolu;
using layertest::LayerFixture;

namespace {

// The button sits at the screen centre (667, 375), 100 x 100; an image lies under it.
class ElasticButtonTest : public LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    setAppSoundPlayer([this](const std::string& key) { sounds.push_back(key); });
  }
  void TearDown() override {
    // The layers go while the sound player is still in place, and the player is cleared afterwards
    // because it captures this fixture and would otherwise write to a dead vector.
    layers.clear();
    setAppSoundPlayer(nullptr);
  }
  // Builds one layer with the button above the picture and returns a pointer that the layer owns,
  // so it must not outlive the layer. Empty actions leave the attribute out altogether.
  ElasticButton* makeButton(TriggersManager* tm = nullptr, const std::string& actions = "") {
    auto& layer = build(
        "<layer><item type='image' id='under' left='666' top='480' width='300' height='300'>red.png</item>"
        "<item type='elasticbutton' id='btn' left='666' top='480' width='100' height='100'" +
            (actions.empty() ? std::string() : " actions='" + actions + "'") +
            "><file>red.png</file></item></layer>",
        tm);
    under = layer.getItemById("under");
    // Both listeners count and claim the event, so a counter above zero means that the button let
    // a touch through.
    under->pDisplayGroup->addEventListener("tap", [this](pf::Event&) {
      ++underTaps;
      return true;
    });
    under->pDisplayGroup->addEventListener("touch", [this](pf::Event&) {
      ++underTouches;
      return true;
    });
    auto* b = dynamic_cast<ElasticButton*>(layer.getItemById("btn"));
    EXPECT_TRUE(b);
    b->setCallback([this] { calls.push_back(pf::engine().now()); });
    return b;
  }
  // Takes a time on the engine's clock, not a step: after at(100), at(1000) advances by 900. Times
  // in a test must therefore rise.
  void at(double ms) { pf::engine().advance(ms - pf::engine().now()); }
  std::vector<std::string> sounds;
  std::vector<double> calls;
  SceneItem* under = nullptr;
  int underTaps = 0, underTouches = 0;
};

TEST_F(ElasticButtonTest, PressSlideOffAndReleaseElsewhere) {
  auto* b = makeButton();
  auto& e = pf::engine();
  auto& g = *b->pDisplayGroup;
  e.injectTouch("began", 667, 375);
  EXPECT_DOUBLE_EQ(g.xScale, 0.8);
  EXPECT_DOUBLE_EQ(g.yScale, 0.7);
  EXPECT_TRUE(sounds.empty());
  e.injectTouch("moved", 900, 700);
  // The release still belongs to the button that took the "began", wherever the finger is by then.
  e.injectTouch("ended", 1200, 40);  // far outside the button
  EXPECT_EQ(sounds, std::vector<std::string>{"tap"});
  // 266 is 300 less the 34 ms tolerance used below, so the callback must not have come yet.
  at(266);
  EXPECT_TRUE(calls.empty());
  at(400);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0], 300, 34);
  EXPECT_LT(std::abs(g.xScale - 1), 0.5);  // still springing
  at(1100);
  EXPECT_DOUBLE_EQ(g.xScale, 1);
  EXPECT_DOUBLE_EQ(g.yScale, 1);
  EXPECT_EQ(underTouches, 0);
  EXPECT_EQ(underTaps, 0);
}

TEST_F(ElasticButtonTest, CancelledTouchCountsAsRelease) {
  makeButton();
  pf::engine().injectTouch("began", 667, 375);
  pf::engine().injectTouch("cancelled", 667, 375);
  at(400);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(calls.size(), 1u);
}

// The first tap's callback is due at 300, but the press at 100 cancels it; the release at 100 sets
// a new one for 400. Only the callback is dropped: both releases sound.
TEST_F(ElasticButtonTest, SecondPressWithin300msDropsTheFirstCallback) {
  auto* b = makeButton();
  auto& e = pf::engine();
  e.tap(667, 375);
  at(100);
  e.injectTouch("began", 667, 375);
  EXPECT_DOUBLE_EQ(b->pDisplayGroup->xScale, 0.8);  // the spring restarts from the squash
  EXPECT_DOUBLE_EQ(b->pDisplayGroup->yScale, 0.7);
  e.injectTouch("ended", 667, 375);
  at(1000);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0], 400, 34);
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_EQ(underTaps, 0);  // taps on the button stay there
}

TEST_F(ElasticButtonTest, DestroyedWithACallbackPending) {
  auto* b = makeButton();
  pf::engine().tap(667, 375);
  at(100);
  b->destroy();
  EXPECT_FALSE(b->pDisplayGroup);
  EXPECT_FALSE(b->pMainImage);
  // Runs well past 300, when the pending callback would have fired into a destroyed button.
  at(1000);
  EXPECT_TRUE(calls.empty());
  b->destroy();
}

TEST_F(ElasticButtonTest, CallbackMayDestroyTheButton) {
  auto* b = makeButton();
  // Replaces the recording callback. The button is destroyed while its own callback is still
  // running, so it may not rely on its display objects afterwards. The layer object stays in
  // layers, which is why pItems can still be read.
  b->setCallback([this] { layers.front()->destroy(); });
  pf::engine().tap(667, 375);
  at(1000);
  EXPECT_TRUE(layers.front()->pItems.empty());
}

TEST_F(ElasticButtonTest, PressCancelsATriggerTweenOnTheGroup) {
  auto* b = makeButton();
  pf::TweenSpec spec;
  spec.set("x", 0);
  spec.time = 1000;
  pf::engine().transitionTo(b->pDisplayGroup, spec);
  at(100);
  const double x = b->pDisplayGroup->x;
  // The button stands at 666 in its layer but shows at 667, hence x + 1 to hit it where the tween
  // has carried it.
  pf::engine().injectTouch("began", x + 1, 375);
  at(600);
  // Left alone, the tween would have moved the group on towards 0 during these 500 ms.
  EXPECT_DOUBLE_EQ(b->pDisplayGroup->x, x);
}

TEST_F(ElasticButtonTest, WithoutCallbackStillSquashesSpringsAndSounds) {
  auto* b = makeButton();
  b->setCallback(nullptr);
  pf::engine().tap(667, 375);
  at(1100);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(calls.empty());
  EXPECT_DOUBLE_EQ(b->pDisplayGroup->xScale, 1);
}

TEST_F(ElasticButtonTest, TriggerActionsRunBesideTheButtonAndCanBeSwitchedOff) {
  TriggersManager tm;
  int runs = 0;
  // The callback table is shared by all tests and this entry refers to a local counter, so it is
  // erased before the test ends.
  actionCallbacks()["count"] = [&runs](TriggersManager&, TriggerSource*, const ActionRecord&, const pf::Event*) { ++runs; };
  makeButton(&tm, "tap:(count)");
  tm.enableTriggers();
  pf::engine().tap(667, 375);
  EXPECT_EQ(runs, 1);
  at(400);
  EXPECT_EQ(calls.size(), 1u);
  tm.disableTriggers();
  pf::engine().tap(667, 375);
  EXPECT_EQ(runs, 1);
  // The second tap came at 400, so its callback is due at 700.
  at(800);
  EXPECT_EQ(calls.size(), 2u);  // its own press handling is still there
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_EQ(underTaps, 0);
  EXPECT_EQ(underTouches, 0);
  tm.enableTriggers();
  pf::engine().tap(667, 375);
  EXPECT_EQ(runs, 2);
  actionCallbacks().erase("count");
}

TEST_F(ElasticButtonTest, TouchActionsSeeEveryPhase) {
  TriggersManager tm;
  std::vector<std::string> phases;
  actionCallbacks()["phase"] = [&phases](TriggersManager&, TriggerSource*, const ActionRecord&, const pf::Event* e) {
    phases.push_back(e ? e->phase : "-");
  };
  makeButton(&tm, "touch:(phase)");
  tm.enableTriggers();
  auto& e = pf::engine();
  e.injectTouch("began", 667, 375);
  // x = 1000 is far right of the button, which ends at 717, yet the trigger still gets the move
  // and the release.
  e.injectTouch("moved", 1000, 375);
  e.injectTouch("ended", 1000, 375);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended"}));
  actionCallbacks().erase("phase");
}

}  // namespace
