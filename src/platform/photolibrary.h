#pragma once
// The device's photo library, on the desktop a folder: by default the user's pictures folder
// + "/Nolu" (made when missing), or the folder given with --pictures. Every save takes a new
// time-stamped name and never overwrites a picture already there.
#include <optional>
#include <string>

#include "platform/fwd.h"

namespace pf {

void setPhotoLibraryFolder(const std::string& folder);
// The folder in use (the default when none was set).
std::string photoLibraryFolder();

// Captures the object as shown and stores it as a new PNG in the library. Returns the file's full
// path, or nothing (with a diagnostic) when the capture or the write failed.
std::optional<std::string> saveToPhotoLibrary(DisplayObject* obj);

}  // namespace pf
