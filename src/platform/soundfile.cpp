/*
 * Works out how long a sound plays by recognising its container from the bytes and walking that
 * container's headers. A file is read whole into memory, its format is detected, and one of three
 * readers (WAV, Ogg, MP3) runs over the same view of the bytes; the readers share no state and
 * give nullopt when a header they need is absent. The integer helpers do no bounds checking, so a
 * reader must prove the range before calling them, while the tag test checks its own range and can
 * take any offset computed from file data.
 */
#include "platform/soundfile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace pf {
namespace {

using Bytes = std::string_view;

// The cast stops sign extension where char is signed: byte 0xFF must give 255, not 0xFFFFFFFF, or
// the shifts and ORs built on it would be spoiled.
std::uint32_t u8at(Bytes b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
std::uint32_t le16(Bytes b, std::size_t i) { return u8at(b, i) | u8at(b, i + 1) << 8; }
std::uint32_t le32(Bytes b, std::size_t i) { return le16(b, i) | le16(b, i + 2) << 16; }
// Both halves are widened before the shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t le64(Bytes b, std::size_t i) {
  return static_cast<std::uint64_t>(le32(b, i)) | static_cast<std::uint64_t>(le32(b, i + 4)) << 32;
}
std::uint32_t be32(Bytes b, std::size_t i) {
  return u8at(b, i) << 24 | u8at(b, i + 1) << 16 | u8at(b, i + 2) << 8 | u8at(b, i + 3);
}
// False when the tag would run past the end; that test comes first because substr throws on a
// start beyond the view.
bool tagAt(Bytes b, std::size_t i, std::string_view tag) {
  return i + tag.size() <= b.size() && b.substr(i, tag.size()) == tag;
}

// ---- WAV ----
std::optional<double> wavDuration(Bytes b) {
  if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) return std::nullopt;
  std::uint32_t formatTag = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
  std::uint64_t dataSize = 0, factSamples = 0;
  bool haveFmt = false, haveData = false, haveFact = false;
  std::size_t pos = 12;
  // A chunk is a four-byte tag, a little-endian size and a body. Chunks may come in any order, so
  // values are collected first and judged after the loop.
  while (pos + 8 <= b.size()) {
    std::uint64_t size = le32(b, pos + 4);
    std::size_t body = pos + 8;
    std::uint64_t avail = b.size() - body;
    if (tagAt(b, pos, "fmt ") && size >= 16 && avail >= 16) {
      formatTag = le16(b, body);
      channels = le16(b, body + 2);
      rate = le32(b, body + 4);
      byteRate = le32(b, body + 8);
      blockAlign = le16(b, body + 12);
      bits = le16(b, body + 14);
      haveFmt = true;
    } else if (tagAt(b, pos, "fact") && size >= 4 && avail >= 4) {
      factSamples = le32(b, body);
      haveFact = true;
    } else if (tagAt(b, pos, "data")) {
      // A streamed file may leave the size unset or too large: what is there is what plays.
      dataSize = size > avail ? avail : size;
      haveData = true;
      if (size > avail) break;
    }
    if (size > avail) break;
    // RIFF bodies are padded to an even length: a size of 5 advances 6 bytes. Sizes larger than
    // the remaining bytes have already left the loop, so pos cannot wrap round.
    pos = body + static_cast<std::size_t>(size) + (size & 1);
  }
  if (!haveFmt || !haveData || rate == 0) return std::nullopt;
  // PCM, float, A-law, mu-law and extensible data are timed by byte rate. For other encodings the
  // fact chunk's sample count is preferred: 44100 samples at 22050 Hz give 2000 ms.
  bool plain = formatTag == 1 || formatTag == 3 || formatTag == 6 || formatTag == 7 || formatTag == 0xFFFE;
  if (!plain && haveFact) return factSamples * 1000.0 / rate;
  // Rebuilds a zero byte rate from the block size, or from channels and bits rounded up to whole
  // bytes: 16-bit stereo at 44100 Hz gives 44100 * 4 = 176400.
  if (byteRate == 0) byteRate = rate * (blockAlign ? blockAlign : channels * ((bits + 7) / 8));
  if (byteRate == 0) return std::nullopt;
  return dataSize * 1000.0 / byteRate;
}

// ---- MP3 ----
struct Mp3Frame {
  int version = 0;  // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
  int layer = 0;    // 1..3
  int sampleRate = 0;
  bool mono = false;
  int samples = 0;
  std::size_t length = 0;
};

// Decodes a four-byte frame header at i, rejecting reserved values and the free-format bit rate,
// whose length cannot be looked up. Use f only when this returns true: the last check comes after
// f is filled.
bool parseMp3Header(Bytes b, std::size_t i, Mp3Frame& f) {
  if (i + 4 > b.size()) return false;
  std::uint32_t b1 = u8at(b, i + 1), b2 = u8at(b, i + 2), b3 = u8at(b, i + 3);
  if (u8at(b, i) != 0xFF || (b1 & 0xE0) != 0xE0) return false;
  std::uint32_t ver = (b1 >> 3) & 3, lay = (b1 >> 1) & 3, br = b2 >> 4, sr = (b2 >> 2) & 3;
  if (ver == 1 || lay == 0 || br == 0 || br == 15 || sr == 3) return false;
  // Kilobits per second, indexed by MPEG-1 or later, layer minus one, and the header's bit rate
  // index.
  static const int kBitrates[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  f.version = ver == 3 ? 0 : ver == 2 ? 1 : 2;
  f.layer = 4 - static_cast<int>(lay);
  f.sampleRate = kRates[f.version][sr];
  f.mono = (b3 >> 6) == 3;
  int kbps = kBitrates[f.version == 0 ? 0 : 1][f.layer - 1][br];
  std::size_t pad = (b2 >> 1) & 1;
  if (f.layer == 1) {
    f.samples = 384;
    f.length = (12 * kbps * 1000 / f.sampleRate + pad) * 4;
  } else {
    f.samples = (f.layer == 3 && f.version != 0) ? 576 : 1152;
    // MPEG-1 Layer III at 128 kbps and 44100 Hz: 144 * 128000 / 44100 truncates to 417 bytes, or
    // 418 with padding.
    f.length = static_cast<std::size_t>(f.samples / 8 * kbps * 1000 / f.sampleRate) + pad;
  }
  // A positive length also guarantees that the frame-counting loop moves forward.
  return f.length > 4;
}

// Bit rate and channel mode are left out because they may change between frames of one stream.
bool sameStream(const Mp3Frame& a, const Mp3Frame& b) {
  return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// A header counts when the frame after it is one of the same stream, or it reaches the end.
bool frameAt(Bytes b, std::size_t i, Mp3Frame& f) {
  if (!parseMp3Header(b, i, f)) return false;
  std::size_t next = i + f.length;
  // With no room for another header, the frame may overrun the end by half its length, so a
  // cut-off last frame still counts: 417 bytes may overrun by up to 208.
  if (next + 4 > b.size()) return next <= b.size() + f.length / 2;
  Mp3Frame g;
  return parseMp3Header(b, next, g) && sameStream(f, g);
}

// Skips consecutive ID3v2 tags. The size holds seven bits per byte and excludes the ten-byte
// header: bytes 0, 0, 2, 1 mean 257, so the tag ends at 267, plus 10 if a footer is flagged. The
// result may lie past the end; searches from there find no frame.
std::size_t skipId3v2(Bytes b) {
  std::size_t pos = 0;
  while (pos + 10 <= b.size() && tagAt(b, pos, "ID3")) {
    std::size_t size = (u8at(b, pos + 6) & 0x7F) << 21 | (u8at(b, pos + 7) & 0x7F) << 14 |
                       (u8at(b, pos + 8) & 0x7F) << 7 | (u8at(b, pos + 9) & 0x7F);
    pos += 10 + size + ((u8at(b, pos + 5) & 0x10) ? 10 : 0);
  }
  return pos;
}

// Tries offsets from `from` up to but not including `limit`. On failure `at` is unchanged, but f
// may hold leftovers of a rejected candidate.
bool findFirstFrame(Bytes b, std::size_t from, std::size_t limit, std::size_t& at, Mp3Frame& f) {
  for (std::size_t i = from; i + 4 <= b.size() && i < limit; ++i) {
    if (u8at(b, i) == 0xFF && frameAt(b, i, f)) {
      at = i;
      return true;
    }
  }
  return false;
}

// Frame count from a Xing/Info or VBRI table, with the LAME gapless trim when present.
std::optional<double> mp3TableDuration(Bytes b, std::size_t at, const Mp3Frame& f) {
  // The Xing/Info table follows the four-byte header and the side information, whose size depends
  // on version and channels: offset 36 in MPEG-1 stereo, 21 in mono.
  std::size_t side = f.version == 0 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
  std::size_t x = at + 4 + side;
  if (tagAt(b, x, "Xing") || tagAt(b, x, "Info")) {
    if (x + 8 > b.size()) return std::nullopt;
    std::uint32_t flags = be32(b, x + 4);
    // Bit 0 says that the frame count is present; without it the caller falls back to counting
    // frames.
    if (!(flags & 1) || x + 12 > b.size()) return std::nullopt;
    std::uint64_t frames = be32(b, x + 8);
    if (frames == 0) return std::nullopt;
    // Each flagged optional field pushes the encoder tag further on; with all of them present it
    // starts 120 bytes after the table's own tag.
    std::size_t lame = x + 8 + 4 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    std::int64_t total = static_cast<std::int64_t>(frames * f.samples);
    if ((tagAt(b, lame, "LAME") || tagAt(b, lame, "Lavf") || tagAt(b, lame, "Lavc")) &&
        lame + 24 <= b.size()) {
      // Two 12-bit sample counts share three bytes: 0x24 0x04 0x50 give a delay of 576 and a
      // padding of 1104. They are subtracted only if something remains to play.
      std::int64_t delay = u8at(b, lame + 21) << 4 | u8at(b, lame + 22) >> 4;
      std::int64_t padding = (u8at(b, lame + 22) & 0x0F) << 8 | u8at(b, lame + 23);
      if (delay + padding < total) total -= delay + padding;
    }
    return total * 1000.0 / f.sampleRate;
  }
  // A VBRI table sits 32 bytes after the header whatever the channel mode.
  std::size_t v = at + 4 + 32;
  if (tagAt(b, v, "VBRI") && v + 18 <= b.size()) {
    std::uint64_t frames = be32(b, v + 14);
    if (frames > 0) return frames * f.samples * 1000.0 / f.sampleRate;
  }
  return std::nullopt;
}

// Trusts a table in the first frame if it gives a count, else adds up samples frame by frame: 100
// frames of 1152 at 44100 Hz give about 2612 ms.
std::optional<double> mp3Duration(Bytes b) {
  std::size_t start = skipId3v2(b);
  std::size_t at = 0;
  Mp3Frame first;
  if (!findFirstFrame(b, start, b.size(), at, first)) return std::nullopt;
  if (auto d = mp3TableDuration(b, at, first)) return d;
  // No table: count the frames (constant bit rate, or a variable one without a header).
  std::uint64_t samples = 0;
  std::size_t pos = at;
  while (pos + 4 <= b.size()) {
    Mp3Frame f;
    if (parseMp3Header(b, pos, f) && sameStream(f, first)) {
      samples += f.samples;
      pos += f.length;
      continue;
    }
    // Trailing tags end the audio. Other junk is skipped by searching for the next frame, and
    // counting stops if that belongs to a different stream.
    if (tagAt(b, pos, "TAG") || tagAt(b, pos, "APETAGEX") || tagAt(b, pos, "LYRICS")) break;
    std::size_t next = 0;
    if (!findFirstFrame(b, pos + 1, b.size(), next, f) || !sameStream(f, first)) break;
    pos = next;
  }
  return samples * 1000.0 / first.sampleRate;
}

// A leading ID3v2 tag is enough; otherwise a confirmed frame must start in the first 64 KB, which
// bounds the search on unrelated data.
bool looksLikeMp3(Bytes b) {
  std::size_t start = skipId3v2(b);
  if (start > 0) return true;
  std::size_t at = 0;
  Mp3Frame f;
  return findFirstFrame(b, 0, 64 * 1024, at, f);
}

// ---- Ogg ----
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};

std::optional<double> oggDuration(Bytes b) {
  if (b.size() < 28 || !tagAt(b, 0, "OggS")) return std::nullopt;
  std::uint32_t serial = le32(b, 14);
  std::size_t nseg = u8at(b, 26);
  // The first packet begins after the 27-byte page header and its segment table, which has one
  // byte per segment.
  std::size_t packet = 27 + nseg;
  double rate = 0;
  std::uint64_t preSkip = 0;
  if (tagAt(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
    rate = le32(b, packet + 12);
  } else if (tagAt(b, packet, "OpusHead") && packet + 12 <= b.size()) {
    rate = 48000;  // Opus positions count at 48 kHz whatever the input rate
    // Pre-skip samples are decoded but not played, so they come off the end position: (96312 -
    // 312) / 48000 is 2000 ms.
    preSkip = le16(b, packet + 10);
  }
  if (rate <= 0) return std::nullopt;
  // Searches backwards from the last offset where a page header fits. The index is unsigned, so
  // zero is tested before the decrement.
  for (std::size_t i = b.size() >= 27 ? b.size() - 27 : 0;; --i) {
    if (tagAt(b, i, "OggS") && le32(b, i + 14) == serial) {
      std::uint64_t granule = le64(b, i + 6);
      // An all-ones granule means no packet ends on that page, so the search goes on to an earlier
      // one.
      if (granule != kNoGranule) return (granule > preSkip ? granule - preSkip : 0) * 1000.0 / rate;
    }
    if (i == 0) break;
  }
  return std::nullopt;
}

}  // namespace

// The MP3 test comes last because it searches for a pattern, while the other two are fixed tags at
// the start.
SoundFormat detectSoundFormat(std::string_view bytes) {
  if (tagAt(bytes, 0, "RIFF") && tagAt(bytes, 8, "WAVE")) return SoundFormat::Wav;
  if (tagAt(bytes, 0, "OggS")) return SoundFormat::Ogg;
  if (looksLikeMp3(bytes)) return SoundFormat::Mp3;
  return SoundFormat::Unknown;
}

std::optional<double> soundDurationMs(std::string_view bytes) {
  switch (detectSoundFormat(bytes)) {
    case SoundFormat::Wav: return wavDuration(bytes);
    case SoundFormat::Ogg: return oggDuration(bytes);
    case SoundFormat::Mp3: return mp3Duration(bytes);
    case SoundFormat::Unknown: break;
  }
  return std::nullopt;
}

std::optional<double> soundFileDurationMs(const std::string& path) {
  // A folder opens as a stream on Linux and then throws on the first read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream data;
  data << in.rdbuf();
  // An empty file is not a read error: it leaves an empty string, which is detected as Unknown and
  // gives nullopt.
  if (in.bad()) return std::nullopt;
  return soundDurationMs(data.str());
}

}  // namespace pf
