// libFuzzer target for the JSON readers of outside files: the bounded reader, particle emitters
// and skeletons take any text and give a value or nothing, within the reader's bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/jsonread.h"
#include "platform/log.h"
#include "platform/particleloader.h"
#include "platform/skeleton.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (pf::setPrintEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto j = pf::parseJson(text, &why, {1 << 20, 16});
  if (!j && why.empty()) std::abort();
  if (j) (void)j->dump();  // a read document can be written again (bounded depth)
  auto emitter = pf::parseEmitterParams(text, "", "fuzz.json", pf::BaseDir::Resource);
  if (emitter && !(emitter->maxParticles >= 0)) std::abort();
  (void)pf::SkeletonData::parse(text, nullptr, "fuzz.json");
  return 0;
}
