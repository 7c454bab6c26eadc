// The headless app the book fuzzers open their books in: temporary storage folders for the
// whole run (the book folder links the tale's pictures, sheets and sounds when a built resource
// folder is at NOLU_FUZZ_RESOURCES), a fresh engine and app for each input, and a swipe.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/booksystem/bookmanager.h"
#include "main/globals.h"
#include "main/main.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/apphost.h"
#include "platform/virtualaudio.h"

namespace bookfuzz {

namespace fs = std::filesystem;

constexpr const char* kBook = "fuzzbook";
constexpr std::size_t kMaxScenes = 3;  // each scene opened costs a few ms

// Temporary storage folders for the whole run; the book folder links the tale's files.
class Folders {
 public:
  Folders() {
    base_ = fs::temp_directory_path() / ("nolu-fuzz-book-" + std::to_string(getpid()));
    fs::remove_all(base_);
    for (const char* d : {"resource", "documents", "temporary"}) fs::create_directories(base_ / d);
    fs::create_directories(book());
    const fs::path res = NOLU_FUZZ_RESOURCES;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(res, ec)) {
      if (e.path().filename() == "nolutale") continue;  // the app's own first book stays away
      fs::create_symlink(e.path(), base_ / "resource" / e.path().filename(), ec);
    }
    for (const auto& e : fs::directory_iterator(res / "nolutale", ec))
      if (e.path().filename() != "scenes.xml") fs::create_symlink(e.path(), book() / e.path().filename(), ec);
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  fs::path dir(const char* which) const { return base_ / which; }
  fs::path book() const { return base_ / "resource" / kBook; }

 private:
  fs::path base_;
};

Folders& folders() {
  static Folders f;
  return f;
}

// A fresh engine and app for each input, so that a finding replays alone.
void startFresh() {
  nolu::stopApp();
  pf::EngineOptions o;
  o.resourceDir = folders().dir("resource").string();
  o.documentsDir = folders().dir("documents").string();
  o.temporaryDir = folders().dir("temporary").string();
  pf::resetEngine(o);
  pf::engine().setAudio(pf::makeVirtualAudio());
  pf::LaunchOptions opts;
  opts.locale = "en_US";
  nolu::startApp(opts);
  pf::setPrintEnabled(false);
}

void swipe(double from, double to) {
  auto& eng = pf::engine();
  eng.injectTouch("began", from, 400);
  for (int i = 1; i <= 6; ++i) {
    eng.injectTouch("moved", from + (to - from) * i / 6, 400);
    eng.stepFrame();
  }
  eng.injectTouch("ended", to, 400);
}

}  // namespace bookfuzz

