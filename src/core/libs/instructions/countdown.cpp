/*
 * Draws elapsed time as a pie between a back and a front picture. start sets the total and the
 * turning rate, and the frame listener, registered once in the constructor, adds up the time and
 * rebuilds the pie as a polygon on each active frame. pActive gates that work: reset and destroy
 * clear it, and so does a full circle.
 */
#include "core/libs/instructions/countdown.h"

#include <cmath>
#include <vector>

#include "util/globalhelpers.h"

namespace nolu::instructions {

Countdown::Countdown(const CountdownOptions& o) {
  pDisplayGroup = pf::newGroup(o.parent);
  pf::newImage(pDisplayGroup.get(), kFolder + kBack, pf::BaseDir::Resource, kSize, kHeight);
  pFrontImage = pf::newImage(pDisplayGroup.get(), kFolder + kFront, pf::BaseDir::Resource, kSize, kHeight);
  // Listens from the start; returns at once while idle.
  scope_.addRuntimeListener("enterFrame", [this](pf::Event& e) {
    onFrame(e.field("time").asNumber());
    return false;
  });
}

Countdown::~Countdown() { destroy(); }

void Countdown::removePie() {
  if (pColorCircle && !pColorCircle->isDestroyed()) pColorCircle->removeSelf();
  pColorCircle.reset();
}

void Countdown::reset(double totalMs) {
  pActive = false;
  pCurrentTime = 0;
  // A total of zero or less becomes 1000, so the division in start has a positive divisor.
  pTotalTime = totalMs > 0 ? totalMs : 1000;
  removePie();
}

void Countdown::start(double totalMs) {
  reset(totalMs);
  // A total of 3000 ms gives 0.12 degrees per millisecond, so 750 ms fill 90 degrees.
  pDegreesPerMillisecond = 360 / pTotalTime;
  // The first frame subtracts this from its event time, so both must come from the same clock.
  pLastTime = pf::engine().now();
  pActive = true;
}

void Countdown::onFrame(double nowMs) {
  if (!pActive || !pDisplayGroup || pDisplayGroup->isDestroyed()) return;
  removePie();
  pCurrentTime += nowMs - pLastTime;
  pLastTime = nowMs;
  const double angle = pDegreesPerMillisecond * pCurrentTime;
  // The small addition keeps a rounding error just below a whole degree from losing that degree.
  // The cap holds the pie at a full circle when a late frame overshoots the total.
  const int whole = std::min(360, static_cast<int>(std::floor(angle + 1e-6)));
  // Below two degrees there are fewer than three points: no pie yet.
  if (whole >= 2) {
    std::vector<pf::Point> pts{{0, 0}};
    for (int d = 1; d <= whole; ++d) {
      // Degree 1 maps to -90, the top, and degree 91 to 0, the right-hand side, so the pie grows
      // clockwise.
      const double a = (d - 91) * M_PI / 180;
      pts.push_back({kPieRadius * std::cos(a), kPieRadius * std::sin(a)});
    }
    pColorCircle = pf::newPolygon(pDisplayGroup.get(), 0, 0, pts);
    // A polygon is centred on its points' bounds: put that centre back where the points say.
    const pf::Point c = pColorCircle->vertexCentre();
    pColorCircle->x = c.x;
    pColorCircle->y = c.y;
    pColorCircle->fill = hex2rgb(std::optional<std::string>(kPieColour)).color();
    // The new polygon was added above the front picture, which therefore has to be raised again
    // after each rebuild.
    if (pFrontImage) pDisplayGroup->toFront(pFrontImage.get());
  }
  if (angle >= 360 - 1e-6) pActive = false;  // the full pie stays
}

void Countdown::destroy() {
  scope_.clear();
  pActive = false;
  pColorCircle.reset();
  pFrontImage.reset();
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace nolu::instructions
