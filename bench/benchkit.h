#pragma once
// Shared set-up of the benchmarks that build layouts: a fresh, silent engine whose resource
// folder holds one tiny picture, "pic.png".
#include <filesystem>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "support/png.h"

namespace bench {

// Returns the folder, for the benchmark to remove when it is done.
inline std::filesystem::path resetEngineWithPicture(const std::string& folderName) {
  const auto dir = std::filesystem::temp_directory_path() / folderName;
  std::filesystem::create_directories(dir);
  nolu::testing::solidPng(dir / "pic.png", 1, 1);
  pf::EngineOptions opts;
  opts.resourceDir = dir.string();
  pf::resetEngine(opts);
  pf::setPrintEnabled(false);
  return dir;
}

}  // namespace bench
