// libFuzzer target for picture headers: any file gives a size of two positive numbers or none,
// and the size check answers without reading past the header.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include <filesystem>

#include "platform/imagesize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("nolu-fuzz-image-" + std::to_string(getpid()))).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const pf::ImageSize s = pf::readImageSize(path);
  if ((s.width == 0) != (s.height == 0) || s.width < 0 || s.height < 0) std::abort();
  (void)pf::pictureTooLarge(path);
  return 0;
}
