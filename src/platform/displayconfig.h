#pragma once
// The content area fitted to a screen: letterbox scaling of a landscape content size.

namespace pf {

struct DisplayConfig {
  int pixelWidth = 0, pixelHeight = 0;  // the screen, landscape
  double contentWidth = 0, contentHeight = 0;
  double scale = 1;  // pixels per content unit
  // Letterbox: the part of the screen outside the scaled content, in pixels on each side.
  double letterboxX = 0, letterboxY = 0;
  // The whole screen in content units (may exceed the content area) and its origin.
  double actualContentWidth = 0, actualContentHeight = 0;
  double screenOriginX = 0, screenOriginY = 0;
};

// Content size from the screen's pixel size (either orientation; the app is landscape).
DisplayConfig computeDisplayConfig(int pixelWidth, int pixelHeight);

}  // namespace pf
