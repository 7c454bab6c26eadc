/*
 * Drives a ProgressBar through the test engine and reads its display objects back: the group it
 * builds, the scale of the fill, the particle bursts, and what remains after destroy. The fixture
 * writes pictures and a particle definition into a temporary folder, and make builds a bar on top
 * of them. A test then calls update, updatePercent or reset and advances the engine before reading
 * a settled scale, because fills move by tween and not at once.
 */
#include "core/booksystem/sceneitems/progressbar.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/booksystem/layertestkit.h"
#include "support/png.h"

using namespace nolu;

namespace {

class ProgressBarTest : public layertest::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    const auto folder = dir.path() / "common/instructions";
    // The sizes are what the layout test reads back: a back 475 wide puts the left end of the bar
    // at -475 / 2 = -237.5, and the frame is 18 larger each way.
    nolu::testing::writePngHeader(folder / "energybarback.png", 475, 60);
    nolu::testing::writePngHeader(folder / "energybar.png", 475, 60);
    nolu::testing::writePngHeader(folder / "energybarmask.png", 475, 60);
    nolu::testing::writePngHeader(folder / "energybarfront.png", 493, 78);
    nolu::testing::writePngHeader(dir.path() / "particles/star.png", 64, 64);
    // Emission of 0.1 and a particle life of 0.5 keep a burst short, so it has ended well within
    // the 2000 ms one test waits.
    std::ofstream(dir.path() / "particles/stars.json")
        << R"({"textureFileName": "star.png", "emissionRate": 100, "duration": 0.1, "particleLifespan": 0.5})";
  }
  std::unique_ptr<ProgressBar> make(bool particles = true, const std::string& el = "<item/>") {
    auto bar = std::make_unique<ProgressBar>(particles);
    auto g = bar->build("progressbar", layertest::xml(el), "", pf::BaseDir::Resource);
    EXPECT_EQ(g, bar->pDisplayGroup);
    return bar;
  }
  // Emitters come out in child order, so a later burst follows an earlier one. The pointers are
  // borrowed from the group: fetch them again after advancing, since a finished burst is removed.
  std::vector<pf::ParticleEmitter*> bursts(ProgressBar& bar) {
    std::vector<pf::ParticleEmitter*> out;
    for (auto& c : bar.pDisplayGroup->children())
      if (c->kind() == pf::ObjectKind::Emitter) out.push_back(static_cast<pf::ParticleEmitter*>(c.get()));
    return out;
  }
};

TEST_F(ProgressBarTest, BuildsBackMaskedBarAndFrame) {
  auto bar = make(true, "<item height='300'/>");
  auto& g = *bar->pDisplayGroup;
  ASSERT_EQ(g.numChildren(), 3u);
  auto* back = static_cast<pf::Image*>(g.childAt(0).get());
  EXPECT_EQ(back->file, "resource/common/instructions/energybarback.png");
  EXPECT_DOUBLE_EQ(back->alpha, 0.5);
  EXPECT_DOUBLE_EQ(back->width(), 475);
  EXPECT_EQ(g.childAt(1), bar->pMaskGroup);
  ASSERT_TRUE(bar->pMaskGroup->mask);
  EXPECT_EQ(bar->pMaskGroup->mask->file, "resource/common/instructions/energybarmask.png");
  EXPECT_EQ(bar->pMaskGroup->childAt(0), bar->pBar);
  // Anchored at its left edge, the bar grows to the right when xScale rises and its left end stays
  // put.
  EXPECT_DOUBLE_EQ(bar->pBar->anchorX, 0);
  EXPECT_DOUBLE_EQ(bar->pBar->x, -237.5);
  EXPECT_DOUBLE_EQ(bar->pBar->xScale, ProgressBar::kEmpty);
  auto* front = static_cast<pf::Image*>(g.childAt(2).get());
  EXPECT_EQ(front->file, "resource/common/instructions/energybarfront.png");
  EXPECT_DOUBLE_EQ(front->width(), 493);
  EXPECT_DOUBLE_EQ(front->height(), 78);
  EXPECT_DOUBLE_EQ(front->x, -3);
  EXPECT_DOUBLE_EQ(front->y, 3);
  // The item's height becomes endSize; without the attribute it is 460.
  EXPECT_DOUBLE_EQ(bar->endSize, 300);
  EXPECT_DOUBLE_EQ(make()->endSize, 460);
  EXPECT_EQ(bar->pType, "progressbar");
  EXPECT_EQ(itemKinds().count("progressbar"), 0u);  // no layout builds one
}

TEST_F(ProgressBarTest, UpdateFillsToTheShareKeptInRange) {
  // The fill is value / max held in range: 3 / 2 gives 1 and -2 / 4 gives kHair. A max of 0 counts
  // as full, and a value that is not a number as kHair.
  struct Case {
    double value, max, fill;
  } cases[] = {
      {0, 1, ProgressBar::kHair}, {3, 2, 1}, {1, 2, 0.5}, {1, 1, 1}, {-2, 4, ProgressBar::kHair},
      {5, 0, 1}, {0, 0, 1}, {std::nan(""), 1, ProgressBar::kHair},
  };
  for (const auto& c : cases) {
    auto bar = make(false);
    bar->update(c.value, c.max);
    pf::engine().advance(150);
    // The 0.01 leaves room for the kHair cases, whose target is too small to tell from a bar still
    // on its way.
    EXPECT_LT(bar->pBar->xScale, std::max(c.fill, 0.01)) << c.value << "/" << c.max;  // still on its way
    pf::engine().advance(200);
    EXPECT_DOUBLE_EQ(bar->pBar->xScale, c.fill) << c.value << "/" << c.max;
  }
  auto bar = make(false);
  bar->update();
  pf::engine().advance(400);
  EXPECT_DOUBLE_EQ(bar->pBar->xScale, 1);  // both default to 1
  bar->reset();
  EXPECT_DOUBLE_EQ(bar->pBar->xScale, ProgressBar::kEmpty);
}

TEST_F(ProgressBarTest, SecondUpdateTakesOverAndItsBurstSitsWhereTheFillStood) {
  auto bar = make();
  bar->update(1, 1);
  ASSERT_EQ(bursts(*bar).size(), 1u);
  EXPECT_NEAR(bursts(*bar)[0]->x, -237.5, 0.01);
  pf::engine().advance(100);
  const double reached = bar->pBar->xScale;
  EXPECT_GT(reached, 0.1);
  bar->update(1, 4);
  auto all = bursts(*bar);
  ASSERT_EQ(all.size(), 2u);
  // The left edge plus the width already filled: had the fill reached 0.4, the burst would sit at
  // -237.5 + 190 = -47.5.
  EXPECT_NEAR(all[1]->x, -237.5 + 475 * reached, 1e-9);
  EXPECT_DOUBLE_EQ(all[1]->y, bar->pBar->y);
  pf::engine().advance(400);
  EXPECT_DOUBLE_EQ(bar->pBar->xScale, 0.25);  // the first tween no longer pulls it to 1
  EXPECT_EQ(pf::engine().tweenCount(), 0u);
}

TEST_F(ProgressBarTest, WithoutParticlesNoBursts) {
  auto bar = make(false);
  bar->update(1, 2);
  bar->update(2, 2);
  EXPECT_TRUE(bursts(*bar).empty());
}

TEST_F(ProgressBarTest, BurstsPlayOutAndDestroyTakesEverything) {
  auto bar = make();
  bar->update(1, 3);
  pf::engine().advance(2000);
  EXPECT_TRUE(bursts(*bar).empty());  // a finished burst takes itself away
  bar->update(2, 3);
  // Both are held here because the bar lets go of its group in destroy, and they are asked about
  // afterwards.
  auto group = bar->pDisplayGroup;
  auto barImage = bar->pBar;
  bar->destroy();
  EXPECT_EQ(pf::engine().tweenCount(), 0u);
  EXPECT_TRUE(group->isDestroyed());
  EXPECT_EQ(group->numChildren(), 0u);
  EXPECT_TRUE(barImage->isDestroyed());
  EXPECT_FALSE(bar->pDisplayGroup);
  bar->update(1, 1);  // harmless after destroy
  bar->reset();
  bar->destroy();
  pf::engine().advance(1000);
}

TEST_F(ProgressBarTest, UpdatePercentChangesTheHeightShareWithinRange) {
  auto bar = make(false);
  // The percentage is added to the present share: 1 - 0.5 = 0.5, then 0.5 + 0.8 is held at 1, and
  // 1 - 5 is held at kEmpty.
  bar->updatePercent(-50);
  pf::engine().advance(400);
  EXPECT_DOUBLE_EQ(bar->pBar->yScale, 0.5);
  bar->updatePercent(80);
  pf::engine().advance(400);
  EXPECT_DOUBLE_EQ(bar->pBar->yScale, 1);
  bar->updatePercent(-500);
  pf::engine().advance(400);
  EXPECT_DOUBLE_EQ(bar->pBar->yScale, ProgressBar::kEmpty);
}

}  // namespace
