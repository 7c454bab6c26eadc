// The action callbacks that play sounds through the sound manager and start code animations.
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/displayobject.h"

namespace nolu {

namespace {
const std::string& param(const ActionRecord& rec, std::size_t i) {
  static const std::string none;
  return i < rec.params.size() ? rec.params[i] : none;
}

// A parameter read as a decimal number; def when absent or not a number ("2x" is not one).
double number(const ActionRecord& rec, std::size_t i, double def = 0) { return numberParamOr(rec.params, i, def); }

// A loop count as the audio facility counts it: -1 forever, else that many more.
int loopCount(const ActionRecord& rec, std::size_t i) {
  return wholeIn(number(rec, i), -1, static_cast<int>(booklimits::kMaxRepeatCount));
}

// A callback that only needs the manager; nothing happens before start-up made it.
template <class F>
ActionCallback sound(F f) {
  return [f](TriggersManager&, TriggerSource*, const ActionRecord& rec, const pf::Event*) {
    if (gSoundManager) f(*gSoundManager, rec);
  };
}

ActionCallback codeAnimation(const char* type) {
  return [type](TriggersManager&, TriggerSource* item, const ActionRecord& rec, const pf::Event*) {
    if (!gCodeAnimationsManager || !item || !item->pDisplayGroup) return;
    gCodeAnimationsManager->addAnimation(item->pDisplayGroup, type, rec.params);
  };
}
}  // namespace

void registerSoundCallbacks() {
  auto& t = actionCallbacks();
  t["playMusic"] = sound([](SoundManager& sm, const ActionRecord& r) { sm.playMusic(param(r, 0), loopCount(r, 1)); });
  t["stopMusic"] = sound([](SoundManager& sm, const ActionRecord&) { sm.stopMusic(); });
  t["pauseMusic"] = sound([](SoundManager& sm, const ActionRecord&) { sm.pauseMusic(); });
  t["resumeMusic"] = sound([](SoundManager& sm, const ActionRecord&) { sm.resumeMusic(); });
  t["playAmbience"] = sound([](SoundManager& sm, const ActionRecord& r) { sm.playAmbience(param(r, 0)); });
  t["stopAmbience"] = sound([](SoundManager& sm, const ActionRecord&) { sm.stopAmbience(); });
  t["pauseAmbience"] = sound([](SoundManager& sm, const ActionRecord&) { sm.pauseAmbience(); });
  t["resumeAmbience"] = sound([](SoundManager& sm, const ActionRecord&) { sm.resumeAmbience(); });
  t["playFX"] = sound([](SoundManager& sm, const ActionRecord& r) {
    sm.playFX(param(r, 0), loopCount(r, 1), number(r, 2) == 1 ? 1 : 0);
  });
  t["stopFX"] = sound([](SoundManager& sm, const ActionRecord&) { sm.stopFX(); });
  t["playVoiceOff"] = sound([](SoundManager& sm, const ActionRecord& r) { sm.playVoiceOff(param(r, 0)); });
  t["playVoiceOffSequence"] = sound([](SoundManager& sm, const ActionRecord& r) { sm.playVoiceOffSequence(r.params); });
  t["stopVoiceOff"] = sound([](SoundManager& sm, const ActionRecord&) { sm.stopVoiceOff(); });
  t["pauseVoiceOff"] = sound([](SoundManager& sm, const ActionRecord&) { sm.pauseVoiceOff(); });
  t["resumeVoiceOff"] = sound([](SoundManager& sm, const ActionRecord&) { sm.resumeVoiceOff(); });
  t["ticker"] = codeAnimation("ticker");
  t["thunder"] = codeAnimation("thunder");
  t["float"] = codeAnimation("float");
}

}  // namespace nolu
