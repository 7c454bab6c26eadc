#pragma once
// The white area of a mask picture, for hit tests that follow the mask.
#include <memory>
#include <string>

#include "platform/displayobject.h"

namespace pf {

// A pixel counts as white when its brightness times its opacity is above half. Null, with a
// diagnostic, when the picture cannot be read.
std::shared_ptr<const MaskCoverage> readMaskCoverage(const std::string& file, BaseDir dir);

}  // namespace pf
