/*
 * Checks the exact order in which scenes and overlays hear their events as scenes are changed,
 * removed and covered. Recorder scenes append a line per event to the fixture's log through a
 * global pointer, and a global counter tells how many of them exist. Most tests set up a starting
 * scene, clear the log so that the setup's lines don't count, act on the scene manager, and move
 * the engine's clock with advance where an effect or timer is involved. Hooks on a Recorder let a
 * test call back into the manager from within an event, which is where lifetimes matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scenemanager.h"

namespace {

// Set only between SetUp and TearDown. Recorder tests it for null, so a scene that goes outside
// that span writes nothing.
std::vector<std::string>* g_log = nullptr;
// Counts the C++ objects, which the log can't show: "destroy" is an event sent to a scene, and the
// object itself may live on for a while after it.
int g_alive = 0;

// Records every scene event as "name:event[:phase]".
class Recorder : public pf::Scene {
 public:
  Recorder() { ++g_alive; }
  ~Recorder() override { --g_alive; }
  void create(pf::SceneEvent& e) override {
    add(e.name + ":create");
    // The hook runs after the line is added, so lines caused by what the hook does come later in
    // the log.
    if (onCreate) onCreate(*this);
  }
  void show(pf::SceneEvent& e) override {
    add(e.name + ":show:" + e.phase);
    if (onShow) onShow(*this, e);
  }
  void hide(pf::SceneEvent& e) override {
    add(e.name + ":hide:" + e.phase);
    if (onHide) onHide(*this, e);
  }
  void destroy(pf::SceneEvent& e) override { add(e.name + ":destroy"); }
  // These calls bring the overlay's name and no event, so the line starts with the listening
  // scene's own name: "a:overlayBegan:pop" means that a was told about pop.
  void overlayBegan(const std::string& n) override { add(sceneName + ":overlayBegan:" + n); }
  void overlayEnded(const std::string& n) override { add(sceneName + ":overlayEnded:" + n); }
  std::function<void(Recorder&)> onCreate;
  std::function<void(Recorder&, pf::SceneEvent&)> onShow, onHide;

 private:
  static void add(const std::string& s) {
    if (g_log) g_log->push_back(s);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e = &pf::resetEngine();
    g_log = &log;
    for (const char* n : {"a", "b", "c", "pop"}) {
      sm().registerScene(n, [] { return std::make_unique<Recorder>(); });
    }
  }
  // The engine goes first, while log still exists and g_log points at it, because a reset sends
  // destroy to the scenes that are left and they log it.
  void TearDown() override {
    pf::resetEngine();
    g_log = nullptr;
  }
  pf::SceneManager& sm() { return e->scenes(); }
  // The cast holds because the factories registered in these tests all make Recorders. The result
  // is null once the scene has been removed.
  Recorder* scene(const std::string& n) { return static_cast<Recorder*>(sm().getScene(n)); }
  // t is the time in ms for both halves together: fade(600) gives the old scene 300 to go out and
  // then the new one 300 to come in.
  pf::SceneOptions fade(double t) {
    pf::SceneOptions o;
    o.effect = "fade";
    o.time = t;
    return o;
  }
  pf::Engine* e = nullptr;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(SceneTest, PhaseOrderWithoutEffect) {
  pf::SceneOptions o;
  o.params = pf::Record{{"sceneXML", "x"}};
  std::string seenParam;
  sm().registerScene("p", [&] {
    auto r = std::make_unique<Recorder>();
    r->onShow = [&](Recorder&, pf::SceneEvent& ev) { seenParam = ev.params["sceneXML"].asString(); };
    return r;
  });
  ASSERT_TRUE(sm().gotoScene("a"));
  log.clear();
  ASSERT_TRUE(sm().gotoScene("p", o));
  // Without an effect both phases finish inside gotoScene, so no advance is needed. The new scene
  // is created before the old one hears anything, and in each phase the hide comes before the
  // show.
  EXPECT_EQ(log, (Log{"p:create", "a:hide:will", "p:show:will", "a:hide:did", "p:show:did"}));
  EXPECT_EQ(seenParam, "x");
  EXPECT_EQ(sm().currentName(), "p");
  EXPECT_EQ(sm().previousName(), "a");
  EXPECT_FALSE(scene("a")->view->isVisible);
  log.clear();
  EXPECT_TRUE(sm().gotoScene("p"));  // the current scene again: nothing
  EXPECT_TRUE(log.empty());
  pf::PrintCapture cap;
  EXPECT_FALSE(sm().gotoScene("nowhere"));
  EXPECT_TRUE(cap.contains("nowhere"));
}

TEST_F(SceneTest, FadeRunsOldOutThenNewInAndIgnoresTouches) {
  sm().gotoScene("a");
  int touches = 0;
  // Sits on the stage and not in a scene, so what keeps touches from it is the transition and not
  // a hidden or faded parent.
  auto target = pf::newRect(e->stage(), 100, 100, 100, 100);
  target->addEventListener("touch", [&](pf::Event&) { ++touches; return true; });
  log.clear();
  sm().gotoScene("b", fade(600));
  EXPECT_EQ(log, (Log{"b:create", "a:hide:will", "b:show:will"}));
  EXPECT_TRUE(sm().inTransition());
  auto* a = scene("a");
  auto* b = scene("b");
  e->advance(200);
  // 200 ms into the 300 ms fade-out leaves about 0.333, while the new scene still waits at 0.
  EXPECT_NEAR(a->view->alpha, 1 - 200.0 / 300, 1e-9);
  EXPECT_DOUBLE_EQ(b->view->alpha, 0);
  e->injectTouch("began", 120, 120);
  e->injectTouch("ended", 120, 120);
  EXPECT_EQ(touches, 0);
  e->advance(200);  // 400: the old one is gone, the new one half way in
  EXPECT_FALSE(a->view->isVisible);
  EXPECT_NEAR(b->view->alpha, 100.0 / 300, 1e-9);
  // The old scene is already invisible, yet both "did" events wait for the end of the whole fade.
  EXPECT_EQ(log.size(), 3u);
  e->advance(200);
  EXPECT_EQ(log, (Log{"b:create", "a:hide:will", "b:show:will", "a:hide:did", "b:show:did"}));
  EXPECT_FALSE(sm().inTransition());
  EXPECT_DOUBLE_EQ(b->view->alpha, 1);
  EXPECT_DOUBLE_EQ(a->view->alpha, 1);  // restored for its next visit
  e->tap(120, 120);
  // One tap is a "began" and an "ended", so the touch listener hears it twice.
  EXPECT_EQ(touches, 2);
}

TEST_F(SceneTest, APressDuringAFadeMakesNoTapAfterIt) {
  sm().gotoScene("a");
  int taps = 0;
  auto target = pf::newRect(e->stage(), 100, 100, 100, 100);
  target->addEventListener("tap", [&](pf::Event&) { ++taps; return true; });
  sm().gotoScene("b", fade(200));
  // The press falls inside the 200 ms fade and the lift comes 100 ms after it. The lift alone must
  // not be taken for a tap.
  e->injectTouch("began", 120, 120);
  e->advance(300);
  e->injectTouch("ended", 120, 120);
  EXPECT_EQ(taps, 0);
}

TEST_F(SceneTest, RemoveSceneAndRevisitBuildsItAnew) {
  sm().gotoScene("a");
  sm().gotoScene("b");
  log.clear();
  pf::PrintCapture cap;
  sm().removeScene("b");  // the current one stays
  EXPECT_NE(scene("b"), nullptr);
  sm().removeScene("a");
  EXPECT_EQ(log, (Log{"a:destroy"}));
  EXPECT_EQ(scene("a"), nullptr);
  // The destroy event has been logged already, but the object is counted only after some frames,
  // so the test doesn't demand that it be freed inside removeScene.
  e->advance(34);
  EXPECT_EQ(g_alive, 1);
  log.clear();
  sm().gotoScene("a");
  EXPECT_EQ(log.front(), "a:create");
}

// The loading-screen pattern: the new scene removes the previous one when it has arrived,
// and a button in a scene changes the scene from its delayed callback.
TEST_F(SceneTest, ScenesChangedAndRemovedFromTheirOwnCallbacks) {
  sm().registerScene("loading", [this] {
    auto r = std::make_unique<Recorder>();
    r->onShow = [this](Recorder&, pf::SceneEvent& ev) {
      if (ev.phase != "did") return;
      sm().removeScene(sm().previousName());
      // The timer makes the next change start outside this show event.
      e->performWithDelay(1, [this] { sm().gotoScene("c", fade(200)); });
    };
    return r;
  });
  sm().registerScene("menu", [this] {
    auto r = std::make_unique<Recorder>();
    r->onCreate = [this](Recorder& self) {
      auto button = pf::newRect(self.view.get(), 100, 100, 50, 50);
      Recorder* me = &self;
      button->addEventListener("tap", [this, me](pf::Event&) {
        // Runs while the scene and its button exist; after it, both go.
        e->performWithDelay(300, [this, me] {
          // This change has no effect, so loading's "did" hook runs inside the call and removes
          // menu before the call returns.
          sm().gotoScene("loading");
          EXPECT_EQ(me->sceneName, "menu");  // still readable after its own removal
        });
        return true;
      });
    };
    return r;
  });
  sm().gotoScene("menu");
  log.clear();
  e->tap(100, 100);
  // Fires the button's 300 ms timer. The second advance covers loading's 1 ms timer and the 200 ms
  // fade to c.
  e->advance(300);
  EXPECT_EQ(scene("menu"), nullptr);
  e->advance(300);
  EXPECT_EQ(sm().currentName(), "c");
  EXPECT_EQ(log, (Log{"loading:create", "menu:hide:will", "loading:show:will", "menu:hide:did",
                      "loading:show:did", "menu:destroy", "c:create", "loading:hide:will", "c:show:will",
                      "loading:hide:did", "c:show:did"}));
  EXPECT_EQ(g_alive, 2);  // loading and c
}

TEST_F(SceneTest, SceneRemovingItselfInItsHideCallback) {
  sm().registerScene("selfish", [this] {
    auto r = std::make_unique<Recorder>();
    r->onHide = [this](Recorder& me, pf::SceneEvent& ev) {
      // The scene asks for its own removal while its hide event is running, so the object must
      // outlast the callback; the next line reads from it to check.
      if (ev.phase == "did") sm().removeScene(me.sceneName);
      EXPECT_EQ(me.sceneName, "selfish");
    };
    return r;
  });
  sm().gotoScene("selfish");
  sm().gotoScene("a", fade(100));
  e->advance(200);
  EXPECT_EQ(scene("selfish"), nullptr);
  EXPECT_EQ(g_alive, 1);
}

TEST_F(SceneTest, RemovingTheOldSceneDuringItsFadeFinishesTheTransition) {
  sm().gotoScene("a");
  sm().gotoScene("b", fade(400));
  e->advance(100);
  // At 100 ms a is still in its 200 ms half. The transition loses its outgoing scene but must
  // still bring b to "did".
  sm().removeScene("a");
  e->advance(400);
  EXPECT_FALSE(sm().inTransition());
  EXPECT_EQ(log.back(), "b:show:did");
}

TEST_F(SceneTest, GotoDuringAFadeCompletesTheFirstOne) {
  sm().gotoScene("a");
  sm().gotoScene("b", fade(400));
  log.clear();
  sm().gotoScene("c");
  // The second change first completes the running fade, giving a and b their "did" events at once,
  // and only then creates c.
  EXPECT_EQ(log, (Log{"a:hide:did", "b:show:did", "c:create", "b:hide:will", "c:show:will", "b:hide:did",
                      "c:show:did"}));
  // Runs well past the first fade's 400 ms to show that nothing of it fires again.
  e->advance(1000);
  EXPECT_EQ(log.size(), 7u);
}

TEST_F(SceneTest, OverlaysWithFadeAndNotices) {
  sm().gotoScene("a");
  log.clear();
  pf::SceneOptions o = fade(300);
  o.params = pf::Record{{"level", 2}};
  ASSERT_TRUE(sm().showOverlay("pop", o));
  // The scene below gets no hide event, only the notice, as it stays the current scene.
  EXPECT_EQ(log, (Log{"pop:create", "pop:show:will", "a:overlayBegan:pop"}));
  EXPECT_EQ(sm().overlayName(), "pop");
  auto* view = sm().overlay()->view.get();
  EXPECT_EQ(view->parent(), sm().overlayLayer());
  e->advance(300);
  EXPECT_EQ(log.back(), "pop:show:did");
  EXPECT_DOUBLE_EQ(view->alpha, 1);
  log.clear();
  sm().hideOverlay(false, "fade", 300);
  EXPECT_EQ(log, (Log{"pop:hide:will"}));
  e->advance(300);
  // The scene below is told after the overlay's "did" and before the overlay is destroyed.
  EXPECT_EQ(log, (Log{"pop:hide:will", "pop:hide:did", "a:overlayEnded:pop", "pop:destroy"}));
  EXPECT_EQ(sm().overlayName(), "");
  EXPECT_EQ(sm().overlay(), nullptr);
  e->advance(34);
  EXPECT_EQ(g_alive, 1);
}

TEST_F(SceneTest, OverlayHiddenFromItsOwnButtonAndByGoto) {
  sm().gotoScene("a");
  sm().registerScene("closer", [this] {
    auto r = std::make_unique<Recorder>();
    r->onCreate = [this](Recorder& self) {
      auto b = pf::newRect(self.view.get(), 50, 50, 20, 20);
      b->addEventListener("tap", [this](pf::Event&) {
        // Hides the overlay that owns this button while the button's own tap is being handled.
        sm().hideOverlay();
        return true;
      });
    };
    return r;
  });
  sm().showOverlay("closer");
  log.clear();
  e->tap(50, 50);
  EXPECT_EQ(log, (Log{"closer:hide:will", "closer:hide:did", "a:overlayEnded:closer", "closer:destroy"}));
  sm().showOverlay("pop");
  log.clear();
  EXPECT_TRUE(sm().gotoScene("a"));  // the current scene again: its overlay stays with it
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(sm().overlayName(), "pop");
  sm().gotoScene("b");
  // Leaving for another scene closes the overlay before b is even created.
  EXPECT_EQ(log.front(), "pop:hide:will");
  EXPECT_EQ(sm().overlayName(), "");
}

TEST_F(SceneTest, ModalOverlaySwallowsTouchesBelowAndTopLayerStaysOnTop) {
  sm().gotoScene("a");
  int below = 0, runtime = 0;
  auto r = pf::newRect(scene("a")->view.get(), 100, 100, 50, 50);
  r->addEventListener("touch", [&](pf::Event&) { ++below; return true; });
  e->addRuntimeListener("touch", [&](pf::Event&) { ++runtime; return true; });
  pf::SceneOptions o;
  o.isModal = true;
  sm().showOverlay("pop", o);
  e->tap(100, 100);
  // Hits an empty spot: a modal overlay stops touches over the whole screen, and runtime listeners
  // don't get them either.
  e->tap(500, 500);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(runtime, 0);
  sm().hideOverlay();
  e->tap(100, 100);
  EXPECT_EQ(below, 2);
  auto& kids = e->stage()->children();
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[0].get(), sm().scenesLayer());
  EXPECT_EQ(kids[1].get(), sm().overlayLayer());
  EXPECT_EQ(kids[2].get(), sm().topLayer());
}

TEST_F(SceneTest, WhatAScreenLeavesBehindOutlivesItUntilTheScenesAreCleared) {
  int fired = 0;
  sm().gotoScene("a");
  // Work started through lasting() isn't tied to the scene on show, so removing a leaves this
  // timer running. Only clear() below cancels one.
  sm().lasting().performWithDelay(100, [&] { ++fired; });
  sm().gotoScene("b");
  sm().removeScene("a");
  e->advance(150);
  EXPECT_EQ(fired, 1);
  sm().lasting().performWithDelay(100, [&] { ++fired; });
  sm().clear();
  e->advance(150);
  EXPECT_EQ(fired, 1);
}

TEST_F(SceneTest, RemoveHiddenAndResetDestroyEverything) {
  sm().gotoScene("a");
  sm().gotoScene("b");
  sm().gotoScene("c");
  log.clear();
  sm().removeHidden();
  EXPECT_EQ(log, (Log{"a:destroy", "b:destroy"}));
  log.clear();
  // The reset also destroys the current scene, which removeHidden leaves alone, and frees the
  // object without any frame having to run.
  pf::resetEngine();
  EXPECT_EQ(log, (Log{"c:destroy"}));
  EXPECT_EQ(g_alive, 0);
}

}  // namespace
