#pragma once
// "core.booksystem.scenes.bookscene": one scene of a book, the host of its triggers. Builds the
// layers, pages, sounds and sequences, glides between pages on a swipe, shifts the layers with
// the device's tilt, and releases everything it made when it is left.
#include <deque>
#include <memory>
#include <vector>

#include "core/booksystem/navigationbuttons.h"
#include "core/booksystem/pagesmanager.h"
#include "core/booksystem/scenes/bookhostscene.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/sceneitem.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/drag.h"
#include "platform/engine.h"

namespace nolu {

class BookScene : public BookHostScene {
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
  double scroll() const { return scroll_; }
  bool gliding() const { return acceleration_ != 0; }
  double startSpeed() const { return startSpeed_; }  // of the last glide, units a second
  double xOffset() const { return xOffset_; }
  double yOffset() const { return pYOffset; }
  PagesManager* pagesManager() { return pagesManager_.get(); }
  using LayoutScreen::layers;
  NavigationButtons* navigationButtons() { return navigationButtons_.get(); }

 private:
  void onSwipeEnded();
  void onFrame();
  void onTilt(const pf::Event& e);
  void listenSwipe(bool on);
  void listenFrame(bool on);
  void listenTilt(bool on);
  void teardown();

  XmlNodePtr sceneXML_;
  std::unique_ptr<TriggersManager> pTriggersManager;
  std::unique_ptr<PagesManager> pagesManager_;
  std::unique_ptr<NavigationButtons> navigationButtons_;
  pf::ObjectPtr editButton_;

  // Swipe and glide.
  double scroll_ = 0;
  std::deque<double> speedHistory_;
  double pFinger = 0, prevFinger_ = 0;
  double currentSpeed_ = 0;
  double startPosition_ = 0, startSpeed_ = 0, endPosition_ = 0, acceleration_ = 0, pStartTime = 0;

  // Tilt.
  bool tiltEnabled_ = false;
  double padding_ = 0, xOffset_ = 0, pYOffset = 0;

  pf::DragPtr swipe_;                                 // held by scope
  pf::ListenerId frameListener_ = 0, tiltListener_ = 0;  // held by scope
  std::string analyticsName_;
};

}  // namespace nolu
