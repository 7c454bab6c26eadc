#pragma once
// Unpacking zip archives from outside: every entry is checked before anything is written, and
// the result appears in its folder only when the whole archive went well.
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct ZipLimits {
  std::uint64_t maxEntries = 20000;
  std::uint64_t maxEntryBytes = 256ull << 20;
  std::uint64_t maxTotalBytes = 1ull << 30;
};

struct UnpackResult {
  bool isError = false;
  std::string error;
  std::vector<std::string> files;  // written, relative to the folder
};

// True for a relative path of plain parts: no absolute path, no drive, no backslash, no "." or
// ".." part, no empty part except a final one (a folder entry), no part over 255 bytes and no
// path over 1024.
bool isSafeEntryPath(const std::string& name);

// Unpacks zipPath into parentDir/folder. The entries are written into a fresh side folder in
// parentDir first; only when all are there does it replace parentDir/folder. When every entry
// lies under "stripPrefix/" that prefix is dropped. Links and other special entries are
// refused, as are paths that leave the folder and sizes over the limits; a refused archive
// leaves parentDir/folder as it was. extraFiles are written beside the entries before the swap.
UnpackResult unpackZipFolder(const std::string& zipPath, const std::string& parentDir, const std::string& folder,
                             const ZipLimits& limits = {}, const std::string& stripPrefix = "",
                             const std::vector<std::pair<std::string, std::string>>& extraFiles = {});

// Clears what an unpack cut short by a crash left in parentDir: its side folders go, and a pack
// that had stepped aside for its replacement takes its own name again.
void removeStaleSideFolders(const std::string& parentDir);

}  // namespace pf
