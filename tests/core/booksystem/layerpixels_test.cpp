// A laid-out layer drawn by the renderer: where a rotated, scaled, anchored picture lands and
// how its glow brightens it.
#include <gtest/gtest.h>

#include "core/booksystem/layertestkit.h"
#include "core/booksystem/sceneitems/imageitem.h"

using namespace nolu;

namespace {

class LayerPixelsTest : public layertest::LayerFixture {
 protected:
  void SetUp() override {
    pftest::renderer();
    LayerFixture::SetUp();
    nolu::testing::solidPng(dir.file("navy.png"), 8, 8, {0, 0, 128, 255});
  }
};

TEST_F(LayerPixelsTest, RotatedScaledAnchoredImageAndGlow) {
  auto& layer = build(
      "<layer>"
      "<item type='image' id='rot' left='32' top='32' rotation='90' xscale='2' anchorx='0' anchory='0.5' "
      "width='20' height='10'>red.png</item>"
      "<item type='image' id='glow' left='10' top='10' width='10' height='10' effect='animatedglow'>navy.png</item>"
      "</layer>");
  layer.pDisplayGroup->x = layer.pDisplayGroup->y = 0;  // draw the stage itself
  auto px = pftest::draw(layer.pDisplayGroup.get());
  // Anchored at its left middle, doubled to 40 x 10 and turned a quarter clockwise: it hangs
  // down from (32, 32) over x 27..37, y 32..72.
  auto red = px.at(32, 50);
  EXPECT_NEAR(red.r, 255, 3);
  EXPECT_NEAR(red.g, 0, 3);
  EXPECT_NEAR(red.a, 255, 3);
  EXPECT_NEAR(px.at(29, 62).r, 255, 3);
  EXPECT_EQ(px.at(32, 28).a, 0);  // above the anchor
  EXPECT_EQ(px.at(45, 33).a, 0);  // where it would lie unrotated
  EXPECT_EQ(px.at(40, 50).a, 0);
  const auto p = layer.getItemById("rot")->pDisplayGroup->localToContent(0, 0);
  EXPECT_NEAR(p.x, 32, 1e-9);
  EXPECT_NEAR(p.y, 32, 1e-9);
  // The glow copy starts clear and adds half the picture at its peak.
  EXPECT_NEAR(px.at(10, 10).b, 128, 4);
  pf::engine().advance(1000);
  px = pftest::draw(layer.pDisplayGroup.get());
  EXPECT_NEAR(px.at(10, 10).b, 192, 5);
  EXPECT_NEAR(px.at(10, 10).r, 0, 3);
}

}  // namespace
