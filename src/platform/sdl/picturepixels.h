#pragma once
// A picture file's pixels, decoded without drawing (no window needed): for code that cuts a
// picture into parts of its own (the jigsaw's pieces).
#include <string>

#include "platform/basedir.h"
#include "platform/capture.h"

namespace pf {

// Straight-alpha RGBA, rows top to bottom; empty, with a diagnostic, when the file cannot be
// read or is larger than the app decodes.
CapturedPixels readPicturePixels(const std::string& file, BaseDir dir);

}  // namespace pf
