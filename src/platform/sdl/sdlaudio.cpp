/*
 * Plays loaded sounds on SDL_mixer channels and reports back when they end. Callers number
 * channels from 1 and SDL_mixer from 0, so each crossing shifts by one. Every start stores its
 * play's serial in serials_; when a sound ends, the callback pairs the channel with that serial
 * and queues it, and collectEnds later drains the queue. Stops made by this code are kept out of
 * the queue by tHalting.
 */
#include "platform/sdl/sdlaudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/log.h"

namespace pf {
namespace {

// Guards gInstance. channelFinished holds it for its whole run and takes endedMutex_ inside it, so
// the order is this one first; the destructor's clearing of the pointer waits for a callback in
// progress.
std::mutex gInstanceMutex;
SdlAudio* gInstance = nullptr;
// Set while this thread itself halts channels: SDL_mixer then calls the finished callback
// synchronously, for a stop the channel model has already reported.
thread_local bool tHalting = false;

// Does not nest: leaving an inner scope clears the flag for the outer one too.
struct Halting {
  Halting() { tHalting = true; }
  ~Halting() { tHalting = false; }
};

void onChannelFinished(int sdlChannel) { SdlAudio::channelFinished(sdlChannel); }

}  // namespace

SdlAudio::SdlAudio(PathResolver resolve, Clock clock) : ChannelAudio(std::move(resolve), std::move(clock)) {}

std::unique_ptr<SdlAudio> SdlAudio::create(PathResolver resolve, Clock clock) {
  {
    std::lock_guard lock(gInstanceMutex);
    if (gInstance) {
      print("audio: the device is already open");
      return nullptr;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    print("audio: no audio:", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    print("audio: cannot open the device:", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  auto audio = std::make_unique<SdlAudio>(std::move(resolve), std::move(clock));
  audio->open_ = true;
  {
    std::lock_guard lock(gInstanceMutex);
    gInstance = audio.get();
  }
  Mix_ChannelFinished(onChannelFinished);
  return audio;
}

SdlAudio::~SdlAudio() {
  // Only create() sets open_, so an object built directly leaves the global device alone.
  if (!open_) return;
  // After this returns no callback runs: SDL_mixer swaps it under the audio lock.
  Mix_ChannelFinished(nullptr);
  {
    std::lock_guard lock(gInstanceMutex);
    gInstance = nullptr;
  }
  shutdown();
  {
    Halting h;
    Mix_HaltChannel(-1);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::channelFinished(int sdlChannel) {
  if (tHalting) return;
  std::lock_guard lock(gInstanceMutex);
  SdlAudio* self = gInstance;
  if (!self || sdlChannel < 0 || sdlChannel >= kChannels) return;
  std::lock_guard queue(self->endedMutex_);
  // The serial is read now, not when the queue is drained, since the channel may be running
  // another play by then.
  self->ended_.push_back({sdlChannel + 1, self->serials_[sdlChannel].load()});
}

bool SdlAudio::openSound(SoundId id, const std::string& path, double& durationMs) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    print("audio:", SDL_GetError());
    return false;
  }
  // Closed here, not by SDL_mixer: it leaks the file on a format it does not know.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
  SDL_RWclose(file);
  if (!chunk) {
    print("audio:", Mix_GetError());
    return false;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
    // Loading converts the samples to the device's format, so its spec gives the frame size. At
    // 44100 Hz in 16-bit stereo a frame is 4 bytes, and 176400 bytes last 1000 ms.
    double frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
    durationMs = chunk->alen / frameBytes * 1000.0 / freq;
  }
  chunks_[id] = chunk;
  return true;
}

void SdlAudio::closeSound(SoundId id) {
  auto it = chunks_.find(id);
  if (it == chunks_.end()) return;
  {
    Halting h;  // freeing halts any channel still on it
    Mix_FreeChunk(it->second);
  }
  chunks_.erase(it);
}

bool SdlAudio::startChannel(int channel, SoundId id, int loops, double fadeInMs, std::uint64_t serial) {
  auto it = chunks_.find(id);
  if (it == chunks_.end()) return false;
  // Stored before the start, so an end the audio thread reports carries this play's serial.
  serials_[channel - 1].store(serial);
  // Starting on a busy channel ends the old sound within the call. Its serial is already
  // overwritten, so without this guard that end would be queued as the new play's.
  Halting h;
  int got = fadeInMs > 0 ? Mix_FadeInChannel(channel - 1, it->second, loops, static_cast<int>(fadeInMs))
                         : Mix_PlayChannel(channel - 1, it->second, loops);
  if (got < 0) {
    print("audio:", Mix_GetError());
    serials_[channel - 1].store(0);
    return false;
  }
  return true;
}

void SdlAudio::haltChannel(int channel) {
  // Cleared before the halt, so a natural end arriving in between carries 0 instead of the stopped
  // play's serial.
  serials_[channel - 1].store(0);
  Halting h;
  Mix_HaltChannel(channel - 1);
}

void SdlAudio::holdChannel(int channel) { Mix_Pause(channel - 1); }

void SdlAudio::releaseChannel(int channel) { Mix_Resume(channel - 1); }

void SdlAudio::applyVolume(int channel, double v) {
  Mix_Volume(channel - 1, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudio::collectEnds(double) {
  std::vector<Ended> ended;
  {
    std::lock_guard lock(endedMutex_);
    // Swapping lets soundEnded run with the lock released, so the audio thread does not wait for
    // it. An end queued meanwhile is left for the next call.
    ended.swap(ended_);
  }
  for (const Ended& e : ended) soundEnded(e.channel, e.serial);
}

}  // namespace pf
