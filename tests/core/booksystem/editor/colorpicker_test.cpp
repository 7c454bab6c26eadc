#include "core/booksystem/editor/colorpicker.h"

#include <gtest/gtest.h>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/scenemanager.h"

using nolu::ColorPicker;
namespace cp = nolu::colorpicker;

namespace {

constexpr double kTol = 1e-6;

void expectColor(const cp::Rgb3& got, const cp::Rgb3& want, const std::string& what) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], kTol) << what << " component " << i;
}

TEST(ColorMaths, HuePositionsOfThePureColours) {
  struct Case {
    cp::Rgb3 color;
    double position;
  };
  for (const Case& c : {Case{{1, 0, 0}, 0}, Case{{1, 1, 0}, 5 / 6.0}, Case{{0, 1, 0}, 4 / 6.0},
                        Case{{0, 1, 1}, 3 / 6.0}, Case{{0, 0, 1}, 2 / 6.0}, Case{{1, 0, 1}, 1 / 6.0},
                        Case{{1, 0, 0.5}, 0.5 / 6}, Case{{0.5, 0.25, 0}, 5.5 / 6}}) {
    const auto k = cp::controlsFor(c.color);
    EXPECT_NEAR(k.huePosition, c.position, kTol);
    // Fully saturated at the brightness of the largest component; hue its normalised self.
    EXPECT_NEAR(k.saturation, 1, kTol);
    const double top = std::max({c.color[0], c.color[1], c.color[2]});
    EXPECT_NEAR(k.brightness, top, kTol);
    expectColor(cp::squareColor(k.saturation, k.brightness, k.hue), c.color, "square at the ring");
  }
  const auto grey = cp::controlsFor({0.25, 0.25, 0.25});
  EXPECT_EQ(grey.huePosition, 0);
  EXPECT_EQ(grey.saturation, 0);
  EXPECT_EQ(grey.brightness, 0.25);
  expectColor(grey.hue, {1, 0, 0}, "grey hue");
}

TEST(ColorMaths, BarAndSquare) {
  const double s = 300;
  expectColor(*cp::barHue(0, s), {1, 0, 0}, "top");
  expectColor(*cp::barHue(s / 12, s), {1, 0, 0.5}, "half the first segment");
  expectColor(*cp::barHue(3 * s / 6, s), {0, 1, 1}, "middle");
  expectColor(*cp::barHue(-40, s), {1, 0, 0}, "above the bar");
  EXPECT_FALSE(cp::barHue(s, s));       // the very bottom keeps the hue
  EXPECT_FALSE(cp::barHue(s + 50, s));  // and so does beyond it
  expectColor(cp::rampColor(1), {1, 0, 0}, "ramp end");
  // v × ((1 − u) white + u hue), clamped to the square.
  expectColor(cp::squareColor(0.5, 0.5, {0, 0, 1}), {0.25, 0.25, 0.5}, "inside");
  expectColor(cp::squareColor(2, 3, {0, 1, 0}), {0, 1, 0}, "past the top-right corner");
  expectColor(cp::squareColor(-1, -1, {0, 1, 0}), {0, 0, 0}, "past the bottom-left corner");
}

class ColorPickerTest : public ::testing::Test {
 protected:
  void SetUp() override { pf::resetEngine(); }
  void TearDown() override { ColorPicker::dismiss(); }
  // Opens the picker (args: none, or r g b a) and lets its 1 ms tweens end.
  ColorPicker& openOn(std::optional<std::array<double, 4>> c) {
    auto cb = [this](double r, double g, double b, double a) { handed.push_back({r, g, b, a}); };
    if (c) ColorPicker::show(cb, (*c)[0], (*c)[1], (*c)[2], (*c)[3]);
    else ColorPicker::show(cb);
    settle();
    EXPECT_TRUE(ColorPicker::open());
    return *ColorPicker::open();
  }
  static pf::Point onSquare(const ColorPicker& p, double u, double v) {
    return p.square->localToContent(-p.s / 2 + u * p.s, p.s / 2 - v * p.s);
  }
  static pf::Point onBar(const ColorPicker& p, double fromTop) {
    return p.bar->localToContent(0, -p.s / 2 + fromTop * p.s);
  }
  static cp::Rgb3 rightEdge(const ColorPicker& p) {
    const auto& c = p.square->editBatches()[0].colors[1];
    return {c.r, c.g, c.b};
  }
  static void drag(pf::Point a, pf::Point b) {
    pf::engine().injectTouch(pf::phase::began, a.x, a.y);
    pf::engine().injectTouch(pf::phase::moved, (a.x + b.x) / 2, (a.y + b.y) / 2);
    pf::engine().injectTouch(pf::phase::moved, b.x, b.y);
    pf::engine().injectTouch(pf::phase::ended, b.x, b.y);
  }
  void closeByBackdrop() {
    pf::engine().tap(5, 5);  // outside the panel
    settle();
  }
  // A few frames: the 1 ms tweens start on one and end on the next.
  static void settle() {
    for (int i = 0; i < 3; ++i) pf::engine().advance(17);
  }
  std::vector<std::array<double, 4>> handed;
};

TEST_F(ColorPickerTest, OpeningSetsTheControlsAndKeepsTheColour) {
  struct Case {
    const char* name;
    std::optional<std::array<double, 4>> open;
    double marker;      // of the bar's height, from its top
    cp::Rgb3 hue;       // at the square's right edge
    double ringU, ringV;  // across, up
    std::array<double, 4> back;
  };
  const std::vector<Case> cases{
      {"none", std::nullopt, 0, {1, 0, 0}, 1, 1, {1, 0, 0, 1}},
      {"red", {{1, 0, 0, 1}}, 0, {1, 0, 0}, 1, 1, {1, 0, 0, 1}},
      {"yellow", {{1, 1, 0, 1}}, 5 / 6.0, {1, 1, 0}, 1, 1, {1, 1, 0, 1}},
      {"green", {{0, 1, 0, 1}}, 4 / 6.0, {0, 1, 0}, 1, 1, {0, 1, 0, 1}},
      {"cyan", {{0, 1, 1, 1}}, 3 / 6.0, {0, 1, 1}, 1, 1, {0, 1, 1, 1}},
      {"blue", {{0, 0, 1, 1}}, 2 / 6.0, {0, 0, 1}, 1, 1, {0, 0, 1, 1}},
      {"magenta", {{1, 0, 1, 1}}, 1 / 6.0, {1, 0, 1}, 1, 1, {1, 0, 1, 1}},
      {"magenta-red", {{1, 0, 0.5, 1}}, 0.5 / 6, {1, 0, 0.5}, 1, 1, {1, 0, 0.5, 1}},
      {"grey", {{0.25, 0.25, 0.25, 1}}, 0, {1, 0, 0}, 0, 0.25, {0.25, 0.25, 0.25, 1}},
      {"transparent black", {{0, 0, 0, 0}}, 0, {1, 0, 0}, 0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handed.clear();
    auto& p = openOn(c.open);
    EXPECT_DOUBLE_EQ(p.s, 0.4 * 750);
    const double half = 0.015 * p.s;  // the marker never leaves the bar
    EXPECT_NEAR(p.barNode->y, std::clamp(-p.s / 2 + c.marker * p.s, -p.s / 2 + half, p.s / 2 - half), kTol);
    expectColor(rightEdge(p), c.hue, "right edge");
    EXPECT_NEAR(p.ring->x, -p.s / 2 + c.ringU * p.s, kTol);
    EXPECT_NEAR(p.ring->y, p.s / 2 - c.ringV * p.s, kTol);
    // The preview shows exactly what was handed in.
    EXPECT_NEAR(p.preview->fill.r, c.back[0], 1e-6);
    EXPECT_NEAR(p.preview->fill.a, c.back[3], 1e-6);
    closeByBackdrop();
    ASSERT_EQ(handed.size(), 1u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(handed[0][i], c.back[i], kTol) << i;
    EXPECT_FALSE(ColorPicker::open());
  }
}

TEST_F(ColorPickerTest, TouchesOnSquareAndBar) {
  auto& p = openOn({{0, 0, 1, 0.5}});
  // A drag on the square: the ring follows and the colour is the square's there.
  drag(onSquare(p, 0.9, 0.9), onSquare(p, 0.25, 0.5));
  EXPECT_NEAR(p.ring->x, -p.s / 2 + 0.25 * p.s, 1e-6);
  expectColor(p.color, cp::squareColor(0.25, 0.5, {0, 0, 1}), "square");
  EXPECT_NEAR(p.preview->fill.b, p.color[2], 1e-6);
  EXPECT_FLOAT_EQ(p.preview->fill.a, 0.5f);

  // Beyond the square the ring stays on its edge.
  drag(onSquare(p, 0.5, 0.5), onSquare(p, 3, 4));
  EXPECT_NEAR(p.ring->x, p.s / 2, 1e-6);
  EXPECT_NEAR(p.ring->y, -p.s / 2, 1e-6);
  expectColor(p.color, {0, 0, 1}, "top-right corner");

  // A hue drag keeps the ring and changes only the hue.
  drag(onSquare(p, 0.5, 0.5), onSquare(p, 0.5, 0.5));
  const pf::Point ringAt{p.ring->x, p.ring->y};
  drag(onBar(p, 0.9), onBar(p, 4 / 6.0));
  EXPECT_EQ(p.ring->x, ringAt.x);
  EXPECT_EQ(p.ring->y, ringAt.y);
  expectColor(p.hue, {0, 1, 0}, "hue");
  expectColor(p.color, cp::squareColor(0.5, 0.5, {0, 1, 0}), "colour of the new hue");
  EXPECT_NEAR(p.barNode->y, -p.s / 2 + 4 / 6.0 * p.s, 1e-6);

  // The very bottom of the bar keeps the hue; the marker stays within the bar.
  drag(onBar(p, 0.5), onBar(p, 1.5));
  expectColor(p.hue, cp::rampColor(0.5), "hue kept at the bottom");
  EXPECT_NEAR(p.barNode->y, p.s / 2 - 0.015 * p.s, 1e-6);

  // Taps on the panel change nothing and do not close it.
  const cp::Rgb3 before = p.color;
  const pf::Point panelCorner = p.background->localToContent(-0.8 * p.s, 0.7 * p.s);
  pf::engine().tap(panelCorner.x, panelCorner.y);
  EXPECT_TRUE(ColorPicker::open());
  closeByBackdrop();
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ((cp::Rgb3{handed[0][0], handed[0][1], handed[0][2]}), before);
  EXPECT_EQ(handed[0][3], 0.5);
  // The panel is gone after its moment of fading.
  EXPECT_EQ(pf::engine().scenes().topLayer()->numChildren(), 0u);
}

TEST_F(ColorPickerTest, OnePickerAtATime) {
  openOn({{1, 1, 0, 1}});
  openOn({{0, 1, 0, 1}});  // the first one hands its colour back as it goes
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], (std::array<double, 4>{1, 1, 0, 1}));
  EXPECT_EQ(pf::engine().scenes().topLayer()->numChildren(), 1u);
  ColorPicker::dismiss();  // its opener goes: no call back
  EXPECT_EQ(handed.size(), 1u);
  EXPECT_FALSE(ColorPicker::open());
  EXPECT_EQ(pf::engine().scenes().topLayer()->numChildren(), 0u);
}

}  // namespace
