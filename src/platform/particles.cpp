/*
 * Turns engine time into moving particles. A per-frame listener measures the time since the last
 * frame and hands it to step, which ages and moves the live particles, drops the dead ones and
 * then has spawn draw new ones from the parameters. start, pause and stop only set the state and
 * counters that the next step reads, and pending_ carries fractions of a particle from one step to
 * the next.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/storage.h"

namespace pf {

namespace {

constexpr double kEps = 1e-9;
constexpr double kDegToRad = M_PI / 180;

// A zero variance draws nothing from the generator, so giving a parameter a spread shifts the
// random sequence for what follows. With variance 20 a draw of 0.75 adds 10 to the value.
double sample(const Varied& v) { return v.variance == 0 ? v.value : v.value + v.variance * (2 * random().uniform() - 1); }

float unit(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

}  // namespace

double EmitterParams::rate() const {
  // Far past what any frame can spawn, and never infinite (a zero-length frame times infinity).
  constexpr double kMaxRate = 1e6;
  if (emissionRate >= 0) return std::min(emissionRate, kMaxRate);
  // Emits as fast as particles die: 100 particles with a lifespan of 2 give 50 per second, which
  // keeps the emitter about full.
  return lifespan.value > 0 ? std::min(maxParticles / lifespan.value, kMaxRate) : 0;
}

ParticleEmitter::ParticleEmitter(EmitterParams params)
    : DisplayObject(ObjectKind::Emitter), params_(std::move(params)) {
  params_.maxParticles = std::max(0, params_.maxParticles);
  if (params_.additive) blendMode = BlendMode::Add;
  if (!params_.texture.empty())
    texturePath_ = hasEngine() ? engine().storage().pathFor(params_.texture, params_.textureDir) : params_.texture;
  particles_.reserve(static_cast<std::size_t>(params_.maxParticles));
  attachToClock();
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::attachToClock() {
  // Without an engine there is no clock to follow, and the emitter moves only when its owner calls
  // step.
  if (!hasEngine()) return;
  lastMs_ = engine().now();
  scope_.addRuntimeListener("enterFrame", [this](Event& e) {
    // A removal during the step must not free us under our own feet.
    auto keep = weak_from_this().lock();
    if (!keep || isDestroyed()) return false;
    const double now = e.field("time").asNumber(engine().now());
    const double dt = now - lastMs_;
    // Moved on even while paused, when step ignores the delta; otherwise resuming would play the
    // whole pause in one jump.
    lastMs_ = now;
    if (dt > 0) step(dt);
    return false;
  });
}

void ParticleEmitter::onDestroy() {
  scope_.clear();
  particles_.clear();
}

void ParticleEmitter::start() {
  if (isDestroyed()) return;
  // Any state but Paused begins a new run, so a call while emitting restarts the duration too.
  // Live particles stay in either case.
  if (state_ != State::Paused) {
    elapsedS_ = 0;
    pending_ = 0;
  }
  runOut_ = false;
  state_ = State::Emitting;
}

void ParticleEmitter::pause() {
  if (state_ == State::Emitting) state_ = State::Paused;
}

void ParticleEmitter::stop() {
  state_ = State::Stopped;
  // This flag is what step needs for the self-removal, so clearing it keeps a stopped emitter in
  // its parent.
  runOut_ = false;
  pending_ = 0;
}

void ParticleEmitter::spawn() {
  const EmitterParams& p = params_;
  Particle q;
  // The order of the draws is part of what a seeded run repeats; moving a sample call changes the
  // particles.
  q.x = sample(p.sourceX);
  q.y = sample(p.sourceY);
  const double life = std::max(0.0, sample(p.lifespan));
  q.timeLeft = life;
  const double angle = sample(p.angle) * kDegToRad, speed = sample(p.speed);
  q.vx = std::cos(angle) * speed;
  q.vy = -std::sin(angle) * speed;
  q.radial = sample(p.radialAccel);
  q.tangential = sample(p.tangentialAccel);
  // A particle with no lifetime gets no rates of change instead of a division by zero, and the
  // next step drops it.
  const double inv = life > 0 ? 1 / life : 0;
  const VariedColor &s = p.startColor, &f = p.endColor;
  const float sr = unit(sample(s.r)), sg = unit(sample(s.g)), sb = unit(sample(s.b)), sa = unit(sample(s.a));
  const float fr = unit(sample(f.r)), fg = unit(sample(f.g)), fb = unit(sample(f.b)), fa = unit(sample(f.a));
  q.r = sr, q.g = sg, q.b = sb, q.a = sa;
  q.dr = static_cast<float>((fr - sr) * inv), q.dg = static_cast<float>((fg - sg) * inv);
  q.db = static_cast<float>((fb - sb) * inv), q.da = static_cast<float>((fa - sa) * inv);
  q.size = std::max(0.0, sample(p.startSize));
  // Keeps the start size already drawn, spread included, so dsize comes out as 0.
  const double endSize = p.endSize.value < 0 ? q.size : std::max(0.0, sample(p.endSize));
  q.dsize = (endSize - q.size) * inv;
  q.rotation = sample(p.startRotation);
  q.drotation = (sample(p.endRotation) - q.rotation) * inv;
  particles_.push_back(q);
  ++emitted_;
}

void ParticleEmitter::step(double dtMs) {
  if (isDestroyed() || state_ == State::Paused || dtMs <= 0) return;
  const double dt = dtMs / 1000;
  const double gx = params_.gravityX, gy = params_.gravityY;
  // The index stays put after a removal, because the particle moved into the slot still has to be
  // stepped.
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& q = particles_[i];
    q.timeLeft -= dt;
    if (q.timeLeft <= kEps) {
      // Order among particles does not matter; the last one takes the dead one's place.
      q = particles_.back();
      particles_.pop_back();
      continue;
    }
    double ax = gx, ay = gy;
    if (q.radial != 0 || q.tangential != 0) {
      const double len = std::hypot(q.x, q.y);
      // Exactly at the origin there is no outward direction, so only gravity acts.
      if (len > 0) {
        const double rx = q.x / len, ry = q.y / len;
        // Counter-clockwise on a screen whose y grows downwards.
        ax += rx * q.radial + ry * q.tangential;
        ay += ry * q.radial - rx * q.tangential;
      }
    }
    q.vx += ax * dt;
    q.vy += ay * dt;
    q.x += q.vx * dt;
    q.y += q.vy * dt;
    q.r = unit(q.r + q.dr * dt), q.g = unit(q.g + q.dg * dt), q.b = unit(q.b + q.db * dt), q.a = unit(q.a + q.da * dt);
    q.size = std::max(0.0, q.size + q.dsize * dt);
    q.rotation += q.drotation * dt;
    ++i;
  }

  if (state_ == State::Emitting) {
    double emitFor = dt;
    if (params_.duration >= 0) {
      // Only the part of the step within the duration emits: with duration 0.3, 0.25 elapsed and
      // dt 0.1, it is 0.05 s.
      emitFor = std::clamp(params_.duration - elapsedS_, 0.0, dt);
      elapsedS_ += dt;
      if (elapsedS_ + kEps >= params_.duration) runOut_ = true;
    } else {
      elapsedS_ += dt;
    }
    pending_ += params_.rate() * emitFor;
    const std::size_t cap = static_cast<std::size_t>(params_.maxParticles);
    while (pending_ + kEps >= 1 && particles_.size() < cap) {
      spawn();
      pending_ -= 1;
    }
    // A full emitter does not save up a burst for later.
    if (particles_.size() >= cap) pending_ = std::min(pending_, 1.0);
    // Unlike stop(), this leaves runOut_ set, so the removal below can still happen in a later
    // step, once the last particle is gone.
    if (runOut_) state_ = State::Stopped;
  }

  if (runOut_ && particles_.empty() && removeWhenDone) removeSelf();
}

EmitterPtr newEmitter(Group* parent, EmitterParams params) {
  auto e = std::make_shared<ParticleEmitter>(std::move(params));
  if (parent) parent->insert(e);
  return e;
}

}  // namespace pf
