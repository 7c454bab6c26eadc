/*
 * Checks that work started through a scope stops when the scope is cleared or destroyed, even from
 * within one of its own callbacks, and that nobody else's work is touched. A table pairs, for each
 * kind of work, a function that starts it with one that makes it run, and several tests loop over
 * that table with the same checks. Those loops call fresh first, because timers, tweens and
 * listeners live in the global engine and would carry over from one kind to the next. SCOPED_TRACE
 * names the kind in a failure.
 */
#include "platform/scope.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/displayobject.h"
#include "platform/engine.h"

namespace {

// One kind of thing a scope can start: how to start it (its callback given) and how to make it
// run. The same checks then run over every kind.
struct Kind {
  const char* name;
  std::function<void(pf::Scope&, pf::DisplayObject& obj, std::function<void()> cb)> start;
  std::function<void(pf::DisplayObject& obj)> fire;
};

// Sends the event straight to the object, without any hit test. The object must already be owned
// by a shared_ptr, as shared_from_this needs one.
void dispatch(pf::DisplayObject& obj, const char* name) {
  pf::Event e;
  e.name = name;
  e.target = obj.shared_from_this();
  obj.dispatchEvent(e);
}

// Guarded callbacks handed to someone outside the scope (an overlay, a sound's end), kept here
// past the scope's life as such a holder would keep them.
std::vector<std::function<void()>>& handedOut() {
  static std::vector<std::function<void()>> held;
  return held;
}

std::vector<Kind> kinds() {
  // The list is static and outlives a test, so it is emptied here to keep callbacks of an earlier
  // test from being fired again.
  handedOut().clear();
  // 200 ms is enough for the 100 ms timer and tweens, and lets the 50 ms timer run more than once.
  // That is why counts of live work are checked with "at least 1".
  auto advance = [](pf::DisplayObject&) { pf::engine().advance(200); };
  return {
      {"timer", [](pf::Scope& s, pf::DisplayObject&, std::function<void()> cb) { s.performWithDelay(100, cb); },
       advance},
      {"repeating timer",
       [](pf::Scope& s, pf::DisplayObject&, std::function<void()> cb) {
         s.performWithDelay(50, [cb](const pf::TimerEvent&) { cb(); }, 0);
       },
       advance},
      {"tween",
       [](pf::Scope& s, pf::DisplayObject& obj, std::function<void()> cb) {
         pf::TweenSpec t;
         t.set("x", 100);
         t.time = 100;
         t.onComplete = cb;
         s.transitionTo(obj.shared_from_this(), std::move(t));
       },
       advance},
      {"tween from",
       [](pf::Scope& s, pf::DisplayObject& obj, std::function<void()> cb) {
         pf::TweenSpec t;
         t.set("y", 100);
         t.time = 100;
         t.onComplete = cb;
         s.transitionFrom(obj.shared_from_this(), std::move(t));
       },
       advance},
      {"object listener",
       [](pf::Scope& s, pf::DisplayObject& obj, std::function<void()> cb) {
         // Returns false so as not to claim the event: tests put several listeners on the same
         // object, and each must get its turn.
         s.addEventListener(obj.shared_from_this(), "poke", [cb](pf::Event&) {
           cb();
           return false;
         });
       },
       [](pf::DisplayObject& obj) { dispatch(obj, "poke"); }},
      {"runtime listener",
       [](pf::Scope& s, pf::DisplayObject&, std::function<void()> cb) {
         s.addRuntimeListener("poke", [cb](pf::Event&) {
           cb();
           return false;
         });
       },
       [](pf::DisplayObject&) {
         pf::Event e;
         e.name = "poke";
         pf::engine().dispatchRuntimeEvent(e);
       }},
      {"guarded callback",
       [](pf::Scope& s, pf::DisplayObject&, std::function<void()> cb) { handedOut().push_back(s.guard(cb)); },
       [](pf::DisplayObject&) {
         // Looping over the list itself would break when a push_back moves its storage. With the
         // copy, callbacks added meanwhile wait for the next fire.
         auto held = handedOut();  // a callback may hand out more
         for (auto& fn : held) fn();
       }},
  };
}

class ScopeTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void TearDown() override { pf::resetEngine(); }
  // Order matters: obj has to be made on the stage of the new engine, after the reset.
  void fresh() {
    pf::resetEngine();
    obj = pf::newRect(pf::engine().stage(), 0, 0, 10, 10);
  }
  std::shared_ptr<pf::Rect> obj;
};

TEST_F(ScopeTest, ClearAndDestructionCancelEveryKind) {
  for (const auto& k : kinds()) {
    SCOPED_TRACE(k.name);
    fresh();
    int kept = 0, cleared = 0, destroyed = 0;
    // keep is the control: its callback must run, which proves that fire works and that clearing
    // one scope spares another.
    pf::Scope keep, clear;
    k.start(keep, *obj, [&] { ++kept; });
    k.start(clear, *obj, [&] { ++cleared; });
    {
      // Ends before the fire, so its destructor alone has to cancel the work.
      pf::Scope gone;
      k.start(gone, *obj, [&] { ++destroyed; });
      EXPECT_FALSE(gone.empty());
    }
    clear.clear();
    EXPECT_TRUE(clear.empty());
    clear.clear();  // twice is harmless
    k.fire(*obj);
    EXPECT_GE(kept, 1);
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(destroyed, 0);
  }
}

TEST_F(ScopeTest, ClearFromInsideItsOwnCallbackStopsTheRestAndAllowsNewWork) {
  for (const auto& k : kinds()) {
    SCOPED_TRACE(k.name);
    fresh();
    pf::Scope scope;
    int first = 0, second = 0, restarted = 0;
    // Two of a kind due at the same moment: the first clears the scope, so the second is
    // cancelled while the engine is still running the batch it is in.
    k.start(scope, *obj, [&] {
      ++first;
      // The lambda goes on using its captures after this, so clearing must not free the callback
      // that is running.
      scope.clear();
      scope.clear();
      // New work may run in this fire or in the next one, so the test only asks for one run by the
      // end of the second.
      k.start(scope, *obj, [&] { ++restarted; });
    });
    k.start(scope, *obj, [&] { ++second; });
    k.fire(*obj);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    k.fire(*obj);
    EXPECT_GE(restarted, 1);
    EXPECT_EQ(first, 1);
  }
}

TEST_F(ScopeTest, AScopeDestroyedByItsOwnCallbackIsSafe) {
  for (const auto& k : kinds()) {
    SCOPED_TRACE(k.name);
    fresh();
    auto scope = std::make_unique<pf::Scope>();
    int calls = 0;
    k.start(*scope, *obj, [&] {
      ++calls;
      scope.reset();  // the owner goes while its callback runs
    });
    k.fire(*obj);
    // A repeating timer or a listener would be called again here if it had outlived its scope.
    k.fire(*obj);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scope, nullptr);
  }
}

TEST_F(ScopeTest, AfterAnEngineResetTheScopeLeavesTheNewEngineAlone) {
  for (const auto& k : kinds()) {
    SCOPED_TRACE(k.name);
    fresh();
    // Keeps the old object alive through the reset, so the scope later clears against an object
    // that exists but belongs to no current stage.
    auto old = obj;
    auto scope = std::make_unique<pf::Scope>();
    int stale = 0, fresh_ = 0;
    k.start(*scope, *old, [&] { ++stale; });
    fresh();
    // The new engine numbers its timers and tweens from the start again: the stale ids of the
    // scope now name these.
    pf::Scope other;
    k.start(other, *obj, [&] { ++fresh_; });
    // Clearing and destroying both run with stale ids, and neither may cancel what other has just
    // started.
    scope->clear();
    scope.reset();
    k.fire(*obj);
    EXPECT_GE(fresh_, 1);
    EXPECT_EQ(stale, 0);
  }
}

TEST_F(ScopeTest, AScopeRebindsToTheNewEngine) {
  pf::Scope scope;
  int n = 0;
  scope.performWithDelay(10, [&] { ++n; });
  fresh();
  scope.performWithDelay(10, [&] { ++n; });
  EXPECT_EQ(scope.size(), 1u);  // the old engine's timer is forgotten
  pf::engine().advance(100);
  EXPECT_EQ(n, 1);
  // After the switch, clear must really cancel in the new engine and not just forget the timer.
  scope.performWithDelay(10, [&] { ++n; });
  scope.clear();
  pf::engine().advance(100);
  EXPECT_EQ(n, 1);
}

TEST_F(ScopeTest, CancellingOneLeavesTheRestAndOnlyTouchesItsOwn) {
  auto& eng = pf::engine();
  pf::Scope scope;
  std::vector<std::string> log;
  const auto foreign = eng.performWithDelay(50, [&] { log.push_back("foreign"); });
  const auto a = scope.performWithDelay(50, [&] { log.push_back("a"); });
  scope.performWithDelay(50, [&] { log.push_back("b"); });
  scope.cancelTimer(a);
  scope.cancelTimer(foreign);  // not the scope's: left running
  scope.cancelTimer(0);
  const auto l = scope.addRuntimeListener("poke", [&](pf::Event&) {
    log.push_back("listener");
    return false;
  });
  scope.removeRuntimeListener(l);
  const auto ol = scope.addEventListener(obj, "poke", [&](pf::Event&) {
    log.push_back("object");
    return false;
  });
  scope.removeEventListener(ol);
  pf::TweenSpec t;
  t.set("x", 50).time = 10;
  // Cancelled before any time passes, so x is still 0 at the end.
  scope.cancelTween(scope.transitionTo(obj, t));
  eng.advance(100);
  pf::Event e;
  e.name = "poke";
  eng.dispatchRuntimeEvent(e);
  dispatch(*obj, "poke");
  EXPECT_EQ(log, (std::vector<std::string>{"foreign", "b"}));
  EXPECT_EQ(obj->x, 0);
}

TEST_F(ScopeTest, ListenersOfAnObjectThatWentFirstAreHarmless) {
  pf::Scope scope;
  scope.addEventListener(obj, "poke", [](pf::Event&) { return false; });
  // The stage lets go here and the fixture on the next line, so the scope is left with a listener
  // whose object may be gone.
  obj->removeSelf();
  obj.reset();
  scope.clear();
  // A null object starts nothing and gives the id 0.
  EXPECT_EQ(scope.addEventListener(nullptr, "poke", [](pf::Event&) { return false; }), 0u);
}

TEST_F(ScopeTest, ALongLivedOwnerDoesNotPileUpFinishedWork) {
  pf::Scope scope;
  int n = 0;
  for (int i = 0; i < 1000; ++i) {
    scope.performWithDelay(1, [&] { ++n; });
    pf::TweenSpec t;
    t.set("x", i).time = 1;
    scope.transitionTo(obj, t);
    // One frame is longer than 1 ms, so the timer and the tween finish in the pass that started
    // them. If finished work were kept, the loop would leave up to 2000 entries; the limit of 64
    // leaves room for tidying up now and then.
    pf::engine().stepFrame();
  }
  EXPECT_EQ(n, 1000);
  EXPECT_LT(scope.size(), 64u);
}

}  // namespace
