// The renderer's ways of drawing less draw the same picture as the plain way: each scene is drawn
// with every saving off and with them on, and the two pictures compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/sdl/renderer.h"
#include "sdltest.h"

namespace {

using nolu::testing::Rgba;

struct Drawn {
  pf::CapturedPixels px;
  std::size_t calls = 0;
};

pf::Renderer::Features none() {
  pf::Renderer::Features f;
  f.cull = f.maskCache = f.tiles = f.atlas = f.opaqueUnblended = f.joinDraws = f.occlusion = f.exactNearest = false;
  return f;
}

Drawn drawWith(const pf::Renderer::Features& f, pf::DisplayObject* root, int w = 64, int h = 64) {
  auto& r = pftest::renderer();
  const auto prev = r.features();
  r.setFeatures(f);
  Drawn d;
  const std::size_t before = r.drawCalls();
  d.px = pftest::draw(root, w, h);
  d.calls = r.drawCalls() - before;
  r.setFeatures(prev);
  return d;
}

// The largest difference of any channel of any pixel.
int maxDiff(const pf::CapturedPixels& a, const pf::CapturedPixels& b) {
  if (a.width != b.width || a.height != b.height) return 256;
  int d = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) d = std::max(d, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return d;
}

class DrawLessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pftest::engineOn(dir.path());
    root = pf::newGroup();
  }
  nolu::testing::TempDir dir;
  pf::GroupPtr root;
};

TEST_F(DrawLessTest, CullingLeavesOutOnlyWhatCannotShow) {
  nolu::testing::solidPng(dir.file("a.png"), 8, 8, {255, 0, 0, 255});
  nolu::testing::writePng(dir.file("b.png"), 8, 8, [](int x, int) { return Rgba{0, 0, 255, Uint8(x * 30)}; });
  // Far off every side, two pictures taking turns (each a draw call of its own).
  for (int i = 0; i < 20; ++i) {
    auto img = pf::newImage(root.get(), i % 2 ? "a.png" : "b.png", pf::BaseDir::Resource, 10, 10);
    ASSERT_TRUE(img);
    img->x = i % 4 == 0 ? -30 : i % 4 == 1 ? 100 : 32;
    img->y = i % 4 == 2 ? -30 : i % 4 == 3 ? 100 : 32 + i;
    if (i % 4 < 2) img->y = 10 + 2 * i;
  }
  // What reaches in from outside: a picture across the edge, a circle's thick outline, a line's
  // width, a turned rectangle's corner, text from the left and a scaled group's child.
  auto across = pf::newImage(root.get(), "a.png", pf::BaseDir::Resource, 10, 10);
  across->x = 66, across->y = 20;
  auto ring = pf::newCircle(root.get(), -8, 40, 3);  // x -11..-5, its outline to 2
  ring->fill = {0, 0, 0, 0};
  ring->stroke = {0, 1, 0, 1};
  ring->strokeWidth = 14;
  auto line = pf::newLine(root.get(), {{20, -4}, {40, -4}});
  line->stroke = {1, 1, 0, 1};
  line->strokeWidth = 12;
  auto turned = pf::newRect(root.get(), 70, 50, 12, 12);
  turned->rotation = 45;
  turned->fill = {1, 0, 1, 1};
  auto text = std::make_shared<pf::Text>();
  text->setText("Wide words");
  text->setFont("system", 14);
  text->anchorX = 1;
  text->x = 6, text->y = 56;
  root->insert(text);
  auto scaled = pf::newGroup(root.get());
  scaled->xScale = scaled->yScale = 4;
  auto inner = pf::newRect(scaled.get(), 16, 4, 2, 2);  // x 64 +- 4: its left half shows
  inner->fill = {0, 1, 1, 1};
  const Drawn plain = drawWith(none(), root.get()), culled = drawWith({}, root.get());
  EXPECT_EQ(maxDiff(plain.px, culled.px), 0);
  EXPECT_LT(culled.calls + 15, plain.calls);
  EXPECT_GT(culled.px.at(62, 20).a, 0);  // the pieces that reach in do show
  EXPECT_GT(culled.px.at(0, 40).a, 0);
  EXPECT_GT(culled.px.at(30, 0).a, 0);
  EXPECT_GT(culled.px.at(63, 50).a, 0);
  EXPECT_GT(culled.px.at(62, 16).a, 0);
}

}  // namespace

namespace {

// Target switches of one drawing into a buffer: two are the buffer's own.
std::size_t switchesOf(pf::DisplayObject* root) {
  auto& r = pftest::renderer();
  const std::size_t before = r.targetSwitches();
  pftest::draw(root);
  return r.targetSwitches() - before - 2;
}

TEST_F(DrawLessTest, AMaskedObjectsComposedPictureIsKeptUntilWhatMadeItChanges) {
  nolu::testing::writePng(dir.file("pic.png"), 16, 16, [](int x, int y) { return Rgba{Uint8(x * 16), Uint8(y * 16), 200, 255}; });
  nolu::testing::solidPng(dir.file("blue.png"), 16, 16, {0, 0, 255, 255});
  nolu::testing::writePng(dir.file("mask.png"), 16, 16, [](int x, int y) { return x + y < 20 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}; });
  auto img = pf::newImage(root.get(), "pic.png", pf::BaseDir::Resource, 24, 24);
  ASSERT_TRUE(img);
  img->x = 20.25, img->y = 20;
  img->mask = std::make_shared<pf::Mask>();
  img->mask->file = "mask.png";
  img->mask->xScale = img->mask->yScale = 1.5;
  auto g = pf::newGroup(root.get());
  g->x = 44, g->y = 44;
  auto inGroup = pf::newRect(g.get(), 0, 0, 20, 20);
  inGroup->fill = {0, 1, 0, 1};
  g->mask = std::make_shared<pf::Mask>();
  g->mask->file = "mask.png";
  auto same = [&](const char* what) {
    SCOPED_TRACE(what);
    const Drawn plain = drawWith(none(), root.get()), kept = drawWith({}, root.get());
    EXPECT_EQ(maxDiff(plain.px, kept.px), 0);
    return kept.px;
  };
  same("first");
  EXPECT_EQ(switchesOf(root.get()), 0u);  // both kept: no drawing into targets at all
  struct Case {
    const char* name;
    std::function<void()> change;
    bool composes;  // whether the changed one is composed again
  };
  const Case cases[] = {
      {"moved by whole pixels", [&] { img->x += 3, g->y -= 2; }, false},
      {"moved by part of a pixel", [&] { img->x += 0.5; }, true},
      {"subject's picture", [&] { img->path = dir.file("blue.png"); }, true},
      {"group's child", [&] { inGroup->fill = {1, 1, 0, 1}; }, true},
      {"mask placed", [&] { img->mask->x = 3; }, true},
      {"scale", [&] { g->xScale = 1.25; }, true},
      {"alpha", [&] { img->alpha = 0.5; }, true},
      {"blend mode", [&] { g->blendMode = pf::BlendMode::Add; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    const std::size_t switches = switchesOf(root.get());
    EXPECT_EQ(switches > 0, c.composes) << switches;
    same(c.name);
    EXPECT_EQ(switchesOf(root.get()), 0u);
  }
  // The changed subject shows: blue inside the mask's light part.
  const auto px = same("last");
  const pf::Point p = img->localToContent(-6, -6);
  const auto c = px.at(int(p.x), int(p.y));
  EXPECT_LT(c.r, 10);
  EXPECT_GT(c.b, 100);
}

TEST_F(DrawLessTest, AMaskedObjectInAClipShowsWhole) {
  nolu::testing::solidPng(dir.file("red.png"), 16, 16, {255, 0, 0, 255});
  nolu::testing::solidPng(dir.file("white.png"), 16, 16, {255, 255, 255, 255});
  auto strip = pf::newGroup(root.get());
  strip->clip = pf::Bounds{20, 0, 60, 64, false};
  auto img = pf::newImage(strip.get(), "red.png", pf::BaseDir::Resource);
  ASSERT_TRUE(img);
  img->x = 40, img->y = 32;  // x 32..48, inside the clip
  img->mask = std::make_shared<pf::Mask>();
  img->mask->file = "white.png";
  auto across = pf::newImage(strip.get(), "red.png", pf::BaseDir::Resource);
  across->x = 20, across->y = 10;  // x 12..28: cut at 20 by the clip
  across->mask = std::make_shared<pf::Mask>();
  across->mask->file = "white.png";
  for (const auto& f : {none(), pf::Renderer::Features{}}) {
    const Drawn d = drawWith(f, root.get());
    for (int x : {33, 40, 47}) EXPECT_GT(d.px.at(x, 32).r, 250) << x;
    EXPECT_GT(d.px.at(21, 10).r, 250);
    EXPECT_EQ(d.px.at(18, 10).a, 0);
  }
}

}  // namespace

namespace {

TEST_F(DrawLessTest, LargePicturesSkipTheirClearTilesAndCoverWithTheirOpaqueOnes) {
  // 320 x 256: a clear band on top, an opaque block, soft edges and a one-texel dot inside a
  // clear tile's neighbour, where filtering reaches across the tile's edge.
  nolu::testing::writePng(dir.file("big.png"), 320, 256, [](int x, int y) -> Rgba {
    if (x == 128 && y == 64) return {255, 255, 0, 255};
    if (y < 64) return {0, 0, 0, 0};
    if (x >= 64 && x < 192 && y >= 128) return {Uint8(x), Uint8(y), 90, 255};
    return {200, 40, Uint8(x % 256), Uint8((x * 3 + y) % 256)};
  });
  auto bg = pf::newRect(root.get(), 32, 32, 64, 64);
  bg->fill = {0.2f, 0.4f, 0.6f, 1};
  auto img = pf::newImage(root.get(), "big.png", pf::BaseDir::Resource, 320, 256);
  ASSERT_TRUE(img);
  struct Case {
    const char* name;
    double x, y, scale, rotation, alpha;
    pf::BlendMode blend;
  };
  const Case cases[] = {
      {"whole, small", 32, 32, 0.2, 0, 1, pf::BlendMode::Normal},
      {"across the edges, magnified", -60.3, 5.6, 1.7, 0, 1, pf::BlendMode::Normal},
      {"the dot's tile", -30, 60, 3, 0, 1, pf::BlendMode::Normal},
      {"turned", 30, 30, 0.3, 30, 1, pf::BlendMode::Normal},
      {"faded", 20, 40, 0.5, 0, 0.6, pf::BlendMode::Normal},
      {"added", 20, 40, 0.5, 0, 1, pf::BlendMode::Add},
      {"multiplied", 20, 40, 0.5, 0, 1, pf::BlendMode::Multiply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    img->x = c.x, img->y = c.y, img->xScale = img->yScale = c.scale, img->rotation = c.rotation;
    img->alpha = c.alpha, img->blendMode = c.blend;
    pf::Renderer::Features tiles = none();
    tiles.tiles = true;
    tiles.opaqueUnblended = true;
    tiles.occlusion = true;
    const Drawn plain = drawWith(none(), root.get()), tiled = drawWith(tiles, root.get());
    EXPECT_EQ(maxDiff(plain.px, tiled.px), 0);  // the same numbers: the same texels filtered
  }
}

}  // namespace

namespace {

TEST_F(DrawLessTest, SmallPicturesShareAnAtlasAndTheirDrawsJoin) {
  // Hard edges and clear borders, where filtering would read a neighbour on a shared page.
  auto pictures = [&](const std::string& suffix) {
    nolu::testing::writePng(dir.file("check" + suffix + ".png"), 6, 6,
                            [](int x, int y) { return (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{255, 0, 0, 255}; });
    nolu::testing::writePng(dir.file("ring" + suffix + ".png"), 9, 7, [](int x, int y) {
      return x == 0 || y == 0 || x == 8 || y == 6 ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 0, 0};
    });
    nolu::testing::writePng(dir.file("fade" + suffix + ".png"), 5, 5,
                            [](int x, int y) { return Rgba{0, 0, 255, Uint8(40 * x + 30 * y)}; });
  };
  auto scene = [&](const std::string& suffix) {
    auto g = pf::newGroup();
    auto bg = pf::newRect(g.get(), 32, 32, 64, 64);
    bg->fill = {0.3f, 0.3f, 0.3f, 1};
    const char* names[] = {"check", "ring", "fade"};
    for (int i = 0; i < 12; ++i) {
      auto img = pf::newImage(g.get(), std::string(names[i % 3]) + suffix + ".png", pf::BaseDir::Resource);
      EXPECT_TRUE(img);
      if (!img) continue;
      img->x = 6.3 + (i % 4) * 15.7, img->y = 8.6 + (i / 4) * 19.1;
      img->xScale = img->yScale = 1 + 0.45 * (i % 5);
      img->rotation = 17.0 * i;
      img->alpha = i % 2 ? 1 : 0.7;
    }
    return g;
  };
  pictures("");
  pictures("-atlas");
  auto& r = pftest::renderer();
  r.sweep();
  pf::Renderer::Features atlas = none();
  atlas.atlas = true;
  atlas.joinDraws = true;
  auto plainScene = scene(""), atlasScene = scene("-atlas");
  pf::Renderer::Features apart = none();
  apart.joinDraws = true;
  const Drawn plain = drawWith(apart, plainScene.get()), shared = drawWith(atlas, atlasScene.get());
  EXPECT_LE(maxDiff(plain.px, shared.px), 1);
  EXPECT_EQ(plain.calls, 13u);  // the backdrop and each picture: no two neighbours share a texture
  EXPECT_EQ(shared.calls, 2u);  // the backdrop and one page
  // A page goes with the last picture on it.
  const std::size_t before = r.textureCount();
  atlasScene.reset();
  r.sweep();
  EXPECT_EQ(r.textureCount(), before - 3);
}

}  // namespace

namespace {

TEST_F(DrawLessTest, WhatALaterOpaquePictureCoversIsNotDrawnUnderIt) {
  // A far picture, something between, then a picture whose lower part is opaque over both.
  nolu::testing::writePng(dir.file("far.png"), 160, 160, [](int x, int y) { return Rgba{Uint8(x), Uint8(y), 60, 255}; });
  nolu::testing::writePng(dir.file("near.png"), 256, 256, [](int x, int y) -> Rgba {
    if (y < 60) return {0, 0, 0, 0};
    if (y < 70) return {255, 255, 255, Uint8(y * 3)};
    return {Uint8(255 - x), 200, Uint8(y), 255};
  });
  auto far = pf::newImage(root.get(), "far.png", pf::BaseDir::Resource, 70.3, 70.3);
  ASSERT_TRUE(far);
  far->x = 31.7, far->y = 30.2;
  auto between = pf::newCircle(root.get(), 40, 50, 9);
  between->fill = {1, 0, 0, 0.5f};
  auto near = pf::newImage(root.get(), "near.png", pf::BaseDir::Resource, 100.6, 100.6);
  ASSERT_TRUE(near);
  near->x = 30.9, near->y = 20.45;  // opaque from y 20.45 down
  auto top = pf::newRect(root.get(), 20, 60, 10, 10);  // after: never hidden
  top->fill = {0, 0, 1, 0.5f};
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"as placed", [] {}},
      {"near faded: it hides nothing", [&] { near->alpha = 0.9; }},
      {"near turned", [&] { near->alpha = 1, near->rotation = 10; }},
      {"far in front", [&] { near->rotation = 0, root->toFront(far.get()); }},
      {"near scaled", [&] { root->toBack(far.get()), near->xScale = 1.3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    const Drawn plain = drawWith(none(), root.get()), cut = drawWith({}, root.get());
    EXPECT_LE(maxDiff(plain.px, cut.px), 1);
  }
}

}  // namespace

namespace {

TEST_F(DrawLessTest, PicturesLaidTexelForPixelDrawTheSameSampledNearest) {
  // Every texel differs from its neighbours, so any reach of filtering across them would show.
  auto noisy = [](int x, int y) {
    return Rgba{Uint8(x * 37 + y * 11), Uint8(x * 5 + y * 53), Uint8((x ^ y) * 29), Uint8(80 + (x * 7 + y * 3) % 176)};
  };
  nolu::testing::writePng(dir.file("small.png"), 13, 9, noisy);  // on an atlas page
  nolu::testing::writePng(dir.file("large.png"), 300, 280, [&](int x, int y) {
    return y < 100 ? Rgba{0, 0, 0, 0} : y > 200 ? Rgba{Uint8(x), Uint8(y), 9, 255} : noisy(x, y);
  });  // in tiles
  auto bg = pf::newRect(root.get(), 32, 32, 64, 64);
  bg->fill = {0.2f, 0.5f, 0.3f, 1};
  auto small = pf::newImage(root.get(), "small.png", pf::BaseDir::Resource, 13, 9);
  auto large = pf::newImage(root.get(), "large.png", pf::BaseDir::Resource, 300, 280);
  ASSERT_TRUE(small && large);
  struct Case {
    const char* name;
    double dx, dy, scale, alpha;  // from a placement with the corners on whole pixels
  };
  const Case cases[] = {
      {"on whole pixels", 0, 0, 1, 1},
      {"half a pixel off", 0.5, 0, 1, 1},  // filtered: each pixel between two texels
      {"a hair off", 0.0004, -0.0003, 1, 1},
      {"a little off", 0.1, 0, 1, 1},
      {"scaled", 0, 0, 1.5, 1},
      {"faded", 0, 0, 1, 0.6},
  };
  for (const Case& c : cases)
    for (pf::Image* img : {small.get(), large.get()}) {
      SCOPED_TRACE(std::string(c.name) + (img == small.get() ? ", small" : ", large"));
      small->isVisible = large->isVisible = false;
      img->isVisible = true;
      // Centred: the corners fall on whole pixels when the centre lies half a size from one.
      img->x = 20 + img->width() / 2 + c.dx, img->y = (img == small.get() ? 27 : -90) + img->height() / 2 + c.dy;
      img->xScale = img->yScale = c.scale, img->alpha = c.alpha;
      pf::Renderer::Features nearest = none();
      nearest.exactNearest = true;
      nearest.tiles = nearest.atlas = nearest.opaqueUnblended = true;
      pf::Renderer::Features filtered = nearest;
      filtered.exactNearest = false;
      const Drawn a = drawWith(filtered, root.get()), b = drawWith(nearest, root.get());
      EXPECT_EQ(maxDiff(a.px, b.px), 0);
    }
}

}  // namespace
