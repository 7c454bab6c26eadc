/*
 * Drives the engine by hand through its clock and injected input, and checks what timers, tweens,
 * touches and listeners do in response. Time moves only when a test calls advance or stepFrame, so
 * frame times and values can be worked out exactly. Most tests record callbacks in a log or a
 * counter and then compare order and number. Much of the ground covered is change during a
 * callback: cancelling, destroying or adding things while the engine is working through them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace {

using pf::Event;

class EngineTest : public ::testing::Test {
 protected:
  // The engine is a global, so each test starts from a new one and inherits no timers, listeners
  // or objects.
  void SetUp() override { e = &pf::resetEngine(); }
  pf::Engine* e = nullptr;
  std::vector<std::string> log;
};

// ---------------------------------------------------------------- clock

TEST_F(EngineTest, FramesFallOnExactThirtiethsOfASecond) {
  std::vector<double> times;
  e->addRuntimeListener("enterFrame", [&](Event&) { times.push_back(e->now()); return false; });
  e->advance(10);
  e->advance(10);
  EXPECT_TRUE(times.empty());
  // The total passes 1000 / 30 by a hair, which makes the first frame due. The two advances of 10
  // ms were kept and count towards it.
  e->advance(13.3333334);  // 33.3333334 in total: the first frame is due
  ASSERT_EQ(times.size(), 1u);
  e->advance(1000 - 33.3333334);
  ASSERT_EQ(times.size(), 30u);
  EXPECT_DOUBLE_EQ(times[0], 1000.0 / 30);
  // Thirty frames end at exactly 1000 ms, which holds if a frame's time comes from its number;
  // adding up rounded steps could drift.
  EXPECT_DOUBLE_EQ(times.back(), 1000.0);
  EXPECT_EQ(e->frameCount(), 30u);
}

TEST_F(EngineTest, FrameOrderIsTimersTweensThenEnterFrame) {
  auto r = pf::newRect(e->stage(), 0, 0, 10, 10);
  e->performWithDelay(1, [&] { log.push_back("timer x=" + std::to_string(int(r->x))); });
  pf::TweenSpec s;
  // The tween lasts one frame, so it starts and ends within this step. The timer still sees x at
  // 0, and the enterFrame listener already sees 100.
  s.set("x", 100).time = 1000.0 / 30;
  s.onComplete = [&] { log.push_back("tween done"); };
  e->transitionTo(r, s);
  e->addRuntimeListener("enterFrame", [&](Event&) { log.push_back("frame x=" + std::to_string(int(r->x))); return false; });
  e->stepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"timer x=0", "tween done", "frame x=100"}));
}

// ---------------------------------------------------------------- timers

TEST_F(EngineTest, TimersFireInDueOrderThenCreationOrder) {
  e->performWithDelay(100, [&] { log.push_back("b100"); });
  e->performWithDelay(50, [&] { log.push_back("a50"); });
  e->performWithDelay(100, [&] { log.push_back("c100"); });
  // Frames fall at about 33, 67 and 100 ms, so delays of 90 and 100 both fire on the third. There
  // the earlier due time wins over the earlier creation, and b and c, being equal, keep creation
  // order.
  e->performWithDelay(90, [&] { log.push_back("d90"); });  // same frame as the 100s (frame 3)
  e->advance(40);
  EXPECT_TRUE(log.empty());
  e->advance(60);
  EXPECT_EQ(log, (std::vector<std::string>{"a50", "d90", "b100", "c100"}));
}

TEST_F(EngineTest, RepeatingTimersAndCounts) {
  struct Case {
    int iterations;
    double advanceMs;
    int expectedFirings;
  };
  // Zero and negative counts repeat without end, giving 10 firings in 1000 ms. With 5 iterations
  // and 250 ms only the firings at 100 and 200 happen, so that timer must still be active.
  for (Case c : {Case{1, 1000, 1}, Case{3, 1000, 3}, Case{0, 1000, 10}, Case{-1, 1000, 10}, Case{5, 250, 2}}) {
    SCOPED_TRACE(c.iterations);
    auto& en = pf::resetEngine();
    std::vector<int> counts;
    auto id = en.performWithDelay(100, [&](const pf::TimerEvent& t) { counts.push_back(t.count); }, c.iterations);
    en.advance(c.advanceMs);
    ASSERT_EQ(static_cast<int>(counts.size()), c.expectedFirings);
    // The count passed to the callback starts at 1, not 0.
    for (int i = 0; i < c.expectedFirings; ++i) EXPECT_EQ(counts[i], i + 1);
    EXPECT_EQ(en.timerActive(id), c.iterations <= 0 || c.expectedFirings < c.iterations);
  }
}

TEST_F(EngineTest, TimerPauseKeepsTheRemainingTime) {
  double firedAt = -1;
  auto id = e->performWithDelay(300, [&] { firedAt = e->now(); });
  e->advance(200);
  e->pauseTimer(id);
  e->advance(1000);
  EXPECT_LT(firedAt, 0);
  // A paused timer still counts as active, although time no longer brings it nearer.
  EXPECT_TRUE(e->timerActive(id));
  e->resumeTimer(id);  // at 1200; 100 ms were left
  e->advance(200);
  // It may fire up to one frame after 1300 ms but not before, as timers run on frames.
  EXPECT_NEAR(firedAt, 1300, pf::kFrameMs);
  EXPECT_GE(firedAt, 1300 - 1e-6);
}

TEST_F(EngineTest, CancelIsSafeOnFiredCancelledAndUnknownTimers) {
  int n = 0;
  auto once = e->performWithDelay(10, [&] { ++n; });
  auto twice = e->performWithDelay(500, [&] { ++n; });
  e->advance(100);
  e->cancelTimer(once);  // already fired
  e->cancelTimer(twice);
  e->cancelTimer(twice);
  // An id that was never given out must be ignored just like one whose timer has gone.
  e->cancelTimer(987654);
  e->advance(1000);
  EXPECT_EQ(n, 1);
}

TEST_F(EngineTest, TimerCancelledByAnEarlierTimerOfTheSameFrameDoesNotFire) {
  pf::TimerId second = 0;
  int n = 0;
  // The lambda reads the id by reference, since the second timer does not exist yet. Both fall due
  // on the first frame, so the cancel has to work on a timer that is already due to run.
  e->performWithDelay(20, [&] { e->cancelTimer(second); });
  second = e->performWithDelay(20, [&] { ++n; });
  e->advance(100);
  EXPECT_EQ(n, 0);
}

TEST_F(EngineTest, RepeatingTimerCancellingItselfStops) {
  int n = 0;
  pf::TimerId id = 0;
  // The id is assigned after the lambda is made, so it is captured by reference. The callback
  // cancels the timer that is running it, and no third firing may follow.
  id = e->performWithDelay(10, [&](const pf::TimerEvent&) { if (++n == 2) e->cancelTimer(id); }, 0);
  e->advance(1000);
  EXPECT_EQ(n, 2);
}

TEST_F(EngineTest, TimersOfADestroyedOwnerAreDropped) {
  auto g = pf::newGroup(e->stage());
  auto child = pf::newRect(g.get(), 0, 0, 1, 1);
  int mine = 0, other = 0;
  // The owner is the child, yet only its parent is removed below: destroying a group destroys what
  // it holds, and the timers go with it. The timer with a null owner is tied to nothing and still
  // fires.
  e->performWithDelay(100, [&](const pf::TimerEvent&) { ++mine; }, 1, child.get());
  e->performWithDelay(100, [&](const pf::TimerEvent&) { ++other; }, 1, nullptr);
  g->removeSelf();
  e->advance(200);
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(other, 1);
}

// ---------------------------------------------------------------- tweens

TEST_F(EngineTest, TweenWithDelayAndTransitionFrom) {
  auto r = pf::newRect(e->stage(), 50, 0, 10, 10);
  pf::TweenSpec s;
  s.set("x", 150).time = 500;
  s.delay = 200;
  bool started = false;
  s.onStart = [&] { started = true; };
  e->transitionTo(r, s);
  r->x = 100;  // the start value is read when the delay ends
  e->advance(200);
  EXPECT_TRUE(started);
  EXPECT_DOUBLE_EQ(r->x, 100);
  e->advance(300);
  // 300 of the 500 ms have passed since the delay ended, so x = 100 + 50 * 0.6 = 130. Had the
  // start been read at creation, it would be 50 + 100 * 0.6 = 110.
  EXPECT_NEAR(r->x, 130, 1e-9);
  e->advance(200);
  EXPECT_DOUBLE_EQ(r->x, 150);

  auto c = pf::newRect(e->stage(), 0, 0, 10, 10);
  c->alpha = 1;
  pf::TweenSpec f;
  f.set("alpha", 0).time = 1000;
  e->transitionFrom(c, f);
  // transitionFrom puts the given value in place at once, before any frame, and then runs back to
  // the value the object had.
  EXPECT_DOUBLE_EQ(c->alpha, 0);
  e->advance(500);
  EXPECT_NEAR(c->alpha, 0.5, 1e-9);
  e->advance(500);
  EXPECT_DOUBLE_EQ(c->alpha, 1);
}

TEST_F(EngineTest, GenericPropertiesTweenStrokeAndImageCorners) {
  auto l = pf::newLine(e->stage(), {{0, 0}, {10, 0}});
  l->strokeWidth = 15;
  pf::TweenSpec s;
  s.set("strokeWidth", 0).set("alpha", 0).time = 300;
  e->transitionTo(l, s);
  auto img = std::make_shared<pf::Image>();
  e->stage()->insert(img);
  pf::TweenSpec c;
  // Corner names count from 1 and the arrays from 0, so x1 is cx[0] and y3 is cy[2]. After 300 of
  // 500 ms they stand at -20 * 0.6 = -12 and 8 * 0.6 = 4.8.
  c.set("x1", -20).set("y3", 8).time = 500;
  e->transitionTo(img, c);
  e->advance(300);
  EXPECT_DOUBLE_EQ(l->strokeWidth, 0);
  EXPECT_NEAR(img->cx[0], -12, 1e-9);
  EXPECT_NEAR(img->cy[2], 4.8, 1e-9);
}

// A misspelt property ("xscale" for xScale) is said once when the tween starts, not each frame,
// and leaves the object alone; the tween's other properties still run.
TEST_F(EngineTest, TweenOfAnUnknownPropertySaysSoOnceAndMovesTheRest) {
  for (bool from : {false, true}) {
    SCOPED_TRACE(from ? "transitionFrom" : "transitionTo");
    // A new capture for each pass, so the single expected line is counted afresh.
    pf::PrintCapture cap;
    auto r = pf::newRect(e->stage(), 0, 0, 10, 10);
    pf::TweenSpec s;
    s.set("xscale", 3).set(pf::prop::x, 100).time = 100;
    bool done = false;
    s.onComplete = [&] { done = true; };
    from ? e->transitionFrom(r, s) : e->transitionTo(r, s);
    e->advance(200);
    EXPECT_TRUE(done);
    // Run from 100, the rectangle returns to its own 0; run to 100, it stays there.
    EXPECT_DOUBLE_EQ(r->x, from ? 0 : 100);
    EXPECT_DOUBLE_EQ(r->xScale, 1);
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("unknown property")) << cap.lines()[0];
    EXPECT_TRUE(cap.contains("xscale"));
  }
}

TEST_F(EngineTest, TagsCancelPauseAndResume) {
  auto a = pf::newRect(e->stage(), 0, 0, 1, 1);
  auto b = pf::newRect(e->stage(), 0, 0, 1, 1);
  auto c = pf::newRect(e->stage(), 0, 0, 1, 1);
  auto tween = [&](const pf::ObjectPtr& o, const std::string& tag) {
    pf::TweenSpec s;
    s.set("x", 100).time = 1000;
    s.tag = tag;
    return e->transitionTo(o, s);
  };
  tween(a, "cutinstructions");
  tween(b, "cutinstructions");
  tween(c, "other");
  e->advance(500);
  e->pauseTweens("other");
  e->cancelTweens("cutinstructions");
  e->advance(500);
  // All three stand at 50, for two different reasons: a and b lost their tweens half way, while c
  // is paused with 500 ms left. After the resume, 300 ms more bring c to 80.
  EXPECT_NEAR(a->x, 50, 1e-9);
  EXPECT_NEAR(b->x, 50, 1e-9);
  EXPECT_NEAR(c->x, 50, 1e-9);
  e->resumeTweens("other");
  e->advance(300);
  EXPECT_NEAR(c->x, 80, 1e-9);
  EXPECT_EQ(e->tweenCount(), 1u);
}

TEST_F(EngineTest, SeveralTweensOnOneObjectAndCancelByObject) {
  auto a = pf::newRect(e->stage(), 0, 0, 1, 1);
  pf::TweenSpec sx, sy;
  sx.set("x", 100).time = 1000;
  sy.set("y", 100).time = 500;
  auto idx = e->transitionTo(a, sx);
  // A second tween on the same object does not replace the first, as they drive different
  // properties. Cancelling by object later stops whichever are still running.
  e->transitionTo(a, sy);
  e->advance(500);
  EXPECT_NEAR(a->x, 50, 1e-9);
  EXPECT_DOUBLE_EQ(a->y, 100);
  EXPECT_TRUE(e->tweenActive(idx));
  e->cancelTweens(a.get());
  EXPECT_FALSE(e->tweenActive(idx));
  e->advance(500);
  EXPECT_NEAR(a->x, 50, 1e-9);
}

TEST_F(EngineTest, CancelTweensUnderAGroupReachesEveryDepthAndNothingElse) {
  auto scene = pf::newGroup(e->stage());
  auto inner = pf::newGroup(scene.get());
  auto deep = pf::newRect(inner.get(), 0, 0, 1, 1);
  auto direct = pf::newRect(scene.get(), 0, 0, 1, 1);
  auto outside = pf::newRect(e->stage(), 0, 0, 1, 1);
  pf::TweenSpec s;
  s.set("x", 100).time = 1000;
  const auto onScene = e->transitionTo(scene, s);
  const auto onDeep = e->transitionTo(deep, s);
  const auto onDirect = e->transitionTo(direct, s);
  const auto onOutside = e->transitionTo(outside, s);
  e->advance(500);
  // The group's own tween goes as well as those below it. The tween outside must run on to 100.
  e->cancelTweensUnder(scene.get());
  EXPECT_FALSE(e->tweenActive(onScene));
  EXPECT_FALSE(e->tweenActive(onDeep));
  EXPECT_FALSE(e->tweenActive(onDirect));
  EXPECT_TRUE(e->tweenActive(onOutside));
  e->advance(500);
  EXPECT_NEAR(deep->x, 50, 1e-9);
  EXPECT_DOUBLE_EQ(outside->x, 100);
  // A null group is accepted and cancels nothing.
  e->cancelTweensUnder(nullptr);  // nothing to do
}

TEST_F(EngineTest, CancelInsideOnCompleteIsSafeAndChainsContinue) {
  auto a = pf::newRect(e->stage(), 0, 0, 1, 1);
  auto b = pf::newRect(e->stage(), 0, 0, 1, 1);
  pf::TweenId self = 0, other = 0, next = 0;
  int completions = 0;
  pf::TweenSpec s;
  s.set("x", 10).time = 100;
  s.onComplete = [&] {
    ++completions;
    e->cancelTween(self);   // itself, already finished
    // Both tweens end in this frame, but this one is cancelled before its turn, so its onComplete
    // must not run and the count stays at 1.
    e->cancelTween(other);  // another one ending in the same frame
    e->cancelTweens(a.get());
    pf::TweenSpec n;
    n.set("y", 10).time = 100;
    // This comes after cancelTweens on the same object; the other way round, the new step would be
    // cancelled too.
    next = e->transitionTo(a, n);  // a chain step started from the completion
  };
  self = e->transitionTo(a, s);
  pf::TweenSpec o;
  o.set("x", 10).time = 100;
  o.onComplete = [&] { ++completions; };
  other = e->transitionTo(b, o);
  e->advance(100);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(e->tweenActive(next));
  e->advance(200);
  EXPECT_DOUBLE_EQ(a->y, 10);
  EXPECT_EQ(completions, 1);
}

TEST_F(EngineTest, TweenOnADestroyedObjectIsDroppedSilently) {
  auto g = pf::newGroup(e->stage());
  auto r = pf::newRect(g.get(), 0, 0, 1, 1);
  bool completed = false;
  pf::TweenSpec s;
  s.set("x", 10).time = 100;
  s.onComplete = [&] { completed = true; };
  auto id = e->transitionTo(r, s);
  g->removeSelf();
  // The tween is inactive as soon as the object is destroyed, without waiting for the next frame.
  EXPECT_FALSE(e->tweenActive(id));
  e->advance(200);
  EXPECT_FALSE(completed);
  // The id 0 means that no tween was started.
  EXPECT_EQ(e->transitionTo(r, s), 0u);  // a destroyed object takes no new tween
  // An object only held by its tween: released elsewhere, the tween goes too.
  pf::TweenId lone;
  {
    auto tmp = std::make_shared<pf::Rect>();
    // When the block ends the last outside owner is gone, and the tween must not keep running on
    // the object's behalf.
    lone = e->transitionTo(tmp, s);
  }
  e->advance(200);
  EXPECT_FALSE(e->tweenActive(lone));
  EXPECT_FALSE(completed);
}

// ---------------------------------------------------------------- touch

struct TouchRig {
  pf::Engine& e;
  std::vector<std::string>& log;
  std::shared_ptr<pf::Rect> add(pf::Group* parent, const std::string& name, double x, double y, double w, double h,
                                bool consume) {
    auto r = pf::newRect(parent, x, y, w, h);
    r->name = name;
    // The listener captures the rig itself to reach the log, so a rig has to outlive the touches
    // sent to its rectangles.
    r->addEventListener("touch", [this, name, consume](Event& ev) {
      log.push_back(name + ":" + ev.phase);
      return consume;
    });
    return r;
  }
};

TEST_F(EngineTest, TouchGoesTopDownUntilConsumed) {
  TouchRig rig{*e, log};
  auto g = pf::newGroup(e->stage());
  g->name = "group";
  g->addEventListener("touch", [&](Event& ev) { log.push_back("group:" + ev.phase); return false; });
  // The last child added is on top, so a touch meets these in reverse: clear, hidden, middle,
  // bottom. Hidden is skipped because it is invisible. Bottom consumes the touch, which keeps it
  // from the group and from the runtime listener.
  rig.add(g.get(), "bottom", 100, 100, 100, 100, true);
  rig.add(g.get(), "middle", 100, 100, 100, 100, false);
  auto hidden = rig.add(g.get(), "hidden", 100, 100, 100, 100, true);
  hidden->isVisible = false;
  auto clear = rig.add(g.get(), "clear", 100, 100, 100, 100, false);
  clear->alpha = 0;
  clear->isHitTestable = true;  // takes hits although transparent, passes them on below
  e->addRuntimeListener("touch", [&](Event& ev) { log.push_back("runtime:" + ev.phase); return true; });
  log.clear();
  e->injectTouch("began", 120, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"clear:began", "middle:began", "bottom:began"}));
  log.clear();
  e->injectTouch("began", 500, 500);  // nothing there
  EXPECT_EQ(log, (std::vector<std::string>{"runtime:began"}));
}

TEST_F(EngineTest, HitTestingFollowsRotationScaleAndAnchors) {
  struct Case {
    double rotation, xScale, anchorX, px, py;
    bool hit;
  };
  // A 100 x 20 bar at (200, 200).
  for (Case c : {Case{0, 1, 0.5, 245, 205, true}, Case{0, 1, 0.5, 200, 225, false}, Case{90, 1, 0.5, 205, 245, true},
                 Case{90, 1, 0.5, 245, 205, false}, Case{0, 2, 0.5, 290, 200, true}, Case{0, 1, 0, 290, 200, true},
                 Case{0, 1, 0, 190, 200, false}, Case{45, 1, 0.5, 230, 230, true}, Case{45, 1, 0.5, 230, 170, false}}) {
    SCOPED_TRACE(testing::Message() << c.rotation << " " << c.xScale << " " << c.anchorX << " " << c.px << "," << c.py);
    auto& en = pf::resetEngine();
    auto outer = pf::newGroup(en.stage());
    outer->x = 100;
    outer->y = 100;
    auto r = pf::newRect(outer.get(), 100, 100, 100, 20);
    r->rotation = c.rotation;
    r->xScale = c.xScale;
    r->anchorX = c.anchorX;
    auto hits = en.hitObjects(c.px, c.py);
    const bool hit = !hits.empty() && hits.front() == r;
    EXPECT_EQ(hit, c.hit);
    if (hit) {
      EXPECT_EQ(hits.back(), outer);  // the group after its hit child
    }
  }
}

TEST_F(EngineTest, FocusedObjectGetsEveryLaterPhaseAndReleaseAnywhere) {
  TouchRig rig{*e, log};
  auto under = rig.add(e->stage(), "under", 500, 500, 100, 100, true);
  // Declared before it is filled, so that the listener can capture it by reference and pass it to
  // setFocus.
  std::shared_ptr<pf::Rect> button;
  button = pf::newRect(e->stage(), 100, 100, 50, 50);
  button->addEventListener("touch", [&](Event& ev) {
    log.push_back("button:" + ev.phase);
    // Focus is kept per finger, so the event's id has to go along; without it finger 3 would not
    // be the one held.
    if (ev.phase == "began") e->setFocus(button, ev.id);
    if (ev.phase == "ended" || ev.phase == "cancelled") e->setFocus(nullptr, ev.id);
    return true;
  });
  e->injectTouch("began", 100, 100, 3);
  EXPECT_EQ(e->focus(3), button.get());
  e->injectTouch("moved", 520, 520, 3);
  e->injectTouch("ended", 520, 520, 3);  // released over another object
  EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:moved", "button:ended"}));
  EXPECT_EQ(e->focus(3), nullptr);
  log.clear();
  // The same finger id is used again to show that nothing of the old focus is left: the touch now
  // goes to the object under it.
  e->injectTouch("began", 520, 520, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"under:began"}));
}

TEST_F(EngineTest, ObjectCreatedInBeganTakesFocusForThatFinger) {
  std::shared_ptr<pf::Rect> dragged;
  auto source = pf::newRect(e->stage(), 100, 100, 50, 50);
  source->addEventListener("touch", [&](Event& ev) {
    if (ev.phase != "began") return true;
    // The new object never sees the began that made it, since that went to the source. Its first
    // event is the moved.
    dragged = pf::newRect(e->stage(), ev.x, ev.y, 20, 20);
    dragged->addEventListener("touch", [&](Event& m) {
      log.push_back("drag:" + m.phase);
      dragged->x = m.x;
      return true;
    });
    e->setFocus(dragged, ev.id);
    return true;
  });
  e->injectTouch("began", 100, 100, 1);
  e->injectTouch("moved", 300, 100, 1);
  e->injectTouch("ended", 400, 100, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"drag:moved", "drag:ended"}));
  EXPECT_DOUBLE_EQ(dragged->x, 400);
  // Its listener never lets go of the focus, so this rests on the engine dropping it at the lift.
  EXPECT_EQ(e->focus(1), nullptr);  // the finger lifted: nothing keeps it
}

TEST_F(EngineTest, RemovingTheFocusedObjectReleasesTheFocus) {
  TouchRig rig{*e, log};
  auto g = pf::newGroup(e->stage());
  auto r = rig.add(g.get(), "r", 100, 100, 50, 50, true);
  e->setFocus(r, 0);
  // The group is removed, not the focused rectangle, so the release has to reach objects destroyed
  // along with their parent.
  g->removeSelf();
  EXPECT_EQ(e->focus(0), nullptr);
  e->injectTouch("moved", 100, 100, 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, TapSynthesis) {
  struct Case {
    double dx;
    bool tapped;
  };
  // The limit for a tap lies between 19 and 21 units of travel. The rectangles reach to 200, so at
  // 121 the finger is still inside them and distance alone rules the tap out.
  for (Case c : {Case{0, true}, Case{19, true}, Case{21, false}}) {
    auto& en = pf::resetEngine();
    int taps = 0, lower = 0, runtime = 0;
    auto low = pf::newRect(en.stage(), 100, 100, 200, 200);
    low->addEventListener("tap", [&](Event&) { ++lower; return true; });
    auto top = pf::newRect(en.stage(), 100, 100, 200, 200);
    top->addEventListener("tap", [&](Event& ev) { ++taps; EXPECT_EQ(ev.target, top); return true; });
    en.addRuntimeListener("tap", [&](Event&) { ++runtime; return false; });
    en.injectTouch("began", 100, 100);
    en.injectTouch("ended", 100 + c.dx, 100);
    EXPECT_EQ(taps, c.tapped ? 1 : 0) << c.dx;
    // The top rectangle consumes the tap, so neither the one below nor the runtime listener hears
    // it.
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(runtime, 0);
  }
  // Unconsumed taps reach the runtime listeners; a cancelled touch is no tap.
  auto& en = pf::resetEngine();
  int runtime = 0;
  en.addRuntimeListener("tap", [&](Event&) { ++runtime; return false; });
  en.tap(10, 10);
  en.injectTouch("began", 10, 10);
  en.injectTouch("cancelled", 10, 10);
  // The one count comes from tap(), which is a full press and lift; the cancelled touch adds none.
  EXPECT_EQ(runtime, 1);
}

TEST_F(EngineTest, ObjectRemovedByItsOwnTapHandler) {
  auto g = pf::newGroup(e->stage());
  auto r = pf::newRect(g.get(), 100, 100, 50, 50);
  int first = 0, second = 0, below = 0;
  auto under = pf::newRect(e->stage(), 100, 100, 50, 50);
  // It was created after the group and would otherwise lie above it and get the tap first.
  e->stage()->toBack(under.get());
  under->addEventListener("tap", [&](Event&) { ++below; return false; });
  // Returning false would normally pass the tap on. As the handler destroys its own object,
  // dispatch stops there instead: no further listener of that object, none of its group, and
  // nothing below.
  r->addEventListener("tap", [&](Event&) { ++first; g->removeSelf(); return false; });
  r->addEventListener("tap", [&](Event&) { ++second; return true; });  // must not run on a destroyed object
  g->addEventListener("tap", [&](Event&) { ++second; return true; });
  e->tap(100, 100);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(below, 0);  // the removed object still counts as having handled it
  EXPECT_TRUE(r->isDestroyed());
  EXPECT_EQ(g->numChildren(), 0u);
}

TEST_F(EngineTest, ListenersAddedOrRemovedDuringDispatch) {
  auto r = pf::newRect(e->stage(), 0, 0, 10, 10);
  pf::ListenerId b = 0;
  int late = 0;
  r->addEventListener("ping", [&](Event&) {
    log.push_back("a");
    // A removal takes effect within the running dispatch, so b is skipped. A listener added during
    // it waits for the next one.
    r->removeEventListener(b);
    r->addEventListener("ping", [&](Event&) { ++late; return false; });
    return false;
  });
  b = r->addEventListener("ping", [&](Event&) { log.push_back("b"); return false; });
  r->addEventListener("ping", [&](Event&) { log.push_back("c"); return false; });
  Event ev;
  ev.name = "ping";
  r->dispatchEvent(ev);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(late, 0);
  log.clear();
  r->dispatchEvent(ev);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  // The second dispatch runs the listener added by the first and adds another, which again has to
  // wait, so the count is 1 and not 2. Removing b a second time does no harm.
  EXPECT_EQ(late, 1);
}

TEST_F(EngineTest, RuntimeListenersRemovedDuringDispatchAreSkipped) {
  pf::ListenerId second = 0;
  int secondRuns = 0;
  // Runtime listeners follow the same rule as an object's: one removed by an earlier listener is
  // not called, even in the dispatch already under way.
  e->addRuntimeListener("library", [&](Event&) { e->removeRuntimeListener(second); return false; });
  second = e->addRuntimeListener("library", [&](Event&) { ++secondRuns; return false; });
  Event ev;
  ev.name = "library";
  ev.fields["status"] = "done";
  e->dispatchRuntimeEvent(ev);
  EXPECT_EQ(secondRuns, 0);
}

TEST_F(EngineTest, KeyAccelerometerAndSystemEvents) {
  e->addRuntimeListener("key", [&](Event& ev) {
    log.push_back(ev.field("keyName").asString() + ":" + ev.field("phase").asString());
    return true;
  });
  e->addRuntimeListener("system", [&](Event& ev) { log.push_back(ev.field("type").asString()); return false; });
  e->addRuntimeListener("accelerometer", [&](Event& ev) {
    // Scaled by ten to give a whole number for the log: 0.5 becomes g5.
    log.push_back("g" + std::to_string(int(ev.field("xGravity").asNumber() * 10)));
    return false;
  });
  e->injectKey("back", "down");
  e->injectKey("back", "up");
  e->injectSystem("applicationSuspend");
  e->injectAccelerometer(0.5, 0, -1);
  EXPECT_EQ(log, (std::vector<std::string>{"back:down", "back:up", "applicationSuspend", "g5"}));
}

TEST(EngineGlobal, ResetGivesAFreshEngineAndWallClockIsInjectable) {
  auto& a = pf::resetEngine();
  // Runs three frames, so that the zero count of the next engine shows a real restart.
  a.advance(100);
  auto& b = pf::resetEngine();
  EXPECT_EQ(&pf::engine(), &b);
  EXPECT_EQ(b.frameCount(), 0u);
  auto clock = std::make_unique<pf::FixedWallClock>();
  // The fields are set before the move, because the engine owns the clock afterwards.
  clock->seconds = 1234;
  clock->year = 2030;
  b.setWallClock(std::move(clock));
  int y, mo, d, h, mi, s;
  b.wallClock().localTime(y, mo, d, h, mi, s);
  EXPECT_EQ(b.wallClock().secondsSinceEpoch(), 1234);
  EXPECT_EQ(y, 2030);
  pf::WallClock real;
  // The plain clock reads the machine's real time, so only a lower bound can be checked.
  EXPECT_GT(real.secondsSinceEpoch(), 1600000000);
}

}  // namespace
