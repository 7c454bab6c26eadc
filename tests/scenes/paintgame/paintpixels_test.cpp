// The paint canvas as drawn: the eraser over a picture shows the picture once merged, and the
// bucket fills the concave region a tap lands in, not one whose box merely holds the point.
#include <gtest/gtest.h>

#include "platform/sdl/sdltest.h"
#include "scenes/paintgame/paintcanvas.h"

namespace nolu {
namespace {

using nolu::testing::Rgba;

class PaintPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captures are made at the screen's scale: the screen as large as the content area.
    SDL_SetWindowSize(pftest::renderer().window(), 1334, 750);
    pftest::engineOn(dir.path());
    canvas = std::make_unique<PaintCanvas>("paintgame/", pf::BaseDir::Resource);
    canvas->build();
    pf::engine().stage()->insert(canvas->pDisplayGroup);
  }
  void TearDown() override {
    canvas.reset();
    SDL_SetWindowSize(pftest::renderer().window(), 64, 64);
  }
  // The canvas group drawn 64 x 64 around a content point, one pixel per unit.
  auto around(double cx, double cy) {
    return pftest::renderer().renderToBuffer(canvas->pDisplayGroup.get(), pf::Viewport{1, 32 - cx, 32 - cy}, 64, 64);
  }
  nolu::testing::TempDir dir;
  std::unique_ptr<PaintCanvas> canvas;
};

TEST_F(PaintPixels, AnEraserOverAPictureShowsThePictureAfterTheMerge) {
  // A picture as the backgrounds are, a JPEG.
  std::filesystem::create_directories(dir.path() / "paintgame/backgrounds");
  SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGB888);
  SDL_FillRect(red, nullptr, SDL_MapRGB(red->format, 255, 0, 0));
  ASSERT_EQ(IMG_SaveJPG(red, dir.file("paintgame/backgrounds/red.jpg").c_str(), 95), 0) << IMG_GetError();
  SDL_FreeSurface(red);
  canvas->changeBackground("red", 0, 0, 1, false);
  ASSERT_TRUE(canvas->pVectorBgRef) << "the picture is shown";
  canvas->setBrushType("marker");
  canvas->setColor("#0000FF");
  const pf::Point c = PaintCanvas::areaCentre();
  auto& e = pf::engine();
  e.injectTouch(pf::phase::began, c.x - 20, c.y, 0);
  e.injectTouch(pf::phase::moved, c.x + 20, c.y, 0);
  e.injectTouch(pf::phase::ended, c.x + 20, c.y, 0);
  e.advance(100);  // merged
  ASSERT_TRUE(canvas->pMergedDraw);
  EXPECT_TRUE(canvas->pLines.empty());
  auto px = around(c.x, c.y);
  EXPECT_GT(px.at(32, 32).b, 200);  // the marker's blue
  canvas->setBrushType("eraser");
  canvas->setBrushSize(2);  // 18 wide
  e.injectTouch(pf::phase::began, c.x - 10, c.y, 0);
  e.injectTouch(pf::phase::moved, c.x + 10, c.y, 0);
  px = around(c.x, c.y);
  EXPECT_GT(px.at(32, 32).r, 240) << "white while the finger moves";
  EXPECT_GT(px.at(32, 32).b, 240);
  e.injectTouch(pf::phase::ended, c.x + 10, c.y, 0);
  e.advance(100);  // cleared at the lift, then merged
  EXPECT_TRUE(canvas->pLines.empty());
  px = around(c.x, c.y);
  EXPECT_GT(px.at(32, 32).r, 240);
  EXPECT_LT(px.at(32, 32).b, 15) << "the picture shows where the eraser went";
  EXPECT_GT(px.at(32 - 25, 32).b, 200) << "and the marker beside it stays";
}

TEST_F(PaintPixels, ABucketTapFillsTheConcaveRegionUnderIt) {
  // A "U" (its notch inside its box) over a square in the notch's place drawn first.
  dir.write("paintgame/vectorialbg/u.json", R"([
    [{"line":[10,10,20,10]},{"line":[20,10,20,20]},{"line":[20,20,10,20]},{"line":[10,20,10,10]},{"fill":[255,255,255]}],
    [{"line":[0,0,30,0]},{"line":[30,0,30,30]},{"line":[30,30,20,30]},{"line":[20,30,20,10]},{"line":[20,10,10,10]},
     {"line":[10,10,10,30]},{"line":[10,30,0,30]},{"line":[0,30,0,0]},{"fill":[255,255,255]}]])");
  canvas->changeBackground("u", 0, 0, std::nullopt, false);
  ASSERT_TRUE(canvas->pVectorBg);
  ASSERT_EQ(canvas->pVectorBg->numChildren(), 2u);
  canvas->setBrushType("bucket");
  canvas->setColor("#00FF00");
  // The page is centred on the content centre: the U spans c - 15 .. c + 15.
  const pf::Point c = PaintCanvas::areaCentre();
  pf::engine().tap(c.x, c.y + 2);  // in the notch: the square below, not the U
  auto& square = *canvas->pVectorBg->childAt(0);
  auto& u = *canvas->pVectorBg->childAt(1);
  EXPECT_DOUBLE_EQ(square.alpha, 1);
  EXPECT_DOUBLE_EQ(u.alpha, 0);
  canvas->setColor("#FF0000");
  pf::engine().tap(c.x - 10, c.y + 10);  // in the U's left arm
  EXPECT_DOUBLE_EQ(u.alpha, 1);
  auto px = around(c.x, c.y);
  EXPECT_GT(px.at(32, 34).g, 200);  // the square, green
  EXPECT_LT(px.at(32, 34).r, 60);
  EXPECT_GT(px.at(32 - 10, 32 + 10).r, 200);  // the arm, red
  EXPECT_LT(px.at(32 - 10, 32 + 10).g, 60);
}

}  // namespace
}  // namespace nolu
