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

#include "platform/capture.h"
#include "platform/geometry.h"

namespace pf {

class DisplayObject;
class Text;

class Renderer;
class ScriptRunner;

enum class ScriptStatus { Continue, Quit, Fail };

struct ScriptCommand {
  ScriptRunner& runner;
  std::vector<std::string> args;  // words after the command name
  int line = 0;                   // 1-based line in the script
  std::ostream& out;              // the runner's report stream ("scene: ...")
  std::string text = {};          // the line as written, from the command's name on
  // The line's text after its name and the first `skip` words, as written (inner blanks kept,
  // ends trimmed): a command's free text ("expect-mail My drawing").
  std::string rest(std::size_t skip = 0) const;
  // Parses args[i] as a number; false (and a failure message) when it is missing or not one.
  bool number(std::size_t i, double& v);
  // Reports a failed check or a bad line; the runner stops with exit status 1.
  ScriptStatus fail(const std::string& message);
  // The item with that id that a finger could reach (see reachableOnStage), or null after a
  // failure message: every command that acts on an item by id finds it here.
  std::shared_ptr<DisplayObject> reachableItem(const std::string& id);
  // The centre of that item's content bounds, or false after a failure message.
  bool itemCentre(const std::string& id, Point& centre);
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

// How the commands that take an item id ("where", "tap-item", "drag-item", and those app code
// adds) find it: the app knows its screens and overlays, the runner does not. Gives the item's
// display object, or null when the current overlay and screen have no item with that id; of
// several, one a finger could reach. Null lookup: no item is ever found.
using ScriptItemLookup = std::function<std::shared_ptr<DisplayObject>(const std::string& id)>;
void setScriptItemLookup(ScriptItemLookup lookup);
std::shared_ptr<DisplayObject> findScriptItem(const std::string& id);
// Shown on screen: the object and every group above it visible and not fully transparent, and
// the object still in the stage's tree.
bool shownOnStage(const DisplayObject& obj);
// Shown, or only the object itself fully transparent while it takes hits (isHitTestable), as
// a place to find that is tapped unseen: what a finger can reach.
bool reachableOnStage(const DisplayObject& obj);
Point contentCentre(const DisplayObject& obj);
// The first text an item draws (itself, or the first found depth first in a group); null for none.
const Text* firstText(const DisplayObject& obj);

// The runner's one way of moving a finger: finger 0 down at `from`, a move a frame along the
// straight line for `ms` with the clock running, up at `to`. A stop request cuts the moves short.
void scriptDrag(Point from, Point to, double ms);

class ScriptRunner {
 public:
  // renderer may be null (then "shot" fails); output defaults to standard output and error.
  // This constructor is the display host's part and lives in platform/sdl.
  explicit ScriptRunner(Renderer* renderer);
  ScriptRunner();  // no display: "shot" fails
  void setStreams(std::ostream& out, std::ostream& err);
  // Where "shot NAME" writes a relative NAME (folders made as needed); an absolute one is kept.
  // Empty: the engine's temporary folder, so that no run writes into the working folder.
  void setShotFolder(std::string folder) { shotFolder_ = std::move(folder); }
  // The file a shot of that name is written to.
  std::string shotPath(const std::string& name) const;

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
  friend ScriptStatus expectPixel(ScriptCommand& c);
  Renderer* renderer_ = nullptr;
  // Draws the stage and writes it to a PNG file; false when the file cannot be written.
  std::function<bool(const std::string& path)> shoot_;
  // Draws the stage and reads the screen's pixel at a content point; false off the screen.
  std::function<bool(Point content, CapturedPixels::Px& px)> pixelAt_;
  std::string shotFolder_;
  std::ostream* out_;
  std::ostream* err_;
};

}  // namespace pf
