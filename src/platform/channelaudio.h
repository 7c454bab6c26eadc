#pragma once
// The channel model both audio backends share: numbered channels, reservation, free-channel
// choice, replacement, pause and suspension, volumes and fades, and completion reports delivered
// from update() on the event thread. A backend only starts, halts, holds and sets the volume of
// its own channels and tells when a sound ended by itself.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace pf {

class ChannelAudio : public AudioSystem {
 public:
  using Clock = std::function<double()>;  // engine ms
  using PathResolver = std::function<std::string(const std::string& file, BaseDir dir)>;

  // Without a clock, the time is that of the last update().
  ChannelAudio(PathResolver resolve, Clock clock);
  ~ChannelAudio() override = default;

  SoundId load(const std::string& file, BaseDir dir) final;
  // Loads by full path (the resolver is skipped).
  SoundId loadPath(const std::string& path);
  void release(SoundId id) final;
  double duration(SoundId id) const final;
  int play(SoundId id, const PlayOptions& opts = {}) final;
  void stop(int channel) final;
  void pause(int channel) final;
  void resume(int channel) final;
  bool isActive(int channel) const final;
  bool isPlaying(int channel) const final;
  void setVolume(int channel, double v) final;
  double volume(int channel) const final;
  void fade(int channel, double toVolume, double ms) final;
  void fadeOut(int channel, double ms) final;
  SoundId soundOn(int channel) const final;
  void setSuspended(bool on) final;
  bool suspended() const final { return suspended_; }
  void reserveChannels(int n) final;
  int reservedChannels() const final { return reserved_; }
  int findFreeChannel() const final;
  void update(double nowMs) final;

  std::size_t loadedCount() const { return sounds_.size(); }

  // Told of every sound that starts on a channel and of every one that ends there, by itself,
  // stopped or replaced: the engine time, the channel, true for a start, and the sound's file as
  // it was loaded. The headless runner prints these to show which voices overlap.
  using SoundLog = std::function<void(double ms, int channel, bool started, const std::string& file)>;
  void setSoundLog(SoundLog log) { log_ = std::move(log); }

 protected:
  // ---- the backend ----
  // Opens the file; its length in ms goes to durationMs. False (after a diagnostic) on failure.
  virtual bool openSound(SoundId id, const std::string& path, double& durationMs) = 0;
  virtual void closeSound(SoundId id) = 0;
  // Starts the sound on the channel, silently replacing nothing (the channel is idle).
  virtual bool startChannel(int channel, SoundId id, int loops, double fadeInMs, std::uint64_t serial) = 0;
  // Halts an active channel. No end report may follow for this play.
  virtual void haltChannel(int channel) = 0;
  virtual void holdChannel(int channel) = 0;     // pause the output
  virtual void releaseChannel(int channel) = 0;  // resume it
  virtual void applyVolume(int channel, double v) = 0;  // channel volume × master, 0..1
  // Called first in update(): report each sound that ended by itself through soundEnded().
  virtual void collectEnds(double nowMs) = 0;

  // A sound ended by itself; ignored unless serial is the channel's current play.
  void soundEnded(int channel, std::uint64_t serial);
  double now() const { return clock_ ? clock_() : lastUpdate_; }
  bool held(int channel) const { return channels_[channel].held; }
  double soundDuration(SoundId id) const { return duration(id); }
  // Halts every channel and closes every sound, reporting nothing. Backends call it from their
  // destructor, while their own part still exists.
  void shutdown();

 private:
  struct Fade {
    bool on = false;
    double from = 0, to = 0, start = 0, ms = 0;
    bool stopAtEnd = false;
    double restore = 0;  // volume put back after a fade-out stop
  };
  struct Channel {
    SoundId sound = 0;
    std::uint64_t serial = 0;
    bool paused = false;  // by the app
    bool held = false;    // the backend's output is paused (paused or suspended)
    double volume = 1;
    Fade fade;
    std::function<void(int, bool)> onComplete;
  };
  struct Report {
    std::function<void(int, bool)> fn;
    int channel;
    bool completed;
  };

  bool valid(int channel) const { return channel >= 1 && channel <= kChannels; }
  void end(int channel, bool completed);  // the channel goes idle and its report is queued
  void syncHold(int channel);
  void pushVolume(int channel);
  void startFade(int channel, double toVolume, double ms, bool stopAtEnd);

  PathResolver resolve_;
  Clock clock_;
  double lastUpdate_ = 0;
  std::array<Channel, kChannels + 1> channels_{};  // [0] unused
  std::map<SoundId, double> sounds_;               // id -> duration ms
  std::map<SoundId, std::string> files_;           // id -> file as loaded, for the log
  SoundLog log_;
  SoundId nextSound_ = 0;
  std::uint64_t nextSerial_ = 0;
  int reserved_ = 0;
  double master_ = 1;
  bool suspended_ = false;
  std::vector<Report> reports_;
};

}  // namespace pf
