// The display host's part of the scripted runner: "shot" draws the stage through the renderer.
#include "platform/scriptrunner.h"

#include <iostream>

#include "platform/engine.h"
#include "platform/sdl/renderer.h"

namespace pf {

ScriptRunner::ScriptRunner(Renderer* renderer) : renderer_(renderer), out_(&std::cout), err_(&std::cerr) {
  if (!renderer) return;
  shoot_ = [renderer](const std::string& path) {
    renderer->render(engine().stage());
    if (!renderer->saveScreen(path)) return false;
    renderer->present();
    return true;
  };
}

}  // namespace pf
