/*
 * Checks that a frame is asked for when the visible picture differs from the last one drawn, and
 * not otherwise. The fixture fills a stage with a rectangle, an image, a text and a hidden
 * rectangle, then steps the engine and counts the frames the marker requests. Tests change the
 * scene between steps and compare that count. The last test works on the digests directly, telling
 * an object's content apart from its own placement.
 */
#include "platform/drawdigest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine.h"

namespace {

// The host's part, without a window: after each step the frame is drawn when the marker says
// it changed.
class ChangeMarkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e = &pf::resetEngine();
    rect = pf::newRect(e->stage(), 100, 100, 40, 40);
    img = std::make_shared<pf::Image>();
    img->path = "/pictures/a.png";
    img->setSize(64, 64);
    e->stage()->insert(img);
    text = std::make_shared<pf::Text>();
    text->setText("hello");
    e->stage()->insert(text);
    hidden = pf::newRect(e->stage(), 0, 0, 10, 10);
    hidden->isVisible = false;
  }
  // Steps n times; returns how many frames were drawn.
  int steps(int n) {
    int drawn = 0;
    for (int i = 0; i < n; ++i) {
      e->advance(pf::kFrameMs);
      // The marker compares against the last frame reported through drawn(), so the call belongs
      // right after a positive answer; the next step is then measured from the new picture.
      if (marker.changed(*e->stage(), output)) {
        marker.drawn();
        ++drawn;
      }
    }
    return drawn;
  }
  pf::Engine* e = nullptr;
  pf::ChangeMarker marker;
  // Stands for the size of the output. The resize case sets it to 786432 from 1000500, a change
  // the marker must notice although no object moved.
  std::uint64_t output = 1334 * 750;
  std::shared_ptr<pf::Rect> rect, hidden;
  std::shared_ptr<pf::Image> img;
  std::shared_ptr<pf::Text> text;
};

TEST_F(ChangeMarkerTest, AStillScreenDrawsOneFrameIn300Steps) {
  EXPECT_EQ(steps(300), 1);
  EXPECT_EQ(steps(1), 0);
}

TEST_F(ChangeMarkerTest, EachKindOfChangeBringsOneFrameBack) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The cases share one scene and run in this order. The remove case takes the last child, which
  // is the circle that the insert case has just added.
  const Case cases[] = {
      {"property write", [&] { rect->x += 1; }},
      {"property by name", [&] { rect->setProperty("alpha", 0.5); }},
      {"colour", [&] { rect->fill = {0, 1, 0, 1}; }},
      {"insert", [&] { pf::newCircle(e->stage(), 5, 5, 3); }},
      {"remove", [&] { e->stage()->childAt(e->stage()->numChildren() - 1)->removeSelf(); }},
      {"order", [&] { e->stage()->toFront(rect.get()); }},
      {"tween tick", [&] { e->transitionTo(rect, pf::TweenSpec{}.set("y", 300)); }},
      {"texture swap", [&] { img->path = "/pictures/b.png"; }},
      {"text", [&] { text->setText("goodbye"); }},
      {"mask", [&] {
         img->mask = std::make_shared<pf::Mask>();
         img->mask->file = "m.png";
       }},
      {"shown", [&] { hidden->isVisible = true; }},
      {"resize", [&] { output = 1024 * 768; }},
      {"exposed", [&] { marker.invalidate(); }},
  };
  steps(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    // At 30 frames a second, 500 ms is 15 frames, so the last 5 of the 20 steps must draw nothing.
    const bool tween = std::string(c.name) == "tween tick";
    // A tween of 500 ms moves its object in 15 steps; every other change is one frame.
    EXPECT_EQ(steps(tween ? 20 : 1), tween ? 15 : 1);
    EXPECT_EQ(steps(5), 0);
  }
}

TEST_F(ChangeMarkerTest, ATouchDrawsOnlyWhenItMovesSomething) {
  // Focus is needed because the rectangle spans 80 to 120 and the finger moves to 130, outside it.
  rect->addEventListener("touch", [&](pf::Event& ev) {
    if (ev.phase == "began") e->setFocus(rect);
    if (ev.phase == "moved") rect->x = ev.x;
    return true;
  });
  steps(1);
  e->injectTouch("began", 100, 100);
  EXPECT_EQ(steps(1), 0);  // held, nothing moved
  e->injectTouch("moved", 130, 100);
  EXPECT_EQ(steps(1), 1);
  e->injectTouch("moved", 130, 100);  // to where it already is
  EXPECT_EQ(steps(1), 0);
  e->injectTouch("ended", 130, 100);
  EXPECT_EQ(steps(1), 0);
  e->injectTouch("began", 600, 600);  // on nothing
  e->injectTouch("ended", 600, 600);
  EXPECT_EQ(steps(1), 0);
}

TEST_F(ChangeMarkerTest, WhatIsNotDrawnDoesNotCount) {
  steps(1);
  hidden->x += 50;
  hidden->fill = {1, 0, 0, 1};
  // Of these three changes only this one shows, since the other two touch a hidden object.
  rect->alpha = 0;
  EXPECT_EQ(steps(1), 1);  // the rectangle went away
  rect->x += 10;           // and moves unseen
  EXPECT_EQ(steps(3), 0);
}

TEST(DrawDigestTest, ContentLeavesOutTheObjectsOwnPlacement) {
  pf::resetEngine();
  auto g = pf::newGroup();
  auto r = pf::newRect(g.get(), 1, 2, 3, 4);
  const std::uint64_t content = pf::contentDigest(*g), drawn = pf::drawDigest(*g);
  // The group's position, alpha and scale change how it is drawn but not what it holds, so one
  // digest stays and the other moves.
  g->x = 40, g->alpha = 0.5, g->xScale = 2;
  EXPECT_EQ(pf::contentDigest(*g), content);
  EXPECT_NE(pf::drawDigest(*g), drawn);
  r->y = 7;  // a child's placement is content
  EXPECT_NE(pf::contentDigest(*g), content);
}

}  // namespace
