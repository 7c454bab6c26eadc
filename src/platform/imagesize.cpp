/*
 * Finds a picture's pixel size from the leading bytes of a PNG or by walking a JPEG's segments,
 * without decoding it. The size limit check builds on that result, and since an unreadable file
 * yields 0 by 0, it passes the check.
 */
#include "platform/imagesize.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace pf {

// ---------------------------------------------------------------- image headers

ImageSize readImageSize(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  unsigned char h[32] = {};
  f.read(reinterpret_cast<char*>(h), sizeof h);
  const auto got = f.gcount();
  auto be32 = [](const unsigned char* p) {
    return static_cast<int>((std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
  };
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (got >= 24 && std::equal(png, png + 8, h)) {
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return {};
    int w = be32(h + 16), hh = be32(h + 20);
    // A PNG side with its top bit set turns negative in be32 and is refused here along with zero.
    if (w <= 0 || hh <= 0) return {};
    return {w, hh};
  }
  if (got >= 4 && h[0] == 0xFF && h[1] == 0xD8) {
    // A file shorter than 32 bytes left the stream in a failed state, in which seeking would do
    // nothing.
    f.clear();
    f.seekg(2);
    while (f) {
      int c = f.get();
      if (c != 0xFF) return {};
      int marker = f.get();
      while (marker == 0xFF) marker = f.get();
      if (marker < 0) return {};
      // These markers stand alone, with no length field to read.
      if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
      if (marker == 0xD9 || marker == 0xDA) return {};  // end or scan data before any frame header
      unsigned char len[2];
      if (!f.read(reinterpret_cast<char*>(len), 2)) return {};
      const int segLen = (len[0] << 8) | len[1];
      if (segLen < 2) return {};
      // C4, C8 and CC lie inside the frame header range but are not frame headers, so their
      // segments are skipped.
      const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        unsigned char s[5];
        if (!f.read(reinterpret_cast<char*>(s), 5)) return {};
        // s[0] is the sample precision; height comes before width.
        int hh = (s[1] << 8) | s[2], w = (s[3] << 8) | s[4];
        if (w <= 0 || hh <= 0) return {};
        return {w, hh};
      }
      // The length counts its own two bytes, already read: a segment of 16 leaves 14 to skip.
      f.seekg(segLen - 2, std::ios::cur);
    }
  }
  return {};
}

std::string pictureTooLarge(const std::string& path) {
  const ImageSize s = readImageSize(path);
  // Both limits matter: 4096 x 4096 fits each side but has 16,777,216 pixels and is refused, while
  // 4000 x 4000 is exactly at the limit and passes.
  if (s.width <= kMaxPictureSide && s.height <= kMaxPictureSide &&
      static_cast<long long>(s.width) * s.height <= kMaxPicturePixels)
    return {};
  return std::to_string(s.width) + " x " + std::to_string(s.height) + " pixels: over " +
         std::to_string(kMaxPictureSide) + " a side or " + std::to_string(kMaxPicturePixels / 1'000'000) +
         " megapixels";
}

}  // namespace pf
