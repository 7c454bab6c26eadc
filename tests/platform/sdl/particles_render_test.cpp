/*
 * Draws emitters over a red backdrop on the shared test renderer and checks draw calls and pixels.
 * The fixture builds the scene, and its helper adds an emitter and steps it once, so particles
 * exist before a test draws.
 */
#include <gtest/gtest.h>

#include "platform/particles.h"
#include "sdltest.h"

namespace {

class ParticleDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pftest::engineOn(dir.path());
    nolu::testing::solidPng(dir.file("white.png"), 4, 4, {255, 255, 255, 255});
    root = pf::newGroup();
    auto bg = pf::newRect(root.get(), 32, 32, 64, 64);
    bg->fill = {1, 0, 0, 1};
  }
  // Still particles at the emitter's origin, all born in one step.
  pf::EmitterPtr emitter(int count, bool additive, double size, double rotation = 0) {
    pf::EmitterParams p;
    p.maxParticles = count;
    // High enough that the single step below fills the emitter to maxParticles, as the count check
    // confirms.
    p.emissionRate = 1e6;
    p.lifespan = {100, 0};
    p.speed = {0, 0};
    p.startColor.r = {0, 0};
    p.startColor.g = {0, 0};
    p.startColor.a = {0.5, 0};
    p.endColor = p.startColor;
    p.startSize = {size, 0};
    p.startRotation = p.endRotation = {rotation, 0};
    p.additive = additive;
    p.texture = "white.png";
    auto e = pf::newEmitter(root.get(), p);
    e->x = e->y = 32;
    e->step(pf::kFrameMs);
    EXPECT_EQ(e->particleCount(), static_cast<std::size_t>(count));
    return e;
  }
  nolu::testing::TempDir dir;
  pf::GroupPtr root;
};

TEST_F(ParticleDrawTest, AllParticlesOfAnEmitterAreOneDraw) {
  emitter(200, true, 8);
  const auto before = pftest::renderer().drawCalls();
  pftest::draw(root.get());
  EXPECT_EQ(pftest::renderer().drawCalls() - before, 2u);  // the backdrop, then every particle
}

TEST_F(ParticleDrawTest, AdditiveParticlesAddTheirColour) {
  // At alpha 0.5, adding leaves the backdrop's red at 255, while normal blending halves it to 128.
  // The backdrop has no blue, so both give 128 there.
  struct Case {
    bool additive;
    int r;
  } cases[] = {{true, 255}, {false, 128}};
  for (const auto& c : cases) {
    auto e = emitter(1, c.additive, 64);
    auto px = pftest::draw(root.get());
    EXPECT_NEAR(px.at(10, 50).r, c.r, 3) << c.additive;
    EXPECT_NEAR(px.at(10, 50).b, 128, 3) << c.additive;
    // Otherwise this emitter would still draw under the next case's.
    e->removeSelf();
  }
}

TEST_F(ParticleDrawTest, ParticlesTurnWithTheirRotation) {
  emitter(1, false, 20, 45);
  auto px = pftest::draw(root.get());
  // Offsets of about 9.5 + 9.5 = 19 exceed the turned square's reach, 10 * sqrt(2) = 14.1.
  EXPECT_EQ(px.at(41, 41).b, 0);  // a corner of the square before it turned
  EXPECT_NEAR(px.at(45, 32).b, 128, 3);  // the turned square's tip, 14 units out
  EXPECT_NEAR(px.at(32, 32).b, 128, 3);
}

}  // namespace
