#pragma once
// The design stage every layout is drawn on, and where it sits on the device's visible area.
#include <algorithm>

#include "platform/engine.h"

namespace nolu::stage {

constexpr double kWidth = 1332;
constexpr double kHeight = 960;

// Visible content area of the device, in content units.
inline double visibleWidth() { return pf::engine().display().actualContentWidth; }
inline double visibleHeight() { return pf::engine().display().actualContentHeight; }

// Width of each black side bar on screens wider than the stage.
inline double sideBarWidth() { return std::max(0.0, (pf::engine().display().contentWidth - kWidth) / 2); }

// Where a layer goes so that the stage is centred on the visible area.
inline double layerX() { return (visibleWidth() - kWidth) / 2; }
inline double layerY() { return (visibleHeight() - kHeight) / 2; }

}  // namespace nolu::stage
