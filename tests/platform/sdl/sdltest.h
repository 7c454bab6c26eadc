#pragma once
// Shared pieces of the SDL tests: one hidden offscreen renderer for the whole run, tiny PNG
// fixtures written at test time, and a fresh engine per case.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/text.h"

namespace pftest {

struct Rgba {
  std::uint8_t r, g, b, a;
};

inline pf::Renderer& renderer() {
  // Kept alive to the end of the process: closing the GL context unloads Mesa's driver, whose
  // own bookkeeping then shows up as leaks of an unknown module under LeakSanitizer.
  static pf::Renderer* r = [] {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::atexit([] { pf::closeFonts(); });
    pf::RendererOptions o;
    o.width = 64;
    o.height = 64;
    o.visible = false;
    o.resizable = false;
    auto made = pf::Renderer::create(o);
    if (made) pf::setCurrentRenderer(made.get());
    return made.release();
  }();
  if (!r) {
    ADD_FAILURE() << "no offscreen renderer: " << SDL_GetError();
    std::abort();
  }
  return *r;
}

// A folder of its own per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("nolu-sdltest-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void writePng(const std::string& path, int w, int h, const std::function<Rgba(int, int)>& px) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = px(x, y);
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

inline void solidPng(const std::string& path, int w, int h, Rgba c) {
  writePng(path, w, h, [c](int, int) { return c; });
}

// Renders a free group 64 x 64 at one pixel per unit.
inline pf::PixelBuffer draw(pf::DisplayObject* root, int w = 64, int h = 64) {
  return renderer().renderToBuffer(root, pf::Viewport{1, 0, 0}, w, h);
}

}  // namespace pftest
