#pragma once
// Shared pieces of the SDL tests: one hidden offscreen renderer for the whole run and drawing
// a group into pixels. Folders and pictures come from tests/support.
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
#include "support/png.h"
#include "support/tempfolders.h"

namespace pftest {

// The fixtures' folders and pictures by their former names here.
using nolu::testing::Rgba;
using nolu::testing::solidPng;
using nolu::testing::TempDir;
using nolu::testing::writePng;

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

// The offscreen renderer up and a fresh engine reading its resources from that folder.
inline pf::Engine& engineOn(const std::filesystem::path& resources) {
  renderer();
  pf::EngineOptions o;
  o.resourceDir = resources.string();
  return pf::resetEngine(o);
}

// Renders a free group 64 x 64 at one pixel per unit.
inline pf::CapturedPixels draw(pf::DisplayObject* root, int w = 64, int h = 64) {
  return renderer().renderToBuffer(root, pf::Viewport{1, 0, 0}, w, h);
}

}  // namespace pftest
