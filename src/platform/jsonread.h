#pragma once
// The one reader of JSON from outside (progress, records, particles, skeletons, sheets, shapes):
// bounded in size and nesting before anything is built, so a hostile file can neither exhaust
// memory nor make a later writer recurse past the stack.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pf {

struct JsonLimits {
  std::size_t maxBytes = 16u << 20;
  int maxDepth = 64;  // objects and arrays inside one another
};

// The document, or nothing with `why` saying in a few words what was wrong ("not JSON",
// "nested deeper than 64 levels", "larger than 16777216 bytes").
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* why = nullptr, JsonLimits limits = {});

}  // namespace pf
