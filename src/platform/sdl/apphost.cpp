/*
 * Turns the command line into launch options, brings up SDL, the engine and the renderer from
 * them, and runs the window loop. init() has to succeed before run() or draw() do anything, since
 * both need the renderer. pumpEvents() hands each SDL event to InputMapper, which converts window
 * positions to content coordinates and injects touches, keys, tilt and suspend or resume into the
 * engine. The mapper works from a copy of the window's geometry, so syncGeometry() has to run
 * again after a resize or touches land in the wrong place.
 */
#include "platform/sdl/apphost.h"

#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <regex>

#include "platform/engine.h"
#include "platform/frameloop.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/photolibrary.h"
#include "platform/sdl/sdlaudio.h"
#include "platform/sdl/text.h"
#include "platform/textfield.h"

namespace pf {
namespace fs = std::filesystem;

namespace {

// An unset variable and one set to nothing both come back as an empty string, so callers test for
// empty alone.
std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The variable counts only when it holds an absolute path; otherwise the fallback under HOME is
// used. With XDG_CACHE_HOME=cache and HOME=/home/u, the base is /home/u/.cache. Without HOME the
// system's temporary folder is the base.
std::string xdgDir(const char* var, const char* fallback) {
  std::string base = envOr(var);
  if (base.empty() || !fs::path(base).is_absolute()) {
    std::string home = envOr("HOME");
    if (home.empty()) {
      std::error_code ec;
      return (fs::temp_directory_path(ec) / "nolu").string();
    }
    base = (fs::path(home) / fallback).string();
  }
  return (fs::path(base) / "nolu").string();
}

// The whole string must match, so signs, spaces and trailing text fail. At most five digits keep
// stoi from overflowing, and the range check then refuses 0 and anything above 16384: 1334x750
// passes, 20000x750 does not. An out-of-range size has already been written to w and h when the
// answer is false.
bool parseSize(const std::string& s, int& w, int& h) {
  static const std::regex re("([0-9]{1,5})[xX]([0-9]{1,5})");
  std::smatch m;
  if (!std::regex_match(s, m, re)) return false;
  w = std::stoi(m[1]);
  h = std::stoi(m[2]);
  return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

// Everything from the first dot or @ is cut before the tests, so C.UTF-8 is treated as C, and
// de_DE@euro gives de_DE. A bare language such as de passes as it is.
std::string localeFromEnvironment(const char* lang) {
  std::string v = lang ? lang : "";
  v = v.substr(0, v.find_first_of(".@"));
  static const std::regex re("[a-z]{2,3}(_[A-Z]{2})?");
  if (v.empty() || v == "C" || v == "POSIX" || !std::regex_match(v, re)) return "en_US";
  return v;
}

std::string defaultDocumentsDir() { return xdgDir("XDG_DATA_HOME", ".local/share"); }
std::string defaultTemporaryDir() { return xdgDir("XDG_CACHE_HOME", ".cache"); }

std::string launchUsage(const std::string& program) {
  return "usage: " + program +
         " [--resources DIR] [--documents DIR] [--temporary DIR] [--pictures DIR] [--size WxH] [--locale xx_YY]"
         " [--platform NAME] [--debug] [--editing] [--script FILE] [--shots DIR] [--log-events] [--log-sounds]"
         " [--ca-file FILE]";
}

// The defaults go in first and the arguments overwrite them in order, so the last of a repeated
// option wins. The first bad argument ends the parse.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args,
                                                const std::string& defaultResources, std::string& error) {
  LaunchOptions o;
  o.resources = defaultResources;
  o.documents = defaultDocumentsDir();
  o.temporary = defaultTemporaryDir();
  o.locale = localeFromEnvironment(std::getenv("LANG"));
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i], value;
    bool inlineValue = false;
    // Only an argument with two leading dashes is split, and at its first equals sign, so the
    // value may hold more of them: --script=a=b gives --script and a=b.
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    // Uses the inline value, or else consumes the next argument by advancing the loop's own index,
    // so that it is not parsed again as an option. The next argument is taken whatever it looks
    // like: after --script, --debug is the file name. The target changes only on success.
    auto take = [&](std::string& out) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          error = "missing value for " + a;
          return false;
        }
        value = args[++i];
      }
      if (value.empty()) {
        error = "empty value for " + a;
        return false;
      }
      out = value;
      return true;
    };
    std::string v;
    // A flag given a value, such as --debug=1, matches none of the flag branches and ends as an
    // unknown option.
    if (a == "--debug" && !inlineValue) {
      o.debug = true;
    } else if (a == "--editing" && !inlineValue) {
      o.editing = true;
    } else if (a == "--log-events" && !inlineValue) {
      o.logEvents = true;
    } else if (a == "--log-sounds" && !inlineValue) {
      o.logSounds = true;
    } else if (a == "--help" || a == "-h") {
      error = launchUsage("nolu");
      return std::nullopt;
    } else if (a == "--resources") {
      if (!take(o.resources)) return std::nullopt;
    } else if (a == "--documents") {
      if (!take(o.documents)) return std::nullopt;
    } else if (a == "--temporary") {
      if (!take(o.temporary)) return std::nullopt;
    } else if (a == "--pictures") {
      if (!take(o.pictures)) return std::nullopt;
    } else if (a == "--platform") {
      if (!take(o.platform)) return std::nullopt;
    } else if (a == "--script") {
      if (!take(o.script)) return std::nullopt;
    } else if (a == "--shots") {
      if (!take(o.shots)) return std::nullopt;
    } else if (a == "--ca-file") {
      if (!take(o.caFile)) return std::nullopt;
    } else if (a == "--size") {
      if (!take(v)) return std::nullopt;
      if (!parseSize(v, o.width, o.height)) {
        error = "bad size (WxH expected): " + v;
        return std::nullopt;
      }
    } else if (a == "--locale") {
      if (!take(v)) return std::nullopt;
      static const std::regex re("[a-z]{2,3}(_[A-Z]{2})?");
      if (!std::regex_match(v, re)) {
        error = "bad locale (xx_YY expected): " + v;
        return std::nullopt;
      }
      o.locale = v;
    } else {
      // The argument as typed, because `a` may have lost its inline value.
      error = "unknown option: " + args[i];
      return std::nullopt;
    }
  }
  return o;
}

std::optional<LaunchOptions> parseLaunchOptions(int argc, char** argv, const std::string& defaultResources,
                                                std::string& error) {
  // Skips the program's name; with argc 0 there is none to skip and the range is empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return parseLaunchOptions(args, defaultResources, error);
}

// ---------------------------------------------------------------- input

void InputMapper::setGeometry(const Viewport& vp, int windowW, int windowH, int outputW, int outputH) {
  vp_ = vp;
  winW_ = windowW;
  winH_ = windowH;
  // Output pixels per window point: a window 1334 wide with an output of 2668 gives 2. A window
  // without width keeps 1, which avoids dividing by zero.
  sx_ = windowW > 0 ? double(outputW) / windowW : 1;
  sy_ = windowH > 0 ? double(outputH) / windowH : 1;
}

// The letterbox offset is in output pixels, so it comes off after the density factor and before
// the division by the scale. With sx_ 2, offsetX 100 and scale 2, window x 150 becomes (300 - 100)
// / 2 = 100. A point in the bars gives a position outside the content.
Point InputMapper::toContent(double windowX, double windowY) const {
  double s = vp_.scale > 0 ? vp_.scale : 1;
  return {(windowX * sx_ - vp_.offsetX) / s, (windowY * sy_ - vp_.offsetY) / s};
}

// Keeps one small number for a finger as long as it is down. Only a finger going down may
// allocate; a move or lift of an unknown finger gives -1, and handle() drops it.
int InputMapper::fingerId(SDL_FingerID f, bool allocate) {
  auto it = fingers_.find(f);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Smallest free id from 1: the mouse is 0.
  int id = 1;
  // With 1 and 3 in use, 1 is found taken and 2 is free. The break skips the loop's increment, so
  // id still names the free number.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [k, v] : fingers_) taken = taken || v == id;
    if (!taken) break;
  }
  fingers_[f] = id;
  return id;
}

// Works from all four key flags, so opposite arrows cancel out. The difference from the previous
// tilt is sent along with the new one, and a key repeat, which changes nothing, sends nothing.
void InputMapper::updateTilt() {
  // Device axes of a landscape device: the screen's horizontal follows the device's y axis and
  // its vertical the device's x axis, so the ball rolls towards the arrow held.
  double gy = (left_ ? kTilt : 0) - (right_ ? kTilt : 0);
  double gx = (up_ ? kTilt : 0) - (down_ ? kTilt : 0);
  if (gx == gx_ && gy == gy_) return;
  double ix = gx - gx_, iy = gy - gy_;
  gx_ = gx;
  gy_ = gy;
  // Completes a vector of length 1: one arrow held gives -sqrt(0.75), about -0.87, and two at
  // right angles -sqrt(0.5), about -0.71.
  double gz = -std::sqrt(std::max(0.0, 1 - gx * gx - gy * gy));
  engine().injectAccelerometer(gx_, gy_, gz, ix, iy, 0);
}

// A level device is not reported here, as updateTilt() has already sent the level reading when the
// keys came up. The differences are 0 because the tilt is steady.
void InputMapper::frame() {
  if (gx_ == 0 && gy_ == 0) return;
  double gz = -std::sqrt(std::max(0.0, 1 - gx_ * gx_ - gy_ * gy_));
  engine().injectAccelerometer(gx_, gy_, gz, 0, 0, 0);
}

// The window and the app report going away and coming back in several ways; the engine hears
// each change once.
void InputMapper::setSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  engine().injectSystem(suspended ? "applicationSuspend" : "applicationResume");
}

bool InputMapper::handle(const SDL_Event& e) {
  Engine& en = engine();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // A mouse event that SDL made from a touch is refused, since the finger events carry that
      // touch already and it would be injected twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      if (mouseDown_) return false;
      mouseDown_ = true;
      {
        Point p = toContent(e.button.x, e.button.y);
        en.injectTouch(pf::phase::began, p.x, p.y, 0);
      }
      return true;
    case SDL_MOUSEMOTION:
      // Movement with no button held is hovering, not a touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
      {
        Point p = toContent(e.motion.x, e.motion.y);
        en.injectTouch(pf::phase::moved, p.x, p.y, 0);
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
      mouseDown_ = false;
      {
        Point p = toContent(e.button.x, e.button.y);
        en.injectTouch(pf::phase::ended, p.x, p.y, 0);
      }
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return false;
      // SDL gives finger positions as fractions of the window, while toContent() takes window
      // points: 0.5 across a window of 1334 is 667.
      Point p = toContent(e.tfinger.x * winW_, e.tfinger.y * winH_);
      const char* phase = e.type == SDL_FINGERDOWN ? pf::phase::began : e.type == SDL_FINGERUP ? pf::phase::ended : pf::phase::moved;
      // The number is free for the next finger from here on; the local copy still goes out with
      // the "ended" touch.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      en.injectTouch(phase, p.x, p.y, id);
      return true;
    }
    case SDL_TEXTINPUT:
      return injectTextInput(e.text.text);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      SDL_Keycode k = e.key.keysym.sym;
      // While a text field is edited, return and backspace are its keys.
      if (keyboardFocus() && (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_BACKSPACE)) {
        // Repeats count, so holding backspace injects it again and again. The release is used up
        // without effect.
        if (down) injectEditKey(k == SDLK_BACKSPACE ? "backspace" : "return");
        return true;
      }
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        // Auto-repeat is swallowed, so a held key gives one "down" and one "up".
        if (e.key.repeat) return true;
        en.injectKey("back", down ? "down" : "up");
        return true;
      }
      bool* flag = k == SDLK_LEFT ? &left_ : k == SDLK_RIGHT ? &right_ : k == SDLK_UP ? &up_ : k == SDLK_DOWN ? &down_ : nullptr;
      if (!flag) return false;
      *flag = down;
      updateTilt();
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          setSuspended(true);
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          setSuspended(false);
          return true;
        default: return false;
      }
    case SDL_APP_WILLENTERBACKGROUND:
      setSuspended(true);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      setSuspended(false);
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- host

AppHost::AppHost(LaunchOptions opts, bool headless) : opts_(std::move(opts)), headless_(headless) {}

AppHost::~AppHost() {
  // The engine's objects go before the renderer that holds their textures.
  if (hasEngine()) engine().setAudio(nullptr);
  // The network's worker threads end here, not after the exit handlers have torn down the TLS
  // library (it would no longer free what each thread held).
  if (hasEngine()) engine().setHttp(nullptr);
  renderer_.reset();
  closeFonts();
  // Runs after the renderer is gone, because its destructor still destroys SDL textures and the
  // window.
  if (sdlStarted_) {
    IMG_Quit();
    SDL_Quit();
  }
}

// The order matters: hints before SDL starts, and the engine before the network, clock and audio
// that are set on it. After a failure the destructor releases whatever was started.
bool AppHost::init() {
  if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches and the mouse are told apart by SDL; no synthesised duplicates.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android then delivers its back button as a key event, which handle() turns into "back",
  // instead of acting on it itself.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "nolu: cannot start SDL: " << SDL_GetError() << "\n";
    return false;
  }
  // Set at once, so that SDL is shut down even when a later step fails.
  sdlStarted_ = true;
  std::error_code ec;
  // Creates missing parents too; an existing folder is no error, and a failure does not throw.
  for (auto* d : {&opts_.documents, &opts_.temporary}) fs::create_directories(*d, ec);
  EngineOptions eo;
  eo.pixelWidth = opts_.width;
  eo.pixelHeight = opts_.height;
  eo.resourceDir = opts_.resources;
  eo.documentsDir = opts_.documents;
  eo.temporaryDir = opts_.temporary;
  resetEngine(eo);
  if (!opts_.pictures.empty()) setPhotoLibraryFolder(opts_.pictures);
  else setPhotoLibraryFolder(headless_ ? (fs::path(opts_.temporary) / "pictures").string() : "");
  if (!opts_.caFile.empty()) {
    HttpSettings hs;
    hs.caFile = opts_.caFile;
    engine().setHttp(makeCurlHttp(hs));
  }
  if (headless_) {
    // A run of the runner is repeatable: the date is fixed (2026-01-01 00:00 UTC).
    auto clock = std::make_unique<FixedWallClock>();
    clock->seconds = 1767225600;
    engine().setWallClock(std::move(clock));
  }
  RendererOptions ro;
  ro.width = opts_.width;
  ro.height = opts_.height;
  ro.visible = !headless_;
  ro.resizable = !headless_;
  renderer_ = Renderer::create(ro);
  if (!renderer_) {
    std::cerr << "nolu: cannot open the display: " << SDL_GetError() << "\n";
    return false;
  }
  // Also installs the capture functions, which Renderer::create() does not do when it makes itself
  // the current renderer.
  setCurrentRenderer(renderer_.get());
  engine().setAudio(makeAudio(headless_));
  setPrintEnabled(opts_.debug);
  // Until this first call the mapper's window size is 0, which would put every finger at the
  // window's corner.
  syncGeometry();
  return true;
}

void AppHost::syncGeometry() {
  if (!renderer_) return;
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(renderer_->window(), &ww, &wh);
  renderer_->outputSize(ow, oh);
  input_.setGeometry(renderer_->viewport(), ww, wh, ow, oh);
}

// Empties the whole queue even after a quit event. quit_ is not reset, so later calls answer false
// as well.
bool AppHost::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
      syncGeometry();
    // The system may have spoilt the picture shown (uncovered, resized, restored): draw it again.
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
         e.window.event == SDL_WINDOWEVENT_SHOWN))
      changes_.invalidate();
    // Comes after the geometry update, so events queued behind a resize are mapped with the new
    // size.
    input_.handle(e);
  }
  // The system's text input (and on-screen keyboard) is on while a field has the focus.
  const bool editing = keyboardFocus() != nullptr;
  // SDL is called only when its state differs from the wanted one, not on each pass.
  if (editing != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (editing) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  return !quit_;
}

bool AppHost::frameWanted() {
  if (!renderer_) return false;
  // The output's size and letterbox belong to the picture as much as the tree does.
  int w = 0, h = 0;
  renderer_->outputSize(w, h);
  const Viewport vp = renderer_->viewport();
  // The shifts keep equal offsets from cancelling out in the XOR. Width fills the upper 32 bits
  // and height the lower, so 1334x750 and 750x1334 differ.
  std::uint64_t out = std::hash<double>{}(vp.scale) ^ (std::hash<double>{}(vp.offsetX) << 1) ^
                      (std::hash<double>{}(vp.offsetY) << 2) ^ (static_cast<std::uint64_t>(w) << 32) ^
                      static_cast<std::uint64_t>(h);
  return changes_.changed(*engine().stage(), out);
}

void AppHost::drawFrame() {
  renderer_->render(engine().stage());
  renderer_->present();
  changes_.drawn();
}

// Draws whatever frameWanted() answers; the call is there so that the marker has seen the current
// tree and output before drawFrame() reports them drawn.
void AppHost::draw() {
  if (!renderer_) return;
  frameWanted();
  drawFrame();
}

int AppHost::run() {
  if (!renderer_) return 1;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  FrameLoopHooks h;
  h.nowMs = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq; };
  h.sleepMs = [](int ms) { SDL_Delay(static_cast<Uint32>(ms)); };
  // Events come first, so a quit that one of them requests counts in the same call.
  h.pump = [this] { return pumpEvents() && !engine().quitRequested(); };
  h.suspended = [this] { return input_.suspended(); };
  // The tilt goes in before the engine advances, so this step already sees it. Each step is worth
  // the same kFrameMs, however long it really took.
  h.step = [this] {
    input_.frame();
    engine().advance(kFrameMs);
  };
  h.wantsFrame = [this] { return frameWanted(); };
  h.draw = [this] { drawFrame(); };
  FrameLoop loop(std::move(h));
  while (loop.pass()) {
  }
  return 0;
}

}  // namespace pf
