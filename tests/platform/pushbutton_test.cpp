/*
 * Sends touches through the engine to a push button and checks its pressed state, the image and
 * label colour it shows, and the taps that arrive at its owner group. The fixture writes two small
 * pictures, places the owner at (400, 300) and counts taps there; a listener on the stage counts
 * the touches that get past the button. Touch positions are in stage coordinates, while the
 * button's own placement is relative to the owner.
 */
#include "platform/pushbutton.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/sdl/sdltest.h"

namespace {

// A 200 x 100 button centred on (400, 300) inside an owner group that counts taps.
class PushButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::EngineOptions o;
    o.resourceDir = dir.path().string();
    pf::resetEngine(o);
    nolu::testing::solidPng(dir.file("up.png"), 4, 4, {0, 0, 255, 255});
    nolu::testing::solidPng(dir.file("down.png"), 4, 4, {255, 0, 0, 255});
    owner = pf::newGroup(pf::engine().stage());
    owner->x = 400;
    owner->y = 300;
    owner->addEventListener("tap", [this](pf::Event&) {
      ++taps;
      return true;
    });
    pf::engine().stage()->addEventListener("touch", [this](pf::Event&) {
      ++stageTouches;
      return false;
    });
  }
  std::shared_ptr<pf::PushButton> make(bool textOnly = false) {
    pf::PushButtonOptions o;
    o.id = "ok";
    // Relative to the owner at (400, 300), this covers x from 300 to 500 and y from 250 to 350;
    // the touch positions in the tests are chosen against these edges.
    o.left = -100, o.top = -50, o.width = 200, o.height = 100;
    if (!textOnly) o.defaultFile = "up.png", o.overFile = "down.png";
    o.textOnly = textOnly;
    o.label = "OK";
    o.labelColor = {1, 1, 1, 1};
    // A pressed label is red and a resting one white, so the state can be seen even on a text-only
    // button.
    o.labelOverColor = {1, 0, 0, 1};
    return pf::newPushButton(owner.get(), o);
  }
  nolu::testing::TempDir dir;
  pf::GroupPtr owner;
  int taps = 0, stageTouches = 0;
};

TEST_F(PushButtonTest, PressAndReleaseSequences) {
  struct Step {
    const char* phase;
    double x, y;
  };
  struct Case {
    const char* name;
    bool enabled;
    std::vector<Step> steps;
    // Needs one entry for each step, since the loop reads it with the step's index. In the slide
    // row, x = 700 is 200 past the right edge and drops the pressed look, 405 brings it back, and
    // the release there still counts as one tap.
    std::vector<bool> pressedAfter;  // after each step
    int taps;
  } cases[] = {
      {"tap", true, {{"began", 400, 300}, {"ended", 400, 300}}, {true, false}, 1},
      {"tap near the edge", true, {{"began", 495, 345}, {"ended", 498, 348}}, {true, false}, 1},
      {"slide off and back",
       true,
       {{"began", 400, 300}, {"moved", 700, 300}, {"moved", 405, 300}, {"ended", 405, 300}},
       {true, false, true, false},
       1},
      {"release far away", true, {{"began", 400, 300}, {"moved", 800, 600}, {"ended", 800, 600}}, {true, false, false}, 0},
      {"cancelled", true, {{"began", 400, 300}, {"cancelled", 400, 300}}, {true, false}, 0},
      {"press outside", true, {{"began", 600, 300}, {"ended", 600, 300}}, {false, false}, 0},
      {"disabled", false, {{"began", 400, 300}, {"ended", 400, 300}}, {false, false}, 0},
  };
  for (const auto& c : cases) {
    for (bool textOnly : {false, true}) {
      auto b = make(textOnly);
      b->setEnabled(c.enabled);
      taps = 0;
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        pf::engine().injectTouch(c.steps[i].phase, c.steps[i].x, c.steps[i].y);
        EXPECT_EQ(b->isPressed(), c.pressedAfter[i]) << c.name << " step " << i << (textOnly ? " text-only" : "");
        // A text-only button has no images, so there is nothing to look at behind these pointers.
        if (!textOnly) {
          EXPECT_EQ(b->overImage()->isVisible, c.pressedAfter[i]) << c.name;
          EXPECT_EQ(b->defaultImage()->isVisible, !c.pressedAfter[i]) << c.name;
        }
        EXPECT_EQ(b->labelText()->fill, c.pressedAfter[i] ? (pf::Color{1, 0, 0, 1}) : (pf::Color{1, 1, 1, 1}));
      }
      EXPECT_EQ(taps, c.taps) << c.name << (textOnly ? " text-only" : "");
      // The next button is made in the same place, so this one must be gone or two would lie under
      // the touch.
      b->removeSelf();
    }
  }
}

TEST_F(PushButtonTest, DisablingWhilePressedDropsThePress) {
  auto b = make();
  auto& e = pf::engine();
  e.injectTouch("began", 400, 300);
  ASSERT_TRUE(b->isPressed());
  b->setEnabled(false);
  EXPECT_FALSE(b->isPressed());
  EXPECT_FALSE(b->overImage()->isVisible);
  EXPECT_DOUBLE_EQ(b->alpha, pf::PushButton::kDisabledAlpha);
  // The finger is still down here. If the button kept the focus, the rest of this touch would stay
  // bound to it.
  EXPECT_EQ(e.focus(0), nullptr);
  e.injectTouch("ended", 400, 300);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(stageTouches, 0);  // a disabled button still swallows its touches

  // The dropped press leaves nothing behind: a whole new tap after enabling counts once.
  b->setEnabled(true);
  EXPECT_DOUBLE_EQ(b->alpha, 1);
  e.tap(400, 300);
  EXPECT_EQ(taps, 1);
}

TEST_F(PushButtonTest, LabelAndParts) {
  auto b = make(true);
  EXPECT_FALSE(b->defaultImage());
  EXPECT_FALSE(b->overImage());
  EXPECT_EQ(b->label(), "OK");
  EXPECT_EQ(b->id(), "ok");
  b->setLabel("Go on");
  EXPECT_EQ(b->labelText()->text(), "Go on");
  // The size comes from the options, not from the label or from images: 400 - 100 = 300 and 300 -
  // 50 = 250 on one side, 200 and 100 more on the other.
  const auto bounds = b->contentBounds();
  EXPECT_DOUBLE_EQ(bounds.xMin, 300);
  EXPECT_DOUBLE_EQ(bounds.yMin, 250);
  EXPECT_DOUBLE_EQ(bounds.xMax, 500);
  EXPECT_DOUBLE_EQ(bounds.yMax, 350);
}

TEST_F(PushButtonTest, LabelAlignment) {
  // The label is pinned by the side it is aligned to. Half the width of 200 is 100, so left text
  // has its left edge, anchor 0, at -100, and right text its right edge, anchor 1, at 100.
  struct Case {
    pf::TextAlign align;
    double anchorX, x;
  } cases[] = {{pf::TextAlign::Left, 0, -100}, {pf::TextAlign::Center, 0.5, 0}, {pf::TextAlign::Right, 1, 100}};
  for (const auto& c : cases) {
    pf::PushButtonOptions o;
    o.width = 200, o.height = 100, o.textOnly = true, o.label = "x", o.labelAlign = c.align;
    auto b = pf::newPushButton(owner.get(), o);
    EXPECT_EQ(b->labelText()->anchorX, c.anchorX);
    EXPECT_EQ(b->labelText()->x, c.x);
    EXPECT_EQ(b->labelText()->align(), c.align);
  }
}

}  // namespace
