#pragma once
// Checks on names and links that come from outside (remote lists, record files) before they
// become file names or are opened.
#include <string>

namespace nolu {

// 1 to 64 letters, digits, '_', '-' or '.', not starting with '.' or '-': safe as a file or
// folder name on its own, never a path.
bool isPlainName(const std::string& name);

// An address the app may hand to the system: http(s) or a store link.
bool isOpenableLink(const std::string& url);

}  // namespace nolu
