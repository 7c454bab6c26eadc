#pragma once
// Length of a sound file read from its own headers, without decoding: WAV (RIFF chunks), MP3
// (frame headers, Xing/Info and VBRI tables, the LAME encoder delay and padding) and Ogg
// (Vorbis or Opus, from the last page's granule position).
#include <optional>
#include <string>
#include <string_view>

namespace pf {

enum class SoundFormat { Unknown, Wav, Mp3, Ogg };

// By content, not by file name.
SoundFormat detectSoundFormat(std::string_view bytes);
// Milliseconds, or nothing when the data is not a sound this reader understands.
std::optional<double> soundDurationMs(std::string_view bytes);
// The same for a file; nothing when it cannot be read.
std::optional<double> soundFileDurationMs(const std::string& path);

}  // namespace pf
