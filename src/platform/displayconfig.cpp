#include "platform/displayconfig.h"

#include <algorithm>
#include <cstdint>

namespace pf {

DisplayConfig computeDisplayConfig(int pixelWidth, int pixelHeight) {
  DisplayConfig c;
  const std::int64_t lng = std::max(pixelWidth, pixelHeight), shrt = std::min(pixelWidth, pixelHeight);
  c.pixelWidth = static_cast<int>(lng);
  c.pixelHeight = static_cast<int>(shrt);
  if (lng <= 0 || shrt <= 0) {
    c.contentWidth = 1280;
    c.contentHeight = 750;
    return c;
  }
  // r = long / short compared with 1.7 in integers, so 16:9 or 4:3 never land on a rounding edge.
  const std::int64_t lhs = lng * 10, rhs = shrt * 17;  // r > 1.7  <=>  lhs > rhs
  auto ceilDiv = [](std::int64_t a, std::int64_t b) { return (a + b - 1) / b; };
  const std::int64_t heightBelow = ceilDiv(1280 * shrt, lng);  // ceil(1280 / r)
  const std::int64_t widthAbove = ceilDiv(750 * lng, shrt);    // ceil(750 * r)
  // At exactly 1.7 neither fixed side applies: ceil(1280 / 1.7) = 753 by ceil(750 * 1.7) = 1275.
  const std::int64_t h = lhs > rhs ? 750 : heightBelow;
  const std::int64_t w = lhs < rhs ? 1280 : widthAbove;
  c.contentWidth = static_cast<double>(w);
  c.contentHeight = static_cast<double>(h);

  // Letterbox: the whole content area fits, centred; the rest of the screen is bars.
  c.scale = std::min(static_cast<double>(lng) / c.contentWidth, static_cast<double>(shrt) / c.contentHeight);
  c.letterboxX = (static_cast<double>(lng) - c.contentWidth * c.scale) / 2;
  c.letterboxY = (static_cast<double>(shrt) - c.contentHeight * c.scale) / 2;
  c.actualContentWidth = static_cast<double>(lng) / c.scale;
  c.actualContentHeight = static_cast<double>(shrt) / c.scale;
  c.screenOriginX = -(c.actualContentWidth - c.contentWidth) / 2;
  c.screenOriginY = -(c.actualContentHeight - c.contentHeight) / 2;
  return c;
}

}  // namespace pf
