// The capture entry on the offscreen renderer: the renderer installs itself as the capturer when
// it becomes the current one, and what it captures is what it draws, at the output's pixel scale.
#include "platform/capture.h"

#include <filesystem>

#include "platform/displayobject.h"
#include "platform/log.h"
#include "platform/photolibrary.h"
#include "sdltest.h"

namespace {

class CaptureOnRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pftest::renderer();
    pf::EngineOptions o;
    o.documentsDir = dir.file("docs");
    o.temporaryDir = dir.file("tmp");
    pf::resetEngine(o);
    pf::setPhotoLibraryFolder(dir.file("Pictures/Nolu"));
    // A red square with a half-transparent blue one beside it, on the stage as a screen shows it.
    canvas = pf::newGroup(pf::engine().stage());
    pf::newRect(canvas.get(), 200, 200, 400, 400)->fill = {1, 0, 0, 1};
    pf::newRect(canvas.get(), 600, 200, 400, 400)->fill = {0, 0, 1, 0.5f};
  }
  void TearDown() override {
    pf::setCurrentRenderer(&pftest::renderer());
    pf::setPhotoLibraryFolder("");
  }
  nolu::testing::TempDir dir;
  pf::GroupPtr canvas;
};

TEST_F(CaptureOnRendererTest, ARedRectCapturesRedAndItsPngReadsBack) {
  // 1334 x 750 content on the 64 x 64 test output: the capture has the output's pixels.
  const double s = pftest::renderer().viewport().scale;
  const pf::CapturedPixels px = pf::capturePixels(canvas.get());
  ASSERT_FALSE(px.empty());
  EXPECT_EQ(px.width, static_cast<int>(std::ceil(800 * s - 1e-6)));
  EXPECT_EQ(px.height, static_cast<int>(std::ceil(400 * s - 1e-6)));
  const auto red = px.at(px.width / 4, px.height / 2), blue = px.at(px.width * 3 / 4, px.height / 2);
  EXPECT_GT(red.r, 250);
  EXPECT_LT(red.g, 5);
  EXPECT_GT(red.a, 250);
  EXPECT_NEAR(blue.b, 255, 3);  // straight alpha
  EXPECT_NEAR(blue.a, 128, 3);

  auto img = pf::captureImage(canvas.get());
  ASSERT_TRUE(img);
  EXPECT_DOUBLE_EQ(img->width(), 800);
  EXPECT_EQ(img->pixelsWidth, px.width);

  const auto saved = pf::saveToPhotoLibrary(canvas.get());
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::filesystem::path(*saved).parent_path(), dir.file("Pictures/Nolu"));
  SDL_Surface* png = IMG_Load(saved->c_str());
  ASSERT_NE(png, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, px.width);
  EXPECT_EQ(rgba->h, px.height);
  const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + 4 * (rgba->w / 4);
  EXPECT_GT(p[0], 250);
  EXPECT_LT(p[1], 5);
  EXPECT_GT(p[3], 250);
  SDL_FreeSurface(rgba);

  EXPECT_TRUE(pf::capturePng(canvas.get(), "tosend.png", pf::BaseDir::Temporary));
  EXPECT_TRUE(std::filesystem::exists(dir.file("tmp/tosend.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("tmp/tosend.png.part")));
}

TEST_F(CaptureOnRendererTest, NoCurrentRendererNoCapture) {
  pf::setCurrentRenderer(nullptr);
  pf::PrintCapture cap;
  EXPECT_TRUE(pf::capturePixels(canvas.get()).empty());
  EXPECT_EQ(pf::captureImage(canvas.get()), nullptr);
  EXPECT_FALSE(pf::saveToPhotoLibrary(canvas.get()));
  EXPECT_TRUE(cap.contains("capture needs a renderer"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("Pictures")));
  // Becoming current again installs it again.
  pf::setCurrentRenderer(&pftest::renderer());
  EXPECT_FALSE(pf::capturePixels(canvas.get()).empty());
}

}  // namespace
