#pragma once
// Picture files for tests that only need a size: building reads nothing past the header.
#include <filesystem>
#include <fstream>

namespace nolu::testing {

// A PNG header that the engine's image reader accepts (signature and IHDR with the size).
inline void writePngHeader(const std::filesystem::path& path, int w, int h) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  const unsigned char sig[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  f.write(reinterpret_cast<const char*>(sig), sizeof sig);
  for (int v : {w, h}) {
    const unsigned char b[] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                               static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    f.write(reinterpret_cast<const char*>(b), 4);
  }
  const unsigned char rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0};
  f.write(reinterpret_cast<const char*>(rest), sizeof rest);
}

}  // namespace nolu::testing
