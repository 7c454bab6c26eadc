#pragma once
// A layout of the source tree's resource folder, copied into a test's resource folder with a
// stand-in for every picture it names, so a screen builds without the generated art.
#include <filesystem>
#include <functional>
#include <string>

namespace nolu::testing {

void copyLayout(const std::string& layout, const std::filesystem::path& resources,
                const std::function<void(const std::filesystem::path&)>& picture);

}  // namespace nolu::testing
