#pragma once
// Picture sizes read from file headers.
#include <string>

namespace pf {

// Natural pixel size of a PNG or JPEG file, read from its header; {0,0} when unreadable.
struct ImageSize {
  int width = 0, height = 0;
};
ImageSize readImageSize(const std::string& path);

}  // namespace pf
