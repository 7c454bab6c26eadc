#include "platform/sdl/maskcoverage.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "sdltest.h"

namespace {

class MaskHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::EngineOptions o;
    o.resourceDir = dir.path().string();
    pf::resetEngine(o);
    // 10 x 10 pixels: the left four columns white, a half-transparent white column, the rest black.
    pftest::writePng(dir.file("mask.png"), 10, 10, [](int x, int) {
      if (x < 4) return pftest::Rgba{255, 255, 255, 255};
      if (x == 4) return pftest::Rgba{255, 255, 255, 100};
      return pftest::Rgba{0, 0, 0, 255};
    });
  }
  pftest::TempDir dir;
};

TEST_F(MaskHitTest, TouchesReachAMaskedObjectOnlyOverTheWhiteArea) {
  auto coverage = pf::readMaskCoverage("mask.png", pf::BaseDir::Resource);
  ASSERT_TRUE(coverage);
  EXPECT_TRUE(coverage->covers(3, 5));
  EXPECT_FALSE(coverage->covers(4, 5));  // too faint
  EXPECT_FALSE(coverage->covers(8, 5));
  EXPECT_FALSE(coverage->covers(-1, 5));
  // A 200 x 200 invisible catcher at (300, 300) whose mask is stretched over it: white for the
  // left 80 units of its box.
  auto catcher = pf::newRect(pf::engine().stage(), 300, 300, 200, 200);
  catcher->alpha = 0;
  catcher->isHitTestable = true;
  auto mask = std::make_shared<pf::Mask>();
  mask->file = "mask.png";
  mask->xScale = mask->yScale = 20;
  mask->coverage = coverage;
  catcher->mask = mask;
  struct Case {
    double x, y;
    bool hit;
  };
  for (const auto& c : std::vector<Case>{{210, 300, true}, {279, 250, true}, {281, 300, false}, {390, 300, false}, {150, 300, false}}) {
    const auto hits = pf::engine().hitObjects(c.x, c.y);
    EXPECT_EQ(std::find(hits.begin(), hits.end(), catcher) != hits.end(), c.hit) << c.x;
  }
  // Without a coverage the mask only shapes the drawing: the whole box takes touches.
  mask->coverage.reset();
  const auto hits = pf::engine().hitObjects(390, 300);
  EXPECT_NE(std::find(hits.begin(), hits.end(), catcher), hits.end());
}

TEST_F(MaskHitTest, UnreadableMaskIsReported) {
  pf::PrintCapture log;
  EXPECT_FALSE(pf::readMaskCoverage("missing.png", pf::BaseDir::Resource));
  EXPECT_TRUE(log.contains("cannot read the mask missing.png"));
}

}  // namespace
