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

void registerBookScene(pf::SceneManager& scenes) { registerScreen<BookScene>(scenes); }

BookScene::~BookScene() { teardown(); }

void BookScene::create(pf::SceneEvent& e) {
  pSceneXML = e.params["sceneXML"].anyAs<XmlNodePtr>();
  if (gCodeAnimationsManager) gCodeAnimationsManager->start();
  pDisplayGroup = pf::newGroup(view.get());
  if (pSceneXML) {
    if (auto* id = pSceneXML->attr("id")) pId = *id;
  }
  pTriggersManager = std::make_unique<TriggersManager>(this);
  pTriggersManager->addItem(this);
  pPagesManager = std::make_unique<PagesManager>();
  if (pSceneXML) buildScene(pSceneXML);
  pTriggersManager->addSequences(pSceneXML ? pSceneXML->child("sequences") : nullptr);
  pScroll = 0;
  pXOffset = pYOffset = 0;
  pAcceleration = 0;

  if (gConfig && gConfig->pEditingMode) {
    pEditButton = pf::newImage(view.get(), "resource/editor/editbutton.png", pf::BaseDir::Resource, 38, 32);
    if (pEditButton) {
      pEditButton->x = 46;
      pEditButton->y = 700;
      std::string id = pId.value_or("");
      pEditButton->addEventListener("tap", [id](pf::Event&) {
        if (gBookManager) gBookManager->gotoScene(id);
        return true;
      });
    }
  }

  // The theme shares channel 1 with the ambience: stopped before the opening events, so that
  // an ambience they start keeps playing.
  stopMainMusic();
  pTriggersManager->enableTriggers();

  pf::Event enter;
  enter.name = "enterScene";
  enter.target = pDisplayGroup;
  pDisplayGroup->dispatchEvent(enter);
  if (pPagesManager->pCurrentPage) pPagesManager->dispatchEnterEvent(pPagesManager->pCurrentPage);
  for (auto& layer : layers()) layer->dispatchOnLoadEvent();

  // Above the layers; shifted back by the scene group's tilt margin, so that it stays put.
  pNavigationButtons = std::make_unique<NavigationButtons>();
  pNavigationButtons->pDisplayGroup->x += pPadding / 2;
  pNavigationButtons->pDisplayGroup->y += pPadding / 4;
  pDisplayGroup->insert(pNavigationButtons->pDisplayGroup);

  if (gAnalytics) {
    pAnalyticsName = (gBookManager ? gBookManager->pId : std::string()) + "-" + pId.value_or("");
    gAnalytics->enterBookScene(pAnalyticsName);
  }
}

void BookScene::buildScene(const XmlNodePtr& sceneXML) {
  if (auto* actions = sceneXML->attr("actions")) pTriggersManager->addActions(this, std::string(*actions));
  pPagesManager->build(sceneXML->child("pages"), pTriggersManager.get(), this);

  std::string prefix = gBookManager ? gBookManager->pResourcesPath : std::string();
  pf::BaseDir base = gBookManager ? gBookManager->pBasePath : pf::BaseDir::Resource;
  if (auto pre = sceneXML->child("preloading"); pre && gSoundManager) {
    for (auto& s : pre->childList("sound")) gSoundManager->preload(s->attrOr("id"), prefix + s->valueOr(), base);
    std::string lang = gConfig ? gConfig->getVoiceLanguage() : std::string("en");
    for (auto& s : pre->childList("speech"))
      gSoundManager->preload(s->attrOr("id"), prefix + "speech/" + lang + "/" + s->valueOr(), base);
  }

  bool textOn = gConfig ? gConfig->getTextOn() : true;
  if (auto layers = sceneXML->child("layers")) {
    for (auto& el : layers->childList("layer")) {
      auto* layer = addLayer(el, pId.value_or(""), pTriggersManager.get(), prefix, base, pDisplayGroup.get());
      // Decided once: the switch hides the words, it never shows a layer laid out hidden.
      if (layer && layer->pDisplayGroup && el->attrNumber("istext", 0) == 1 && !textOn)
        layer->pDisplayGroup->isVisible = false;
    }
  }

  pTiltEnabled = sceneXML->attrNumber("accelerometer", 0) == 1;
  pPadding = numberAttrIn(*sceneXML, "padding", 0, -booklimits::kMaxCoordinate, booklimits::kMaxCoordinate);
  pDisplayGroup->x = -pPadding / 2;
  pDisplayGroup->y = -pPadding / 4;
}

void BookScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  auto& sm = pf::engine().scenes();
  std::string prev = sm.previousName();
  if (!prev.empty() && prev != sceneName) sm.removeScene(prev);
  listenSwipe(true);
  listenFrame(true);
  if (pTiltEnabled) listenTilt(true);
}

void BookScene::hide(pf::SceneEvent& e) {
  if (e.phase == pf::phase::will) {
    listenSwipe(false);
    listenFrame(false);
    listenTilt(false);
    if (gAnalytics) gAnalytics->exitBookScene(pAnalyticsName);
  } else if (e.phase == pf::phase::did) {
    teardown();
  }
}

void BookScene::destroy(pf::SceneEvent&) { teardown(); }

void BookScene::teardown() {
  if (pTornDown) return;
  pTornDown = true;
  if (gCodeAnimationsManager) gCodeAnimationsManager->clear();
  listenSwipe(false);
  listenFrame(false);
  listenTilt(false);
  scope.clear();
  if (pTriggersManager) pTriggersManager->disableTriggers();
  destroyLayers();
  if (pTriggersManager) pTriggersManager->destroy();
  if (pPagesManager) pPagesManager->destroy();
  if (pNavigationButtons) pNavigationButtons->destroy();
  if (gSoundManager) gSoundManager->destroy();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
}

void BookScene::overlayBegan(const std::string& name) {
  if (name == kGameCompleted && pNavigationButtons) pNavigationButtons->toggleBackButton(false);
}

void BookScene::overlayEnded(const std::string& name) {
  // Back only where the scene's own rule shows it.
  if (name == kGameCompleted && pNavigationButtons) pNavigationButtons->toggleBackButton(true);
}

void BookScene::listenSwipe(bool on) {
  if (on && !pSwipeListener && pDisplayGroup) {
    pSwipeListener = scope.addEventListener(pDisplayGroup, "touch", [this](pf::Event& e) { return onTouch(e); });
  } else if (!on && pSwipeListener) {
    scope.removeEventListener(pSwipeListener);
    pSwipeListener = 0;
    if (pFingerDown && pf::hasEngine()) pf::engine().setFocus(nullptr, 0);
    pFingerDown = false;
  }
}

void BookScene::listenFrame(bool on) {
  if (on && !pFrameListener) {
    pFrameListener = scope.addRuntimeListener("enterFrame", [this](pf::Event&) {
      onFrame();
      return false;
    });
  } else if (!on && pFrameListener) {
    scope.removeRuntimeListener(pFrameListener);
    pFrameListener = 0;
  }
}

void BookScene::listenTilt(bool on) {
  if (on && !pTiltListener) {
    pTiltListener = scope.addRuntimeListener("accelerometer", [this](pf::Event& e) {
      onTilt(e);
      return false;
    });
  } else if (!on && pTiltListener) {
    scope.removeRuntimeListener(pTiltListener);
    pTiltListener = 0;
  }
}

bool BookScene::onTouch(pf::Event& e) {
  auto& eng = pf::engine();
  if (e.phase == pf::phase::began) {
    eng.setFocus(pDisplayGroup, e.id);
    pFingerDown = true;
    pCurrentSpeed = 0;
    pSpeedHistory.clear();
    pFinger = pPrevFinger = e.x;
  } else if (!pFingerDown) {
    return false;
  } else if (e.phase == pf::phase::moved) {
    pFinger = e.x;
  } else if (e.phase == pf::phase::ended || e.phase == pf::phase::cancelled) {
    eng.setFocus(nullptr, e.id);
    pFingerDown = false;
    pCurrentSpeed = pSpeedHistory.empty()
                        ? 0
                        : std::accumulate(pSpeedHistory.begin(), pSpeedHistory.end(), 0.0) / pSpeedHistory.size();
    if (std::fabs(pCurrentSpeed) > kMinSwipeSpeed) {
      double v = pCurrentSpeed * 20;
      if (std::fabs(v) < kMinGlideSpeed) v = std::copysign(kMinGlideSpeed, v);
      // A swipe to the left goes forward; a swipe never leaves the scene.
      changePage(-v, false);
    }
  }
  return true;
}

void BookScene::onFrame() {
  if (pFingerDown) {
    pSpeedHistory.push_back(pFinger - pPrevFinger);
    while (pSpeedHistory.size() > kSpeedHistory) pSpeedHistory.pop_front();
    pPrevFinger = pFinger;
    return;
  }
  if (pAcceleration == 0) {
    moveScene(0);
    return;
  }
  double t = (pf::engine().now() - pStartTime) / 1000.0;
  double x = pStartPosition + pStartSpeed * t + 0.5 * pAcceleration * t * t;
  if ((pAcceleration < 0 && x < pScroll) || (pAcceleration > 0 && x > pScroll)) {
    pAcceleration = 0;
    x = pEndPosition;
    listenSwipe(true);
    if (pTriggersManager) pTriggersManager->enableTouchTriggers();
  }
  moveScene(x - pScroll);
}

void BookScene::changePage(double velocity, bool goOnAtEnd) {
  Page* from = pPagesManager ? pPagesManager->pCurrentPage : nullptr;
  pStartPosition = from ? from->leftbound : 0;
  pStartSpeed = velocity;
  double distance = 0;
  if (pPagesManager) distance = velocity > 0 ? pPagesManager->nextPage() : pPagesManager->previousPage();
  if (distance == 0) {
    pAcceleration = 0;
    pCurrentSpeed = 0;
    if (goOnAtEnd && gBookManager && velocity != 0) {
      bool none = velocity > 0 ? gBookManager->gotoNextScene() : gBookManager->gotoPreviousScene();
      if (!none) {
        listenSwipe(false);
        listenFrame(false);
        if (pTriggersManager) pTriggersManager->disableTriggers();
      }
    }
    return;
  }
  pPagesManager->dispatchLeaveEvent(from);
  pPagesManager->dispatchEnterEvent(pPagesManager->pCurrentPage);
  pAcceleration = -(pStartSpeed * pStartSpeed) / (2 * distance);
  pStartTime = pf::engine().now();
  pEndPosition = pPagesManager->pCurrentPage->leftbound;
  listenSwipe(false);
}

void BookScene::moveScene(double dx) {
  pScroll += dx;
  LayerOffsets offsets{pXOffset, pYOffset};
  for (auto& layer : layers()) layer->move(dx, 0, offsets);
}

void BookScene::onTilt(const pf::Event& e) {
  double m = pPadding / 2;
  // A landscape device's long side is its y axis (the engine's arrow keys report it so).
  double gLong = e.field("yGravity").asNumber(0);
  double gShort = e.field("xGravity").asNumber(0);
  pXOffset = std::clamp(2 * gLong * m, -m, m);
  pYOffset = std::clamp(2 * gShort * m / 2, -m / 2, m / 2) + m / 2;
}

}  // namespace nolu
