#pragma once
// The app's host: launch options, the window (or a headless offscreen one), the engine with its
// storage, audio and text, the mapping of SDL input to engine events, and the 30 fps loop.
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawdigest.h"
#include "platform/sdl/renderer.h"

namespace pf {

struct LaunchOptions {
  std::string resources;  // the resource folder
  std::string documents;  // default: $XDG_DATA_HOME/nolu (or ~/.local/share/nolu)
  std::string temporary;  // default: $XDG_CACHE_HOME/nolu (or ~/.cache/nolu)
  // The photo library's folder; default the user's pictures folder + "/Nolu", and for the
  // headless runner "pictures" in `temporary`, so that runs leave nothing behind.
  std::string pictures;
  int width = 1334, height = 750;  // screen pixels
  std::string locale;     // "xx_YY"; default from LANG, else "en_US"
  std::string platform = "OEM";
  bool debug = false;
  bool editing = false;
  std::string script;     // the runner's script file
  std::string shots;      // where the runner's relative shot names go; default: `temporary`
  bool logEvents = false; // the runner prints every game event as it is raised
  bool logSounds = false; // the runner prints every sound's start and end on its channel
  std::string caFile;     // extra certificate authorities the network trusts (test servers)
};

// Parses the command line over the defaults. nullopt, with a message in `error`, for an unknown
// option or a bad value. `--help` also gives nullopt with the usage in `error`.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args,
                                                const std::string& defaultResources, std::string& error);
std::optional<LaunchOptions> parseLaunchOptions(int argc, char** argv, const std::string& defaultResources,
                                                std::string& error);
std::string launchUsage(const std::string& program);
// "de_DE" from "de_DE.UTF-8"; "en_US" for an empty, "C" or "POSIX" value.
std::string localeFromEnvironment(const char* lang);
std::string defaultDocumentsDir();
std::string defaultTemporaryDir();

// SDL mouse and finger events to engine touches in content coordinates, "back" keys, arrow-key
// tilt, and window state to suspend/resume.
class InputMapper {
 public:
  // Where the content lands in the renderer's output, and the window's size in SDL's (point)
  // coordinates against the output's pixels (they differ on high-density screens).
  void setGeometry(const Viewport& vp, int windowW, int windowH, int outputW, int outputH);
  Point toContent(double windowX, double windowY) const;
  // Returns true when the event was used.
  bool handle(const SDL_Event& e);
  // Called once per frame: keeps reporting the tilt while an arrow key is held.
  void frame();
  bool suspended() const { return suspended_; }
  double tiltX() const { return gx_; }
  double tiltY() const { return gy_; }
  static constexpr double kTilt = 0.5;  // gravity component of one held arrow key

 private:
  int fingerId(SDL_FingerID f, bool allocate);
  void updateTilt();
  void setSuspended(bool suspended);  // tells the engine when it changes
  Viewport vp_;
  double sx_ = 1, sy_ = 1;  // window points to output pixels
  int winW_ = 0, winH_ = 0;
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  double gx_ = 0, gy_ = 0;
  bool suspended_ = false;
};

class AppHost {
 public:
  // headless: offscreen renderer, virtual mixer, fixed wall clock.
  AppHost(LaunchOptions opts, bool headless);
  ~AppHost();
  AppHost(const AppHost&) = delete;
  AppHost& operator=(const AppHost&) = delete;

  // SDL, the window and renderer, the engine (its storage roots and display), audio, text.
  bool init();
  const LaunchOptions& options() const { return opts_; }
  bool headless() const { return headless_; }
  Renderer* renderer() const { return renderer_.get(); }
  InputMapper& input() { return input_; }

  // Polls pending SDL events into the engine; false once the window was closed.
  bool pumpEvents();
  // Draws the current tree into the window and shows it.
  void draw();
  // Whether the tree or the window has changed since the frame last shown.
  bool frameWanted();
  // The window loop: 30 engine frames a second, each drawn only when something changed, until
  // the window closes. Returns the exit code.
  int run();

 private:
  void syncGeometry();
  void drawFrame();  // after frameWanted()
  ChangeMarker changes_;
  LaunchOptions opts_;
  bool headless_;
  bool sdlStarted_ = false;
  std::unique_ptr<Renderer> renderer_;
  InputMapper input_;
  bool quit_ = false;
};

}  // namespace pf
