/*
 * Helpers for screens that go through the engine's scene manager and audio system. They keep no
 * state, and the interface language is read afresh from the settings at each call.
 */
#include "scenes/screenkit.h"

#include "core/booksystem/config.h"
#include "platform/audio.h"
#include "platform/scenemanager.h"
#include "util/localize.h"

namespace nolu::screens {

std::string interfaceLanguage() { return gConfig ? gConfig->getLanguage() : std::string("en"); }

void useInterfaceLanguage() {
  _().setLanguage(interfaceLanguage());
}

void removePreviousScreen(const pf::Scene& self) {
  auto& sm = pf::engine().scenes();
  const std::string prev = sm.previousName();
  // Nothing is removed when the previous name is this screen or the current one, as that would
  // take away the scene in use.
  if (!prev.empty() && prev != self.sceneName && prev != sm.currentName()) sm.removeScene(prev);
}

void goTo(const std::string& name, double fadeMs, pf::Value params) {
  pf::SceneOptions opts;
  opts.effect = fadeMs > 0 ? "fade" : "";
  opts.time = fadeMs;
  opts.params = std::move(params);
  pf::engine().scenes().gotoScene(name, opts);
}

int playOnce(const std::string& file) {
  pf::AudioSystem* audio = pf::hasEngine() ? pf::engine().audio() : nullptr;
  if (!audio) return 0;
  const pf::SoundId id = audio->load(file, pf::BaseDir::Resource);
  if (!id) return 0;
  pf::PlayOptions opts;
  opts.onComplete = [audio, id](int, bool) { audio->release(id); };
  const int channel = audio->play(id, opts);
  // Without a channel the sound never completes, so onComplete cannot release it and it is
  // released here.
  if (!channel) audio->release(id);
  return channel;
}

int playPrompt(const std::string& fileName) {
  return playOnce("resource/sound/speech/" + interfaceLanguage() + "/" + fileName);
}

}  // namespace nolu::screens
