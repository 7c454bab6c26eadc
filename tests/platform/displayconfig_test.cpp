#include <gtest/gtest.h>

#include "platform/displayconfig.h"

namespace {

struct Case {
  int pw, ph;
  double contentW, contentH;
  double sideBar;  // (content width - 1332) / 2 when positive: the wide-screen bars
};

TEST(DisplayConfig, ContentSizeTable) {
  const Case cases[] = {
      {1024, 768, 1280, 960, 0},     // 4:3
      {2048, 1536, 1280, 960, 0},    // 4:3
      {960, 640, 1280, 854, 0},      // 3:2
      {1280, 800, 1280, 800, 0},     // 16:10
      {1920, 1200, 1280, 800, 0},    // 16:10
      {1334, 750, 1334, 750, 1},     // 16:9
      {1920, 1080, 1334, 750, 1},    // 16:9
      {750, 1334, 1334, 750, 1},     // 16:9 given in portrait
      {2000, 1000, 1500, 750, 84},   // 2:1
      {1700, 1000, 1275, 753, 0},    // exactly 1.7: neither fixed side
      {2436, 1125, 1624, 750, 146},  // wider than 2:1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pw << "x" << c.ph);
    auto d = pf::computeDisplayConfig(c.pw, c.ph);
    EXPECT_EQ(d.contentWidth, c.contentW);
    EXPECT_EQ(d.contentHeight, c.contentH);
    EXPECT_EQ(std::max(0.0, (d.contentWidth - 1332) / 2), c.sideBar);
    // Letterbox: the content fits whole and centred; the screen in content units covers it.
    EXPECT_LE(d.contentWidth * d.scale, d.pixelWidth + 1e-9);
    EXPECT_LE(d.contentHeight * d.scale, d.pixelHeight + 1e-9);
    EXPECT_NEAR(d.letterboxX * 2 + d.contentWidth * d.scale, d.pixelWidth, 1e-9);
    EXPECT_NEAR(d.letterboxY * 2 + d.contentHeight * d.scale, d.pixelHeight, 1e-9);
    EXPECT_NEAR(d.actualContentWidth * d.scale, d.pixelWidth, 1e-9);
    EXPECT_NEAR(d.screenOriginX, -(d.actualContentWidth - d.contentWidth) / 2, 1e-9);
    EXPECT_NEAR(d.screenOriginY, -(d.actualContentHeight - d.contentHeight) / 2, 1e-9);
  }
}

TEST(DisplayConfig, LetterboxOfAnInexactScreen) {
  // 1280 x 854 on 960 x 640: the height decides the scale, thin bars at the sides.
  auto d = pf::computeDisplayConfig(960, 640);
  EXPECT_NEAR(d.scale, 640.0 / 854, 1e-12);
  EXPECT_NEAR(d.letterboxY, 0, 1e-9);
  EXPECT_GT(d.letterboxX, 0);
  EXPECT_NEAR(d.actualContentHeight, 854, 1e-9);
  EXPECT_LT(d.screenOriginX, 0);
}

}  // namespace
