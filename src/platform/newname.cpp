/*
 * Stores a file under a name that is still free, without overwriting another. writeUnderNewName
 * lets a callback fill a temporary file in the target folder, then tries numbered names until
 * moveWithoutReplacing succeeds. writeNewFile is a ready-made body for such a callback, and
 * timeStampText supplies a stem that sorts by time. The temporary file is removed on the failure
 * paths after the write has begun.
 */
#include "platform/newname.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

// Some file systems cannot move without replacing; there the name is checked first, which a
// second writer could race, but nothing in the app saves from two places at once.
enum class Move { Done, Taken, Failed };
Move moveWithoutReplacing(const std::string& from, const std::string& to, std::string& why) {
  // The kernel checks and renames in one step, so no other process can take the name in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Move::Done;
  const int err = errno;
  if (err == EEXIST) return Move::Taken;
  // These two codes mean that the flag or the call is not supported, so the fallback below is
  // tried; other errors are final.
  if (err != EINVAL && err != ENOSYS) {
    why = std::strerror(err);
    return Move::Failed;
  }
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as a taken name.
  if (fs::exists(fs::symlink_status(to, ec))) return Move::Taken;
  fs::rename(from, to, ec);
  if (!ec) return Move::Done;
  why = ec.message();
  return Move::Failed;
}

}  // namespace

// On failure a partly written file can remain at path; writeUnderNewName removes it when its
// callback returns false.
bool writeNewFile(const std::string& path, const std::string& data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < data.size();) {
    // write may take fewer bytes than asked, so the loop goes on from done; an interrupted call is
    // simply repeated.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  // close stands first in the expression so that the descriptor is released even after an earlier
  // failure.
  ok = ::close(fd) == 0 && ok;
  return ok;
}

std::string timeStampText() {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (hasEngine()) {
    engine().wallClock().localTime(y, mo, d, h, mi, s);
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    y = tm.tm_year + 1900, mo = tm.tm_mon + 1, d = tm.tm_mday, h = tm.tm_hour, mi = tm.tm_min, s = tm.tm_sec;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", y, mo, d, h, mi, s);
  return buf;
}

std::optional<std::string> writeUnderNewName(const std::string& folder, const std::string& stem, const std::string& ext,
                                             const std::function<bool(const std::string& tmpPath)>& write) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    print("Error: cannot make the folder", folder, ec ? ec.message() : "not a folder");
    return std::nullopt;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    print("Error: cannot write into the folder", folder, std::strerror(errno));
    return std::nullopt;
  }
  // Hidden, so that a picture viewer watching the folder never shows the half-written file.
  static std::atomic<unsigned> serial{0};
  const fs::path dir(folder);
  // In the same folder as the target, so the rename stays within one file system. Process id and
  // serial keep names apart: stem "a" and ".eml" give ".a.eml.4711-1.tmp".
  const std::string tmp =
      (dir / ("." + stem + ext + "." + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp")).string();
  if (!write(tmp)) {
    fs::remove(tmp, ec);
    print("Error: cannot write into", folder);
    return std::nullopt;
  }
  constexpr int kMaxTries = 1000;
  // Tries a.eml, then a-2.eml, and so on up to a-1000.eml.
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
    const std::string target = (dir / name).string();
    std::string why;
    switch (moveWithoutReplacing(tmp, target, why)) {
      case Move::Done: return target;
      // Goes on with the for loop, not the switch, and so to the next number.
      case Move::Taken: continue;
      case Move::Failed:
        print("Error: cannot store", target, why);
        fs::remove(tmp, ec);
        return std::nullopt;
    }
  }
  print("Error: no free name for", (dir / (stem + ext)).string());
  fs::remove(tmp, ec);
  return std::nullopt;
}

}  // namespace pf
