#pragma once
// The device's photo library, on the desktop a folder: by default the user's pictures folder
// + "/Nolu" (made when missing), or the folder given with --pictures. Every save takes a new
// time-stamped name ("Nolu-YYYYMMDD-HHMMSS.png", then "-2", "-3"... when taken) and never
// overwrites a picture already there.
#include <optional>
#include <string>

#include "platform/fwd.h"

namespace pf {

struct CapturedPixels;

// Empty gives back the default.
void setPhotoLibraryFolder(const std::string& folder);
// The folder in use (the default when none was set).
std::string photoLibraryFolder();
// The user's pictures folder + "/Nolu": XDG_PICTURES_DIR from the environment when it is an
// absolute path, else the one "~/.config/user-dirs.dirs" names (XDG_CONFIG_HOME's when set), else
// $HOME/Pictures.
std::string defaultPhotoLibraryFolder();

// Captures the object as shown and stores it as a new PNG in the library. Returns the file's full
// path, or nothing (with a diagnostic) when the capture or the write failed.
std::optional<std::string> saveToPhotoLibrary(DisplayObject* obj);
// The same for pixels already captured.
std::optional<std::string> savePixelsToPhotoLibrary(const CapturedPixels& px);

}  // namespace pf
