/*
 * Runs one book scene from its building to its teardown and scrolls its layers in between. A drag
 * fills a history of speeds, its release turns their mean into a velocity, and changePage turns
 * that into a slowing glide which onFrame plays out to the new page's left bound. A non-zero
 * acceleration_ marks a running glide, during which swiping is off. Tilt only sets offsets, which
 * moveScene passes to the layers on the next frame. show switches the listeners on, hide switches
 * them off, and teardown releases the rest.
 */
#include "core/booksystem/scenes/bookscene.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/booknumber.h"
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/navigationbuttons.h"
#include "core/booksystem/soundmanager.h"
#include "platform/log.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {
constexpr double kMinSwipeSpeed = 10;  // units per frame
constexpr double kMinGlideSpeed = 1400;  // units per second
constexpr std::size_t kSpeedHistory = 10;
}  // namespace

BookScene::~BookScene() { teardown(); }

void BookScene::create(pf::SceneEvent& e) {
  sceneXML_ = e.params["sceneXML"].anyAs<XmlNodePtr>();
  if (gCodeAnimationsManager) gCodeAnimationsManager->start();
  pDisplayGroup = pf::newGroup(view.get());
  if (sceneXML_) {
    if (auto* id = sceneXML_->attr("id")) pId = *id;
  }
  pTriggersManager = std::make_unique<TriggersManager>(this);
  // The scene is a trigger source itself, and is added before buildBookScene registers actions on
  // it.
  pTriggersManager->addItem(this);
  pagesManager_ = std::make_unique<PagesManager>();
  if (sceneXML_) {
    auto built = buildBookScene(sceneXML_, pTriggersManager.get(), pagesManager_.get());
    tiltEnabled_ = built.tilt;
    padding_ = built.padding;
  }
  scroll_ = 0;
  xOffset_ = pYOffset = 0;
  acceleration_ = 0;

  if (gConfig && gConfig->pEditingMode) {
    editButton_ = pf::newImage(view.get(), "resource/editor/editbutton.png", pf::BaseDir::Resource, 38, 32);
    if (editButton_) {
      editButton_->x = 46;
      editButton_->y = 700;
      std::string id = pId.value_or("");
      editButton_->addEventListener("tap", [id](pf::Event&) {
        if (gBookManager) gBookManager->gotoScene(id);
        return true;
      });
    }
  }

  // The theme shares channel 1 with the ambience: stopped before the opening events, so that
  // an ambience they start keeps playing.
  stopMainMusic();
  // Enabled before the enter, page and load events below go out, so that triggers waiting for them
  // are live.
  pTriggersManager->enableTriggers();

  pf::Event enter;
  enter.name = "enterScene";
  enter.target = pDisplayGroup;
  pDisplayGroup->dispatchEvent(enter);
  if (pagesManager_->pCurrentPage) pagesManager_->dispatchEnterEvent(pagesManager_->pCurrentPage);
  for (auto& layer : layers()) layer->dispatchOnLoadEvent();

  // Above the layers; shifted back by the scene group's tilt margin, so that it stays put.
  navigationButtons_ = std::make_unique<NavigationButtons>();
  navigationButtons_->pDisplayGroup->x += padding_ / 2;
  navigationButtons_->pDisplayGroup->y += padding_ / 4;
  pDisplayGroup->insert(navigationButtons_->pDisplayGroup);

  if (gAnalytics) {
    // Kept in a member so that hide reports leaving under the same name, even if the book manager
    // has moved on by then.
    analyticsName_ = (gBookManager ? gBookManager->pId : std::string()) + "-" + pId.value_or("");
    gAnalytics->enterBookScene(analyticsName_);
  }
}

void BookScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  auto& sm = pf::engine().scenes();
  std::string prev = sm.previousName();
  // The previous scene goes only once this one is fully shown, and the name check keeps a scene
  // from removing itself.
  if (!prev.empty() && prev != sceneName) sm.removeScene(prev);
  listenSwipe(true);
  listenFrame(true);
  if (tiltEnabled_) listenTilt(true);
}

void BookScene::hide(pf::SceneEvent& e) {
  if (e.phase == pf::phase::will) {
    listenSwipe(false);
    listenFrame(false);
    listenTilt(false);
    if (gAnalytics) gAnalytics->exitBookScene(analyticsName_);
  } else if (e.phase == pf::phase::did) {
    teardown();
  }
}

void BookScene::destroy(pf::SceneEvent&) { teardown(); }

// Hiding tears the scene down, and its destroy comes later: the second finds the group gone
// and leaves alone the shared managers, which by then serve the next scene.
void BookScene::teardown() {
  if (!pDisplayGroup) return;
  if (gCodeAnimationsManager) gCodeAnimationsManager->clear();
  listenSwipe(false);
  listenFrame(false);
  listenTilt(false);
  scope.clear();
  if (pTriggersManager) pTriggersManager->disableTriggers();
  destroyLayers();
  // The triggers manager outlasts the layers, because SceneLayer::destroy still hands it the items
  // to forget.
  if (pTriggersManager) pTriggersManager->destroy();
  if (pagesManager_) pagesManager_->destroy();
  if (navigationButtons_) navigationButtons_->destroy();
  if (gSoundManager) gSoundManager->destroy();
  removeDisplayObject(pDisplayGroup);
}

void BookScene::overlayBegan(const std::string& name) {
  if (name == kGameCompleted && navigationButtons_) navigationButtons_->toggleBackButton(false);
}

void BookScene::overlayEnded(const std::string& name) {
  // Back only where the scene's own rule shows it.
  if (name == kGameCompleted && navigationButtons_) navigationButtons_->toggleBackButton(true);
}

void BookScene::listenSwipe(bool on) {
  if (on && !swipe_ && pDisplayGroup) {
    // A finger anywhere on the scene swipes it; touches while it is off (a glide, a scene
    // change) reach whatever lies beneath.
    pf::DragSpec swipe;
    // The drag does not move the group; it only records the finger, which onFrame samples for
    // speed.
    swipe.follow = false;
    swipe.passThrough = true;
    swipe.began = [this](const pf::Event& e) {
      currentSpeed_ = 0;
      speedHistory_.clear();
      pFinger = prevFinger_ = e.x;
    };
    swipe.moved = [this](const pf::Event& e, pf::Point) { pFinger = e.x; };
    swipe.ended = [this](const pf::Event&) { onSwipeEnded(); };
    swipe_ = scope.drag(pDisplayGroup, std::move(swipe));
  } else if (swipe_) {
    // The drag is made once, on the first switch-on; afterwards it is only enabled or disabled.
    swipe_->setEnabled(on);
  }
}

void BookScene::listenFrame(bool on) {
  // A handle of 0 means not listening, so repeated calls neither add a second listener nor remove
  // one twice.
  if (on && !frameListener_) {
    frameListener_ = scope.addRuntimeListener("enterFrame", [this](pf::Event&) {
      onFrame();
      return false;
    });
  } else if (!on && frameListener_) {
    scope.removeRuntimeListener(frameListener_);
    frameListener_ = 0;
  }
}

void BookScene::listenTilt(bool on) {
  if (on && !tiltListener_) {
    tiltListener_ = scope.addRuntimeListener("accelerometer", [this](pf::Event& e) {
      onTilt(e);
      return false;
    });
  } else if (!on && tiltListener_) {
    scope.removeRuntimeListener(tiltListener_);
    tiltListener_ = 0;
  }
}

void BookScene::onSwipeEnded() {
  // A release before any frame was sampled leaves the history empty and counts as speed 0, which
  // avoids dividing by zero.
  currentSpeed_ = speedHistory_.empty()
                      ? 0
                      : std::accumulate(speedHistory_.begin(), speedHistory_.end(), 0.0) / speedHistory_.size();
  if (std::fabs(currentSpeed_) > kMinSwipeSpeed) {
    double v = currentSpeed_ * 20;
    // A mean of -30 units per frame gives -600, which is raised to -1400, so changePage gets 1400
    // and goes forward. A mean of -80 gives -1600 and passes unchanged.
    if (std::fabs(v) < kMinGlideSpeed) v = std::copysign(kMinGlideSpeed, v);
    // A swipe to the left goes forward; a swipe never leaves the scene.
    changePage(-v, false);
  }
}

void BookScene::onFrame() {
  if (swipe_ && swipe_->dragging()) {
    // Sampled once per frame, not per touch event, so a finger held still adds zeros and slows the
    // mean of the last ten.
    speedHistory_.push_back(pFinger - prevFinger_);
    while (speedHistory_.size() > kSpeedHistory) speedHistory_.pop_front();
    prevFinger_ = pFinger;
    return;
  }
  if (acceleration_ == 0) {
    // Even at rest the layers are placed again, which is how a change of tilt reaches the screen.
    moveScene(0);
    return;
  }
  double t = (pf::engine().now() - pStartTime) / 1000.0;
  double x = startPosition_ + startSpeed_ * t + 0.5 * acceleration_ * t * t;
  // The acceleration opposes the speed, so x would turn back after its furthest point. The first
  // frame on which it falls behind scroll_ ends the glide, and x is set to the exact end so that
  // no rounding is left over.
  if ((acceleration_ < 0 && x < scroll_) || (acceleration_ > 0 && x > scroll_)) {
    acceleration_ = 0;
    x = endPosition_;
    listenSwipe(true);
    if (pTriggersManager) pTriggersManager->enableTouchTriggers();
  }
  moveScene(x - scroll_);
}

void BookScene::changePage(double velocity, bool goOnAtEnd) {
  Page* from = pagesManager_ ? pagesManager_->pCurrentPage : nullptr;
  startPosition_ = from ? from->leftbound : 0;
  startSpeed_ = velocity;
  double distance = 0;
  // These calls change pCurrentPage, so from and the start position had to be read beforehand. The
  // distance is signed: it must be negative when going back, or the acceleration would not slow
  // the glide.
  if (pagesManager_) distance = velocity > 0 ? pagesManager_->nextPage() : pagesManager_->previousPage();
  if (distance == 0) {
    acceleration_ = 0;
    currentSpeed_ = 0;
    if (goOnAtEnd && gBookManager && velocity != 0) {
      // True means there is no scene that way, and this one stays live. Otherwise input, frames
      // and triggers stop at once, ahead of hide.
      bool none = velocity > 0 ? gBookManager->gotoNextScene() : gBookManager->gotoPreviousScene();
      if (!none) {
        listenSwipe(false);
        listenFrame(false);
        if (pTriggersManager) pTriggersManager->disableTriggers();
      }
    }
    return;
  }
  pagesManager_->dispatchLeaveEvent(from);
  pagesManager_->dispatchEnterEvent(pagesManager_->pCurrentPage);
  // Chosen so that the speed reaches 0 just as the distance is covered: 1400 over 1000 units gives
  // -980, a glide of about 1.43 seconds.
  acceleration_ = -(startSpeed_ * startSpeed_) / (2 * distance);
  pStartTime = pf::engine().now();
  endPosition_ = pagesManager_->pCurrentPage->leftbound;
  listenSwipe(false);
}

void BookScene::moveScene(double dx) {
  scroll_ += dx;
  LayerOffsets offsets{xOffset_, pYOffset};
  for (auto& layer : layers()) layer->move(dx, 0, offsets);
}

void BookScene::onTilt(const pf::Event& e) {
  double m = padding_ / 2;
  // A landscape device's long side is its y axis (the engine's arrow keys report it so).
  double gLong = e.field("yGravity").asNumber(0);
  double gShort = e.field("xGravity").asNumber(0);
  // With a padding of 40, m is 20: a gLong of 0.25 gives 10, and from 0.5 on it stays at 20.
  xOffset_ = std::clamp(2 * gLong * m, -m, m);
  // Vertical tilt has half that swing and is moved up by m / 2, so with m at 20 it runs from 0 to
  // 20 and rests at 10.
  pYOffset = std::clamp(2 * gShort * m / 2, -m / 2, m / 2) + m / 2;
}

}  // namespace nolu
