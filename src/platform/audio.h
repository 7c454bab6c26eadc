#pragma once
// Numbered audio channels (1..32) over a backend: SDL2_mixer in the app, a virtual mixer on the
// engine clock in tests and the headless runner.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/basedir.h"

namespace pf {

using SoundId = std::uint64_t;  // 0: no sound

struct PlayOptions {
  int channel = 0;  // 0: the first free unreserved channel
  int loops = 0;    // 0 once, n for n more, -1 forever
  double fadeInMs = 0;
  // Runs on the event thread, from update(), when the sound ends: completed is false when it was
  // stopped, faded out, released or replaced by another play on its channel.
  std::function<void(int channel, bool completed)> onComplete;
};

class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  static constexpr int kChannels = 32;

  virtual SoundId load(const std::string& file, BaseDir dir) = 0;  // 0 on failure (diagnostic)
  virtual void release(SoundId id) = 0;  // stops the channels playing it first
  virtual double duration(SoundId id) const = 0;  // ms, 0 when unknown
  // The channel played on, or 0 when none was free or the sound is unknown.
  virtual int play(SoundId id, const PlayOptions& opts = {}) = 0;
  // A play on a busy channel (playing or paused) replaces what is there.
  virtual void stop(int channel) = 0;  // 0: all
  virtual void pause(int channel) = 0;  // 0: all
  virtual void resume(int channel) = 0;  // 0: all
  virtual bool isActive(int channel) const = 0;  // playing or paused
  virtual bool isPlaying(int channel) const = 0;
  virtual void setVolume(int channel, double v) = 0;  // 0..1; channel 0: master
  virtual double volume(int channel) const = 0;
  // Channel volume moves linearly to toVolume over ms on the engine clock; 0: every channel.
  // setVolume on the channel cancels it.
  virtual void fade(int channel, double toVolume, double ms) = 0;
  // Fades the channel to silence, then stops it (onComplete reports not completed); 0: all.
  virtual void fadeOut(int channel, double ms) = 0;
  // The sound on a channel while it is active, else 0.
  virtual SoundId soundOn(int channel) const = 0;
  // While suspended (the app in the background) nothing is heard and no sound advances; the
  // channels keep their playing and paused states, so resuming the app does not resume what the
  // app itself paused.
  virtual void setSuspended(bool on) = 0;
  virtual bool suspended() const = 0;
  // Plays without a channel never take the first n channels.
  virtual void reserveChannels(int n) = 0;
  virtual int reservedChannels() const = 0;
  virtual int findFreeChannel() const = 0;  // first free unreserved, 0 when none
  // Called by the engine each frame on the event thread: fades, and completions delivered.
  virtual void update(double nowMs) = 0;
};

}  // namespace pf
