#pragma once
// Digests of byte strings.
#include <optional>
#include <string>
#include <string_view>

namespace pf {

// SHA-1 as 40 lower-case hexadecimal digits.
std::string sha1Hex(std::string_view bytes);

// A stable identifier of this device: the system's machine id when there is one.
std::string deviceIdentifier();

}  // namespace pf
