/*
 * Times sounds without playing them: opening a file reads its length, starting a channel fixes an
 * end time on the clock, and collectEnds reports the active channels that have reached theirs. A
 * hold pushes the end back by as long as it lasted.
 */
#include "platform/virtualaudio.h"

#include <fstream>

#include "platform/log.h"
#include "platform/soundfile.h"

namespace pf {

bool VirtualAudio::openSound(SoundId, const std::string& path, double& durationMs) {
  if (!std::ifstream(path, std::ios::binary)) {
    print("audio: no such sound file", path);
    return false;
  }
  auto ms = soundFileDurationMs(path);
  if (!ms) {
    print("audio: not a WAV, MP3 or Ogg sound", path);
    return false;
  }
  durationMs = *ms;
  return true;
}

bool VirtualAudio::startChannel(int channel, SoundId id, int loops, double, std::uint64_t serial) {
  double length = soundDuration(id);
  // loops counts the repeats after the first play: 500 ms with loops 2, started at 1000, ends at
  // 2500.
  timing_[channel] = {loops < 0 ? std::numeric_limits<double>::infinity() : now() + length * (loops + 1.0), 0,
                      serial};
  return true;
}

void VirtualAudio::holdChannel(int channel) { timing_[channel].heldAt = now(); }

void VirtualAudio::releaseChannel(int channel) {
  Timing& t = timing_[channel];
  t.endAt += now() - t.heldAt;
}

double VirtualAudio::endTime(int channel) const {
  return isActive(channel) ? timing_[channel].endAt : 0;
}

void VirtualAudio::collectEnds(double nowMs) {
  for (int c = 1; c <= kChannels; ++c)
    if (isActive(c) && !held(c) && nowMs >= timing_[c].endAt) soundEnded(c, timing_[c].serial);
}

}  // namespace pf
