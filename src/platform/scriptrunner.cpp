/*
 * Runs a text script of commands that drive the app and check its state. runFile() reads the text,
 * runText() walks its lines, and runLine() splits one into words and finds its handler, looking
 * among the added commands before the built-in ones. A handler reads its arguments through
 * ScriptCommand, acts on the engine or compares what it finds, and returns a status that runText()
 * turns into the exit code. A stop request sits in one atomic flag, which the waits, the drags and
 * the line loop check.
 */
#include "platform/scriptrunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/alert.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/mail.h"
#include "platform/opener.h"
#include "platform/photolibrary.h"
#include "platform/scenemanager.h"
#include "platform/storage.h"
#include "platform/text.h"
#include "platform/http.h"
#include "platform/textfield.h"

namespace pf {

// The picture itself comes from the runner's shoot_ hook; this only settles the path and makes its
// folder, so that the hook can write there.
ScriptStatus shootScreen(ScriptCommand& c) {
  if (c.args.size() != 1) return c.fail("shot needs one file name");
  if (!c.runner.shoot_) return c.fail("shot needs a display");
  const std::string path = c.runner.shotPath(c.args[0]);
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return c.fail("cannot make the folder " + folder.string() + ": " + ec.message());
  if (!c.runner.shoot_(path)) return c.fail("cannot write " + path);
  return ScriptStatus::Continue;
}

// "expect-pixel X Y #RRGGBB [TOLERANCE]": the screen as drawn now shows that colour at the content
// point, each channel within the tolerance.
ScriptStatus expectPixel(ScriptCommand& c) {
  if (c.args.size() != 3 && c.args.size() != 4) return c.fail("expect-pixel needs X Y #RRGGBB [TOLERANCE]");
  // With the default of 8, a wanted channel of 128 passes from 120 to 136.
  double x, y, tolerance = 8;
  if (!c.number(0, x) || !c.number(1, y)) return ScriptStatus::Fail;
  if (c.args.size() == 4 && !c.number(3, tolerance)) return ScriptStatus::Fail;
  if (tolerance < 0 || tolerance > 255) return c.fail("expect-pixel: the tolerance goes from 0 to 255");
  const std::string& hex = c.args[2];
  // strtol would stop at the first bad digit without a complaint, so the whole shape is checked
  // before it runs.
  if (hex.size() != 7 || hex[0] != '#' || hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    return c.fail("expect-pixel: a colour is #RRGGBB, not " + hex);
  const long rgb = std::strtol(hex.c_str() + 1, nullptr, 16);
  // #FF8000 becomes 255, 128, 0.
  const int want[3] = {static_cast<int>(rgb >> 16 & 255), static_cast<int>(rgb >> 8 & 255), static_cast<int>(rgb & 255)};
  if (!c.runner.pixelAt_) return c.fail("expect-pixel needs a display");
  CapturedPixels::Px px;
  if (!c.runner.pixelAt_({x, y}, px)) return c.fail("expect-pixel: " + c.args[0] + " " + c.args[1] + " is off the screen");
  const int got[3] = {px.r, px.g, px.b};
  // One channel out of tolerance is enough to fail; the differences are not added up.
  for (int k = 0; k < 3; ++k) {
    if (std::abs(got[k] - want[k]) > tolerance) {
      // Seven characters and the closing zero.
      char seen[8];
      std::snprintf(seen, sizeof seen, "#%02X%02X%02X", got[0], got[1], got[2]);
      return c.fail("expected " + hex + " at " + c.args[0] + " " + c.args[1] + ", the screen shows " + seen);
    }
  }
  return ScriptStatus::Continue;
}

namespace {

// Made on first use, so a command can be added even while other globals are still being
// initialized.
std::map<std::string, ScriptHandler>& extraCommands() {
  static std::map<std::string, ScriptHandler> m;
  return m;
}

// The signal that asked to stop, 0 for none. Lock-free, so a signal handler may set it.
std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Relaxed order is enough, as the flag announces no other data.
bool stopRequested() { return gStopSignal.load(std::memory_order_relaxed) != 0; }

// Empty until setScriptItemLookup() is called; until then findScriptItem() finds nothing.
ScriptItemLookup& itemLookup() {
  static ScriptItemLookup lookup;
  return lookup;
}

// Advances the engine clock in whole frames, so a wait of 100 ms runs the frames it spans. A
// long wait goes in steps of a second of its time, so that a stop request ends it.
void advanceClock(double ms) {
  constexpr double kStepMs = 1000;
  while (ms > 0 && !stopRequested()) {
    // 2500 ms goes as 1000, 1000 and 500. The last step equals what is left, so ms ends at exactly
    // 0.
    const double step = std::min(ms, kStepMs);
    engine().advance(step);
    ms -= step;
  }
}

ScriptStatus cmdWait(ScriptCommand& c) {
  double ms;
  if (!c.number(0, ms)) return ScriptStatus::Fail;
  // number() has already turned down infinite values, with which the loop in advanceClock() would
  // not run out.
  if (ms < 0) return c.fail("wait needs a time of 0 or more");
  advanceClock(ms);
  return ScriptStatus::Continue;
}

// Transfers take real time while the script's clock is virtual: frames run one at a time, with
// a pause of real time between them, until every request has been answered and handed out.
ScriptStatus cmdWaitNetwork(ScriptCommand& c) {
  // A limit in seconds of real time, unlike the milliseconds of app time that "wait" takes.
  double seconds = 20;
  if (!c.args.empty() && !c.number(0, seconds)) return ScriptStatus::Fail;
  // The steady clock is not moved when the system's time is set, so the limit holds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (engine().http().pending() > 0) {
    // No failure is reported here: runText() checks the flag right after the command and ends the
    // run with the signal's exit code.
    if (stopRequested()) return ScriptStatus::Continue;
    if (std::chrono::steady_clock::now() > until)
      return c.fail("wait-network: " + std::to_string(engine().http().pending()) + " requests still on their way");
    // Each round costs a whole frame of app time for some 2 ms of real time, so the app's timers
    // can run well ahead while an answer is slow.
    engine().advance(kFrameMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return ScriptStatus::Continue;
}

ScriptStatus cmdTap(ScriptCommand& c) {
  double x, y;
  if (!c.number(0, x) || !c.number(1, y)) return ScriptStatus::Fail;
  engine().tap(x, y);
  return ScriptStatus::Continue;
}

ScriptStatus cmdTouch(ScriptCommand& c) {
  if (c.args.empty()) return c.fail("touch needs PHASE X Y [ID]");
  const std::string& phase = c.args[0];
  if (phase != pf::phase::began && phase != pf::phase::moved && phase != pf::phase::ended && phase != pf::phase::cancelled)
    return c.fail("unknown touch phase: " + phase);
  double x, y, id = 0;
  if (!c.number(1, x) || !c.number(2, y)) return ScriptStatus::Fail;
  // Left out, the id is 0, the finger scriptDrag() uses too; another id gives a second finger. A
  // fraction is cut off below, so 1.9 means 1.
  if (c.args.size() > 3 && !c.number(3, id)) return ScriptStatus::Fail;
  engine().injectTouch(phase, x, y, static_cast<int>(id));
  return ScriptStatus::Continue;
}

ScriptStatus cmdDrag(ScriptCommand& c) {
  double x1, y1, x2, y2, ms;
  if (!c.number(0, x1) || !c.number(1, y1) || !c.number(2, x2) || !c.number(3, y2) || !c.number(4, ms))
    return ScriptStatus::Fail;
  scriptDrag({x1, y1}, {x2, y2}, ms);
  return ScriptStatus::Continue;
}

// Coordinates as the reports print them: to a tenth of a unit, no trailing zeros.
std::string unitText(double v) {
  double r = std::round(v * 10) / 10;
  // -0.04 rounds to a negative zero, which compares equal to 0 and is replaced here by the plain
  // one.
  if (r == 0) r = 0;  // no "-0"
  std::ostringstream os;
  os << r;
  return os.str();
}

ScriptStatus cmdWhere(ScriptCommand& c) {
  if (c.args.size() != 1) return c.fail("where needs one item id");
  const std::string& id = c.args[0];
  auto obj = findScriptItem(id);
  // A missing item is an answer here, not a failure: the script goes on, whereas "tap-item" would
  // end it.
  if (!obj) {
    c.out << "where: " << id << " none" << std::endl;
    return ScriptStatus::Continue;
  }
  Bounds b = obj->contentBounds();
  // The last word follows shownOnStage(), so a fully transparent item that takes touches is
  // printed as hidden although "tap-item" can reach it.
  c.out << "where: " << id << " " << unitText(b.xMin) << " " << unitText(b.yMin) << " " << unitText(b.xMax) << " "
        << unitText(b.yMax) << " " << (shownOnStage(*obj) ? "visible" : "hidden") << std::endl;
  return ScriptStatus::Continue;
}

ScriptStatus cmdTapItem(ScriptCommand& c) {
  if (c.args.size() != 1) return c.fail("tap-item needs one item id");
  Point p;
  // itemCentre() has already printed the reason, so only the status is passed on.
  if (!c.itemCentre(c.args[0], p)) return ScriptStatus::Fail;
  engine().tap(p.x, p.y);
  return ScriptStatus::Continue;
}

ScriptStatus cmdDragItem(ScriptCommand& c) {
  if (c.args.size() != 4) return c.fail("drag-item needs ID X Y MS");
  double x, y, ms;
  if (!c.number(1, x) || !c.number(2, y) || !c.number(3, ms)) return ScriptStatus::Fail;
  Point p;
  if (!c.itemCentre(c.args[0], p)) return ScriptStatus::Fail;
  // The path is fixed from where the item is now; if the item moves during the drag, the path does
  // not follow it.
  scriptDrag(p, {x, y}, ms);
  return ScriptStatus::Continue;
}

// The first text drawn in the object's tree, depth first; null when it draws none.
ScriptStatus cmdText(ScriptCommand& c) {
  if (c.args.size() != 1) return c.fail("text needs one item id");
  auto obj = findScriptItem(c.args[0]);
  // t points into the tree of obj, which the shared pointer above keeps alive until the end of the
  // function.
  const Text* t = obj ? firstText(*obj) : nullptr;
  if (!t) return c.fail("no text item " + c.args[0] + " in the current screen or overlay");
  c.out << "text: " << c.args[0] << " " << t->text() << std::endl;
  return ScriptStatus::Continue;
}

// The links opened since the last check: URL must be among them, "none" wants none.
ScriptStatus cmdExpectOpened(ScriptCommand& c) {
  if (c.args.size() != 1) return c.fail("expect-opened needs a URL or none");
  const std::vector<std::string> links = takeOpenedLinks();
  std::string seen;
  for (const auto& l : links) seen += (seen.empty() ? "" : " ") + l;
  // An empty list gets a word of its own, so that the messages below always have something to
  // show.
  if (seen.empty()) seen = "none";
  if (c.args[0] == "none") return links.empty() ? ScriptStatus::Continue : c.fail("expected no link opened, opened " + seen);
  if (std::find(links.begin(), links.end(), c.args[0]) == links.end())
    return c.fail("expected " + c.args[0] + " opened, opened " + seen);
  return ScriptStatus::Continue;
}

// A file or folder a script names as DIR/NAME: DIR is documents, temporary or pictures (the
// photo library's folder); NAME stays inside it.
struct ScriptPath {
  std::string dirName;  // as written
  std::string folder;   // the base folder's full path
  std::string name;     // within it, "" for the folder itself
  std::string full() const { return name.empty() ? folder : (std::filesystem::path(folder) / name).string(); }
};

// Splits at the first slash: "documents/a/b.txt" gives the folder of documents and the name
// "a/b.txt". It prints its own failure, so a caller only has to return Fail.
bool scriptPath(ScriptCommand& c, const std::string& arg, bool nameNeeded, ScriptPath& out) {
  const auto slash = arg.find('/');
  // Without a slash the position is npos, and substr then takes the whole word.
  out.dirName = arg.substr(0, slash);
  out.name = slash == std::string::npos ? "" : arg.substr(slash + 1);
  while (!out.name.empty() && out.name.back() == '/') out.name.pop_back();
  if (out.dirName == "documents") out.folder = engine().storage().root(BaseDir::Documents);
  else if (out.dirName == "temporary") out.folder = engine().storage().root(BaseDir::Temporary);
  else if (out.dirName == "pictures") out.folder = photoLibraryFolder();
  else {
    c.fail("the folder is documents, temporary or pictures, not " + arg);
    return false;
  }
  if (nameNeeded && out.name.empty()) {
    c.fail("a file name is needed after " + out.dirName + "/");
    return false;
  }
  // The name is checked part by part, so "a..b" passes while "a/../b" does not. An absolute name,
  // as in "documents//x", is refused because joining it to the folder would replace the folder.
  const std::filesystem::path rel(out.name);
  for (const auto& part : rel)
    if (part == ".." || rel.is_absolute()) {
      c.fail("the name leads out of " + out.dirName + ": " + arg);
      return false;
    }
  return true;
}

// Bounded, as every reader of the runner's: a check never reads more than this of a file.
constexpr std::uintmax_t kMaxCheckedFile = 64u * 1024 * 1024;

// "expect-file DIR/NAME": the file exists; NAME's last part may be "*", any file in that folder
// (a hidden temporary file aside).
ScriptStatus cmdExpectFile(ScriptCommand& c) {
  if (c.args.size() != 1) return c.fail("expect-file needs DIR/NAME");
  ScriptPath p;
  if (!scriptPath(c, c.args[0], true, p)) return ScriptStatus::Fail;
  const std::filesystem::path rel(p.name);
  const std::string last = rel.filename().string();
  std::error_code ec;
  if (last == "*") {
    const std::filesystem::path folder = std::filesystem::path(p.folder) / rel.parent_path();
    // These forms report through ec instead of throwing a filesystem error. A missing folder
    // therefore skips the loop and ends in the message below it.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string n = it->path().filename().string();
      if (!n.empty() && n[0] != '.' && it->is_regular_file(ec)) return ScriptStatus::Continue;
    }
    return c.fail("expected a file in " + c.args[0].substr(0, c.args[0].size() - 1) + ", there is none (" +
                  folder.string() + ")");
  }
  // A pattern such as "*.png" would be looked up as a literal file name, so it is refused with a
  // message that says why.
  if (p.name.find_first_of("*?[") != std::string::npos)
    return c.fail("expect-file takes a plain name or *, not " + p.name);
  if (!std::filesystem::is_regular_file(p.full(), ec))
    return c.fail("expected file " + c.args[0] + ", there is none (" + p.full() + ")");
  return ScriptStatus::Continue;
}

// "expect-file-contains DIR/NAME TEXT": the file holds TEXT (the rest of the line).
ScriptStatus cmdExpectFileContains(ScriptCommand& c) {
  if (c.args.size() < 2) return c.fail("expect-file-contains needs DIR/NAME TEXT");
  ScriptPath p;
  if (!scriptPath(c, c.args[0], true, p)) return ScriptStatus::Fail;
  // Taken from the raw line, so blanks inside TEXT count as they are written.
  const std::string want = c.rest(1);
  std::error_code ec;
  // The size is asked first, so a file over the limit is turned down before any of it is read.
  // Some systems give a size for things that are no files, hence the check of the kind as well.
  const auto size = std::filesystem::file_size(p.full(), ec);
  if (ec || !std::filesystem::is_regular_file(p.full(), ec))
    return c.fail("expected file " + c.args[0] + ", there is none (" + p.full() + ")");
  if (size > kMaxCheckedFile) return c.fail("expect-file-contains: " + c.args[0] + " is too large to read");
  std::ifstream in(p.full(), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets the fail bit on ss, not on in, so it does not pass for a read error; the
  // search below then fails to find the text.
  if (!in && !in.eof()) return c.fail("cannot read " + p.full());
  if (ss.str().find(want) == std::string::npos) return c.fail(c.args[0] + " does not hold: " + want);
  return ScriptStatus::Continue;
}

// "list-files DIR[/SUB]": prints "file: NAME" for each entry of the folder, sorted; a folder's
// name ends in "/". A missing folder lists nothing.
ScriptStatus cmdListFiles(ScriptCommand& c) {
  if (c.args.size() != 1) return c.fail("list-files needs DIR[/SUB]");
  ScriptPath p;
  if (!scriptPath(c, c.args[0], false, p)) return ScriptStatus::Fail;
  std::error_code ec;
  // Only something that exists and is no folder is an error.
  if (std::filesystem::exists(p.full(), ec) && !std::filesystem::is_directory(p.full(), ec))
    return c.fail("list-files: " + c.args[0] + " is no folder");
  std::vector<std::string> names;
  // The limit cuts off whatever the folder yields after 10000 entries, before the sort.
  for (std::filesystem::directory_iterator it(p.full(), ec), end; !ec && it != end && names.size() < 10000; it.increment(ec))
    names.push_back(it->path().filename().string() + (it->is_directory(ec) ? "/" : ""));
  // A folder is read in no promised order; sorting makes the output the same from run to run. The
  // "/" is already part of a folder's name here and takes part in the comparison.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) c.out << "file: " << n << std::endl;
  return ScriptStatus::Continue;
}

// "expect-mail SUBJECT": a mail with exactly that subject was composed since the last
// expect-mail; "expect-mail none": none was.
ScriptStatus cmdExpectMail(ScriptCommand& c) {
  if (c.args.empty()) return c.fail("expect-mail needs a subject or none");
  // The raw rest of the line, so a subject with two blanks in a row can be matched.
  const std::string want = c.rest();
  // This empties the list even when the check then fails, so the next check starts from nothing.
  const std::vector<Mail> mails = takeComposedMails();
  std::string seen;
  for (const auto& m : mails) seen += (seen.empty() ? "\"" : ", \"") + m.subject + "\"";
  if (seen.empty()) seen = "none";
  // "none" is taken as the keyword first, so a mail whose subject is that very word cannot be
  // asked for.
  if (want == "none") return mails.empty() ? ScriptStatus::Continue : c.fail("expected no mail, composed " + seen);
  for (const auto& m : mails)
    if (m.subject == want) return ScriptStatus::Continue;
  return c.fail("expected a mail \"" + want + "\", composed " + seen);
}

// The topmost shown text object under obj (later children first) that draws exactly `want`.
const Text* topmostText(const DisplayObject& obj, const std::string& want) {
  if (auto* t = dynamic_cast<const Text*>(&obj))
    return t->text() == want && shownOnStage(*t) && !t->contentBounds().empty ? t : nullptr;
  if (obj.kind() != ObjectKind::Group) return nullptr;
  const auto& kids = static_cast<const Group&>(obj).children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (const Text* t = topmostText(**it, want)) return t;
  return nullptr;
}

// "tap-text TEXT": taps the centre of the topmost shown object drawing exactly TEXT (the rest of
// the line), the overlay's before the screen's.
ScriptStatus cmdTapText(ScriptCommand& c) {
  if (c.args.empty()) return c.fail("tap-text needs a text");
  const std::string want = c.rest();
  auto& sm = engine().scenes();
  // Either may be null. The screen is searched even under a modal overlay, so a tap on a text
  // found there may be swallowed by the overlay.
  for (Scene* s : {sm.overlay(), sm.currentScene()}) {
    if (!s || !s->view) continue;
    if (const Text* t = topmostText(*s->view, want)) {
      const Point p = contentCentre(*t);
      engine().tap(p.x, p.y);
      return ScriptStatus::Continue;
    }
  }
  return c.fail("tap-text: no shown text \"" + want + "\" in the current overlay or screen");
}

ScriptStatus cmdKey(ScriptCommand& c) {
  // These two go to the focused text field as edits and fail without one, while "back" goes to the
  // engine as a key event.
  if (c.args.size() == 1 && (c.args[0] == "return" || c.args[0] == "backspace")) {
    if (!injectEditKey(c.args[0])) return c.fail("key " + c.args[0] + ": no text field has the keyboard focus");
    return ScriptStatus::Continue;
  }
  if (c.args.size() != 1 || c.args[0] != "back") return c.fail("key needs: key back|return|backspace");
  // A full press: the key goes down and up again with no time advanced here in between.
  engine().injectKey("back", "down");
  engine().injectKey("back", "up");
  return ScriptStatus::Continue;
}

ScriptStatus cmdTilt(ScriptCommand& c) {
  double gx, gy;
  if (!c.number(0, gx) || !c.number(1, gy)) return ScriptStatus::Fail;
  // Completes the two values to a vector of length 1 with z at or below zero: 0.6 and 0 give -0.8,
  // 0 and 0 give -1. When the two are already longer than 1, max() keeps the root from becoming
  // NaN and z is zero.
  double gz = -std::sqrt(std::max(0.0, 1 - gx * gx - gy * gy));
  engine().injectAccelerometer(gx, gy, gz);
  return ScriptStatus::Continue;
}

// Shared by "suspend" and "resume", whose entries in builtins() supply the event type.
ScriptStatus cmdSystem(ScriptCommand& c, const char* type) {
  if (!c.args.empty()) return c.fail("no arguments expected");
  engine().injectSystem(type);
  return ScriptStatus::Continue;
}

// Both "overlay" and "expect-overlay" go through here, so what the one prints can be given to the
// other.
std::string overlayOrNone() {
  std::string o = engine().scenes().overlayName();
  return o.empty() ? "none" : o;
}

ScriptStatus cmdScene(ScriptCommand& c) {
  c.out << "scene: " << engine().scenes().currentName() << std::endl;
  return ScriptStatus::Continue;
}

ScriptStatus cmdOverlay(ScriptCommand& c) {
  c.out << "overlay: " << overlayOrNone() << std::endl;
  return ScriptStatus::Continue;
}

ScriptStatus cmdExpectScene(ScriptCommand& c) {
  if (c.args.size() != 1) return c.fail("expect-scene needs one name");
  std::string now = engine().scenes().currentName();
  // The word none serves the message only: before the first scene the name is empty, and
  // "expect-scene none" does not match it.
  if (now != c.args[0]) return c.fail("expected scene " + c.args[0] + ", current scene is " + (now.empty() ? "none" : now));
  return ScriptStatus::Continue;
}

ScriptStatus cmdExpectOverlay(ScriptCommand& c) {
  if (c.args.size() != 1) return c.fail("expect-overlay needs a name or none");
  std::string now = overlayOrNone();
  if (now != c.args[0]) return c.fail("expected overlay " + c.args[0] + ", overlay is " + now);
  return ScriptStatus::Continue;
}

// The words of a command line after its name, as one text.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// "expect-alert TEXT": an alert is shown whose message or title is TEXT; "expect-alert none":
// no alert is shown.
ScriptStatus cmdExpectAlert(ScriptCommand& c) {
  if (c.args.empty()) return c.fail("expect-alert needs a text or none");
  const std::string want = joined(c.args);
  auto alert = currentAlert();
  if (want == "none") {
    if (alert) return c.fail("expected no alert, the alert says: " + alert->message);
    return ScriptStatus::Continue;
  }
  if (!alert) return c.fail("expected the alert \"" + want + "\", no alert is shown");
  // Either the message or the title may match, but only as a whole, not in part.
  if (alert->message != want && alert->title != want)
    return c.fail("expected the alert \"" + want + "\", the alert says: " + alert->title + " / " + alert->message);
  return ScriptStatus::Continue;
}

// The parameters of "goto-screen" and "show-overlay": KEY VALUE pairs after the name; a value
// that reads as a number is one.
bool screenParams(ScriptCommand& c, Value& params) {
  // The name counts too, so a good line has an odd number of words: 1 for NAME, 3 for NAME KEY
  // VALUE. No words at all is even as well and gets its own message.
  if (c.args.size() % 2 == 0) {
    c.fail(c.args.empty() ? "a screen name is needed" : "parameters go in pairs: KEY VALUE");
    return false;
  }
  Record r;
  for (std::size_t i = 1; i + 1 < c.args.size(); i += 2) {
    const std::string& v = c.args[i + 1];
    char* end = nullptr;
    const double n = std::strtod(v.c_str(), &end);
    // The number must use up the whole value: "3" and "0x10" become numbers, "3a" stays a text.
    if (!v.empty() && end && *end == '\0') r[c.args[i]] = n;
    else r[c.args[i]] = v;
  }
  params = Value(std::move(r));
  return true;
}

// "goto-screen NAME [KEY VALUE]...": goes to a registered screen at once.
ScriptStatus cmdGotoScreen(ScriptCommand& c) {
  // The effect stays empty, so the change runs without a fade and the next command already meets
  // the new screen.
  SceneOptions opts;
  if (!screenParams(c, opts.params)) return ScriptStatus::Fail;
  if (!engine().scenes().gotoScene(c.args[0], opts)) return c.fail("goto-screen: no screen " + c.args[0]);
  return ScriptStatus::Continue;
}

// "show-overlay NAME [KEY VALUE]...": shows a registered overlay at once.
ScriptStatus cmdShowOverlay(ScriptCommand& c) {
  SceneOptions opts;
  if (!screenParams(c, opts.params)) return ScriptStatus::Fail;
  if (!engine().scenes().showOverlay(c.args[0], opts)) return c.fail("show-overlay: no overlay " + c.args[0]);
  return ScriptStatus::Continue;
}

// "dismiss-alert [BUTTON]": presses the alert's button with that label (its first by default).
ScriptStatus cmdDismissAlert(ScriptCommand& c) {
  auto alert = currentAlert();
  if (!alert) return c.fail("dismiss-alert: no alert is shown");
  int index = 0;
  if (!c.args.empty()) {
    const std::string label = joined(c.args);
    // -1 stands for not found. The loop runs to its end, so of two buttons with the same label the
    // last one is pressed.
    index = -1;
    for (std::size_t i = 0; i < alert->buttons.size(); ++i)
      if (alert->buttons[i] == label) index = static_cast<int>(i);
    if (index < 0) return c.fail("dismiss-alert: the alert has no button " + label);
  }
  dismissAlert(index);
  return ScriptStatus::Continue;
}

// "type TEXT": the words typed into the text field with the keyboard focus, a space between.
ScriptStatus cmdType(ScriptCommand& c) {
  if (c.args.empty()) return c.fail("type needs a text");
  // The words reach the field in a single call, not as separate key presses.
  if (!injectTextInput(joined(c.args))) return c.fail("type: no text field has the keyboard focus");
  return ScriptStatus::Continue;
}

// A new built-in command needs its function and an entry here. An added command of the same name
// goes before it in runLine().
const std::map<std::string, ScriptHandler>& builtins() {
  static const std::map<std::string, ScriptHandler> m = {
      {"wait", cmdWait},
      {"wait-network", cmdWaitNetwork},
      {"tap", cmdTap},
      {"touch", cmdTouch},
      {"drag", cmdDrag},
      {"key", cmdKey},
      {"type", cmdType},
      {"tilt", cmdTilt},
      {"suspend", [](ScriptCommand& c) { return cmdSystem(c, "applicationSuspend"); }},
      {"resume", [](ScriptCommand& c) { return cmdSystem(c, "applicationResume"); }},
      {"shot", shootScreen},
      {"scene", cmdScene},
      {"overlay", cmdOverlay},
      {"expect-scene", cmdExpectScene},
      {"expect-overlay", cmdExpectOverlay},
      {"expect-alert", cmdExpectAlert},
      {"dismiss-alert", cmdDismissAlert},
      {"goto-screen", cmdGotoScreen},
      {"show-overlay", cmdShowOverlay},
      {"where", cmdWhere},
      {"tap-item", cmdTapItem},
      {"drag-item", cmdDragItem},
      {"expect-file", cmdExpectFile},
      {"expect-file-contains", cmdExpectFileContains},
      {"list-files", cmdListFiles},
      {"expect-mail", cmdExpectMail},
      {"expect-pixel", expectPixel},
      {"tap-text", cmdTapText},
      {"expect-opened", cmdExpectOpened},
      {"text", cmdText},
      {"quit", [](ScriptCommand&) { return ScriptStatus::Quit; }},
  };
  return m;
}

}  // namespace

// Reads word i of the arguments, counted without the command's name. A failure has already been
// printed when this returns false, and v is not to be used then.
bool ScriptCommand::number(std::size_t i, double& v) {
  if (i >= args.size()) {
    fail("missing number");
    return false;
  }
  std::istringstream is(args[i]);
  is >> v;
  // The word must be read to its very end: "12" passes, "12px" stops at the p and is refused.
  if (!is || !is.eof() || !std::isfinite(v)) {
    fail("not a number: " + args[i]);
    return false;
  }
  return true;
}

std::string ScriptCommand::rest(std::size_t skip) const {
  // Past the name and `skip` words, each run of blanks ending a word.
  std::size_t i = 0;
  // The command's name counts as a word, hence one round more than skip. For "expect-file-contains
  // documents/a.txt x  y" with skip 1, two rounds leave i just behind the path and the result is
  // "x  y", both blanks kept.
  for (std::size_t w = 0; w <= skip; ++w) {
    i = text.find_first_not_of(" \t", i);
    if (i == std::string::npos) return "";
    i = text.find_first_of(" \t", i);
    if (i == std::string::npos) return "";
  }
  const auto from = text.find_first_not_of(" \t", i);
  if (from == std::string::npos) return "";
  // Blanks at the end of the line are cut off, so a text to look for cannot end in one.
  const auto to = text.find_last_not_of(" \t");
  return text.substr(from, to - from + 1);
}

// The result is Fail in every case, so that a handler can print its message and leave in one
// statement.
ScriptStatus ScriptCommand::fail(const std::string& message) {
  runner.err() << "script line " << line << ": " << message << std::endl;
  return ScriptStatus::Fail;
}

// Asks for reachable, not shown, so an invisible touch area can be used. Whether another object
// lies over the item is not checked.
std::shared_ptr<DisplayObject> ScriptCommand::reachableItem(const std::string& id) {
  auto obj = findScriptItem(id);
  if (!obj) fail("no item " + id + " in the current screen or overlay");
  else if (!reachableOnStage(*obj)) fail("item " + id + " is hidden");
  else return obj;
  return nullptr;
}

bool ScriptCommand::itemCentre(const std::string& id, Point& centre) {
  auto obj = reachableItem(id);
  if (!obj) return false;
  // An empty extent has no centre to aim at, so it fails here instead of tapping some meaningless
  // point.
  if (obj->contentBounds().empty) {
    fail("item " + id + " has no extent");
    return false;
  }
  centre = contentCentre(*obj);
  return true;
}

// Puts finger 0 down, moves it in even steps while the clock runs, and lifts it at the target. The
// app's timers and frames run between the moves, as they would during a real drag.
void scriptDrag(Point from, Point to, double ms) {
  Engine& en = engine();
  // A negative time counts as 0. There is then one step of no duration, which moves straight to
  // the target.
  ms = std::max(0.0, ms);
  en.injectTouch(pf::phase::began, from.x, from.y, 0);
  // A frame for each move: 300 ms is nine frames, not ten of which one passes without a frame.
  const int steps = std::max(1, static_cast<int>(std::ceil(ms / kFrameMs - 1e-6)));
  const double stepMs = ms / steps;
  for (int i = 1; i <= steps && !stopRequested(); ++i) {
    advanceClock(stepMs);
    // With 4 steps t goes 0.25, 0.5, 0.75 and 1, so the last move reaches the target before the
    // finger is lifted.
    const double t = double(i) / steps;
    en.injectTouch(pf::phase::moved, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0);
  }
  // Sent even when a stop request broke off the moves, so that the app is not left with a finger
  // down.
  en.injectTouch(pf::phase::ended, to.x, to.y, 0);
}

// Since 0 means no request, a signal of 0 or less is stored as 1 and still stops the run.
void requestScriptStop(int signal) { gStopSignal.store(signal > 0 ? signal : 1, std::memory_order_relaxed); }
void clearScriptStop() { gStopSignal.store(0, std::memory_order_relaxed); }

// A second handler under the same name replaces the first. An empty one leaves the name to the
// built-in command.
void addScriptCommand(const std::string& name, ScriptHandler handler) { extraCommands()[name] = std::move(handler); }
void removeScriptCommand(const std::string& name) { extraCommands().erase(name); }
void setScriptItemLookup(ScriptItemLookup lookup) { itemLookup() = std::move(lookup); }

std::shared_ptr<DisplayObject> findScriptItem(const std::string& id) {
  auto& lookup = itemLookup();
  return lookup ? lookup(id) : nullptr;
}

namespace {
// Walks from the object up to its root. Every step must be visible and not fully transparent, and
// the root must be the engine's stage, so an object that was taken off the stage fails even when
// nothing hides it.
bool onStage(const DisplayObject& obj, bool transparentSelfTakingHits) {
  if (obj.isDestroyed()) return false;
  const DisplayObject* top = &obj;
  for (const DisplayObject* o = &obj; o; o = o->parent()) {
    // The exception covers the object itself and only while it takes hits at alpha 0; a
    // transparent parent still rules it out.
    const bool transparentOk = transparentSelfTakingHits && o == &obj && o->isHitTestable;
    if (!o->isVisible || (o->alpha <= 0 && !transparentOk)) return false;
    top = o;
  }
  // An object in a detached group ends at some other root than the stage.
  return hasEngine() && top == engine().stage();
}
}  // namespace

bool shownOnStage(const DisplayObject& obj) { return onStage(obj, false); }
bool reachableOnStage(const DisplayObject& obj) { return onStage(obj, true); }

// Children are tried in their order, first to last, the reverse of topmostText(), and hidden texts
// count as well.
const Text* firstText(const DisplayObject& obj) {
  if (auto* t = dynamic_cast<const Text*>(&obj)) return t;
  if (obj.kind() != ObjectKind::Group) return nullptr;
  for (const auto& child : static_cast<const Group&>(obj).children())
    if (const Text* t = firstText(*child)) return t;
  return nullptr;
}

// Bounds from 10 to 30 across and 0 to 8 down give the point 20, 4. Callers check for empty bounds
// beforehand.
Point contentCentre(const DisplayObject& obj) {
  const Bounds b = obj.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

ScriptRunner::ScriptRunner() : out_(&std::cout), err_(&std::cerr) {}

// An absolute name is kept as it is; any other is joined to the folder set for shots, or to the
// temporary folder when none is set.
std::string ScriptRunner::shotPath(const std::string& name) const {
  const std::filesystem::path file(name);
  if (file.is_absolute()) return name;
  const std::filesystem::path folder(shotFolder_.empty() ? engine().storage().root(BaseDir::Temporary) : shotFolder_);
  return (folder / file).string();
}

// Only the addresses are kept, so both streams must outlive their use by this runner.
void ScriptRunner::setStreams(std::ostream& out, std::ostream& err) {
  out_ = &out;
  err_ = &err;
}

// Looks among the built-in commands alone, whatever has been added under the same name. An unknown
// name gives an empty handler, which runLine() tests for.
ScriptHandler ScriptRunner::builtin(const std::string& name) {
  auto it = builtins().find(name);
  return it == builtins().end() ? nullptr : it->second;
}

ScriptStatus ScriptRunner::runLine(const std::string& line, int lineNumber) {
  std::istringstream is(line);
  std::string name, w;
  is >> name;
  // The whole line goes along with the words, since rest() needs the blanks that splitting loses.
  ScriptCommand c{*this, {}, lineNumber, *out_, line};
  while (is >> w) c.args.push_back(w);
  ScriptHandler h;
  // The handler is copied out of the map, so a command that removes or replaces itself while
  // running does not destroy the code it is in.
  if (auto it = extraCommands().find(name); it != extraCommands().end()) h = it->second;
  if (!h) h = builtin(name);
  if (!h) return c.fail("unknown command: " + name);
  return h(c);
}

// Returns 0 at the end of the script or when it quits, 1 at the first command that fails, and 128
// plus the signal after a stop request.
int ScriptRunner::runText(const std::string& script) {
  std::istringstream is(script);
  std::string line;
  int n = 0;
  auto stopped = [this] {
    const int sig = gStopSignal.load(std::memory_order_relaxed);
    if (sig) *err_ << "script stopped by signal " << sig << std::endl;
    // Signal 2 gives 130, the way shells report a program ended by a signal.
    return sig ? 128 + sig : 0;
  };
  while (std::getline(is, line)) {
    if (int rc = stopped()) return rc;
    // Counted before blank lines and comments are skipped, so the number in a message is the
    // line's place in the script.
    ++n;
    // getline() cuts at the line feed only, so a script with CRLF endings would otherwise carry
    // the carriage return along in the raw line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    ScriptStatus s = runLine(line.substr(first), n);
    // Asked before the command's own status, so a stop during a command decides the exit code even
    // if that command failed or quit.
    if (int rc = stopped()) return rc;
    if (s == ScriptStatus::Quit) return 0;
    if (s == ScriptStatus::Fail) return 1;
    // The app itself asked to end (the back key on the title screen): the run ends there.
    if (hasEngine() && engine().quitRequested()) {
      *out_ << "quit: app" << std::endl;
      return 0;
    }
  }
  // Covers a request that comes when no further line is left to run, or with an empty script.
  return stopped();
}

// A script that cannot be opened gives 1, the same code as a failed command.
int ScriptRunner::runFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *err_ << "cannot read script " << path << std::endl;
    return 1;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  return runText(ss.str());
}

}  // namespace pf
