#pragma once
// "core.booksystem.scenes.bookscene": one scene of a book, the host of its triggers. Builds the
// layers, pages, sounds and sequences, glides between pages on a swipe, shifts the layers with
// the device's tilt, and releases everything it made when it is left.
#include <deque>
#include <memory>
#include <vector>

#include "core/booksystem/layoutscreen.h"
#include "core/booksystem/navigationbuttons.h"
#include "core/booksystem/pagesmanager.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/sceneitem.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/engine.h"

namespace nolu {

class BookScene : public LayoutScreen, public HostScene {
 public:
  static constexpr const char* kName = "core.booksystem.scenes.bookscene";
  static constexpr const char* kGameCompleted = "scenes.gamecompleted";
  ~BookScene() override;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;
  void overlayBegan(const std::string& name) override;
  void overlayEnded(const std::string& name) override;

  void changePage(double velocity, bool goOnAtEnd) override;
  TriggersManager* getTriggersManager() override { return pTriggersManager.get(); }
  void moveScene(double dx);

  // State the tests and the runner read.
  double scroll() const { return pScroll; }
  bool gliding() const { return pAcceleration != 0; }
  double startSpeed() const { return pStartSpeed; }  // of the last glide, units a second
  double xOffset() const { return pXOffset; }
  double yOffset() const { return pYOffset; }
  PagesManager* pagesManager() { return pPagesManager.get(); }
  using LayoutScreen::layers;
  NavigationButtons* navigationButtons() { return pNavigationButtons.get(); }

 private:
  void buildScene(const XmlNodePtr& sceneXML);
  bool onTouch(pf::Event& e);
  void onFrame();
  void onTilt(const pf::Event& e);
  void listenSwipe(bool on);
  void listenFrame(bool on);
  void listenTilt(bool on);
  void teardown();

  XmlNodePtr pSceneXML;
  std::unique_ptr<TriggersManager> pTriggersManager;
  std::unique_ptr<PagesManager> pPagesManager;
  std::unique_ptr<NavigationButtons> pNavigationButtons;
  pf::ObjectPtr pEditButton;

  // Swipe and glide.
  double pScroll = 0;
  std::deque<double> pSpeedHistory;
  double pFinger = 0, pPrevFinger = 0;
  bool pFingerDown = false;
  double pCurrentSpeed = 0;
  double pStartPosition = 0, pStartSpeed = 0, pEndPosition = 0, pAcceleration = 0, pStartTime = 0;

  // Tilt.
  bool pTiltEnabled = false;
  double pPadding = 0, pXOffset = 0, pYOffset = 0;

  pf::ListenerId pSwipeListener = 0, pFrameListener = 0, pTiltListener = 0;  // held by scope
  bool pTornDown = false;
  std::string pAnalyticsName;
};

void registerBookScene(pf::SceneManager& scenes);

}  // namespace nolu
