/*
 * Unpacks an archive in two passes: the first checks names, kinds and sizes, the second writes
 * into a side folder next to the destination. Renames then swap it in, so a failure while
 * unpacking leaves the installed folder as it was. Failures come back as a result with isError
 * set. removeStaleSideFolders clears up after a crash by reading the side folders' names, so it
 * must keep to the format sideName writes, and must not run during an unpack in the same parent.
 */
#include "platform/zip.h"

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace pf {

namespace fs = std::filesystem;

// Judges the text of a name alone, without looking at the disk. "a/b.png" passes; "/a", "../b",
// "a//b" and "a/./b" do not.
bool isSafeEntryPath(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  // C calls stop at a zero byte, so the file made would not have the name that was checked.
  if (name.find('\0') != std::string::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // "C:..."
  if (name.size() > 1024) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    auto end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    const bool last = end == name.size();
    // A trailing slash marks a folder: "maps/" ends in an empty part at start 5, which is
    // accepted. An empty part before the end means a double slash.
    if (part.empty() && !(last && start > 0)) return false;
    if (part.size() > 255) return false;  // no file system takes a longer name
    if (part == "." || part == "..") return false;
    if (last) break;
    start = end + 1;
  }
  return true;
}

namespace {

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};

UnpackResult fail(const std::string& why) {
  UnpackResult r;
  r.isError = true;
  r.error = why;
  return r;
}

// Gives names like ".unpack-maps-1234"; the random number keeps runs apart.
std::string sideName(const std::string& kind, const std::string& folder) {
  std::random_device rd;
  return "." + kind + "-" + folder + "-" + std::to_string(rd());
}

}  // namespace

UnpackResult unpackZipFolder(const std::string& zipPath, const std::string& parentDir, const std::string& folder,
                             const ZipLimits& limits, const std::string& stripPrefix,
                             const std::vector<std::pair<std::string, std::string>>& extraFiles) {
  // The folder must be a single path part, so even a trailing slash is refused.
  if (!isSafeEntryPath(folder) || folder.find('/') != std::string::npos) return fail("bad folder name " + folder);
  int err = 0;
  std::unique_ptr<zip_t, ZipCloser> z(zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    std::string why = std::string("cannot open archive: ") + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail(why);
  }
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) return fail("too many entries");

  // Every entry is checked before anything is written.
  std::string prefix = stripPrefix.empty() ? "" : stripPrefix + "/";
  // The prefix is stripped from all entries or from none. With "pack", "pack/a.txt" becomes
  // "a.txt", but one entry outside "pack/" leaves every name whole.
  bool allUnderPrefix = !prefix.empty();
  for (zip_int64_t i = 0; i < count && allUnderPrefix; ++i) {
    const char* n = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!n || std::string(n).rfind(prefix, 0) != 0) allUnderPrefix = false;
  }
  if (!allUnderPrefix) prefix.clear();

  struct Entry {
    zip_uint64_t index;
    std::string path;
    bool dir;
    std::uint64_t size;
  };
  std::vector<Entry> entries;
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      return fail("unreadable entry");
    std::string name = st.name;
    if (!isSafeEntryPath(name)) return fail("entry leaves the folder: " + name);
    zip_uint8_t opsys = 0;
    zip_uint32_t attrs = 0;
    if (zip_file_get_external_attributes(z.get(), static_cast<zip_uint64_t>(i), 0, &opsys, &attrs) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
      // Unix archives keep the file mode in the upper 16 bits. A mode without type bits is treated
      // as an ordinary entry.
      const mode_t mode = static_cast<mode_t>(attrs >> 16);
      if ((mode & S_IFMT) != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) return fail("entry is a link or special file: " + name);
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return fail("entry is encrypted: " + name);
    name = name.substr(prefix.size());
    if (name.empty()) continue;  // the stripped folder itself
    const bool dir = name.back() == '/';
    // A size the archive does not give counts as 0, so the entry fails while unpacking as soon as
    // it yields a byte.
    const std::uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (size > limits.maxEntryBytes) return fail("entry too large: " + name);
    total += size;
    if (total > limits.maxTotalBytes) return fail("archive too large");
    entries.push_back({static_cast<zip_uint64_t>(i), name, dir, size});
  }

  std::error_code ec;
  const fs::path parent(parentDir);
  // Placed in the same parent because a rename cannot cross file systems.
  const fs::path side = parent / sideName("unpack", folder);
  fs::remove_all(side, ec);
  // This also fails when the folder already exists, so unpacking starts in a fresh one.
  if (!fs::create_directories(side, ec)) return fail("cannot make " + side.string());
  auto abandon = [&](const std::string& why) {
    std::error_code e2;
    fs::remove_all(side, e2);
    return fail(why);
  };

  UnpackResult result;
  std::uint64_t written = 0;
  std::vector<char> buf(1 << 16);
  for (auto& e : entries) {
    const fs::path target = side / e.path;
    if (e.dir) {
      fs::create_directories(target, ec);
      if (ec) return abandon("cannot make folder " + e.path);
      continue;
    }
    // A file may come before its folder's entry, or the folder may have none.
    fs::create_directories(target.parent_path(), ec);
    if (ec || fs::is_directory(target, ec)) return abandon("cannot write " + e.path);
    zip_file_t* zf = zip_fopen_index(z.get(), e.index, 0);
    if (!zf) return abandon("cannot read " + e.path);
    // When a name comes twice, the later entry replaces the contents of the earlier.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // got counts this entry and written the whole archive; both are checked before a block goes to
    // disk.
    std::uint64_t got = 0;
    bool ok = static_cast<bool>(out);
    for (;;) {
      const zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;
      got += static_cast<std::uint64_t>(n);
      written += static_cast<std::uint64_t>(n);
      // The stored sizes are the archive's word: the bytes themselves are counted too.
      if (got > e.size || got > limits.maxEntryBytes || written > limits.maxTotalBytes) {
        ok = false;
        break;
      }
      out.write(buf.data(), n);
      if (!out) {
        ok = false;
        break;
      }
    }
    zip_fclose(zf);
    out.close();
    // Checked after close, since buffered bytes may fail only then. An entry shorter than its
    // stated size fails too.
    if (!ok || !out || got != e.size) return abandon("cannot unpack " + e.path);
    result.files.push_back(e.path);
  }
  for (auto& [name, text] : extraFiles) {
    if (!isSafeEntryPath(name)) continue;
    const fs::path target = side / name;
    // A file from the archive wins over an extra one of the same name. No folders are made for
    // extras, so theirs must exist already.
    if (fs::exists(target, ec) || ec) continue;
    std::ofstream out(target, std::ios::binary);
    out << text;
    if (!out) return abandon("cannot write " + name);
    result.files.push_back(name);
  }

  // The swap: the old folder steps aside, the new one takes its name, the old one goes.
  const fs::path dest = parent / folder;
  const fs::path old = parent / sideName("old", folder);
  std::error_code statusError;  // a missing folder is no error here
  // symlink_status looks at the name itself, so a link whose target is missing is still moved
  // aside.
  const bool hadOld = fs::exists(fs::symlink_status(dest, statusError));
  if (hadOld) {
    // The old folder has to move first, because a rename does not replace a folder with files in
    // it.
    fs::rename(dest, old, ec);
    if (ec) return abandon("cannot replace " + folder);
  }
  fs::rename(side, dest, ec);
  if (ec) {
    std::error_code e2;
    // Puts the old folder back under its name before the new files are dropped.
    if (hadOld) fs::rename(old, dest, e2);
    return abandon("cannot move " + folder + " into place");
  }
  // An error here does not matter to the result: the new folder is in place, and
  // removeStaleSideFolders can take the rest later.
  if (hadOld) fs::remove_all(old, ec);
  return result;
}

void removeStaleSideFolders(const std::string& parentDir) {
  std::error_code ec;
  std::vector<fs::path> found;
  // Names are gathered first, because changing a directory during the walk leaves it open which
  // entries turn up.
  for (fs::directory_iterator it(parentDir, ec), end; !ec && it != end; it.increment(ec)) found.push_back(it->path());
  for (const auto& p : found) {
    const std::string name = p.filename().string();
    std::error_code e2;
    if (name.rfind(".unpack-", 0) == 0) {
      fs::remove_all(p, e2);
    } else if (name.rfind(".old-", 0) == 0) {
      // ".old-ID-N": a crash between the two renames of the swap leaves the installed pack here
      // with nothing under its own name; it goes back rather than away.
      const std::string rest = name.substr(5);
      // The last dash is the one before the number, as folder names may hold dashes too:
      // ".old-maps-2-77" belongs to "maps-2".
      const auto dash = rest.rfind('-');
      const fs::path dest = p.parent_path() / rest.substr(0, dash == std::string::npos ? rest.size() : dash);
      // If the name is taken, the swap went through and the old copy can go.
      if (dash != std::string::npos && fs::symlink_status(dest, e2).type() == fs::file_type::not_found) {
        fs::rename(p, dest, e2);
        if (!e2) continue;
      }
      fs::remove_all(p, e2);
    }
  }
}

}  // namespace pf
