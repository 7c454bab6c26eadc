// The display host's part of the scripted runner: "shot" and "expect-pixel" draw the stage
// through the renderer.
#include "platform/scriptrunner.h"

#include <cmath>
#include <iostream>

#include "platform/engine.h"
#include "platform/sdl/renderer.h"

namespace pf {

ScriptRunner::ScriptRunner(Renderer* renderer) : renderer_(renderer), out_(&std::cout), err_(&std::cerr) {
  if (!renderer) return;
  shoot_ = [renderer](const std::string& path) {
    // The frame is read back before it is presented, because the back buffer's contents are
    // undefined after a present. When saving fails, nothing is presented.
    renderer->render(engine().stage());
    if (!renderer->saveScreen(path)) return false;
    renderer->present();
    return true;
  };
  pixelAt_ = [renderer](Point p, CapturedPixels::Px& px) {
    renderer->render(engine().stage());
    const CapturedPixels screen = renderer->readScreen();
    renderer->present();
    const Viewport vp = renderer->viewport();
    // Floor picks the pixel holding the point: 3.4 at scale 2 and offset 10 gives 16.8, so pixel
    // 16. It also keeps -0.5 negative, where a cast would make it 0.
    const double x = std::floor(p.x * vp.scale + vp.offsetX), y = std::floor(p.y * vp.scale + vp.offsetY);
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return false;
    px = screen.at(static_cast<int>(x), static_cast<int>(y));
    return true;
  };
}

}  // namespace pf
