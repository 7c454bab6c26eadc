/*
 * Turns sound ids into playback on fixed channels for ambience, music, narration and effects.
 * Sounds are first loaded under an id by preload; the play methods look the id up and mostly go
 * through forcePlaySound, which clears the channel and applies the user's switches. Music changes
 * wait on a timer, while narration sequences advance through the completion reports of their own
 * sounds. Narration played straight from a file bypasses the id table and is tracked separately,
 * so that it can be released once it ends.
 */
#include "core/booksystem/soundmanager.h"

#include "core/booksystem/bookmanager.h"
#include "platform/log.h"

namespace nolu {

SoundManager* gSoundManager = nullptr;

namespace {
// Looked up afresh on each use rather than kept, so a missing engine or audio system turns the
// callers into no-ops.
pf::AudioSystem* audio() { return pf::hasEngine() ? pf::engine().audio() : nullptr; }
}  // namespace

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
  // The mixer's completion reports can come after the manager is gone: they are guarded.
  scope.clear();
}

void SoundManager::init() {
  auto* a = audio();
  if (!a) return;
  a->setVolume(pAmbienceChannel, pAmbienceVolume);
  a->setVolume(pMusicChannel, pMusicVolume);
  a->setVolume(pVoiceOffChannel, pVoiceOffVolume);
  a->reserveChannels(pFXChannel);
}

// ---------------------------------------------------------------- sounds by id

void SoundManager::preload(const std::string& id, const std::string& file, std::optional<pf::BaseDir> dir) {
  auto* a = audio();
  if (!a) return;
  const pf::BaseDir base = dir ? *dir : (gBookManager ? gBookManager->pBasePath : pf::BaseDir::Resource);
  // The old sound goes before the new one is loaded, so a failed load leaves the id unknown
  // instead of still naming the earlier sound.
  if (auto it = pHandlers.find(id); it != pHandlers.end()) {
    a->release(it->second);
    pHandlers.erase(it);
  }
  if (pf::SoundId s = a->load(file, base)) pHandlers[id] = s;
}

pf::SoundId SoundManager::getHandlerById(const std::string& id) const {
  auto it = pHandlers.find(id);
  return it == pHandlers.end() ? 0 : it->second;
}

std::vector<std::string> SoundManager::getLoadedSounds() const {
  std::vector<std::string> ids;
  ids.reserve(pHandlers.size());
  for (const auto& [id, s] : pHandlers) ids.push_back(id);
  return ids;
}

double SoundManager::getDuration(const std::string& id) const {
  auto* a = audio();
  pf::SoundId s = getHandlerById(id);
  return a && s ? a->duration(s) : 0;
}

pf::SoundId SoundManager::forcePlaySound(const std::string& id, int channel, int loops, double volume) {
  auto* a = audio();
  if (!a) return 0;
  // Stopping comes before the lookup: an unknown id still silences the channel.
  if (a->isActive(channel)) a->stop(channel);
  pf::SoundId s = getHandlerById(id);
  if (!s) return 0;
  a->setVolume(channel, volume);
  pf::PlayOptions opts;
  opts.channel = channel;
  opts.loops = loops;
  a->play(s, opts);
  // A switched-off kind starts paused, so that switching it on later can resume it.
  if (!musicOn() && a->isPlaying(pMusicChannel)) a->pause(pMusicChannel);
  // Both switches are checked whichever channel was just started, so starting ambience also pauses
  // music that is still playing with its switch off.
  if (!voiceOn() && a->isPlaying(pVoiceOffChannel)) a->pause(pVoiceOffChannel);
  return s;
}

// ---------------------------------------------------------------- effects

void SoundManager::playFX(const std::string& id, int loops, int force) {
  auto* a = audio();
  pf::SoundId s = getHandlerById(id);
  if (!a || !s) return;
  pf::PlayOptions opts;
  opts.loops = loops;
  if (force == 1) {
    if (a->isPlaying(pFXChannel)) return;
    opts.channel = pFXChannel;
  } else {
    // The first free channel above the reserved ones, even if init was never called.
    for (int c = pFXChannel + 1; c <= pf::AudioSystem::kChannels && !opts.channel; ++c)
      if (!a->isActive(c)) opts.channel = c;
    // With all the channels above the reserved ones active, the effect is dropped rather than
    // cutting off another.
    if (!opts.channel) return;
  }
  a->setVolume(opts.channel, 1);
  a->play(s, opts);
}

void SoundManager::stopFX() {
  if (auto* a = audio(); a && a->isActive(pFXChannel)) a->stop(pFXChannel);
}

void SoundManager::pauseFX() {
  if (auto* a = audio(); a && a->isPlaying(pFXChannel)) a->pause(pFXChannel);
}

// ---------------------------------------------------------------- ambience

void SoundManager::playAmbience(const std::string& id) {
  auto* a = audio();
  if (!a) return;
  a->stop(pAmbienceChannel);
  // The -1 repeats the ambience until something stops or replaces it.
  forcePlaySound(id, pAmbienceChannel, -1, pAmbienceVolume);
}

void SoundManager::stopAmbience() {
  if (auto* a = audio(); a && a->isActive(pAmbienceChannel)) a->stop(pAmbienceChannel);
}

void SoundManager::pauseAmbience() {
  if (auto* a = audio(); a && a->isPlaying(pAmbienceChannel)) a->pause(pAmbienceChannel);
}

// Active but not playing means paused here. Unlike music and voice, ambience has no user switch to
// check first.
void SoundManager::resumeAmbience() {
  if (auto* a = audio(); a && a->isActive(pAmbienceChannel) && !a->isPlaying(pAmbienceChannel))
    a->resume(pAmbienceChannel);
}

// ---------------------------------------------------------------- music

void SoundManager::cancelMusicRestart() {
  scope.cancelTimer(musicTimer_);
  musicTimer_ = 0;
}

bool SoundManager::musicRestartPending() const {
  return musicTimer_ && pf::hasEngine() && pf::engine().timerActive(musicTimer_);
}

void SoundManager::playMusic(const std::string& id, int loops) {
  auto* a = audio();
  if (!a) return;
  // Only the latest request may start: an older pending start would cut it off.
  cancelMusicRestart();
  // Paused music does not count as playing, so it is replaced at once, without a fade.
  if (!a->isPlaying(pMusicChannel)) {
    forcePlaySound(id, pMusicChannel, loops, pMusicVolume);
    return;
  }
  // The new music starts 100 ms after the fade's end (600 - 500). If a second request comes 300 ms
  // after the first and finds the channel still playing, the first start is cancelled and the
  // second one comes at 900 ms.
  a->fadeOut(pMusicChannel, 500);
  // The id is captured by value, because the caller's string may be gone when the timer fires.
  musicTimer_ = scope.performWithDelay(600, [this, id, loops] {
    musicTimer_ = 0;
    forcePlaySound(id, pMusicChannel, loops, pMusicVolume);
  });
}

void SoundManager::stopMusic() {
  // A pending start would bring the music back after the stop.
  cancelMusicRestart();
  if (auto* a = audio(); a && a->isActive(pMusicChannel)) a->stop(pMusicChannel);
}

void SoundManager::pauseMusic() {
  if (auto* a = audio(); a && a->isPlaying(pMusicChannel)) a->pause(pMusicChannel);
}

void SoundManager::resumeMusic() {
  // With the switch off the music stays paused on its channel, where a later call can still resume
  // it.
  if (!musicOn()) return;
  if (auto* a = audio(); a && a->isActive(pMusicChannel) && !a->isPlaying(pMusicChannel)) a->resume(pMusicChannel);
}

// ---------------------------------------------------------------- voice-off

void SoundManager::playVoiceOff(const std::string& id, bool force) {
  auto* a = audio();
  if (!a) return;
  // A paused narration does not hold the channel: it is replaced even without force.
  if (!force && a->isPlaying(pVoiceOffChannel)) return;
  a->stop(pVoiceOffChannel);
  forcePlaySound(id, pVoiceOffChannel, 0, pVoiceOffVolume);
}

void SoundManager::stopVoiceOff() {
  if (auto* a = audio(); a && a->isActive(pVoiceOffChannel)) a->stop(pVoiceOffChannel);
}

void SoundManager::pauseVoiceOff() {
  if (auto* a = audio(); a && a->isPlaying(pVoiceOffChannel)) a->pause(pVoiceOffChannel);
}

void SoundManager::resumeVoiceOff() {
  if (!voiceOn()) return;
  if (auto* a = audio(); a && a->isActive(pVoiceOffChannel) && !a->isPlaying(pVoiceOffChannel))
    a->resume(pVoiceOffChannel);
}

void SoundManager::playVoiceOffSequence(const std::vector<std::string>& ids) {
  auto* a = audio();
  if (!a) return;
  // Stopping reports "not completed" to the chain playing now, which ends it.
  a->stop(pVoiceOffChannel);
  pVoiceOffSequence = VoiceOffSequence{ids, 0};
  nextVoiceOff();
}

// Moves the index on and then plays ids[pIndex - 1]. With three ids the first call makes it 1 and
// plays ids[0]; the report of the third sound makes it 4, which is past the end, and the chain
// stops. An interrupted sound, an unknown id or a switched-off voice ends the chain too, since no
// further sound starts and so no report comes to continue it.
void SoundManager::nextVoiceOff(std::optional<bool> completed) {
  auto* a = audio();
  if (!a || !pVoiceOffSequence || pVoiceOffSequence->ids.empty()) return;
  if (completed && !*completed) return;
  auto& seq = *pVoiceOffSequence;
  ++seq.pIndex;
  if (seq.pIndex > seq.ids.size() || !voiceOn()) return;
  pf::SoundId s = getHandlerById(seq.ids[seq.pIndex - 1]);
  if (!s) return;
  pf::PlayOptions opts;
  opts.channel = pVoiceOffChannel;
  opts.onComplete = scope.guard([this](int, bool done) { nextVoiceOff(done); });
  a->play(s, opts);
}

// Zeroing the id makes a repeated call harmless; the completion report, the next prompt and
// destroy can each get here.
void SoundManager::releaseDirectVoice() {
  if (directVoice_) {
    if (auto* a = audio()) a->release(directVoice_);
  }
  directVoice_ = 0;
}

bool SoundManager::directPlayVoiceOff(const std::string& file, const std::string& folder, bool force,
                                      std::optional<std::string> language) {
  auto* a = audio();
  if (!a) return false;
  if (!force && a->isPlaying(pVoiceOffChannel)) return false;
  // Stopped before its sound is released, so that a sound still in use by the channel is not let
  // go.
  a->stop(pVoiceOffChannel);
  releaseDirectVoice();
  const std::string lang = language ? *language : (hooks_.language ? hooks_.language() : std::string("en"));
  // With the default folder, language "en" and file "a.mp3" this loads "resource/speech/en/a.mp3".
  pf::SoundId s = a->load(folder + lang + "/" + file, pf::BaseDir::Resource);
  if (!s) return false;  // nothing plays: do not claim the channel
  directVoice_ = s;
  pf::PlayOptions opts;
  opts.channel = pVoiceOffChannel;
  // Each prompt is loaded afresh; it is let go as soon as it is over.
  opts.onComplete = scope.guard([this, s](int, bool) {
    // A late report from an earlier prompt must not release the one that has since taken its
    // place.
    if (directVoice_ == s) releaseDirectVoice();
  });
  a->play(s, opts);
  return true;
}

// ---------------------------------------------------------------- all

void SoundManager::pauseAll() {
  pauseMusic();
  pauseAmbience();
  pauseVoiceOff();
  pauseFX();
}

// The order matters: the timer and the sequence go first so that neither can start another sound,
// then the channels stop, and only then are the sounds released. Clearing the table last keeps
// released sounds from being found by id.
void SoundManager::destroy() {
  cancelMusicRestart();
  pVoiceOffSequence.reset();
  auto* a = audio();
  if (a) {
    a->stop(0);
    for (const auto& [id, s] : pHandlers) a->release(s);
  }
  releaseDirectVoice();
  pHandlers.clear();
}

}  // namespace nolu
