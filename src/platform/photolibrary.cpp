/*
 * Chooses the folder for saved pictures and writes captured pixels there as PNG files. A folder
 * set by the app wins; otherwise the environment, the desktop's user-dirs.dirs and the home
 * directory are tried in that order. Saving an object captures it and then goes the same way as
 * saving ready pixels. The choice is process-wide state, looked up again at each save.
 */
#include "platform/photolibrary.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/capture.h"
#include "platform/log.h"
#include "platform/newname.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

std::string& chosenFolder() {
  static std::string folder;
  return folder;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool absolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

// The pictures folder that user-dirs.dirs names: a line XDG_PICTURES_DIR="$HOME/..." or
// XDG_PICTURES_DIR="/...". Anything else there (escapes, other variables) is not ours to read.
std::string fromUserDirs(const std::string& home) {
  std::string config = env("XDG_CONFIG_HOME");
  // A relative path counts as unset, as the XDG rules ask.
  if (!absolute(config)) {
    if (home.empty()) return "";
    config = home + "/.config";
  }
  std::ifstream in(config + "/user-dirs.dirs");
  if (!in) return "";
  std::string line;
  for (int n = 0; n < 200 && std::getline(in, line); ++n) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    const auto start = line.find_first_not_of(" \t");
    // The key must be the first thing on the line after blanks, so a line commented out with #
    // does not match. The first match decides the result.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    const auto open = start + key.size();
    const auto close = line.find('"', open);
    if (close == std::string::npos) return "";
    std::string value = line.substr(open, close - open);
    // The search starts after a leading $HOME so that its own dollar sign passes; "$HOME/$X" is
    // still refused.
    if (value.find_first_of("\\`$", value.rfind("$HOME", 0) == 0 ? 5 : 0) != std::string::npos) return "";
    if (value.rfind("$HOME", 0) == 0) {
      // With home "/home/u", "$HOME/Pics" becomes "/home/u/Pics", while "$HOMEX" is refused
      // because the rest does not start with a slash.
      const std::string rest = value.substr(5);
      // "$HOME" itself means the user turned the folder off.
      if (home.empty() || (rest != "" && rest[0] != '/') || rest.find_first_not_of('/') == std::string::npos)
        return "";
      value = home + rest;
    }
    return absolute(value) ? value : "";
  }
  return "";
}

}  // namespace

void setPhotoLibraryFolder(const std::string& folder) { chosenFolder() = folder; }

std::string photoLibraryFolder() { return chosenFolder().empty() ? defaultPhotoLibraryFolder() : chosenFolder(); }

std::string defaultPhotoLibraryFolder() {
  std::string pictures = env("XDG_PICTURES_DIR");
  const std::string home = env("HOME");
  if (!absolute(pictures)) pictures = fromUserDirs(home);
  if (pictures.empty()) {
    if (absolute(home)) {
      pictures = home + "/Pictures";
    } else {
      std::error_code ec;
      pictures = (fs::temp_directory_path(ec) / "Pictures").string();
    }
  }
  return (fs::path(pictures) / "Nolu").string();
}

std::optional<std::string> savePixelsToPhotoLibrary(const CapturedPixels& px) {
  if (px.empty()) {
    print("[Photos] Nothing to save");
    return std::nullopt;
  }
  const std::string folder = photoLibraryFolder();
  return writeUnderNewName(folder, "Nolu-" + timeStampText(), ".png",
                           [&](const std::string& tmp) { return writePng(px, tmp); });
}

std::optional<std::string> saveToPhotoLibrary(DisplayObject* obj) {
  const CapturedPixels px = capturePixels(obj);
  // Checked before the shared path so that the log tells a failed capture from empty pixels passed
  // in by a caller.
  if (px.empty()) {
    print("[Photos] Nothing captured to save");
    return std::nullopt;
  }
  return savePixelsToPhotoLibrary(px);
}

}  // namespace pf
