#pragma once
// Picture sizes read from file headers.
#include <string>

namespace pf {

// Natural pixel size of a PNG or JPEG file, read from its header; {0,0} when unreadable.
struct ImageSize {
  int width = 0, height = 0;
};
ImageSize readImageSize(const std::string& path);

// The largest picture the app decodes: a header may declare any size, and decoding allocates
// what it declares before reading a pixel. Nothing the screen shows needs more.
constexpr int kMaxPictureSide = 4096;
constexpr long long kMaxPicturePixels = 16'000'000;

// Why a picture of the file at path is not decoded ("20000 x 20000 pixels: over ..."), or empty
// when it may be (an unreadable header is left to the decoder, which refuses it).
std::string pictureTooLarge(const std::string& path);

}  // namespace pf
