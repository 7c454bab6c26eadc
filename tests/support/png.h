#pragma once
// The one PNG writer of the test fixtures: real, small, uncompressed (stored deflate) RGBA
// pictures that every reader of the app and SDL_image load, and a header-only form for the
// tests that only need a size.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace nolu::testing {

struct Rgba {
  std::uint8_t r, g, b, a;
};

namespace pngdetail {
inline std::uint32_t crc(const std::string& bytes, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) c = table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}
inline void be32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void chunk(std::string& out, const char* type, const std::string& body) {
  be32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t start = out.size();
  out += type;
  out += body;
  be32(out, crc(out, start));
}
inline std::string ihdr(int w, int h) {
  std::string b;
  be32(b, static_cast<std::uint32_t>(w));
  be32(b, static_cast<std::uint32_t>(h));
  b += std::string{8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, no filter, no interlace
  return b;
}
inline const std::string kSignature = "\x89PNG\r\n\x1a\n";
}  // namespace pngdetail

// The bytes of a w x h RGBA picture whose pixel (x, y) is px(x, y).
inline std::string pngBytes(int w, int h, const std::function<Rgba(int, int)>& px) {
  using namespace pngdetail;
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < w; ++x) {
      const Rgba c = px(x, y);
      raw += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b), static_cast<char>(c.a)};
    }
  }
  std::string z = "\x78\x01";  // zlib header: deflate, no dictionary
  std::size_t pos = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
    const bool last = pos + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
          static_cast<char>((~n >> 8) & 0xFF)};
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;  // adler-32 of the raw rows
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  be32(z, (b << 16) | a);
  std::string out = kSignature;
  chunk(out, "IHDR", ihdr(w, h));
  chunk(out, "IDAT", z);
  chunk(out, "IEND", "");
  return out;
}

inline void writePng(const std::filesystem::path& path, int w, int h, const std::function<Rgba(int, int)>& px) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << pngBytes(w, h, px);
}

inline void solidPng(const std::filesystem::path& path, int w, int h, Rgba c = {255, 255, 255, 255}) {
  writePng(path, w, h, [c](int, int) { return c; });
}

// Only the signature and the header chunk: enough for the readers of picture sizes, and cheap
// at any size.
inline std::string pngHeaderBytes(int w, int h) {
  std::string out = pngdetail::kSignature;
  pngdetail::chunk(out, "IHDR", pngdetail::ihdr(w, h));
  return out;
}
inline void writePngHeader(const std::filesystem::path& path, int w, int h) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << pngHeaderBytes(w, h);
}

}  // namespace nolu::testing
