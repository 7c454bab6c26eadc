// The capture entry the games use: through the capturer the drawing layer installs, and a
// diagnostic with an empty result when there is none.
#include "platform/capture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/displayobject.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "support/fakecapturer.h"
#include "support/tempfolders.h"

namespace {

using nolu::testing::FakeCapturer;
using nolu::testing::NoCapturer;
using nolu::testing::TempEngine;

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Capture, GoesThroughTheInstalledCapturer) {
  TempEngine env;
  FakeCapturer fake;
  auto g = pf::newGroup();
  pf::newRect(g.get(), 100, 50, 40, 20);  // bounds 80..120 x 40..60

  const pf::CapturedPixels px = pf::capturePixels(g.get());
  EXPECT_EQ(px.width, 2);
  EXPECT_EQ(px.at(1, 0).b, 255);
  EXPECT_EQ(px.at(1, 0).a, 128);
  EXPECT_EQ(px.at(2, 0).a, 0);  // outside: all zero

  // With no image hook, the image is made of the pixels, sized and centred on the object.
  auto img = pf::captureImage(g.get());
  ASSERT_TRUE(img && img->pixels);
  EXPECT_EQ(img->pixelsWidth, 2);
  EXPECT_DOUBLE_EQ(img->width(), 40);
  EXPECT_DOUBLE_EQ(img->height(), 20);
  EXPECT_DOUBLE_EQ(img->x, 100);
  EXPECT_DOUBLE_EQ(img->y, 50);
  EXPECT_EQ(img->parent(), nullptr);

  // A file in a base directory (its folder made), never in the resource folder.
  EXPECT_TRUE(pf::capturePng(g.get(), "share/tosend.png", pf::BaseDir::Temporary));
  EXPECT_EQ(slurp(env.dir("temporary") / "share/tosend.png"), "png 2x1\n");
  pf::PrintCapture cap;
  EXPECT_FALSE(pf::capturePng(g.get(), "tosend.png", pf::BaseDir::Resource));
  EXPECT_FALSE(pf::capturePng(g.get(), "../out.png", pf::BaseDir::Documents));
  EXPECT_FALSE(std::filesystem::exists(env.dir("resource") / "tosend.png"));
  fake.pngWorks = false;
  EXPECT_FALSE(pf::capturePng(g.get(), "again.png", pf::BaseDir::Temporary));
  // Nothing to capture, nothing written.
  fake.pngWorks = true;
  fake.pixels = {};
  EXPECT_FALSE(pf::capturePng(g.get(), "empty.png", pf::BaseDir::Temporary));
  EXPECT_FALSE(std::filesystem::exists(env.dir("temporary") / "empty.png"));
  EXPECT_EQ(pf::captureImage(g.get()), nullptr);
}

TEST(Capture, WithoutACapturerSaysSoAndGivesNothing) {
  TempEngine env;
  NoCapturer none;
  auto g = pf::newGroup();
  pf::newRect(g.get(), 10, 10, 10, 10);
  pf::PrintCapture cap;
  EXPECT_TRUE(pf::capturePixels(g.get()).empty());
  EXPECT_EQ(pf::captureImage(g.get()), nullptr);
  EXPECT_FALSE(pf::capturePng(g.get(), "x.png", pf::BaseDir::Temporary));
  EXPECT_FALSE(pf::writePng(pf::CapturedPixels{1, 1, {0, 0, 0, 255}}, (env.dir("temporary") / "y.png").string()));
  EXPECT_TRUE(cap.contains("capture needs a renderer"));
  EXPECT_TRUE(cap.contains("needs a renderer"));
  EXPECT_EQ(cap.lines().size(), 4u);  // one line each
  EXPECT_TRUE(std::filesystem::is_empty(env.dir("temporary")));
}

}  // namespace
