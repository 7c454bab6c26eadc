// libFuzzer target for whole books: any "scenes.xml" is read by the book manager and its scenes
// opened, built by the scene layer and run for a while with a few taps and a swipe, headless on a
// fresh engine, and must end as diagnostics without undefined behaviour, leaks or hangs.
//
// The book's folder holds the tale's pictures, sheets and sounds when a built resource folder is
// at NOLU_FUZZ_RESOURCES, so the seeds from the tale build their items for real.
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

namespace fs = std::filesystem;

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  startFresh();
  std::ofstream(folders().book() / "scenes.xml", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto& eng = pf::engine();
  nolu::gBookManager->loadFromFile("scenes.xml", std::string(kBook) + "/", pf::BaseDir::Resource);
  const auto ids = nolu::gBookManager->getScenesId();
  for (std::size_t i = 0; i < ids.size() && i < kMaxScenes; ++i) {
    nolu::gBookManager->gotoScene(ids[i]);
    eng.advance(800);  // through the loading screen and both fades
    eng.tap(667, 375);
    eng.tap(200, 600);
    swipe(1200, 300);
    eng.advance(1500);
    swipe(300, 1200);
    eng.injectAccelerometer(0.3, -0.4, -0.8);
    eng.advance(300);
  }
  nolu::gBookManager->gotoNextScene();
  eng.advance(800);
  return 0;
}
