#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/imagesize.h"
#include "platform/log.h"
#include "platform/sdl/text.h"
#include "platform/sprite.h"
#include "platform/storage.h"
#include "support/png.h"
#include "sdltest.h"

namespace {

using pftest::draw;
using nolu::testing::Rgba;

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pftest::renderer();
    pf::EngineOptions o;
    o.resourceDir = dir.path().string();
    o.documentsDir = dir.file("docs");
    o.temporaryDir = dir.file("tmp");
    pf::resetEngine(o);
    root = pf::newGroup();
  }
  // Channel values near an expected value (GL rounding and filtering).
  static void near(const pf::CapturedPixels::Px& p, int r, int g, int b, int a, int tol = 3) {
    EXPECT_NEAR(p.r, r, tol);
    EXPECT_NEAR(p.g, g, tol);
    EXPECT_NEAR(p.b, b, tol);
    EXPECT_NEAR(p.a, a, tol);
  }
  nolu::testing::TempDir dir;
  pf::GroupPtr root;
};

TEST_F(RendererTest, RotatedAnchoredRectLandsWhereTheTransformSays) {
  auto r = pf::newRect(root.get(), 32, 32, 20, 10);
  r->anchorX = 0, r->anchorY = 0;
  r->rotation = 90;  // the box's local x axis now points down the screen
  r->fill = {1, 0, 0, 1};
  // The local corner (lx, ly) lands on (32 - ly, 32 + lx): the rect spans x 22..32, y 32..52.
  auto px = draw(root.get());
  near(px.at(27, 42), 255, 0, 0, 255);
  near(px.at(24, 50), 255, 0, 0, 255);
  EXPECT_EQ(px.at(37, 36).a, 0);  // where it would be unrotated
  EXPECT_EQ(px.at(34, 42).a, 0);
  EXPECT_EQ(px.at(27, 54).a, 0);
  // And the engine's own geometry agrees with the pixels.
  pf::Point c = r->localToContent(15, 5);
  near(px.at(static_cast<int>(c.x), static_cast<int>(c.y)), 255, 0, 0, 255);
}

TEST_F(RendererTest, ClippingGroupsShowTheirChildrenOnlyInsideTheClipAndNest) {
  auto outer = pf::newGroup(root.get());
  outer->x = 8, outer->y = 8;
  outer->clip = pf::Bounds{0, 0, 40, 40, false};  // x, y 8..48 on the target
  auto big = pf::newRect(outer.get(), 0, 0, 200, 200);
  big->fill = {1, 0, 0, 1};
  auto inner = pf::newGroup(outer.get());
  inner->x = 20;
  inner->clip = pf::Bounds{0, 0, 40, 10, false};  // x 28..68, y 8..18: cut to x 28..48 by the outer
  auto small = pf::newRect(inner.get(), 0, 0, 200, 200);
  small->fill = {0, 0, 1, 1};
  auto after = pf::newRect(root.get(), 60, 60, 6, 6);  // drawn after the groups: no clip left over
  after->fill = {0, 1, 0, 1};
  auto px = draw(root.get());
  near(px.at(10, 30), 255, 0, 0, 255);
  near(px.at(30, 12), 0, 0, 255, 255);
  near(px.at(30, 22), 255, 0, 0, 255);  // below the inner clip
  EXPECT_EQ(px.at(52, 12).a, 0);        // right of the outer clip, inside the inner one
  EXPECT_EQ(px.at(4, 4).a, 0);
  EXPECT_EQ(px.at(30, 50).a, 0);
  near(px.at(60, 60), 0, 255, 0, 255);
  // Hits follow the clip as well.
  pf::engine().stage()->insert(root);
  auto hits = pf::engine().hitObjects(30, 50);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), big), 0);
  hits = pf::engine().hitObjects(30, 30);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), big), 1);
}

TEST_F(RendererTest, AlphaMultipliesDownTheTree) {
  auto g = pf::newGroup(root.get());
  g->alpha = 0.5;
  auto r = pf::newRect(g.get(), 32, 32, 64, 64);
  r->alpha = 0.5;
  r->fill = {1, 1, 1, 0.8f};
  auto px = draw(root.get());
  near(px.at(10, 10), 255, 255, 255, static_cast<int>(std::lround(255 * 0.2)));
  g->isVisible = false;
  EXPECT_EQ(draw(root.get()).at(10, 10).a, 0);
}

TEST_F(RendererTest, TintedImageTakesTheColour) {
  nolu::testing::writePng(dir.file("white.png"), 8, 8, [](int, int) { return Rgba{255, 255, 255, 255}; });
  auto img = pf::newImage(root.get(), "white.png", pf::BaseDir::Resource, 32, 32);
  ASSERT_TRUE(img);
  img->x = img->y = 32;
  img->fill = {0, 1, 0.5f, 1};
  auto px = draw(root.get());
  near(px.at(32, 32), 0, 255, 128, 255);
  EXPECT_EQ(px.at(5, 5).a, 0);  // outside the 32 x 32 display size
  near(px.at(17, 17), 0, 255, 128, 255);
}

struct BlendCase {
  pf::BlendMode mode;
  float src;
  float dst;
  int expected;  // grey level of the result
};

class BlendTest : public RendererTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, CombinesWithTheBackground) {
  const auto& c = GetParam();
  auto bg = pf::newRect(root.get(), 32, 32, 64, 64);
  bg->fill = {c.dst, c.dst, c.dst, 1};
  auto top = pf::newRect(root.get(), 32, 32, 32, 32);
  top->fill = {c.src, c.src, c.src, 1};
  top->blendMode = c.mode;
  auto px = draw(root.get());
  int v = static_cast<int>(std::lround(c.dst * 255));
  near(px.at(4, 4), v, v, v, 255);  // background alone
  auto p = px.at(32, 32);
  EXPECT_NEAR(p.r, c.expected, 3);
  EXPECT_NEAR(p.a, c.mode == pf::BlendMode::Clear ? 0 : 255, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendTest,
                         ::testing::Values(BlendCase{pf::BlendMode::Normal, 0.25f, 0.5f, 64},
                                           BlendCase{pf::BlendMode::Add, 0.25f, 0.5f, 191},
                                           BlendCase{pf::BlendMode::Multiply, 0.5f, 0.5f, 64},
                                           BlendCase{pf::BlendMode::Screen, 0.5f, 0.5f, 191},
                                           BlendCase{pf::BlendMode::Clear, 1.0f, 0.5f, 0}));

// A drawing layer over a picture: what the eraser clears inside an isolated group lets the
// picture behind it through; the same layer not isolated clears the picture too.
TEST_F(RendererTest, ClearInsideAnIsolatedGroupEmptiesOnlyTheGroup) {
  for (bool isolated : {true, false}) {
    root = pf::newGroup();
    auto bg = pf::newRect(root.get(), 32, 32, 64, 64);
    bg->fill = {1, 0, 0, 1};
    auto layer = pf::newGroup(root.get());
    layer->isolated = isolated;
    auto sheet = pf::newRect(layer.get(), 32, 32, 40, 40);
    sheet->fill = {1, 1, 1, 1};
    auto eraser = pf::newCircle(layer.get(), 32, 32, 8);
    eraser->fill = {1, 1, 1, 1};
    eraser->blendMode = pf::BlendMode::Clear;
    auto over = pf::newRect(root.get(), 60, 32, 8, 8);  // drawn after the layer, untouched by it
    over->fill = {0, 0, 1, 1};
    auto px = draw(root.get());
    SCOPED_TRACE(isolated ? "isolated" : "not isolated");
    near(px.at(4, 4), 255, 0, 0, 255);    // the picture alone
    near(px.at(16, 16), 255, 255, 255, 255);  // the sheet
    near(px.at(60, 32), 0, 0, 255, 255);
    if (isolated)
      near(px.at(32, 32), 255, 0, 0, 255);  // the picture shows through the erased hole
    else
      EXPECT_EQ(px.at(32, 32).a, 0);
  }
  // With nothing cleared inside and at full strength it draws as a plain group would.
  root = pf::newGroup();
  auto under = pf::newRect(root.get(), 32, 32, 64, 64);
  under->fill = {1, 0, 0, 1};
  auto plain = pf::newGroup(root.get());
  plain->isolated = true;
  auto half = pf::newRect(plain.get(), 32, 32, 20, 20);
  half->fill = {0, 0, 1, 0.5f};
  near(draw(root.get()).at(32, 32), 128, 0, 127, 255);
  // The group's alpha applies once to its whole picture, not to each child over the others.
  root = pf::newGroup();
  auto layer = pf::newGroup(root.get());
  layer->isolated = true;
  layer->alpha = 0.5;
  auto a = pf::newRect(layer.get(), 32, 32, 20, 20);
  a->fill = {0, 0, 1, 1};
  auto b = pf::newRect(layer.get(), 32, 32, 20, 20);
  b->fill = {0, 1, 0, 1};
  auto px = draw(root.get());
  near(px.at(32, 32), 0, 255, 0, 128);
}

TEST_F(RendererTest, AddedImageBrightensOnlyWhereItIsOpaque) {
  // Half transparent picture: its clear half must not change the background.
  nolu::testing::writePng(dir.file("half.png"), 16, 16,
                   [](int x, int) { return x < 8 ? Rgba{128, 128, 128, 255} : Rgba{255, 255, 255, 0}; });
  auto bg = pf::newRect(root.get(), 32, 32, 64, 64);
  bg->fill = {0.25f, 0.25f, 0.25f, 1};
  auto img = pf::newImage(root.get(), "half.png", pf::BaseDir::Resource, 32, 32);
  ASSERT_TRUE(img);
  img->x = img->y = 32;
  img->blendMode = pf::BlendMode::Add;
  auto px = draw(root.get());
  EXPECT_NEAR(px.at(20, 32).r, 64 + 128, 3);
  EXPECT_NEAR(px.at(44, 32).r, 64, 3);
}

TEST_F(RendererTest, MaskKeepsLightPartsAndHidesDarkOnes) {
  nolu::testing::solidPng(dir.file("red.png"), 32, 32, {255, 0, 0, 255});
  // Mask: light on the left half, dark on the right half.
  nolu::testing::writePng(dir.file("mask.png"), 32, 32,
                   [](int x, int) { return x < 16 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}; });
  auto img = pf::newImage(root.get(), "red.png", pf::BaseDir::Resource);
  ASSERT_TRUE(img);
  img->x = img->y = 32;
  img->mask = std::make_shared<pf::Mask>();
  img->mask->file = "mask.png";
  auto px = draw(root.get());
  near(px.at(20, 32), 255, 0, 0, 255);
  EXPECT_EQ(px.at(44, 20).a, 0);  // a masked corner is transparent
  EXPECT_EQ(px.at(46, 46).a, 0);

  // The mask moves with its own x: shifted 8 units right, the kept part now reaches x 40,
  // and the mask's outside hides the left edge of the picture.
  img->mask->x = 8;
  px = draw(root.get());
  near(px.at(38, 32), 255, 0, 0, 255);
  EXPECT_EQ(px.at(18, 32).a, 0);
  EXPECT_EQ(px.at(44, 32).a, 0);
}

TEST_F(RendererTest, MaskOnAGroupScalesAndClipsAllChildren) {
  nolu::testing::writePng(dir.file("dot.png"), 8, 8,
                   [](int x, int y) { return (x < 4 && y < 4) ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}; });
  auto g = pf::newGroup(root.get());
  g->x = g->y = 32;
  auto a = pf::newRect(g.get(), -8, 0, 16, 32);
  a->fill = {0, 0, 1, 1};
  auto b = pf::newRect(g.get(), 8, 0, 16, 32);
  b->fill = {0, 1, 0, 1};
  g->mask = std::make_shared<pf::Mask>();
  g->mask->file = "dot.png";
  g->mask->xScale = g->mask->yScale = 4;  // 32 x 32, its light quarter top-left of the origin
  auto px = draw(root.get());
  near(px.at(24, 24), 0, 0, 255, 255);
  EXPECT_EQ(px.at(40, 24).a, 0);
  EXPECT_EQ(px.at(24, 40).a, 0);
}

TEST_F(RendererTest, ConcavePolygonLeavesItsNotchEmpty) {
  // A "U": arms 10 wide, the notch x 10..20, y 10..30 (bounds 30 x 30, centred on the origin).
  auto p = pf::newPolygon(root.get(), 32, 32,
                          {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
  p->fill = {1, 1, 0, 1};
  auto px = draw(root.get());
  EXPECT_EQ(px.at(32, 40).a, 0);          // in the notch
  near(px.at(22, 40), 255, 255, 0, 255);  // left arm
  near(px.at(42, 40), 255, 255, 0, 255);  // right arm
  near(px.at(32, 20), 255, 255, 0, 255);  // the bar
  EXPECT_EQ(px.at(32, 50).a, 0);
}

TEST_F(RendererTest, DistortedImageCornerMoves) {
  nolu::testing::solidPng(dir.file("blue.png"), 4, 4, {0, 0, 255, 255});
  auto img = pf::newImage(root.get(), "blue.png", pf::BaseDir::Resource, 20, 20);
  ASSERT_TRUE(img);
  img->x = img->y = 32;  // box 22..42
  EXPECT_EQ(draw(root.get()).at(46, 18).a, 0);
  ASSERT_TRUE(img->setProperty("x4", 10));
  ASSERT_TRUE(img->setProperty("y4", -10));  // top-right corner to (52, 12)
  auto px = draw(root.get());
  near(px.at(46, 18), 0, 0, 255, 255);
  near(px.at(50, 14), 0, 0, 255, 255, 40);  // near the moved corner
  EXPECT_EQ(px.at(44, 40).a, 0);            // right of the edge from (52,12) to (42,42)
  near(px.at(24, 40), 0, 0, 255, 255);      // the other corners stay
}

TEST_F(RendererTest, ShapesFillAndStroke) {
  auto c = pf::newCircle(root.get(), 16, 16, 10);
  c->fill = {1, 0, 0, 1};
  auto rr = pf::newRoundedRect(root.get(), 48, 16, 24, 24, 8);
  rr->fill = {0, 1, 0, 1};
  auto frame = pf::newRect(root.get(), 16, 48, 24, 24);
  frame->fill = {0, 0, 0, 0};
  frame->stroke = {0, 0, 1, 1};
  frame->strokeWidth = 4;
  auto line = pf::newLine(root.get(), {{36, 48}, {60, 48}});
  line->stroke = {1, 1, 1, 1};
  line->strokeWidth = 4;
  auto px = draw(root.get());
  near(px.at(16, 16), 255, 0, 0, 255);
  EXPECT_EQ(px.at(8, 8).a, 0);  // bounding-box corner of the disc
  near(px.at(48, 16), 0, 255, 0, 255);
  EXPECT_EQ(px.at(37, 5).a, 0);  // rounded corner
  near(px.at(4, 48), 0, 0, 255, 255);  // the stroke straddles the edge at x 4
  EXPECT_EQ(px.at(16, 48).a, 0);       // no fill inside the frame
  near(px.at(48, 48), 255, 255, 255, 255);
  EXPECT_EQ(px.at(48, 53).a, 0);  // beyond the line's half width
}

TEST_F(RendererTest, SpriteShowsItsCurrentFrame) {
  nolu::testing::writePng(dir.file("sheet.png"), 16, 8,
                   [](int x, int) { return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255}; });
  auto sheet = std::make_shared<pf::ImageSheet>();
  sheet->file = "sheet.png";
  sheet->path = dir.file("sheet.png");
  sheet->sheetWidth = 16, sheet->sheetHeight = 8;
  sheet->frames = {{0, 0, 8, 8}, {8, 0, 8, 8}};
  pf::SpriteSequence seq;
  seq.name = "run";
  seq.count = 2;
  auto s = pf::newSprite(root.get(), sheet, {seq});
  s->x = s->y = 32;
  near(draw(root.get()).at(32, 32), 255, 0, 0, 255);
  s->setFrame(2);
  near(draw(root.get()).at(32, 32), 0, 255, 0, 255);
}

TEST_F(RendererTest, TextIsMeasuredWrappedAlignedAndColoured) {
  auto t = pf::newText({.text = "Hello", .font = "Arial", .fontSize = 20});
  const double w1 = t->width(), h1 = t->height();
  EXPECT_GT(w1, 20);
  EXPECT_GT(h1, 15);
  t->setText("Hello Hello");
  EXPECT_GT(t->width(), 1.8 * w1);
  t->setWrapWidth(70);
  EXPECT_DOUBLE_EQ(t->width(), 70);
  EXPECT_NEAR(t->height(), 2 * h1, 1);
  t->setText("one\ntwo\nthree");
  EXPECT_NEAR(t->height(), 3 * h1, 1);

  // Right-aligned ink sits in the right part of the box; the colour is the fill.
  auto label = pf::newText({.text = "ii", .font = "system", .fontSize = 20, .width = 60,
                            .align = pf::TextAlign::Right, .x = 32, .y = 32, .parent = root.get()});
  label->fill = {1, 0, 0, 1};
  auto px = draw(root.get());
  int inkLeft = 0, inkRight = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (px.at(x, y).a > 128) {
        (x < 32 ? inkLeft : inkRight)++;
        EXPECT_GT(px.at(x, y).r, 200);
        EXPECT_LT(px.at(x, y).g, 60);
      }
  EXPECT_EQ(inkLeft, 0);
  EXPECT_GT(inkRight, 10);
}

TEST_F(RendererTest, FontRegistryResolvesEveryNameToAFile) {
  for (const char* f : {"CoopBlack", "Questrian", "Molot", "Bariol-Bold", "Verdana", "Verdana-Bold", "Arial",
                        "system", "native.systemFont", "NoSuchFont"}) {
    std::string file = pf::fontFileFor(f);
    EXPECT_FALSE(file.empty()) << f;
    EXPECT_NE(pf::openFont(f, 12), nullptr) << f;
  }
  // A TTF in the resource fonts/ folder wins over the system fallback for unknown names.
  std::filesystem::create_directories(dir.path() / "fonts");
  std::filesystem::copy_file(pf::fontFileFor("Arial"), dir.path() / "fonts" / "Zed.ttf");
  EXPECT_EQ(pf::fontFileFor("Unknown"), (dir.path() / "fonts" / "Zed.ttf").string());
  // A folder set for the fonts wins over the engine's until it is set empty again.
  nolu::testing::TempDir other;
  std::filesystem::create_directories(other.path() / "fonts");
  std::filesystem::copy_file(pf::fontFileFor("Arial"), other.path() / "fonts" / "Other.ttf");
  pf::setFontResourceDir(other.path().string());
  EXPECT_EQ(pf::fontFileFor("Unknown"), (other.path() / "fonts" / "Other.ttf").string());
  pf::setFontResourceDir({});
  EXPECT_EQ(pf::fontFileFor("Unknown"), (dir.path() / "fonts" / "Zed.ttf").string());
}

TEST_F(RendererTest, TexturesAreSharedPerFileAndReleasedWhenUnused) {
  nolu::testing::solidPng(dir.file("a.png"), 4, 4, {255, 0, 0, 255});
  auto& r = pftest::renderer();
  r.sweep();
  const std::size_t before = r.textureCount();
  auto i1 = pf::newImage(root.get(), "a.png", pf::BaseDir::Resource);
  auto i2 = pf::newImage(root.get(), "a.png", pf::BaseDir::Resource);
  ASSERT_TRUE(i1 && i2);
  draw(root.get());
  EXPECT_EQ(r.textureCount(), before + 1);
  i1->removeSelf();
  i1.reset();
  r.sweep();
  EXPECT_EQ(r.textureCount(), before + 1);  // still used by the second picture
  i2->removeSelf();
  r.sweep();
  EXPECT_EQ(r.textureCount(), before);
}

TEST_F(RendererTest, CaptureMakesImageBufferAndFile) {
  auto g = pf::newGroup(root.get());
  auto r1 = pf::newRect(g.get(), 10, 10, 20, 20);
  r1->fill = {1, 0, 0, 1};
  auto r2 = pf::newRect(g.get(), 30, 10, 20, 20);
  r2->fill = {0, 0, 1, 0.5f};
  // The test renderer's viewport follows the engine's 1334 x 750 content on a 64 x 64 output.
  auto& rd = pftest::renderer();
  const double s = rd.viewport().scale;
  auto buf = rd.captureBuffer(g.get());
  ASSERT_FALSE(buf.empty());
  EXPECT_EQ(buf.width, static_cast<int>(std::ceil(40 * s - 1e-6)));
  auto left = buf.at(0, 0), right = buf.at(buf.width - 1, 0);
  EXPECT_GT(left.r, 200);
  EXPECT_NEAR(right.b, 255, 3);  // straight alpha in the buffer
  EXPECT_NEAR(right.a, 128, 3);

  auto img = rd.captureImage(g.get());
  ASSERT_TRUE(img && img->pixels);
  EXPECT_DOUBLE_EQ(img->width(), 40);
  EXPECT_DOUBLE_EQ(img->x, 20);
  EXPECT_EQ(img->pixelsWidth, buf.width);

  // The captured image draws like any picture.
  auto shown = pf::newGroup();
  shown->insert(img);
  img->x = img->y = 32;
  img->setSize(40, 40);
  auto px = draw(shown.get());
  EXPECT_GT(px.at(16, 32).r, 200);
  EXPECT_NEAR(px.at(48, 32).a, 128, 6);

  EXPECT_TRUE(pf::capturePng(g.get(), "cap.png", pf::BaseDir::Documents));
  SDL_Surface* png = IMG_Load(pf::engine().storage().pathFor("cap.png", pf::BaseDir::Documents).c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, buf.width);
  SDL_FreeSurface(png);
  pf::PrintCapture cap;
  EXPECT_FALSE(pf::capturePng(g.get(), "cap.png", pf::BaseDir::Resource));
  EXPECT_FALSE(std::filesystem::exists(dir.file("cap.png")));
  EXPECT_EQ(rd.captureBuffer(pf::newGroup().get()).width, 0);  // nothing to capture
}

TEST_F(RendererTest, CaptureKeptAsTextureShowsThePartsPixels) {
  // A drawing as the paint canvas holds it: a sheet over the whole content, parts over it, some
  // translucent. Its capture kept on the renderer's side draws exactly the pixels the parts did.
  auto& rd = pftest::renderer();
  auto layer = pf::newGroup(root.get());
  auto sheet = pf::newRect(layer.get(), 667, 375, 1334, 750);
  sheet->fill = {1, 1, 1, 1};
  for (int i = 0; i < 12; ++i) {
    auto line = pf::newLine(layer.get(), {{100.0 + 90 * i, 120.0 + 40 * i}, {300.0 + 70 * i, 600.0 - 30 * i}});
    line->stroke = {0.2f + 0.05f * i, 0.1f, 0.8f - 0.05f * i, i % 3 ? 1.0f : 0.5f};
    line->strokeWidth = 30;
    auto disc = pf::newCircle(layer.get(), 300.0 + 70 * i, 600.0 - 30 * i, 40);
    disc->fill = {0.9f, 0.5f, 0.1f, 1};
    disc->alpha = i % 2 ? 1 : 0.6;
  }
  const auto parts = draw(root.get());
  rd.sweep();
  const std::size_t before = rd.textureCount();
  auto img = pf::captureTextureImage(layer.get());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->pixels, nullptr);  // nothing read back
  EXPECT_DOUBLE_EQ(img->width(), 1334);
  EXPECT_DOUBLE_EQ(img->x, 667);
  rd.sweep();  // before its first frame: the texture stays
  EXPECT_EQ(rd.textureCount(), before + 1);
  layer->isVisible = false;
  root->insert(img);
  const auto merged = draw(root.get());
  ASSERT_EQ(merged.width, parts.width);
  int differing = 0;
  for (int y = 0; y < parts.height; ++y)
    for (int x = 0; x < parts.width; ++x) {
      const auto a = parts.at(x, y), b = merged.at(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
    }
  EXPECT_EQ(differing, 0);
  img->removeSelf();
  img.reset();
  rd.sweep();
  EXPECT_EQ(rd.textureCount(), before);  // gone with its image
}

TEST_F(RendererTest, ScreenIsLetterboxedAndDrawsIntoTheBars) {
  // 1334 x 750 content on the 64 x 64 test window: bars above and below.
  auto& rd = pftest::renderer();
  pf::Viewport vp = rd.viewport();
  EXPECT_NEAR(vp.scale, 64.0 / 1334, 1e-9);
  EXPECT_NEAR(vp.offsetY, (64 - 750 * vp.scale) / 2, 1e-9);
  auto* stage = pf::engine().stage();
  auto content = pf::newRect(stage, 667, 375, 1334, 750);
  content->fill = {1, 1, 1, 1};
  auto beyond = pf::newRect(stage, 667, -100, 200, 100);  // above the content area
  beyond->fill = {1, 0, 0, 1};
  rd.render(stage);
  auto px = rd.readScreen();
  ASSERT_EQ(px.width, 64);
  near(px.at(32, 32), 255, 255, 255, 255);
  near(px.at(10, 2), 0, 0, 0, 255);     // a bar
  near(px.at(32, 9), 255, 0, 0, 255);  // content beyond the area (y -150..-50) shows in the bar
  rd.present();
}

TEST_F(RendererTest, MissingPictureIsSkippedWithOneDiagnostic) {
  auto img = std::make_shared<pf::Image>();
  img->path = dir.file("nothere.png");
  img->setSize(10, 10);
  root->insert(img);
  pf::PrintCapture cap;
  draw(root.get());
  draw(root.get());
  EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(RendererTest, PicturesDeclaringAHugeSizeAreRefusedFromTheirHeader) {
  struct Case {
    int w, h;
    bool refused;
  } cases[] = {{1332, 960, false}, {4096, 3900, false}, {4097, 10, true}, {10, 4097, true},
               {4096, 4096, true},  {20000, 20000, true}};
  for (const auto& c : cases) {
    const std::string file = dir.file("big" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    nolu::testing::writePngHeader(file, c.w, c.h);
    EXPECT_EQ(!pf::pictureTooLarge(file).empty(), c.refused) << c.w << " x " << c.h;
  }
  EXPECT_TRUE(pf::pictureTooLarge(dir.file("nothere.png")).empty());  // left to the decoder
  // Drawn, the stand-in shows and one line says why; nothing is decoded.
  auto img = std::make_shared<pf::Image>();
  img->path = dir.file("big20000x20000.png");
  img->setSize(10, 10);
  root->insert(img);
  pf::PrintCapture cap;
  draw(root.get());
  draw(root.get());
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_NE(cap.lines()[0].find("20000 x 20000 pixels: over 4096 a side or 16 megapixels"), std::string::npos)
      << cap.lines()[0];
}

// Every colour and alpha pair: the premultiplied value is (c * a + 127) / 255 in each channel, and
// the answer to "all opaque" holds.
TEST(PremultiplyPixelsTest, EveryChannelAndAlphaRoundsAsTheDivision) {
  std::vector<std::uint8_t> px;
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c)
      px.insert(px.end(), {std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(c ^ 0x5A), std::uint8_t(a)});
  const std::vector<std::uint8_t> straight = px;
  EXPECT_FALSE(pf::premultiplyPixels(px.data(), 256, 256, 256 * 4, false));
  int wrong = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    const unsigned a = straight[i + 3];
    for (int k = 0; k < 3; ++k) wrong += px[i + k] != (straight[i + k] * a + 127) / 255;
    wrong += px[i + 3] != a;
  }
  EXPECT_EQ(wrong, 0);
  std::vector<std::uint8_t> opaque = {10, 20, 30, 255, 200, 100, 0, 255};
  EXPECT_TRUE(pf::premultiplyPixels(opaque.data(), 2, 1, 8, false));
  EXPECT_EQ(opaque, (std::vector<std::uint8_t>{10, 20, 30, 255, 200, 100, 0, 255}));
}

TEST(PremultiplyPixelsTest, MaskCoverageIsLuminanceTimesAlphaAndPaddingIsLeftAlone) {
  // Two rows of one pixel each, a pitch of 8: the padding bytes stay.
  std::vector<std::uint8_t> px = {255, 255, 255, 128, 9, 9, 9, 9, 0, 255, 0, 255, 9, 9, 9, 9};
  pf::premultiplyPixels(px.data(), 1, 2, 8, true);
  const unsigned green = 587u * 255 / 1000;
  EXPECT_EQ(px, (std::vector<std::uint8_t>{128, 128, 128, 128, 9, 9, 9, 9, std::uint8_t(green), std::uint8_t(green),
                                           std::uint8_t(green), std::uint8_t(green), 9, 9, 9, 9}));
}

// A new frame with many new pictures loads them together: each shows its own colour, a missing
// one is said once by name, and pictures nothing shows (hidden, clipped away) are not loaded.
TEST_F(RendererTest, PicturesOfAFrameLoadTogetherAndOnlyWhatShows) {
  struct Pic {
    const char* file;
    Rgba colour;
  };
  const Pic pics[] = {{"p0.png", {255, 0, 0, 255}},   {"p1.png", {0, 255, 0, 255}},    {"p2.png", {0, 0, 255, 255}},
                      {"p3.png", {255, 255, 0, 255}}, {"p4.png", {0, 255, 255, 128}}, {"p5.png", {255, 0, 255, 255}}};
  for (const auto& p : pics) nolu::testing::solidPng(dir.file(p.file), 8, 8, p.colour);
  nolu::testing::solidPng(dir.file("hidden.png"), 8, 8, {1, 2, 3, 255});
  auto& r = pftest::renderer();
  r.sweep();
  const std::size_t before = r.textureCount();
  for (int i = 0; i < 6; ++i) {
    auto img = pf::newImage(root.get(), pics[i].file, pf::BaseDir::Resource, 8, 8);
    ASSERT_TRUE(img);
    img->x = 4 + 10 * i;
    img->y = 4;
  }
  auto gone = std::make_shared<pf::Image>();
  gone->path = dir.file("gone.png");
  gone->setSize(8, 8);
  root->insert(gone);
  auto hidden = pf::newImage(root.get(), "hidden.png", pf::BaseDir::Resource, 8, 8);
  ASSERT_TRUE(hidden);
  hidden->isVisible = false;
  auto clipped = pf::newGroup(root.get());
  clipped->clip = pf::Bounds{0, 0, 10, 10, false};
  auto outside = pf::newImage(clipped.get(), "hidden.png", pf::BaseDir::Resource, 8, 8);
  ASSERT_TRUE(outside);
  outside->x = outside->y = 40;
  pf::PrintCapture cap;
  auto px = draw(root.get());
  for (int i = 0; i < 6; ++i) {
    const Rgba& c = pics[i].colour;
    near(px.at(4 + 10 * i, 4), c.r, c.g, c.b, c.a);
  }
  EXPECT_EQ(r.textureCount(), before + 6 + 1);  // the six and the failed one's empty entry
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_NE(cap.lines()[0].find("gone.png"), std::string::npos);
}

struct OpaqueCase {
  pf::BlendMode mode;
  double alpha;
  int expected;  // red of a (200, 0, 0) opaque picture over a grey 100 background
};

class OpaquePictureTest : public RendererTest, public ::testing::WithParamInterface<OpaqueCase> {};

// An opaque picture replaces what is under it only when drawn normally at full strength.
TEST_P(OpaquePictureTest, CoversOrBlendsAsItsModeSays) {
  const auto& c = GetParam();
  nolu::testing::solidPng(dir.file("opaque.png"), 8, 8, {200, 0, 0, 255});
  auto bg = pf::newRect(root.get(), 32, 32, 64, 64);
  bg->fill = {100 / 255.0, 100 / 255.0, 100 / 255.0, 1};
  auto img = pf::newImage(root.get(), "opaque.png", pf::BaseDir::Resource, 32, 32);
  ASSERT_TRUE(img);
  img->x = img->y = 32;
  img->alpha = c.alpha;
  img->blendMode = c.mode;
  auto px = draw(root.get());
  EXPECT_NEAR(px.at(32, 32).r, c.expected, 2);
  EXPECT_NEAR(px.at(4, 4).r, 100, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, OpaquePictureTest,
                         ::testing::Values(OpaqueCase{pf::BlendMode::Normal, 1, 200},
                                           OpaqueCase{pf::BlendMode::Normal, 0.5, 150},
                                           OpaqueCase{pf::BlendMode::Add, 1, 255},
                                           OpaqueCase{pf::BlendMode::Multiply, 1, 78},
                                           OpaqueCase{pf::BlendMode::Screen, 1, 222}));

}  // namespace
