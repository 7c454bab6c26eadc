// libFuzzer target for whole books: any "scenes.xml" is read by the book manager and its scenes
// opened, built by the scene layer and run for a while with a few taps and a swipe, headless on a
// fresh engine, and must end as diagnostics without undefined behaviour, leaks or hangs.
//
// The book's folder holds the tale's pictures, sheets and sounds when a built resource folder is
// at NOLU_FUZZ_RESOURCES, so the seeds from the tale build their items for real.
#include "bookharness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bookfuzz::startFresh();
  std::ofstream(bookfuzz::folders().book() / "scenes.xml", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto& eng = pf::engine();
  nolu::gBookManager->loadFromFile("scenes.xml", std::string(bookfuzz::kBook) + "/", pf::BaseDir::Resource);
  const auto ids = nolu::gBookManager->getScenesId();
  for (std::size_t i = 0; i < ids.size() && i < bookfuzz::kMaxScenes; ++i) {
    nolu::gBookManager->gotoScene(ids[i]);
    eng.advance(800);  // through the loading screen and both fades
    eng.tap(667, 375);
    eng.tap(200, 600);
    bookfuzz::swipe(1200, 300);
    eng.advance(1500);
    bookfuzz::swipe(300, 1200);
    eng.injectAccelerometer(0.3, -0.4, -0.8);
    eng.advance(300);
  }
  nolu::gBookManager->gotoNextScene();
  eng.advance(800);
  return 0;
}
