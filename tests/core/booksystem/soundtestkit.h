#pragma once
// A fresh engine on temporary folders with the virtual mixer, and tiny silent WAV files made on
// the spot, for the tests of everything that plays sounds.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/virtualaudio.h"
#include "support/tempfolders.h"

namespace nolu::testing {

// 8 kHz, mono, 8-bit silence of the given length.
inline std::string tinyWav(double ms) {
  auto put = [](std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto data = static_cast<std::uint32_t>(ms * 8);
  std::string s = "RIFF";
  put(s, 36 + data, 4);
  s += "WAVEfmt ";
  put(s, 16, 4);
  put(s, 1, 2);     // PCM
  put(s, 1, 2);     // mono
  put(s, 8000, 4);  // rate
  put(s, 8000, 4);  // bytes a second
  put(s, 1, 2);     // block
  put(s, 8, 2);     // bits
  s += "data";
  put(s, data, 4);
  s.append(data, '\x80');
  return s;
}

class AudioEngine : public TempEngine {
 public:
  AudioEngine() { pf::engine().setAudio(pf::makeVirtualAudio()); }
  pf::AudioSystem& audio() const { return *pf::engine().audio(); }
  // Writes a WAV of that length where the storage finds that name; returns the name.
  std::string wav(const std::string& name, double ms, pf::BaseDir where = pf::BaseDir::Resource) const {
    const std::filesystem::path path = pf::engine().storage().pathFor(name, where);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << tinyWav(ms);
    return name;
  }
};

}  // namespace nolu::testing
