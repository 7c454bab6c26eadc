#pragma once
// Temporary folders of the tests: one folder of its own per test, and a fresh engine whose three
// storage folders are new temporary folders. Both are removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace nolu::testing {

// Writes text (or bytes) to path, making the folders on the way.
inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("nolu-test-" + std::string(info ? info->name() : "none") + "-" + std::to_string(::getpid()) + "-" +
             std::to_string(rd()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes the file below the folder; returns its full path.
  std::string write(const std::string& name, const std::string& data) const {
    writeFile(path_ / name, data);
    return file(name);
  }

 private:
  std::filesystem::path path_;
};

class TempEngine {
 public:
  explicit TempEngine(pf::EngineOptions o = {}) {
    for (const char* d : {"resource", "documents", "temporary"}) std::filesystem::create_directories(base_.path() / d);
    o.resourceDir = dir("resource").string();
    o.documentsDir = dir("documents").string();
    o.temporaryDir = dir("temporary").string();
    pf::resetEngine(o);
  }
  // "resource", "documents" or "temporary".
  std::filesystem::path dir(const char* which) const { return base_.path() / which; }
  // Writes a file into the resource folder; returns its full path.
  std::string resource(const std::string& name, const std::string& text) const {
    writeFile(dir("resource") / name, text);
    return (dir("resource") / name).string();
  }

 private:
  TempDir base_;
};

}  // namespace nolu::testing
