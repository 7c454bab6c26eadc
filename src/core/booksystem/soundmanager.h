#pragma once
// The book scenes' sounds: ambience, music, narration (voice-off) and effects, each kind on a
// reserved audio channel of its own, and the sounds a scene preloads under ids.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

namespace nolu {

// Where the manager reads the user's switches and language; start-up points these at the
// settings. Unset hooks mean music on, voice on and the language "en".
struct SoundSettingsHooks {
  std::function<bool()> musicOn;
  std::function<bool()> voiceOn;
  std::function<std::string()> language;
};

class SoundManager {
 public:
  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Channel volumes, and channels 1..4 kept away from plays without a channel number.
  void init();
  void setSettingsHooks(SoundSettingsHooks hooks) { hooks_ = std::move(hooks); }

  // Loads the sound under the id, replacing (and releasing) what was kept there. Without a base
  // directory, the open book's (the resource folder when no book is open).
  void preload(const std::string& id, const std::string& file, std::optional<pf::BaseDir> dir = std::nullopt);
  pf::SoundId getHandlerById(const std::string& id) const;  // 0 when unknown
  std::vector<std::string> getLoadedSounds() const;
  // Length of a preloaded sound in ms; 0 when unknown.
  double getDuration(const std::string& id) const;

  // force 1: on channel 4 and only while it is silent; otherwise on a free channel above 4.
  void playFX(const std::string& id, int loops = 0, int force = 0);
  void stopFX();
  void pauseFX();

  void playAmbience(const std::string& id);
  void stopAmbience();
  void pauseAmbience();
  void resumeAmbience();

  // While music plays it fades out over 500 ms and the new one starts 600 ms after the call.
  void playMusic(const std::string& id, int loops = 0);
  void stopMusic();
  void pauseMusic();
  void resumeMusic();
  bool musicRestartPending() const;

  // Without force a narration already playing is not interrupted.
  void playVoiceOff(const std::string& id, bool force = false);
  void stopVoiceOff();
  void pauseVoiceOff();
  void resumeVoiceOff();
  void playVoiceOffSequence(const std::vector<std::string>& ids);
  // One step of the sequence; completed is the report of the sound that just ended (none for
  // the first step).
  void nextVoiceOff(std::optional<bool> completed = std::nullopt);
  // Plays folder + language + "/" + file from the resource folder on the voice channel, ignoring
  // the voice switch. With force false it gives way (false) to a narration already playing;
  // false as well when the file cannot be loaded.
  bool directPlayVoiceOff(const std::string& file, const std::string& folder = "resource/speech/",
                          bool force = true, std::optional<std::string> language = std::nullopt);

  // Stops the channel, then plays the sound there with the volume and repeats, honouring the
  // switches. The sound, or 0 for an unknown id.
  pf::SoundId forcePlaySound(const std::string& id, int channel, int loops, double volume);
  void pauseAll();
  // Stops every channel, releases every loaded sound and forgets the ids.
  void destroy();

  static constexpr int pAmbienceChannel = 1;
  static constexpr int pMusicChannel = 2;
  static constexpr int pVoiceOffChannel = 3;
  static constexpr int pFXChannel = 4;
  double pAmbienceVolume = 0.05;
  double pMusicVolume = 0.1;
  double pVoiceOffVolume = 1;

  std::map<std::string, pf::SoundId> pHandlers;
  struct VoiceOffSequence {
    std::vector<std::string> ids;
    std::size_t pIndex = 0;  // 1-based position of the sound playing; 0 before the first
  };
  std::optional<VoiceOffSequence> pVoiceOffSequence;

 private:
  bool musicOn() const { return !hooks_.musicOn || hooks_.musicOn(); }
  bool voiceOn() const { return !hooks_.voiceOn || hooks_.voiceOn(); }
  void cancelMusicRestart();
  void releaseDirectVoice();

  SoundSettingsHooks hooks_;
  pf::TimerId musicTimer_ = 0;  // held by scope
  pf::Scope scope;  // the music restart, and guards on the completion reports of its sounds
  pf::SoundId directVoice_ = 0;  // loaded by directPlayVoiceOff, released when done
};

// Made by start-up; null until then (callers do nothing while it is null).
extern SoundManager* gSoundManager;

// The action callbacks that play sounds through the manager and start code animations, into
// the callback table.
void registerSoundCallbacks();

}  // namespace nolu
