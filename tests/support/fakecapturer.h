#pragma once
// A capturer of the tests that need no renderer: every object captures as the same small
// picture, and "PNG" files hold a line naming its size. The one installed before comes back after.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture.h"

namespace nolu::testing {

class FakeCapturer {
 public:
  FakeCapturer() : previous_(pf::currentCapturer()) {
    auto c = std::make_shared<pf::Capturer>();
    c->pixels = [this](pf::DisplayObject*) {
      ++captures;
      return pixels;
    };
    c->png = [this](const pf::CapturedPixels& px, const std::string& path) {
      if (!pngWorks) return false;
      std::ofstream(path, std::ios::binary) << "png " << px.width << "x" << px.height << "\n";
      written.push_back(path);
      return true;
    };
    pf::setCapturer(c);
  }
  ~FakeCapturer() { pf::setCapturer(previous_); }
  FakeCapturer(const FakeCapturer&) = delete;
  FakeCapturer& operator=(const FakeCapturer&) = delete;

  pf::CapturedPixels pixels{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  bool pngWorks = true;
  int captures = 0;
  std::vector<std::string> written;  // the paths the PNG writer got

 private:
  std::shared_ptr<pf::Capturer> previous_;
};

// No capturer at all while alive (as in code running without a renderer).
class NoCapturer {
 public:
  NoCapturer() : previous_(pf::currentCapturer()) { pf::setCapturer(nullptr); }
  ~NoCapturer() { pf::setCapturer(previous_); }
  NoCapturer(const NoCapturer&) = delete;
  NoCapturer& operator=(const NoCapturer&) = delete;

 private:
  std::shared_ptr<pf::Capturer> previous_;
};

}  // namespace nolu::testing
