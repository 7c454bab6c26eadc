// libFuzzer target for the sound-length readers: sound files come from books anyone can make,
// so any input must give a finite, non-negative length or nothing, without reading out of bounds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/soundfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto ms = pf::soundDurationMs(bytes)) {
    if (!std::isfinite(*ms) || *ms < 0) std::abort();
  }
  return 0;
}
