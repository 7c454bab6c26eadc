/*
 * Lays the covers of the open book's browsable scenes in one group and scrolls by moving that
 * group. Once the overlay is on screen, show hooks the finger and the frame listener: touches only
 * feed the motion object, and each active frame passes its answer to setOffset, which applies the
 * bounds, scale and alpha. A cover's index in entries ties together its place, its tap and its
 * scene id. Both destroy and the destructor end in teardown.
 */
#include "core/booksystem/scenes/browser.h"

#include <cmath>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/sceneitem.h"
#include "core/booksystem/soundmanager.h"
#include "platform/backdrop.h"

namespace nolu {

SceneBrowser::SceneBrowser() : motion(SnapGlide::Params{kCoverStep, kReleaseThreshold, kDeceleration}) {}

SceneBrowser::~SceneBrowser() { teardown(); }

double SceneBrowser::leftBound() const {
  // The last cover rests on the centre line at -(N - 1) x step; the overscroll lies beyond it,
  // as at the first cover.
  const double n = static_cast<double>(entries.size());
  // Three covers give -2 x 275 - 100 = -650; one cover or none gives -100.
  return -std::max(0.0, n - 1) * kCoverStep - kOverscroll;
}

void SceneBrowser::create(pf::SceneEvent&) {
  const auto& dc = pf::engine().display();
  const double cx = dc.contentWidth / 2, cy = dc.contentHeight / 2;
  auto back = pf::newRect(view.get(), cx, cy, 1400, dc.actualContentHeight);
  back->fill = {0, 0, 0, 1};
  back->alpha = 0.7;
  pf::swallowTouches(back, [] {
    pf::engine().scenes().hideOverlay();
    if (gSoundManager) {
      gSoundManager->resumeMusic();
      gSoundManager->resumeAmbience();
    }
  });
  backdrop = back;

  carousel = pf::newGroup(view.get());
  if (gBookManager) {
    const std::string folder = gBookManager->pResourcesPath;
    for (const auto& scene : gBookManager->pScenes) {
      if (!scene.XML || readNumber(scene.XML->attr("browse")) != 1.0) continue;
      // The index counts accepted scenes only, so a scene left out makes no gap in the row.
      const std::size_t k = entries.size();
      auto img = pf::newImage(carousel.get(), folder + scene.id + "/cover.png", gBookManager->pBasePath, kCoverWidth,
                              kCoverHeight);
      if (img) {
        img->x = static_cast<double>(k) * kCoverStep + kCentreLine;
        img->y = cy;
        img->addEventListener("tap", [this, k](pf::Event&) {
          onCoverTap(k);
          return true;
        });
      }
      if (scene.id == gBookManager->pSceneId) currentEntry = k;
      // Pushed even when the image is missing, so that later covers keep their index and place;
      // setOffset skips the empty entry.
      entries.push_back({scene.id, img});
    }
  }
  // Cover 2 lies at 2 x 275 + 512 = 1062, and an offset of -550 brings it to the centre line at
  // 512.
  setOffset(-static_cast<double>(currentEntry) * kCoverStep);
}

void SceneBrowser::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did || frameListener_) return;
  pf::DragSpec swipe;
  swipe.follow = false;  // the motion moves it, bounds and fling included
  swipe.began = [this](const pf::Event& ev) { motion.touchBegan(ev.x); };
  swipe.moved = [this](const pf::Event& ev, pf::Point) { motion.touchMoved(ev.x); };
  swipe.ended = [this](const pf::Event&) { motion.touchEnded(); };
  swipe_ = scope.drag(carousel, std::move(swipe));
  frameListener_ = scope.addRuntimeListener("enterFrame", [this](pf::Event&) {
    onFrame();
    return false;
  });
}

void SceneBrowser::destroy(pf::SceneEvent&) { teardown(); }

void SceneBrowser::teardown() {
  // Listeners go first, so that no frame or touch reaches the objects removed below.
  scope.clear();
  frameListener_ = 0;
  for (auto& entry : entries) removeDisplayObject(entry.displayObject);
  entries.clear();
  removeDisplayObject(carousel);
  removeDisplayObject(backdrop);
}

void SceneBrowser::setOffset(double x) {
  if (!carousel) return;
  if (x > rightBound()) {
    x = rightBound();
    // Past a bound the offset is clamped and the motion is sent back inwards, hence the opposite
    // signs at the two ends.
    motion.bounce(-kBounceSpeed);
  } else if (x < leftBound()) {
    x = leftBound();
    motion.bounce(kBounceSpeed);
  }
  carousel->x = x;
  for (auto& entry : entries) {
    if (!entry.displayObject) continue;
    const double distance = std::fabs(entry.displayObject->x + x - kCentreLine);
    // A cover one step (275) from the centre gets scale 0.835 and alpha 0.5875. Alpha would pass
    // zero at about 667 units, so it is held there.
    entry.displayObject->xScale = entry.displayObject->yScale = 1 - distance * kScaleFalloff;
    entry.displayObject->alpha = std::max(0.0, 1 - distance * kAlphaFalloff);
  }
}

void SceneBrowser::onFrame() {
  const bool held = swipe_ && swipe_->dragging();
  if (!held && !motion.moving()) return;
  setOffset(motion.frame(offset(), held));
}

void SceneBrowser::onCoverTap(std::size_t index) {
  if (index >= entries.size()) return;
  // The tapped scene is already the one beneath, so closing the overlay is enough.
  if (index == currentEntry) {
    pf::engine().scenes().hideOverlay();
    return;
  }
  // Copied: going to the scene hides this overlay, which destroys it.
  const std::string id = entries[index].id;
  if (gBookManager) gBookManager->gotoScene(id);
}

}  // namespace nolu
