#pragma once
// A horizontal strip of equally wide pages that the finger drags and flings and that comes to
// rest with a page aligned; it can also be sent to a page by number.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/util/snapglide.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/scope.h"

namespace nolu {

class PaginableScrollView {
 public:
  static constexpr double kReleaseThreshold = 20;  // units a frame
  static constexpr double kDeceleration = 3;       // per frame
  static constexpr double kBounceSpeed = 10;
  static constexpr double kOverscroll = 100;
  static constexpr double kMsPerPage = 500, kMaxAnimationMs = 2000;

  // maskFile empty: no mask. scaleFactor and alphaFactor are kept and have no effect.
  PaginableScrollView(double top, double left, double pageWidth, double height, const std::string& maskFile = "",
                      double maskX = 0, double maskY = 0, pf::BaseDir maskFolder = pf::BaseDir::Resource,
                      double scaleFactor = 0, double alphaFactor = 0);
  ~PaginableScrollView();
  PaginableScrollView(const PaginableScrollView&) = delete;
  PaginableScrollView& operator=(const PaginableScrollView&) = delete;

  // The object becomes the next page, at x = pages so far x width + xOffset and at y.
  void addItem(const pf::ObjectPtr& object, double xOffset, double y);
  // Once, after the pages are in: the strip takes touches and follows the frames.
  void init();
  int getCurrentPosition() const;  // the page (from 1) at rest
  void animateToItem(int k);
  void goToItem(int k);
  void destroy();

  // The release nudge for a slow finger: the speed that takes the strip to a page boundary.
  static double nudge(double offset, double pageWidth, double releaseSpeed);
  double offset() const { return pThumbsWrapper ? pThumbsWrapper->x : 0; }

  pf::GroupPtr pDisplayGroup;
  pf::GroupPtr pThumbsWrapper;
  std::vector<pf::ObjectPtr> pItems;
  double pItemsWidth = 0;
  double pHeight = 0;
  SnapGlide pMoveParams;
  bool pDisabled = false;
  int pId = 0;
  pf::ListenerId pEnterFrameHandler = 0;
  double pScaleFactor = 0, pAlphaFactor = 0;

 private:
  void onRelease();
  void onFrame();
  void setOffset(double x);  // with the bounds
  double lastRest() const { return -(static_cast<double>(pItems.size()) - 1) * pItemsWidth; }
  pf::DragPtr swipe_;  // the finger on the strip
  pf::TweenId tween_ = 0;
  pf::Scope scope_;  // the frame handler and the timed moves
};

}  // namespace nolu
