#pragma once
// A fresh engine whose three storage folders are new temporary folders, removed afterwards.
#include <filesystem>
#include <random>
#include <string>

#include "platform/engine.h"

namespace nolu::testing {

class TempEngine {
 public:
  TempEngine() {
    std::random_device rd;
    base_ = std::filesystem::temp_directory_path() / ("nolu-test-" + std::to_string(rd()) + std::to_string(rd()));
    for (const char* d : {"resource", "documents", "temporary"}) std::filesystem::create_directories(base_ / d);
    pf::EngineOptions o;
    o.resourceDir = (base_ / "resource").string();
    o.documentsDir = (base_ / "documents").string();
    o.temporaryDir = (base_ / "temporary").string();
    pf::resetEngine(o);
  }
  ~TempEngine() {
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  std::filesystem::path dir(const char* which) const { return base_ / which; }

 private:
  std::filesystem::path base_;
};

}  // namespace nolu::testing
