// Kept apart from the backend so it can be built and tested without an engine.
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdlaudio.h"
#include "platform/storage.h"
#include "platform/virtualaudio.h"

namespace pf {

std::unique_ptr<AudioSystem> makeSdlAudio() {
  return SdlAudio::create(
      [](const std::string& file, BaseDir dir) { return engine().storage().safePath(file, dir).value_or(""); },
      [] { return hasEngine() ? engine().now() : 0.0; });
}

std::unique_ptr<AudioSystem> makeAudio(bool headless) {
  if (!headless) {
    if (auto a = makeSdlAudio()) return a;
    print("audio: no device, sounds run silent on the engine clock");
  }
  return makeVirtualAudio();
}

}  // namespace pf
