/*
 * Moves the engine's clock by hand and checks how many particles an emitter holds, where they are
 * and how they look at chosen moments. The fixture owns a temporary engine and a group on its
 * stage; a test adds emitters to that group, advances time and reads them back. The emission, seed
 * and motion tests rebuild the engine for each run, because times are absolute and a run must
 * begin at 0. The particle file tests build on the same fixture: they write JSON into the resource
 * folder, load it, and look in the printed lines for the reason of a refusal.
 */
#include "platform/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particleloader.h"
#include "platform/random.h"
#include "support/tempfolders.h"

namespace {

using pf::EmitterParams;

// Particles that live long and do not move, so only emission is measured.
EmitterParams still(double rate, int max = 1000, double lifespan = 100, double duration = -1) {
  // Lifespan and speed get no variance, so counts follow from rate, capacity and lifespan alone.
  // The default duration of -1 means emission does not end by itself. A negative rate is passed on
  // as it is and makes rate() derive one.
  EmitterParams p;
  p.emissionRate = rate;
  p.maxParticles = max;
  p.lifespan = {lifespan, 0};
  p.duration = duration;
  p.speed = {0, 0};
  p.texture = "dot.png";
  return p;
}

class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override { pf::setRandom(nullptr); }
  void TearDown() override { pf::setRandom(nullptr); }
  // Takes an absolute time on the engine's clock, not a step, so calls within one run must use
  // rising values: after advanceTo(600), advanceTo(1400) moves the clock by 800 ms.
  void advanceTo(double ms) { pf::engine().advance(ms - pf::engine().now()); }
  // A new engine on the same folders, its clock at 0.
  void fresh() {
    pf::EngineOptions o;
    o.resourceDir = eng.dir("resource").string();
    o.documentsDir = eng.dir("documents").string();
    o.temporaryDir = eng.dir("temporary").string();
    pf::resetEngine(o);
    // The old group hung on the stage of the engine just replaced, so a new one is needed before
    // an emitter is added.
    root = pf::newGroup(pf::engine().stage());
  }
  // Must stay above root: members are initialised in declaration order, and root's initialiser
  // already asks the engine for its stage.
  nolu::testing::TempEngine eng;
  pf::GroupPtr root = pf::newGroup(pf::engine().stage());
};

TEST_F(ParticlesTest, EmitsAtItsRateUpToItsCapacityAndLifespan) {
  struct Case {
    double rate;
    int max;
    double lifespan, ms;
    // Rates are per second and lifespans in seconds, while ms is in milliseconds. The fourth row
    // emits 10 x 2 = 20 but keeps only the 10 x 0.5 = 5 born in the last half second. In the third
    // row births stop at 5, since nothing dies to make room.
    std::size_t alive;
    std::uint64_t emitted;
  } cases[] = {
      {10, 1000, 100, 1000, 10, 10},   // rate times time
      {10, 1000, 100, 2500, 25, 25},
      {100, 5, 100, 1000, 5, 5},       // full: no more until one dies
      {10, 1000, 0.5, 2000, 5, 20},    // half a second of them alive at a time
      {0, 1000, 100, 3000, 0, 0},
  };
  for (const auto& c : cases) {
    // Without a clock back at 0 the second row would run for only 1500 ms, from 1000 to 2500.
    fresh();
    auto e = pf::newEmitter(root.get(), still(c.rate, c.max, c.lifespan));
    advanceTo(c.ms);
    EXPECT_EQ(e->particleCount(), c.alive) << c.rate << " " << c.max << " " << c.ms;
    EXPECT_EQ(e->emittedCount(), c.emitted) << c.rate << " " << c.max << " " << c.ms;
  }
}

TEST_F(ParticlesTest, DefaultRateFillsTheEmitterOverOneLifespan) {
  // With a rate of -1 the emitter spreads its capacity over one lifespan: 30 / 1.5 = 20 per
  // second. At one second none has died yet, so all 20 are alive.
  EmitterParams p = still(-1, 30, 1.5);
  EXPECT_DOUBLE_EQ(p.rate(), 20);
  auto e = pf::newEmitter(root.get(), p);
  advanceTo(1000);
  EXPECT_EQ(e->particleCount(), 20u);
}

TEST_F(ParticlesTest, FiniteRunRemovesTheEmitterAfterItsLastParticle) {
  auto e = pf::newEmitter(root.get(), still(10, 1000, 1, 0.5));
  advanceTo(600);
  EXPECT_EQ(e->emittedCount(), 5u);  // only half a second of emission
  EXPECT_EQ(e->state(), pf::ParticleEmitter::State::Stopped);
  advanceTo(1400);  // the last one, born at 0.5 s, still lives
  EXPECT_EQ(root->numChildren(), 1u);
  EXPECT_GT(e->particleCount(), 0u);
  // With a life of 1 s the last particle dies at about 1500 ms, and only then does the emitter
  // leave its group. The test's own pointer keeps the object readable after that.
  advanceTo(1600);
  EXPECT_EQ(e->particleCount(), 0u);
  EXPECT_TRUE(e->isDestroyed());
  EXPECT_EQ(root->numChildren(), 0u);
  e->start();  // a removed emitter stays quiet
  advanceTo(3000);
  EXPECT_EQ(e->emittedCount(), 5u);
}

TEST_F(ParticlesTest, EndlessOrStoppedEmittersStay) {
  auto endless = pf::newEmitter(root.get(), still(10, 1000, 0.2));
  auto stopped = pf::newEmitter(root.get(), still(10, 1000, 0.2, 5));
  advanceTo(500);
  // Self-removal belongs to a finite run that reaches its end. This one is stopped by hand at 0.5
  // s of its 5 s, so it stays in the group even after its particles have died.
  stopped->stop();
  advanceTo(10000);
  EXPECT_FALSE(endless->isDestroyed());
  EXPECT_FALSE(stopped->isDestroyed());
  EXPECT_EQ(stopped->particleCount(), 0u);
  EXPECT_EQ(root->numChildren(), 2u);
}

TEST_F(ParticlesTest, PauseFreezesEverythingAndStartResumes) {
  EmitterParams p = still(10, 1000, 100, 1);
  // Movement straight to the right gives x as a second value that must stand still during the
  // pause.
  p.speed = {100, 0};
  p.angle = {0, 0};
  auto e = pf::newEmitter(root.get(), p);
  advanceTo(300);
  const auto count = e->emittedCount();
  const double x = e->particles().at(0).x;
  e->pause();
  advanceTo(5000);  // past the duration: paused time does not count
  EXPECT_EQ(e->emittedCount(), count);
  EXPECT_DOUBLE_EQ(e->particles().at(0).x, x);
  EXPECT_FALSE(e->isDestroyed());
  // Resumes the same run: 300 ms of it are used and 700 ms remain. The clock then gives it 1000
  // ms, more than enough, so the total stops at 10 per second x 1 s = 10.
  e->start();
  advanceTo(6000);
  EXPECT_EQ(e->emittedCount(), 10u);  // the rest of its one second
  EXPECT_GT(e->particles().at(0).x, x);
  // After a stop a start is a new run of the whole duration.
  e->stop();
  // The first ten particles live 100 s, which is why the finished run has not removed the emitter
  // and it can start again. The count is not reset: 10 + 10 = 20.
  e->start();
  advanceTo(7500);
  EXPECT_EQ(e->emittedCount(), 20u);
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
  EmitterParams p = still(50, 100, 1);
  p.speed = {100, 80};
  p.angle = {90, 180};
  p.startSize = {10, 5};
  auto run = [&](std::uint64_t seed) {
    fresh();
    // Seeded after the rebuild and before the emitter exists, so both runs with one seed draw
    // their numbers from the same starting point.
    pf::random().seed(seed);
    auto e = pf::newEmitter(root.get(), p);
    advanceTo(500);
    std::vector<double> out;
    for (auto& q : e->particles()) out.insert(out.end(), {q.x, q.y, q.size});
    return out;
  };
  const auto a = run(7), b = run(7), c = run(8);
  // Two empty lists would also compare equal, so there must be particles for the comparison to
  // mean anything.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticlesTest, MotionFollowsSpeedAngleAndAccelerations) {
  // y grows downwards, so a move up has the sign -1. The radial and tangential rows start at x0 =
  // 10 because a particle exactly at the centre has no direction to be pushed out or turned in.
  struct Case {
    const char* what;
    double angle, speed, gx, gy, radial, tangential, x0;
    int sx, sy;  // expected signs of the particle's moves in x and y (2: either)
  } cases[] = {
      {"angle 90 goes up", 90, 100, 0, 0, 0, 0, 0, 0, -1},
      {"angle 0 goes right", 0, 100, 0, 0, 0, 0, 0, 1, 0},
      {"gravity pulls down", 0, 0, 0, 100, 0, 0, 0, 0, 1},
      {"radial pushes out", 0, 0, 0, 0, 100, 0, 10, 1, 0},
      {"tangential turns counter-clockwise", 0, 0, 0, 0, 0, 100, 10, 2, -1},
  };
  for (const auto& c : cases) {
    fresh();
    EmitterParams p = still(1, 1, 10, -1);
    p.emissionRate = 100;  // one particle in the first frame, then full
    p.angle = {c.angle, 0};
    p.speed = {c.speed, 0};
    p.gravityX = c.gx, p.gravityY = c.gy;
    p.radialAccel = {c.radial, 0};
    p.tangentialAccel = {c.tangential, 0};
    p.sourceX = {c.x0, 0};
    auto e = pf::newEmitter(root.get(), p);
    advanceTo(300);
    ASSERT_EQ(e->particleCount(), 1u) << c.what;
    const auto& q = e->particles()[0];
    // Tiny values count as no move: the cosine of 90 degrees, computed in radians, comes out near
    // 6e-17 instead of 0, and x would otherwise seem to drift.
    auto sign = [](double v) { return std::abs(v) < 1e-9 ? 0 : (v > 0 ? 1 : -1); };
    if (c.sx != 2) EXPECT_EQ(sign(q.x - c.x0), c.sx) << c.what << " x " << q.x;
    EXPECT_EQ(sign(q.y), c.sy) << c.what << " y " << q.y;
  }
}

TEST_F(ParticlesTest, ColourSizeAndRotationGoFromStartToEndOverALife) {
  EmitterParams p = still(100, 1, 1);
  p.startColor.a = {1, 0};
  p.endColor.a = {0, 0};
  p.endColor.r = {0, 0};
  p.startSize = {10, 0};
  p.endSize = {30, 0};
  p.startRotation = {0, 0};
  p.endRotation = {180, 0};
  auto e = pf::newEmitter(root.get(), p);
  // Capacity 1 keeps the first particle the only one for its whole second of life. Halfway, alpha
  // and red are between 1 and 0 at 0.5, size is (10 + 30) / 2 = 20 and rotation 180 / 2 = 90;
  // green has no change set and stays 1. The tolerances leave room for a birth partway through a
  // frame.
  advanceTo(pf::kFrameMs + 500);  // born in the first frame, half its life gone
  ASSERT_EQ(e->particleCount(), 1u);
  const auto& q = e->particles()[0];
  EXPECT_NEAR(q.a, 0.5, 0.02);
  EXPECT_NEAR(q.r, 0.5, 0.02);
  EXPECT_NEAR(q.g, 1, 1e-6);
  EXPECT_NEAR(q.size, 20, 0.5);
  EXPECT_NEAR(q.rotation, 90, 2);
}

TEST_F(ParticlesTest, RemovedInsideAnotherFrameListenerIsSafe) {
  auto e = pf::newEmitter(root.get(), still(10));
  // The listener holds only a weak pointer, and the test drops its own below, so removal in the
  // middle of a frame can release the emitter. Expiry at the end shows that nothing kept it alive.
  std::weak_ptr<pf::ParticleEmitter> weak = e;
  pf::engine().addRuntimeListener("enterFrame", [&](pf::Event&) {
    if (auto s = weak.lock()) s->removeSelf();
    return false;
  });
  e.reset();
  advanceTo(1000);
  EXPECT_TRUE(weak.expired());
}

// ---- particle files ----

class ParticleFileTest : public ParticlesTest {
 protected:
  void write(const std::string& name, const std::string& text) {
    // A file stream does not create folders, so those in the name are made first.
    std::filesystem::create_directories((eng.dir("resource") / name).parent_path());
    std::ofstream(eng.dir("resource") / name) << text;
  }
  pf::PrintCapture cap;
};

TEST_F(ParticleFileTest, KeysBecomeParameters) {
  // The unknown key with an array value is there to show that keys the loader does not use do not
  // make it fail.
  write("particles/stars.json", R"({"textureFileName": "star.png", "maxParticles": 40, "emissionRate": 80,
    "duration": 0.3, "particleLifespan": 0.8, "particleLifespanVariance": 0.2, "speed": 180,
    "speedVariance": 30, "angle": 45, "angleVariance": 180, "gravityx": 1, "gravityy": 300,
    "radialAcceleration": -5, "radialAccelVariance": 2, "tangentialAcceleration": 7,
    "tangentialAccelVariance": 3, "startColorRed": 1, "startColorGreen": 0.8, "startColorBlue": 0.4,
    "startColorAlpha": 1, "startColorVarianceBlue": 0.1, "finishColorAlpha": 0, "startParticleSize": 40,
    "startParticleSizeVariance": 10, "finishParticleSize": 8, "rotationStart": 0, "rotationEnd": 360,
    "rotationEndVariance": 90, "sourcePositionVariancex": 12, "blendMode": "add", "unknownKey": [1]})");
  auto p = pf::loadEmitterParams("resource/particles/stars.json");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->texture, "resource/particles/star.png");
  EXPECT_EQ(p->maxParticles, 40);
  EXPECT_DOUBLE_EQ(p->rate(), 80);
  EXPECT_DOUBLE_EQ(p->duration, 0.3);
  EXPECT_DOUBLE_EQ(p->lifespan.variance, 0.2);
  EXPECT_DOUBLE_EQ(p->angle.value, 45);
  EXPECT_DOUBLE_EQ(p->gravityY, 300);
  EXPECT_DOUBLE_EQ(p->radialAccel.value, -5);
  EXPECT_DOUBLE_EQ(p->tangentialAccel.variance, 3);
  EXPECT_DOUBLE_EQ(p->startColor.g.value, 0.8);
  EXPECT_DOUBLE_EQ(p->startColor.b.variance, 0.1);
  EXPECT_DOUBLE_EQ(p->endColor.a.value, 0);
  EXPECT_DOUBLE_EQ(p->endColor.r.value, 1);  // not given: white
  EXPECT_DOUBLE_EQ(p->endSize.value, 8);
  EXPECT_DOUBLE_EQ(p->endRotation.variance, 90);
  EXPECT_DOUBLE_EQ(p->sourceX.variance, 12);
  EXPECT_TRUE(p->additive);
  auto e = pf::loadEmitter(root.get(), "resource/particles/stars.json");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->blendMode, pf::BlendMode::Add);
  // The parameters keep the path as derived from the file name; the emitter holds it resolved to
  // the real resource folder.
  EXPECT_EQ(e->texturePath(), (eng.dir("resource") / "particles/star.png").string());
  EXPECT_EQ(e->parent(), root.get());
}

TEST_F(ParticleFileTest, TexturePathRules) {
  // A texture name without a folder is taken to lie beside the particle file. One with a folder is
  // kept as it stands, so the second row does not become particles/other/star.png.
  struct Case {
    const char *file, *texture, *expected;
  } cases[] = {
      {"particles/a.json", "star.png", "particles/star.png"},
      {"particles/a.json", "other/star.png", "other/star.png"},
      {"a.json", "star.png", "star.png"},
      {"library/particles/a.json", "star.png", "library/particles/star.png"},
  };
  for (const auto& c : cases) {
    write(c.file, std::string(R"({"textureFileName": ")") + c.texture + "\"}");
    auto p = pf::loadEmitterParams(c.file);
    ASSERT_TRUE(p) << c.file;
    EXPECT_EQ(p->texture, c.expected) << c.file << " " << c.texture;
  }
}

TEST_F(ParticleFileTest, MissingOrMalformedFileGivesNoEmitter) {
  struct Case {
    const char* text;  // null: no file
    const char* says;
  } cases[] = {
      {nullptr, "no particle file"},
      {"{\"textureFileName\": \"star.png\", ", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {"", "not a JSON object"},
      {R"({"maxParticles": 10})", "textureFileName"},
      {R"({"textureFileName": ""})", "textureFileName"},
      {R"({"textureFileName": "s.png", "speed": "fast"})", "speed"},
      {R"({"textureFileName": "s.png", "blendMode": 1})", "blendMode"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(eng.dir("resource") / "p.json");
    if (c.text) write("p.json", c.text);
    // Several rows in a sequence expect the same words, so an older line left in the capture would
    // satisfy the next row.
    cap.clear();
    EXPECT_FALSE(pf::loadEmitter(root.get(), "p.json")) << (c.text ? c.text : "(none)");
    EXPECT_TRUE(cap.contains(c.says)) << (c.text ? c.text : "(none)");
  }
  // A failed load must not leave a half-made emitter in the group.
  EXPECT_EQ(root->numChildren(), 0u);
}

TEST_F(ParticleFileTest, HugeNumbersAreKeptInBounds) {
  write("p.json", R"({"textureFileName": "s.png", "maxParticles": 1e12, "emissionRate": 1e300})");
  auto e = pf::loadEmitter(root.get(), "p.json");
  ASSERT_TRUE(e);
  EXPECT_TRUE(cap.contains("maxParticles"));
  EXPECT_EQ(e->params().maxParticles, 10000);
  // At 1e300 per second a single frame owes far more births than an integer can count; the emitter
  // just fills its 10000 places.
  advanceTo(100);
  EXPECT_EQ(e->particleCount(), 10000u);
}

}  // namespace
