// The app-wide star burst and the energy bar's pictures, from the generated resource folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "main/registry.h"
#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/sceneitems/progressbar.h"
#include "core/booksystem/scenelayer.h"
#include "support/xml.h"
#include "platform/engine.h"
#include "platform/imagesize.h"
#include "platform/log.h"
#include "platform/particleloader.h"

namespace {

// The star effect is tested twice: loaded directly by its path, and through a scene layer's
// emitter item that names it only as "stars". Both tests move the engine's clock by hand and then
// look at how many particles have come out. The last test checks the bar's picture files and then
// the bar built from them. The capture is a member of the fixture, so each test can end by asking
// that nothing was printed since it began.
const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

class ParticleContent : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kResources + "/particles/stars.json")) GTEST_SKIP() << "resources not built";
    pf::EngineOptions o;
    o.resourceDir = kResources;
    pf::resetEngine(o);
  }
  // As a member it is constructed before SetUp runs, so it also covers the engine's reset.
  pf::PrintCapture cap;
};

TEST_F(ParticleContent, StarsAreAShortAdditiveBurstWithItsTexture) {
  auto p = pf::loadEmitterParams("resource/particles/stars.json");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->texture, "resource/particles/star.png");
  EXPECT_EQ(pf::readImageSize(kResources + "/particles/star.png").width, 64);
  EXPECT_TRUE(p->additive);
  EXPECT_GT(p->duration, 0);  // a burst that ends and goes
  // The last particle can appear at the end of the duration and live for the mean lifespan plus
  // its variance: 0.5 + 1 + 0.25 = 1.75 would pass.
  EXPECT_LE(p->duration + p->lifespan.value + p->lifespan.variance, 2.0);
  auto root = pf::newGroup(pf::engine().stage());
  auto e = pf::loadEmitter(root.get(), "resource/particles/stars.json");
  pf::engine().advance(500);
  EXPECT_GT(e->emittedCount(), 20u);
  pf::engine().advance(3000);
  // The emitter was put into root, so an empty root shows that it removed itself after its last
  // particle, without a call from here.
  EXPECT_EQ(root->numChildren(), 0u);
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(ParticleContent, AnEmitterItemPlaysTheAppsStars) {
  // An emitter item of a book or layout reads its effect from "library/particles/".
  nolu::registerModules();
  nolu::SceneLayer layer;
  auto g = layer.build(nolu::testing::xml("<layer><item id='burst' type='emitter' left='100' top='100'>stars</item></layer>"),
                       "scene", nullptr, "");
  pf::engine().stage()->insert(g);
  auto* item = dynamic_cast<nolu::EmitterItem*>(layer.getItemById("burst"));
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->pEmitter) << "no particle file where the item reads it";
  item->start();
  pf::engine().advance(300);
  EXPECT_GT(item->pEmitter->emittedCount(), 20u);
  EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
  layer.destroy();
}

TEST_F(ParticleContent, EnergyBarPicturesHaveTheirSizes) {
  struct Pic {
    const char* name;
    int w, h;
  } pics[] = {{"energybarback.png", 475, 60}, {"energybar.png", 475, 60}, {"energybarmask.png", 475, 60},
              {"energybarfront.png", 493, 78}};
  for (const auto& p : pics) {
    auto size = pf::readImageSize(kResources + "/common/instructions/" + p.name);
    EXPECT_EQ(size.width, p.w) << p.name;
    EXPECT_EQ(size.height, p.h) << p.name;
  }
  nolu::ProgressBar bar;
  bar.build("progressbar", nullptr, "", pf::BaseDir::Resource);
  bar.update(1, 2);
  pf::engine().advance(400);
  // One step of two is half the bar. The clock is moved on first, so a change of scale that takes
  // time must be over within 400.
  EXPECT_DOUBLE_EQ(bar.pBar->xScale, 0.5);
  EXPECT_TRUE(cap.lines().empty());
}

}  // namespace
