#pragma once
// The virtual mixer: no device, nothing heard. Each channel's sound ends on the engine clock
// after the sound's real length (read from the file), times its plays, plus the time it was held.
#include <limits>
#include <memory>

#include "platform/channelaudio.h"

namespace pf {

class VirtualAudio : public ChannelAudio {
 public:
  VirtualAudio(PathResolver resolve, Clock clock) : ChannelAudio(std::move(resolve), std::move(clock)) {}
  ~VirtualAudio() override { shutdown(); }

  // When the channel's sound ends on the engine clock (infinity when it loops forever), while it
  // is not held; 0 for an idle channel.
  double endTime(int channel) const;

 protected:
  bool openSound(SoundId id, const std::string& path, double& durationMs) override;
  void closeSound(SoundId) override {}
  bool startChannel(int channel, SoundId id, int loops, double fadeInMs, std::uint64_t serial) override;
  void haltChannel(int channel) override { timing_[channel] = {}; }
  void holdChannel(int channel) override;
  void releaseChannel(int channel) override;
  void applyVolume(int, double) override {}
  void collectEnds(double nowMs) override;

 private:
  struct Timing {
    double endAt = 0;
    double heldAt = 0;
    std::uint64_t serial = 0;
  };
  std::array<Timing, kChannels + 1> timing_{};
};

// The virtual mixer on the current engine: sounds from its storage, time from its clock.
std::unique_ptr<AudioSystem> makeVirtualAudio();

}  // namespace pf
