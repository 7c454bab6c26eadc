/*
 * Resolves file names against three base folders and does whole-file reads, writes and folder
 * operations there. Operations that touch the disk first check the name's text, then join it to
 * its root; the ones that change files also refuse the resource folder. Copying and JSON saving
 * both end in the atomic write, and JSON loading goes through the ordinary read. Roots should be
 * set first, since with an empty root names are used as given. Failures come back as false,
 * nullopt or a short list, with std::error_code keeping the filesystem calls from throwing.
 */
#include "platform/storage.h"

#include "platform/jsonread.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

// Combined with the process id, this keeps temporary names apart between threads and between
// processes.
std::atomic<unsigned> g_tempCounter{0};

// A file name given by app code or a data file stays inside its base folder.
bool safeName(const std::string& file) {
  // An empty name stands for the base folder itself, which suits listing; writeAtomic() and
  // remove() reject it separately.
  if (file.empty()) return true;
  fs::path p(file);
  if (p.is_absolute()) return false;
  // Compares whole path components: "a..b" passes, while "a/../b" is refused even though it would
  // end up inside.
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}

// write() may accept only part of the data: if 4096 of 10000 bytes go out, the loop continues with
// the other 5904. A signal interruption is retried.
bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void Storage::setRoot(BaseDir dir, const std::string& folder) {
  roots_[static_cast<int>(dir)] = folder;
  // A failure to create the folder is not reported here; it shows up when something is written.
  if (dir != BaseDir::Resource && !folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
  }
}

const std::string& Storage::root(BaseDir dir) const { return roots_[static_cast<int>(dir)]; }

// Only joins, without checking the name; callers with names from outside use safePath(). With the
// resource root "/app/res", "resource/img/a.png" becomes "/app/res/img/a.png", not a doubled
// folder.
std::string Storage::pathFor(const std::string& file, BaseDir dir) const {
  const std::string& r = root(dir);
  if (r.empty()) return file;
  if (file.empty()) return r;
  // The app names its own files "resource/..."; the resource folder is that folder.
  if (dir == BaseDir::Resource && file.rfind("resource/", 0) == 0) return (fs::path(r) / file.substr(9)).string();
  return (fs::path(r) / file).string();
}

std::optional<std::string> Storage::safePath(const std::string& file, BaseDir dir) const {
  if (!safeName(file)) {
    print("ERROR: file name outside its folder refused: " + file);
    return std::nullopt;
  }
  return pathFor(file, dir);
}

// A refused name simply counts as absent, without a message.
bool Storage::exists(const std::string& file, BaseDir dir) const {
  if (!safeName(file)) return false;
  std::error_code ec;
  return fs::exists(pathFor(file, dir), ec);
}

bool Storage::isDirectory(const std::string& file, BaseDir dir) const {
  if (!safeName(file)) return false;
  std::error_code ec;
  return fs::is_directory(pathFor(file, dir), ec);
}

std::optional<std::string> Storage::read(const std::string& file, BaseDir dir) const {
  if (!safeName(file)) {
    print("ERROR: file name outside its folder refused: " + file);
    return std::nullopt;
  }
  const std::string path = pathFor(file, dir);
  std::error_code ec;
  // A folder can open as a stream, so it is ruled out before reading.
  if (fs::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file is not an error and yields an empty string, distinct from nullopt.
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool Storage::writeAtomic(const std::string& file, const std::string& data, BaseDir dir) const {
  if (dir == BaseDir::Resource) {
    print("ERROR: the resource folder is read only: " + file);
    return false;
  }
  if (!safeName(file) || file.empty()) {
    print("ERROR: file name outside its folder refused: " + file);
    return false;
  }
  const fs::path target = pathFor(file, dir);
  std::error_code ec;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::create_directories(folder, ec);
  // Tests the outcome instead of the creation's result, since a folder that already existed is
  // just as good.
  if (!fs::is_directory(folder, ec)) {
    print("ERROR: cannot write " + target.string() + ": no folder");
    return false;
  }
  if (fs::is_directory(target, ec)) {
    print("ERROR: cannot write " + target.string() + ": a folder has that name");
    return false;
  }
  // The temporary file shares the target's folder because a rename is atomic only within one
  // filesystem.
  const std::string tmp = target.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(g_tempCounter++);
  // O_EXCL makes an existing temporary name fail instead of being overwritten.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    print("ERROR: cannot write " + target.string() + ": " + std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on incomplete contents.
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  // Saved at once, because close() may overwrite errno before the message is printed.
  const int err = errno;
  // close() comes first in the expression so that the descriptor is released even after a failed
  // write.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
    print("ERROR: cannot write " + target.string() + ": " + std::strerror(ok ? errno : err));
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open or sync the folder does not fail the call: the new file is already in place.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// Both names belong to the same base folder. The destination's parent must already exist, and an
// existing file there is replaced.
bool Storage::rename(const std::string& from, const std::string& to, BaseDir dir) const {
  if (dir == BaseDir::Resource || !safeName(from) || !safeName(to)) {
    print("ERROR: rename refused: " + from + " -> " + to);
    return false;
  }
  std::error_code ec;
  fs::rename(pathFor(from, dir), pathFor(to, dir), ec);
  if (ec) {
    print("ERROR: cannot rename " + from + ": " + ec.message());
    return false;
  }
  return true;
}

// Holds the whole file in memory between read and write. The source may be a resource; the
// destination may not, since writeAtomic() refuses it.
bool Storage::copy(const std::string& from, BaseDir fromDir, const std::string& to, BaseDir toDir) const {
  auto data = read(from, fromDir);
  if (!data) {
    print("ERROR: cannot copy " + from + ": not readable");
    return false;
  }
  return writeAtomic(to, *data, toDir);
}

// Deletes a folder with everything in it, so an empty name is refused: it would wipe the base
// folder.
bool Storage::remove(const std::string& file, BaseDir dir) const {
  if (dir == BaseDir::Resource || !safeName(file) || file.empty()) {
    print("ERROR: remove refused: " + file);
    return false;
  }
  std::error_code ec;
  // A missing name removes 0 entries and gives false. On error remove_all returns the largest
  // count, which is above zero, so ec must be tested too.
  const bool removed = fs::remove_all(pathFor(file, dir), ec) > 0;
  return removed && !ec;
}

bool Storage::makeDirectory(const std::string& folder, BaseDir dir) const {
  if (dir == BaseDir::Resource || !safeName(folder)) {
    print("ERROR: folder refused: " + folder);
    return false;
  }
  std::error_code ec;
  const std::string path = pathFor(folder, dir);
  fs::create_directories(path, ec);
  // True for a folder that already existed, where create_directories itself would report false.
  return fs::is_directory(path, ec);
}

std::vector<std::string> Storage::list(const std::string& folder, BaseDir dir) const {
  std::vector<std::string> names;
  if (!safeName(folder)) return names;
  std::error_code ec;
  fs::directory_iterator it(pathFor(folder, dir), ec), end;
  // Stepping with an error code ends the loop on failure, keeping the names found so far. They are
  // sorted because directory order is unspecified.
  for (; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Invalid JSON is logged with the parser's reason, while a file that does not exist gives nullopt
// silently.
std::optional<nlohmann::json> Storage::loadJson(const std::string& file, BaseDir dir) const {
  auto text = read(file, dir);
  if (!text) return std::nullopt;
  std::string why;
  auto j = parseJson(*text, &why);
  if (!j) print("ERROR: not valid JSON: " + file + " (" + why + ")");
  return j;
}

// Indents by two spaces and leaves non-ASCII text as UTF-8 instead of escaping it; the result
// inherits the atomic write's guarantee for the old file.
bool Storage::saveJson(const nlohmann::json& j, const std::string& file, BaseDir dir) const {
  // Bad UTF-8 in a text must not throw away the whole save.
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  return writeAtomic(file, text, dir);
}

}  // namespace pf
