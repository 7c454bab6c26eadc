/*
 * Checks each request, turns it into backend calls and mirrors the result in a record per channel,
 * where a nonzero sound id means the channel is busy. Outside shutdown(), every play finishes in
 * end(), whether it was stopped, replaced, released, faded out or ran out, and end() only queues
 * the completion callback. update() must be called regularly, since it alone collects natural
 * ends, moves the fades and runs the queued callbacks. A serial number per play ties a backend's
 * end report to the play it belongs to.
 */
#include "platform/channelaudio.h"

#include <algorithm>
#include <utility>

#include "platform/log.h"

namespace pf {

ChannelAudio::ChannelAudio(PathResolver resolve, Clock clock)
    : resolve_(std::move(resolve)), clock_(std::move(clock)) {}

SoundId ChannelAudio::load(const std::string& file, BaseDir dir) {
  if (file.empty()) {
    print("audio: no sound file name");
    return 0;
  }
  SoundId id = loadPath(resolve_ ? resolve_(file, dir) : file);
  // Replaces the full path that loadPath() stored, so the log shows the name the caller used.
  if (id) files_[id] = file;
  return id;
}

SoundId ChannelAudio::loadPath(const std::string& path) {
  // The id is used up even when opening fails, and counting starts at 1, so 0 can mean failure.
  SoundId id = ++nextSound_;
  double ms = 0;
  if (!openSound(id, path, ms)) {
    print("audio: cannot load sound", path);
    return 0;
  }
  sounds_[id] = std::max(0.0, ms);
  files_[id] = path;
  return id;
}

void ChannelAudio::release(SoundId id) {
  if (!sounds_.count(id)) return;
  // The backend must never be left playing freed data.
  for (int c = 1; c <= kChannels; ++c)
    if (channels_[c].sound == id) end(c, false);
  // Closed and forgotten only after the channels have ended, because end() still looks up the file
  // name for the log.
  closeSound(id);
  sounds_.erase(id);
  files_.erase(id);
}

double ChannelAudio::duration(SoundId id) const {
  auto it = sounds_.find(id);
  return it == sounds_.end() ? 0 : it->second;
}

int ChannelAudio::play(SoundId id, const PlayOptions& opts) {
  if (!sounds_.count(id)) {
    print("audio: play of an unknown sound", id);
    return 0;
  }
  int c = opts.channel;
  if (c == 0) {
    c = findFreeChannel();
    if (c == 0) {
      print("audio: no free channel");
      return 0;
    }
  } else if (!valid(c)) {
    print("audio: no such channel", c);
    return 0;
  }
  // The old play ends first, as not completed. If the new one then fails to start, the channel
  // stays idle.
  if (isActive(c)) end(c, false);
  Channel& ch = channels_[c];
  // Set before the start, so the sound does not begin at a stale level. A plain fade belongs to
  // the channel and carries on into the new play.
  pushVolume(c);
  std::uint64_t serial = ++nextSerial_;
  int loops = opts.loops < 0 ? -1 : opts.loops;
  if (!startChannel(c, id, loops, std::max(0.0, opts.fadeInMs), serial)) {
    print("audio: cannot play sound", id, "on channel", c);
    return 0;
  }
  ch.sound = id;
  ch.serial = serial;
  ch.paused = false;
  ch.held = false;
  ch.onComplete = opts.onComplete;
  // A sound started during suspension is held at once, and released when the suspension ends.
  syncHold(c);
  if (log_) log_(now(), c, true, files_[id]);
  return c;
}

void ChannelAudio::end(int c, bool completed) {
  Channel& ch = channels_[c];
  if (!ch.sound) return;
  // A sound that ran out by itself has nothing left to halt.
  if (!completed) haltChannel(c);
  if (log_) log_(now(), c, false, files_[ch.sound]);
  // Covers a fade-out that finished and one cut short: a channel faded from 0.8 is back at 0.8 for
  // its next sound. It comes after the halt, so the restored level is not applied to the dying
  // sound.
  if (ch.fade.on && ch.fade.stopAtEnd) {
    ch.volume = ch.fade.restore;
    ch.fade = {};
    pushVolume(c);
  }
  if (ch.onComplete) reports_.push_back({std::move(ch.onComplete), c, completed});
  ch.onComplete = nullptr;
  ch.sound = 0;
  ch.serial = 0;
  ch.paused = ch.held = false;
}

void ChannelAudio::soundEnded(int c, std::uint64_t serial) {
  // A late report is dropped: if play 7 was replaced by play 8, serial 7 no longer matches.
  if (valid(c) && channels_[c].sound && channels_[c].serial == serial) end(c, true);
}

void ChannelAudio::stop(int c) {
  if (c == 0) {
    for (int i = 1; i <= kChannels; ++i) end(i, false);
  } else if (valid(c)) {
    end(c, false);
  }
}

void ChannelAudio::syncHold(int c) {
  Channel& ch = channels_[c];
  // Pause and suspension are separate reasons to hold, so a sound the app paused stays held when
  // suspension ends. The backend is called only when the combined state changes.
  bool want = ch.sound && (ch.paused || suspended_);
  if (want == ch.held) return;
  if (want)
    holdChannel(c);
  else
    releaseChannel(c);
  ch.held = want;
}

void ChannelAudio::pause(int c) {
  if (c == 0) {
    for (int i = 1; i <= kChannels; ++i) pause(i);
    return;
  }
  if (!valid(c) || !channels_[c].sound || channels_[c].paused) return;
  channels_[c].paused = true;
  syncHold(c);
}

void ChannelAudio::resume(int c) {
  if (c == 0) {
    for (int i = 1; i <= kChannels; ++i) resume(i);
    return;
  }
  if (!valid(c) || !channels_[c].paused) return;
  channels_[c].paused = false;
  syncHold(c);
}

void ChannelAudio::setSuspended(bool on) {
  if (on == suspended_) return;
  suspended_ = on;
  for (int i = 1; i <= kChannels; ++i) syncHold(i);
}

bool ChannelAudio::isActive(int c) const { return valid(c) && channels_[c].sound != 0; }

// Suspension is not considered: a suspended sound still counts as playing.
bool ChannelAudio::isPlaying(int c) const { return isActive(c) && !channels_[c].paused; }

SoundId ChannelAudio::soundOn(int c) const { return valid(c) ? channels_[c].sound : 0; }

void ChannelAudio::pushVolume(int c) { applyVolume(c, channels_[c].volume * master_); }

void ChannelAudio::setVolume(int c, double v) {
  v = std::clamp(v, 0.0, 1.0);
  if (c == 0) {
    master_ = v;
    for (int i = 1; i <= kChannels; ++i) pushVolume(i);
    return;
  }
  if (!valid(c)) return;
  Channel& ch = channels_[c];
  // A fade-out still stops its sound; the new volume is the one it comes back to.
  if (ch.fade.on && ch.fade.stopAtEnd) {
    ch.fade.restore = v;
  } else {
    ch.fade = {};
    ch.volume = v;
    pushVolume(c);
  }
}

double ChannelAudio::volume(int c) const {
  if (c == 0) return master_;
  return valid(c) ? channels_[c].volume : 0;
}

void ChannelAudio::startFade(int c, double toVolume, double ms, bool stopAtEnd) {
  Channel& ch = channels_[c];
  // A second fade-out keeps the first one's restore level. At 0.3 on the way down from 0.8, it
  // still returns to 0.8.
  double restore = ch.fade.on && ch.fade.stopAtEnd ? ch.fade.restore : ch.volume;
  ch.fade = {true, ch.volume, std::clamp(toVolume, 0.0, 1.0), now(), std::max(0.0, ms), stopAtEnd, restore};
}

void ChannelAudio::fade(int c, double toVolume, double ms) {
  if (c == 0) {
    for (int i = 1; i <= kChannels; ++i) fade(i, toVolume, ms);
    return;
  }
  if (!valid(c)) return;
  // Keep a running fade-out's stop: a plain fade does not rescue the sound it is ending.
  if (channels_[c].fade.on && channels_[c].fade.stopAtEnd) return;
  startFade(c, toVolume, ms, false);
}

void ChannelAudio::fadeOut(int c, double ms) {
  if (c == 0) {
    for (int i = 1; i <= kChannels; ++i) fadeOut(i, ms);
    return;
  }
  if (!isActive(c)) return;
  startFade(c, 0, ms, true);
}

void ChannelAudio::reserveChannels(int n) { reserved_ = std::clamp(n, 0, kChannels); }

int ChannelAudio::findFreeChannel() const {
  // With 4 reserved the search starts at channel 5. Reserved channels can still be played by
  // number.
  for (int c = reserved_ + 1; c <= kChannels; ++c)
    if (!channels_[c].sound) return c;
  return 0;
}

void ChannelAudio::update(double nowMs) {
  lastUpdate_ = nowMs;
  // Runs before the fades, so a sound that ran out during its fade-out is reported as completed,
  // not as halted.
  collectEnds(nowMs);
  for (int c = 1; c <= kChannels; ++c) {
    Channel& ch = channels_[c];
    if (!ch.fade.on) continue;
    // A fade of no length jumps to its end. From 1 to 0.5 over 200 ms, 50 ms in gives t = 0.25 and
    // volume 0.875.
    double t = ch.fade.ms <= 0 ? 1 : std::clamp((nowMs - ch.fade.start) / ch.fade.ms, 0.0, 1.0);
    ch.volume = ch.fade.from + (ch.fade.to - ch.fade.from) * t;
    pushVolume(c);
    if (t < 1) continue;
    // A fade-out ends in silence, then the halt puts back the volume the channel had before.
    if (ch.fade.stopAtEnd)
      end(c, false);
    else
      ch.fade = {};
  }
  // Reports raised by these callbacks wait for the next update, so a callback that restarts
  // its own sound cannot spin here.
  std::vector<Report> due;
  due.swap(reports_);
  for (Report& r : due) r.fn(r.channel, r.completed);
}

void ChannelAudio::shutdown() {
  for (int c = 1; c <= kChannels; ++c) {
    if (channels_[c].sound) haltChannel(c);
    channels_[c] = {};
  }
  for (auto& [id, ms] : sounds_) closeSound(id);
  sounds_.clear();
  files_.clear();
  reports_.clear();
}

}  // namespace pf
