#pragma once
// The scripted runner: one command a line drives the app headless (input, time, screenshots,
// checks of the current scene). App code adds or extends commands with addScriptCommand.
// The runner needs no display; "shot" draws through the renderer of platform/sdl when given one.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class DisplayObject;

class Renderer;
class ScriptRunner;

enum class ScriptStatus { Continue, Quit, Fail };

struct ScriptCommand {
  ScriptRunner& runner;
  std::vector<std::string> args;  // words after the command name
  int line = 0;                   // 1-based line in the script
  std::ostream& out;              // the runner's report stream ("scene: ...")
  // Parses args[i] as a number; false (and a failure message) when it is missing or not one.
  bool number(std::size_t i, double& v);
  // Reports a failed check or a bad line; the runner stops with exit status 1.
  ScriptStatus fail(const std::string& message);
};

using ScriptHandler = std::function<ScriptStatus(ScriptCommand&)>;

// Commands added by app code, consulted before the built-in ones; adding an existing name replaces
// it. Use ScriptRunner::builtin(name) to fall back to the standard behaviour.
void addScriptCommand(const std::string& name, ScriptHandler handler);
void removeScriptCommand(const std::string& name);

// Asks the running script to stop, as SIGTERM or SIGINT do; safe to call from a signal handler.
// The runner stops before its next line, within a second of the script's time in a long wait
// and within a frame in a drag, and returns 128 + signal. clearScriptStop() forgets a request.
void requestScriptStop(int signal);
void clearScriptStop();

// How "where", "tap-item" and "drag-item" find an item by id: the app knows its screens and
// overlays, the runner does not. Gives the item's display object, or null when the current
// overlay and screen have no item with that id. Null lookup: no item is ever found.
using ScriptItemLookup = std::function<std::shared_ptr<DisplayObject>(const std::string& id)>;
void setScriptItemLookup(ScriptItemLookup lookup);
// Shown on screen: the object and every group above it visible and not fully transparent, and
// the object still in the stage's tree.
bool shownOnStage(const DisplayObject& obj);

class ScriptRunner {
 public:
  // renderer may be null (then "shot" fails); output defaults to standard output and error.
  // This constructor is the display host's part and lives in platform/sdl.
  explicit ScriptRunner(Renderer* renderer);
  ScriptRunner();  // no display: "shot" fails
  void setStreams(std::ostream& out, std::ostream& err);

  // Runs a script; returns the exit status: 0 at the end or on "quit", 1 on a failure,
  // 128 + signal when stopped by requestScriptStop.
  int runText(const std::string& script);
  int runFile(const std::string& path);
  // Runs one line (already known not to be blank or a comment).
  ScriptStatus runLine(const std::string& line, int lineNumber);

  // The built-in handler of a command, or null.
  static ScriptHandler builtin(const std::string& name);
  Renderer* renderer() const { return renderer_; }
  std::ostream& err() const { return *err_; }

 private:
  friend ScriptStatus shootScreen(ScriptCommand& c);
  Renderer* renderer_ = nullptr;
  // Draws the stage and writes it to a PNG file; false when the file cannot be written.
  std::function<bool(const std::string& path)> shoot_;
  std::ostream* out_;
  std::ostream* err_;
};

}  // namespace pf
