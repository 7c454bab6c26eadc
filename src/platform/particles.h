#pragma once
// Particle emitters: a display object that spawns textured particles from its origin and moves
// them on the engine clock. Particles live in the emitter's own space, so they follow it when it
// moves. All randomness comes from the app's generator (pf::random()), so a seeded run repeats.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/displayobject.h"
#include "platform/scope.h"

namespace pf {

// A value and its spread: each particle takes value + variance * u with u uniform in [-1, 1].
struct Varied {
  double value = 0, variance = 0;
};

struct VariedColor {
  Varied r{1, 0}, g{1, 0}, b{1, 0}, a{1, 0};
};

// What an emitter emits. Times in seconds, distances in content units, angles in degrees
// (0 points right, 90 points up the screen).
struct EmitterParams {
  int maxParticles = 100;        // alive at once
  double emissionRate = -1;      // particles per second; < 0: maxParticles / lifespan
  double duration = -1;          // seconds of emission; -1 for ever
  Varied lifespan{1, 0};
  Varied speed{100, 0};
  Varied angle{90, 0};
  Varied sourceX{0, 0}, sourceY{0, 0};  // spawn point around the origin (value + spread)
  double gravityX = 0, gravityY = 0;    // units/s²; positive y pulls down the screen
  Varied radialAccel{0, 0};             // along the line from the origin (positive: outwards)
  Varied tangentialAccel{0, 0};         // across it (positive: counter-clockwise on screen)
  VariedColor startColor, endColor;
  Varied startSize{20, 0};              // particle width and height
  Varied endSize{-1, 0};                // value < 0: the start size, kept
  Varied startRotation{0, 0}, endRotation{0, 0};  // degrees, clockwise on screen
  bool additive = false;
  std::string texture;  // file of the particle picture
  BaseDir textureDir = BaseDir::Resource;

  double rate() const;  // the emission rate in use
};

struct Particle {
  double x = 0, y = 0, vx = 0, vy = 0;
  double radial = 0, tangential = 0;
  float r = 1, g = 1, b = 1, a = 1;
  float dr = 0, dg = 0, db = 0, da = 0;  // per second
  double size = 0, dsize = 0;            // dsize per second
  double rotation = 0, drotation = 0;    // degrees, per second
  double timeLeft = 0;                   // seconds
};

// Emits on creation. When the duration is finite and has run out, the emitter removes itself
// from its parent as soon as its last particle has died.
class ParticleEmitter : public DisplayObject {
 public:
  enum class State { Emitting, Paused, Stopped };

  explicit ParticleEmitter(EmitterParams params);
  ~ParticleEmitter() override;

  // Emits again: after pause it carries on where it was; after stop (or a finished run) it
  // begins a new run of the full duration.
  void start();
  // Freezes emission and every particle.
  void pause();
  // Ends emission; the particles alive live out their lives. No self-removal follows.
  void stop();
  State state() const { return state_; }

  // Moves the emitter on by dtMs (the engine calls it every frame).
  void step(double dtMs);

  const EmitterParams& params() const { return params_; }
  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t particleCount() const { return particles_.size(); }
  std::uint64_t emittedCount() const { return emitted_; }
  double elapsed() const { return elapsedS_ * 1000; }  // ms of the current run's emission
  const std::string& texturePath() const { return texturePath_; }

  // Whether the emitter takes itself away when its finite run has ended (default true).
  bool removeWhenDone = true;

 protected:
  void onDestroy() override;

 private:
  void attachToClock();
  void spawn();
  EmitterParams params_;
  std::string texturePath_;
  std::vector<Particle> particles_;
  State state_ = State::Emitting;
  double elapsedS_ = 0, pending_ = 0;
  bool runOut_ = false;  // the finite duration has passed
  std::uint64_t emitted_ = 0;
  Scope scope_;  // the per-frame listener
  double lastMs_ = -1;
};

using EmitterPtr = std::shared_ptr<ParticleEmitter>;

// Makes an emitter (emitting) and inserts it into parent when one is given.
EmitterPtr newEmitter(Group* parent, EmitterParams params);

}  // namespace pf
