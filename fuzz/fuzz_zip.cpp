// libFuzzer target for downloaded packs: any archive is unpacked into a folder of its own; it
// either lands whole in that folder or leaves the folder as it was, writes nothing beside it and
// leaves no side folder, and never throws.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/zip.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path base = fs::temp_directory_path() / ("nolu-fuzz-zip-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(base, ec);
  fs::create_directories(base / "parent" / "pack", ec);
  std::ofstream(base / "parent" / "pack" / "old.txt") << "old";
  std::ofstream(base / "a.zip", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  pf::ZipLimits limits;
  limits.maxEntries = 64;
  limits.maxEntryBytes = 1 << 20;
  limits.maxTotalBytes = 4 << 20;
  const auto r = pf::unpackZipFolder((base / "a.zip").string(), (base / "parent").string(), "pack", limits, "pack",
                                     {{".marker", ""}});
  // Only the pack's own folder is in the parent, and nothing new beside the archive.
  for (const auto& e : fs::directory_iterator(base / "parent", ec))
    if (e.path().filename() != "pack") std::abort();
  for (const auto& e : fs::directory_iterator(base, ec))
    if (e.path().filename() != "parent" && e.path().filename() != "a.zip") std::abort();
  if (r.isError && !fs::exists(base / "parent" / "pack" / "old.txt", ec)) std::abort();
  if (!r.isError)
    for (const auto& f : r.files)
      if (!fs::exists(base / "parent" / "pack" / f, ec)) std::abort();
  return 0;
}
