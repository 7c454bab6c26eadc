#pragma once
// "core.booksystem.scenes.browser": an overlay over a book scene that shows the covers of the
// open book's browsable scenes as a carousel over a dark backdrop; the child swipes through
// them and taps one to go to that scene.
#include <string>
#include <vector>

#include "core/booksystem/util/snapglide.h"
#include "platform/drag.h"
#include "platform/engine.h"

namespace nolu {

class SceneBrowser : public pf::Scene {
 public:
  static constexpr const char* kName = "core.booksystem.scenes.browser";
  static constexpr double kCoverStep = 275;
  static constexpr double kCoverWidth = 271, kCoverHeight = 232.5;
  static constexpr double kCentreLine = 512;
  static constexpr double kScaleFalloff = 0.0006, kAlphaFalloff = 0.0015;
  static constexpr double kReleaseThreshold = 11, kDeceleration = 2, kBounceSpeed = 10;
  static constexpr double kOverscroll = 100;

  struct Entry {
    std::string id;
    pf::ObjectPtr displayObject;
  };

  SceneBrowser();
  ~SceneBrowser() override;
  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  // The carousel offset, put within the bounds; the covers' scale and alpha follow it.
  void setOffset(double x);
  double offset() const { return carousel ? carousel->x : 0; }
  // Bounds of the offset: the first cover, and the last one, each on the centre line give or
  // take the overscroll.
  double rightBound() const { return kOverscroll; }
  double leftBound() const;

  std::vector<Entry> entries;
  pf::GroupPtr carousel;
  pf::ObjectPtr backdrop;
  SnapGlide motion;
  std::size_t currentEntry = 0;  // from 0

 private:
  void onFrame();
  void onCoverTap(std::size_t index);
  void teardown();
  pf::DragPtr swipe_;  // the finger on the carousel
  pf::ListenerId frameListener_ = 0;
};

}  // namespace nolu
