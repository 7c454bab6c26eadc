#pragma once
// Audio channels through SDL2_mixer. Its end-of-sound callbacks run on SDL's audio thread; they
// only queue the channel, and update() hands the ends to the channel model on the event thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/channelaudio.h"

struct Mix_Chunk;

namespace pf {

class SdlAudio : public ChannelAudio {
 public:
  // Use create(): SDL_mixer is one global device, so at most one instance lives at a time.
  SdlAudio(PathResolver resolve, Clock clock);
  ~SdlAudio() override;
  // Opens the device; null (after a diagnostic) when there is none or one is already open.
  static std::unique_ptr<SdlAudio> create(PathResolver resolve, Clock clock);

  // What SDL_mixer's callback does, callable from any thread (tests stand in for the audio
  // thread with it). sdlChannel is 0-based.
  static void channelFinished(int sdlChannel);

 protected:
  bool openSound(SoundId id, const std::string& path, double& durationMs) override;
  void closeSound(SoundId id) override;
  bool startChannel(int channel, SoundId id, int loops, double fadeInMs, std::uint64_t serial) override;
  void haltChannel(int channel) override;
  void holdChannel(int channel) override;
  void releaseChannel(int channel) override;
  void applyVolume(int channel, double v) override;
  void collectEnds(double nowMs) override;

 private:
  struct Ended {
    int channel;
    std::uint64_t serial;
  };
  std::map<SoundId, Mix_Chunk*> chunks_;
  // The play each SDL channel runs, read by the audio thread when it ends.
  std::array<std::atomic<std::uint64_t>, kChannels> serials_{};
  std::mutex endedMutex_;  // never held while calling SDL_mixer
  std::vector<Ended> ended_;
  bool open_ = false;
};

// SDL2_mixer on the current engine's storage and clock; null when no audio device opens.
std::unique_ptr<AudioSystem> makeSdlAudio();
// The app's audio: SDL2_mixer, or the virtual mixer when headless or when no device opens.
std::unique_ptr<AudioSystem> makeAudio(bool headless);

}  // namespace pf
