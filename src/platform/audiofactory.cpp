// Kept apart from the mixers so they can be built and tested without an engine.
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/virtualaudio.h"

namespace pf {

std::unique_ptr<AudioSystem> makeVirtualAudio() {
  return std::make_unique<VirtualAudio>(
      [](const std::string& file, BaseDir dir) { return engine().storage().safePath(file, dir).value_or(""); },
      [] { return hasEngine() ? engine().now() : 0.0; });
}

}  // namespace pf
