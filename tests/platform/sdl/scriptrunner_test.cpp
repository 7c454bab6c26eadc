/*
 * Runs short text scripts through pf::ScriptRunner and checks three things: the returned status,
 * the text written to two string streams, and what the script did to the engine, the files or the
 * drawn picture. Every test starts from a reset engine showing "test.a", and the fixtures further
 * down add a findable item, data folders or a stop request on top of that. The runner works on the
 * global engine, so a test prepares the state with direct calls, runs a script, then reads the
 * result back. Added commands, the item lookup and the recorders are global too and outlast an
 * engine reset, so they are undone after use.
 */
#include "platform/scriptrunner.h"

#include <csignal>
#include <filesystem>
#include <sstream>

#include "platform/mail.h"
#include "platform/opener.h"
#include "platform/photolibrary.h"
#include "platform/scenemanager.h"
#include "platform/storage.h"
#include "platform/text.h"
#include "platform/textfield.h"
#include "sdltest.h"

namespace {

// Scene "test.a": a red button in the middle that opens "test.b" (all green); an overlay on key back.
class ColourScene : public pf::Scene {
 public:
  // Inside the initialiser list next is the parameter, which is moved from; create() later reads
  // the member of the same name.
  ColourScene(pf::Color c, std::string next) : colour(c), next(std::move(next)) {}
  // Rects are placed by their centre, so 667, 375 with size 1334 x 750 covers x 0 to 1334 and y 0
  // to 750. The button covers x 567 to 767 and y 275 to 475, which is why the scripts tap at 667
  // 375 and probe the background at 100 100.
  void create(pf::SceneEvent&) override {
    auto bg = pf::newRect(view.get(), 667, 375, 1334, 750);
    bg->fill = colour;
    // An empty next makes a plain scene without a button, as "test.b" and "test.popup" are.
    if (next.empty()) return;
    auto button = pf::newRect(view.get(), 667, 375, 200, 200);
    button->fill = {1, 0, 0, 1};
    // The listener gets its own copy of the name, so it need not reach into the scene it is about
    // to leave.
    std::string to = next;
    button->addEventListener("tap", [to](pf::Event&) {
      pf::engine().scenes().gotoScene(to);
      return true;
    });
  }
  pf::Color colour;
  std::string next;
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // The order matters: the scenes must be registered on the engine that resetEngine leaves behind,
  // and gotoScene needs them registered.
  void SetUp() override {
    pftest::renderer();
    pf::resetEngine();
    auto& s = pf::engine().scenes();
    s.registerScene("test.a", [] { return std::make_unique<ColourScene>(pf::Color{0, 0, 1, 1}, "test.b"); });
    s.registerScene("test.b", [] { return std::make_unique<ColourScene>(pf::Color{0, 1, 0, 1}, ""); });
    s.registerScene("test.popup", [] { return std::make_unique<ColourScene>(pf::Color{1, 1, 0, 1}, ""); });
    s.gotoScene("test.a");
    runner.setStreams(out, err);
  }
  void TearDown() override {
    // One test puts its own command over the built-in "scene". Taking it off here, even when no
    // test added one, lets the next test see the built-in output again.
    pf::removeScriptCommand("scene");
    // Lookups set by the tests capture the fixture or locals of a test body, so none may stay
    // behind once the test is over.
    pf::setScriptItemLookup(nullptr);
  }
  int run(const std::string& script) { return runner.runText(script); }
  nolu::testing::TempDir dir;
  // The renderer is what lets the runner read pixels back; a runner built without one fails
  // expect-pixel, as a later test shows. This initialiser runs before SetUp.
  pf::ScriptRunner runner{&pftest::renderer()};
  std::ostringstream out, err;
};

// The script also covers the line syntax: a comment, an empty line and leading blanks are all
// accepted. The wait after the tap gives the engine frames to change scene before the new one is
// checked.
TEST_F(ScriptRunnerTest, TapsThroughScenesAndShootsTheScreen) {
  const std::string shot = dir.file("b.png");
  int rc = run("# a comment\n\n  scene\nexpect-scene test.a\ntap 667 375\nwait 100\nscene\noverlay\n"
               "expect-scene test.b\nexpect-overlay none\nshot " + shot + "\n");
  EXPECT_EQ(rc, 0) << err.str();
  EXPECT_EQ(out.str(), "scene: test.a\nscene: test.b\noverlay: none\n");
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr);
  // On a little-endian machine this format puts the bytes in memory as red, green, blue, alpha, so
  // index 0 below is red and index 1 is green.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 64);  // the whole output, bars included
  // Rows are stepped by pitch, which may be larger than 4 * w. For example px(32, 1) is one pitch
  // plus 128 bytes into the pixels.
  auto px = [&](int x, int y) { return static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch + 4 * x; };
  // A 1334 x 750 scene fitted to a width of 64 is only about 36 rows high, so row 32 falls inside
  // it and row 1 in the bar above.
  EXPECT_EQ(px(32, 32)[1], 255);  // green scene
  EXPECT_EQ(px(32, 32)[0], 0);
  EXPECT_EQ(px(32, 1)[1], 0);  // the letterbox bar is black
  SDL_FreeSurface(rgba);
}

// A relative shot name lands under the shot folder (its folders made), by default under the
// temporary folder: never in the working folder.
TEST_F(ScriptRunnerTest, RelativeShotsGoUnderTheShotFolder) {
  const std::filesystem::path temporary = pf::engine().storage().root(pf::BaseDir::Temporary);
  // shotPath only works out the name, so the default folder can be checked without leaving a
  // picture there.
  EXPECT_EQ(runner.shotPath("a.png"), (temporary / "a.png").string());
  runner.setShotFolder(dir.file("shots"));
  EXPECT_EQ(run("shot sub/b.png\n"), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shots" / "sub" / "b.png"));
  EXPECT_FALSE(std::filesystem::exists("sub/b.png"));
}

TEST_F(ScriptRunnerTest, FailedExpectationStopsWithStatusOne) {
  // Reaching quit would give status 0, so the 1 proves the run stopped at the failed line. The
  // message must name the line and the scene that was really showing.
  EXPECT_EQ(run("expect-scene test.b\nquit\n"), 1);
  EXPECT_NE(err.str().find("line 1"), std::string::npos);
  EXPECT_NE(err.str().find("test.a"), std::string::npos);
  pf::engine().scenes().showOverlay("test.popup");
  err.str("");
  EXPECT_EQ(run("expect-overlay test.popup\nexpect-overlay none\n"), 1);
  EXPECT_NE(err.str().find("line 2"), std::string::npos);
}

TEST_F(ScriptRunnerTest, BadLinesFailAndQuitEndsEarly) {
  // One script for each kind of mistake: unknown command, a word where a number belongs, too few
  // arguments, unknown touch phase, unknown key, missing file name, and a drag without its
  // duration.
  for (const char* bad : {"frobnicate\n", "wait soon\n", "tap 1\n", "touch sideways 1 2\n", "key home\n",
                          "shot\n", "drag 1 2 3 4\n"}) {
    err.str("");
    EXPECT_EQ(run(bad), 1) << bad;
    EXPECT_FALSE(err.str().empty()) << bad;
  }
  // The second line would fail if it ran, so status 0 shows that quit ends the run at once.
  EXPECT_EQ(run("quit\nexpect-scene nowhere\n"), 0);
}

TEST_F(ScriptRunnerTest, DragMovesFramesAndTimeAndTouchesCarryIds) {
  std::vector<std::string> phases;
  std::vector<int> ids;
  pf::engine().addRuntimeListener("touch", [&](pf::Event& e) {
    phases.push_back(e.phase);
    ids.push_back(e.id);
    return true;
  });
  const double t0 = pf::engine().now();
  ASSERT_EQ(run("drag 10 10 110 10 100\ntouch began 5 5 3\ntouch ended 5 5 3\n"), 0) << err.str();
  // Script time moves in frames, so the end may be off by up to one of them.
  EXPECT_NEAR(pf::engine().now() - t0, 100, pf::kFrameMs);
  // Must be an ASSERT: the index size() - 3 below would wrap round on a shorter list.
  ASSERT_GE(phases.size(), 5u);
  EXPECT_EQ(phases.front(), "began");
  // The two touch lines add the last two phases, so the third from the end is the end of the drag.
  // With three moves the list has 7 entries and this is index 4.
  EXPECT_EQ(phases[phases.size() - 3], "ended");
  EXPECT_EQ(std::count(phases.begin(), phases.end(), "moved"), 3);  // one per frame of 100 ms
  EXPECT_EQ(ids.back(), 3);
}

TEST_F(ScriptRunnerTest, InputCommandsReachTheEngine) {
  std::vector<std::string> got;
  for (const char* n : {"key", "system", "accelerometer"})
    pf::engine().addRuntimeListener(n, [&](pf::Event& e) {
      // Each event becomes name:phase:yGravity. The field is absent or a number here, so asString
      // falls back to "" and the next line appends the number, with the six decimals of
      // std::to_string.
      got.push_back(e.name + ":" + e.phase + ":" + e.field("yGravity").asString(""));
      if (e.name == "accelerometer") got.back() += std::to_string(e.field("yGravity").asNumber());
      return true;
    });
  ASSERT_EQ(run("key back\nsuspend\nresume\ntilt 0.1 -0.5\n"), 0) << err.str();
  // Four commands give five events, because key back sends both down and up.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "key:down:");
  EXPECT_EQ(got[1], "key:up:");
  EXPECT_EQ(got[2], "system:applicationSuspend:");
  EXPECT_EQ(got[3], "system:applicationResume:");
  EXPECT_EQ(got[4], "accelerometer::-0.500000");
}

TEST_F(ScriptRunnerTest, TypesIntoTheFocusedTextField) {
  // Nothing focused: the lines fail.
  EXPECT_EQ(run("type Ana\n"), 1);
  EXPECT_EQ(run("key return\n"), 1);
  // The field covers x 517 to 817 and y 180 to 220, clear of the red button that starts at y 275,
  // so the tap below focuses it without changing scene.
  auto field = pf::newTextField(pf::engine().stage(), 667, 200, 300, 40);
  std::vector<std::string> phases;
  field->addEventListener("userInput", [&](pf::Event& e) {
    phases.push_back(e.phase);
    return true;
  });
  // The rest of the type line, blank included, goes in as one edit; backspace is the second.
  // Return submits and also gives up the focus, hence the null focus at the end.
  ASSERT_EQ(run("tap 667 200\ntype Ana Li\nkey backspace\nkey return\n"), 0) << err.str();
  EXPECT_EQ(field->text(), "Ana L");
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "editing", "editing", "submitted"}));
  EXPECT_EQ(pf::keyboardFocus(), nullptr);
}

TEST_F(ScriptRunnerTest, AppCodeAddsAndExtendsCommands) {
  // An added command takes the place of a built-in one with the same name. builtin() still hands
  // out the original, so the new one can run it first, add its own output and pass on its status.
  pf::addScriptCommand("scene", [](pf::ScriptCommand& c) {
    auto status = pf::ScriptRunner::builtin("scene")(c);
    c.out << "page: 3" << std::endl;
    return status;
  });
  pf::addScriptCommand("expect-answer", [](pf::ScriptCommand& c) {
    double v;
    // Arguments count from 0 after the command name. number() returns false when it has no value
    // to give, and v must not be read then.
    if (!c.number(0, v)) return pf::ScriptStatus::Fail;
    return v == 42 ? pf::ScriptStatus::Continue : c.fail("wrong answer");
  });
  EXPECT_EQ(run("scene\nexpect-answer 42\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "scene: test.a\npage: 3\n");
  EXPECT_EQ(run("expect-answer 41\n"), 1);
  pf::removeScriptCommand("expect-answer");
  EXPECT_EQ(run("expect-answer 42\n"), 1);  // gone again
}

// One way of being interrupted, with the clock reading expected when the run gives up.
struct StopCase {
  const char* name;
  const char* script;  // "stop-at MS" asks to stop once the clock reaches MS
  int signal;
  double stoppedAtMs;  // the clock when the run ended
};
// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class ScriptStop : public ScriptRunnerTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  // A stop request is global and would end the next test's script too, so it is cleared even if
  // the test body left early.
  void TearDown() override {
    pf::clearScriptStop();
    pf::removeScriptCommand("stop-at");
    ScriptRunnerTest::TearDown();
  }
};

// A stop request (a signal) ends the run within a second of the script's time, even in the middle
// of a wait of hours, with 128 + the signal and nothing after it run.
TEST_P(ScriptStop, EndsTheRunWithinASecondOfScriptTime) {
  const auto& c = GetParam();
  pf::addScriptCommand("stop-at", [sig = c.signal](pf::ScriptCommand& cmd) {
    double ms;
    if (!cmd.number(0, ms)) return pf::ScriptStatus::Fail;
    // The timer takes a delay, not a clock time, so the current time is subtracted. It runs on the
    // engine's clock and so fires while the script's own wait or drag is moving that clock
    // forward.
    pf::engine().performWithDelay(ms - pf::engine().now(), [sig] { pf::requestScriptStop(sig); });
    return pf::ScriptStatus::Continue;
  });
  // The shell convention for a process ended by a signal: SIGTERM is 15 on the usual platforms,
  // which gives 143.
  EXPECT_EQ(run(c.script), 128 + c.signal) << err.str();
  EXPECT_NEAR(pf::engine().now(), c.stoppedAtMs, pf::kFrameMs + 1e-6);
  EXPECT_EQ(out.str(), "scene: test.a\n");  // the line after the stop did not run
  EXPECT_NE(err.str().find("stopped by signal " + std::to_string(c.signal)), std::string::npos) << err.str();
  // A cleared request lets the next run go on.
  pf::clearScriptStop();
  EXPECT_EQ(run("wait 100\n"), 0);
}

// The long wait, over eleven days of script time, asked to stop at 5500 ends on the next full
// second, 6000. Two waits of 150 asked at 200 end with the second wait, at 300. A drag stops at
// the frame of the request, 300.
INSTANTIATE_TEST_SUITE_P(
    Signals, ScriptStop,
    ::testing::Values(StopCase{"LongWait", "scene\nstop-at 5500\nwait 1000000000\nscene\n", SIGTERM, 6000},
                      StopCase{"ShortWaits", "scene\nstop-at 200\nwait 150\nwait 150\nscene\n", SIGINT, 300},
                      StopCase{"Drag", "scene\nstop-at 300\ndrag 0 0 100 100 100000\nscene\n", SIGTERM, 300}),
    [](const auto& info) { return std::string(info.param.name); });

// Items found by id through the app's lookup: a 100 x 40 box at (200, 300) inside a group.
class ItemCommandsTest : public ScriptRunnerTest {
 protected:
  // The base must run first, since the group is hung into the scene it opens. The box is centred
  // at (200, 300), so its bounds are 150 to 250 across and 280 to 320 down.
  void SetUp() override {
    ScriptRunnerTest::SetUp();
    holder = pf::newGroup(pf::engine().scenes().currentScene()->view.get());
    box = pf::newRect(holder.get(), 200, 300, 100, 40);
    pf::setScriptItemLookup([this](const std::string& id) { return id == "box" ? box : nullptr; });
  }
  pf::GroupPtr holder;
  // Held by the fixture as well as the tree, so the lookup can still return it after removeSelf().
  pf::ObjectPtr box;
};

TEST_F(ItemCommandsTest, WhereReportsContentBoundsAndVisibility) {
  // An unknown id is an answer for where, not a failure: it prints "none" and the run still
  // returns 0.
  ASSERT_EQ(run("where box\nwhere nothing\n"), 0) << err.str();
  holder->isVisible = false;
  ASSERT_EQ(run("where box\n"), 0) << err.str();
  holder->isVisible = true;
  box->alpha = 0;
  ASSERT_EQ(run("where box\n"), 0) << err.str();
  box->alpha = 1;
  // 150 + 10.25 is 160.25, printed as 160.3, while whole numbers print without a decimal. The
  // output is not emptied between these runs, so the check below expects all four together.
  holder->x = 10.25;  // a moved parent moves the reported bounds; tenths are kept
  ASSERT_EQ(run("where box\n"), 0) << err.str();
  EXPECT_EQ(out.str(),
            "where: box 150 280 250 320 visible\nwhere: nothing none\nwhere: box 150 280 250 320 hidden\n"
            "where: box 150 280 250 320 hidden\nwhere: box 160.3 280 260.3 320 visible\n");
  box->removeSelf();  // gone from the tree: hidden, not a crash
  out.str("");
  ASSERT_EQ(run("where box\n"), 0) << err.str();
  EXPECT_NE(out.str().find("hidden"), std::string::npos);
  pf::setScriptItemLookup(nullptr);
  out.str("");
  ASSERT_EQ(run("where box\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "where: box none\n");
}

TEST_F(ItemCommandsTest, TapAndDragItemStartAtTheItemsCentre) {
  std::vector<std::string> got;
  box->addEventListener("tap", [&](pf::Event& e) {
    got.push_back("tap " + std::to_string(int(e.x)) + " " + std::to_string(int(e.y)));
    return true;
  });
  box->addEventListener("touch", [&](pf::Event& e) {
    // The focus keeps the touch with the box once the finger leaves its bounds; without it the end
    // at 600, 500 would not be reported here.
    if (e.phase == "began") pf::engine().setFocus(box);
    // Moves are left out because their number depends on the frame length.
    if (e.phase != "moved") got.push_back(e.phase + " " + std::to_string(int(e.x)) + " " + std::to_string(int(e.y)));
    return true;
  });
  ASSERT_EQ(run("tap-item box\n"), 0) << err.str();
  const double t0 = pf::engine().now();
  ASSERT_EQ(run("drag-item box 600 500 200\n"), 0) << err.str();
  EXPECT_NEAR(pf::engine().now() - t0, 200, pf::kFrameMs);
  // The tap follows the end of its touch. The drag gives no tap, as it ends away from the box.
  EXPECT_EQ(got, (std::vector<std::string>{"began 200 300", "ended 200 300", "tap 200 300", "began 200 300",
                                           "ended 600 500"}));
}

TEST_F(ItemCommandsTest, TapAndDragItemFailOnMissingOrHiddenItems) {
  holder->isVisible = false;
  // Unlike where, the acting commands fail on an unknown or hidden item, and here the box is
  // hidden only through its parent. where itself fails only for want of an id.
  for (const char* bad : {"tap-item box\n", "tap-item nothing\n", "tap-item\n", "drag-item box 1 2 3\n",
                          "drag-item nothing 1 2 3\n", "drag-item box 1 2\n", "where\n"}) {
    err.str("");
    EXPECT_EQ(run(bad), 1) << bad;
    EXPECT_NE(err.str().find("line 1"), std::string::npos) << bad;
  }
}

TEST_F(ItemCommandsTest, TextPrintsTheFirstTextOfTheItem) {
  pf::TextOptions t;
  t.text = "two, nine";
  t.parent = holder.get();
  pf::newText(t);
  // Replaces the fixture's lookup so that "label" gives the group: the command has to search the
  // children for a text. The plain box has none, so "text box" fails below.
  pf::setScriptItemLookup([&](const std::string& id) -> pf::ObjectPtr {
    if (id == "label") return holder;  // the text sits inside the group
    return id == "box" ? box : nullptr;
  });
  ASSERT_EQ(run("text label\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "text: label two, nine\n");
  for (const char* bad : {"text box\n", "text nothing\n", "text\n"}) {
    err.str("");
    EXPECT_EQ(run(bad), 1) << bad;
  }
}

// The links opened since the last check: the one named must be among them; none wants none.
TEST_F(ScriptRunnerTest, ExpectOpenedChecksTheLinksOpenedSinceTheLastCheck) {
  pf::recordOpenedLinks();
  struct Case {
    std::vector<std::string> opened;
    const char* line;
    int rc;
  };
  const Case cases[] = {
      {{}, "expect-opened none\n", 0},
      {{"https://a.example/x"}, "expect-opened https://a.example/x\n", 0},
      {{"https://a.example/x", "mailto:s@a.example"}, "expect-opened mailto:s@a.example\n", 0},
      {{"https://a.example/x"}, "expect-opened none\n", 1},
      {{}, "expect-opened https://a.example/x\n", 1},
      {{"https://a.example/y"}, "expect-opened https://a.example/x\n", 1},
      {{}, "expect-opened\n", 1},
  };
  for (const auto& c : cases) {
    // Drops whatever the previous case left, so each case sees only the links it opens itself.
    pf::takeOpenedLinks();
    for (const auto& url : c.opened) EXPECT_TRUE(pf::openURL(url));
    err.str("");
    EXPECT_EQ(run(c.line), c.rc) << c.line << err.str();
  }
  // A check forgets what it saw.
  pf::openURL("https://a.example/x");
  EXPECT_EQ(run("expect-opened https://a.example/x\nexpect-opened none\n"), 0) << err.str();
  // The recording opener is global, so it is taken out again for the tests that follow.
  pf::setLinkOpener(nullptr);
}

TEST_F(ScriptRunnerTest, ExpectFileLooksInDocumentsAndTemporary) {
  pf::EngineOptions o;
  o.documentsDir = dir.file("documents");
  o.temporaryDir = dir.file("temporary");
  // This drops the scenes made in SetUp, which the file commands do not need. The existing runner
  // goes on with the new engine and its folders.
  pf::resetEngine(o);
  ASSERT_TRUE(pf::engine().storage().writeAtomic("options.cfg", "x", pf::BaseDir::Documents));
  ASSERT_TRUE(pf::engine().storage().writeAtomic("shot.png", "x", pf::BaseDir::Temporary));
  EXPECT_EQ(run("expect-file documents/options.cfg\nexpect-file temporary/shot.png\n"), 0) << err.str();
  // In turn: no such file, a file that is in the other folder, a folder name that is not accepted,
  // an empty file name, no folder at all, and no argument.
  for (const char* bad : {"expect-file documents/none.cfg\n", "expect-file temporary/options.cfg\n",
                          "expect-file resource/options.cfg\n", "expect-file documents/\n", "expect-file options.cfg\n",
                          "expect-file\n"}) {
    err.str("");
    EXPECT_EQ(run(bad), 1) << bad;
    EXPECT_FALSE(err.str().empty()) << bad;
  }
}

// The screen as drawn: the blue scene with its red button in the middle.
TEST_F(ScriptRunnerTest, ExpectPixelReadsTheDrawnScreen) {
  struct Case {
    const char* line;
    int rc;
  };
  // Positions are in scene units, not output pixels. The scene's blue is 255: F8 is 248, off by 7,
  // and passes, while F0 is 240, off by 15, and needs the tolerance of 20. A colour must be # and
  // six hex digits in either case, and a tolerance of 300 is refused.
  const Case cases[] = {
      {"expect-pixel 667 375 #FF0000\n", 0},
      {"expect-pixel 100 100 #0000ff\n", 0},
      {"expect-pixel 100 100 #0000F8\n", 0},     // within the default tolerance
      {"expect-pixel 100 100 #0000F0\n", 1},
      {"expect-pixel 100 100 #0000F0 20\n", 0},
      {"expect-pixel 100 100 #0000F0 4\n", 1},
      {"expect-pixel 5000 100 #000000\n", 1},    // off the screen
      {"expect-pixel 100 100 #00F\n", 1},
      {"expect-pixel 100 100 0000FF\n", 1},
      {"expect-pixel 100 100 #0000FF 300\n", 1},
      {"expect-pixel 100 100\n", 1},
  };
  for (const auto& c : cases) {
    err.str("");
    EXPECT_EQ(run(c.line), c.rc) << c.line << err.str();
  }
  EXPECT_EQ(run("tap 667 375\nwait 100\nexpect-pixel 100 100 #00FF00\n"), 0) << err.str();  // the next scene
  pf::ScriptRunner blind;
  blind.setStreams(out, err);
  EXPECT_EQ(blind.runText("expect-pixel 100 100 #00FF00\n"), 1);  // no display
}

class FileCommandsTest : public ScriptRunnerTest {
 protected:
  // The base opens its scene on an engine that is then replaced by one with folders inside the
  // temporary directory, so these tests run without scenes. The two blanks, the CRLF ending and
  // the hidden .tmp file are each used by a test below.
  void SetUp() override {
    ScriptRunnerTest::SetUp();
    pf::EngineOptions o;
    o.documentsDir = dir.file("documents");
    o.temporaryDir = dir.file("temporary");
    pf::resetEngine(o);
    pf::setPhotoLibraryFolder(dir.file("pictures"));
    nolu::testing::writeFile(dir.path() / "documents/options.cfg", "<language>en</language> two  blanks\n");
    nolu::testing::writeFile(dir.path() / "documents/outbox/20260101-000000.eml", "Subject: x\r\n");
    nolu::testing::writeFile(dir.path() / "pictures/.Nolu-1.png.tmp", "half");
  }
  // The picture folder and the mail recording are not part of the engine, so a reset would not
  // undo them.
  void TearDown() override {
    pf::setPhotoLibraryFolder("");
    pf::recordComposedMails(false);
    ScriptRunnerTest::TearDown();
  }
};

TEST_F(FileCommandsTest, ExpectFileTakesPicturesAndAnyFileOfAFolder) {
  struct Case {
    const char* line;
    int rc;
  };
  EXPECT_EQ(run("expect-file pictures/*\n"), 1) << "a hidden half-written file is no picture";
  nolu::testing::writeFile(dir.path() / "pictures/Nolu-20260101-000000.png", "png");
  // A star stands for any file that is not hidden, and it is the only pattern. A path with ".." is
  // refused even though this one would lead to an existing file.
  const Case cases[] = {
      {"expect-file pictures/*\n", 0},
      {"expect-file pictures/Nolu-20260101-000000.png\n", 0},
      {"expect-file documents/outbox/*\n", 0},
      {"expect-file documents/options.cfg\n", 0},
      {"expect-file temporary/*\n", 1},
      {"expect-file pictures/Nolu-?.png\n", 1},  // no other patterns
      {"expect-file pictures/none.png\n", 1},
      {"expect-file documents/outbox\n", 1},  // a folder is no file
      {"expect-file documents/../documents/options.cfg\n", 1},
      {"expect-file pictures/\n", 1},
  };
  for (const auto& c : cases) {
    err.str("");
    EXPECT_EQ(run(c.line), c.rc) << c.line << err.str();
  }
}

TEST_F(FileCommandsTest, ExpectFileContainsTakesTheRestOfTheLine) {
  struct Case {
    const char* line;
    int rc;
  };
  // Blanks before the path and around the text are dropped, but those inside the text must match
  // exactly. The text may be any part of the file, so "Subject: x" is found in spite of the CR
  // after it.
  const Case cases[] = {
      {"expect-file-contains documents/options.cfg <language>en</language>\n", 0},
      {"expect-file-contains   documents/options.cfg   two  blanks  \n", 0},  // inner blanks as written
      {"expect-file-contains documents/options.cfg two blanks\n", 1},
      {"expect-file-contains documents/options.cfg <language>es</language>\n", 1},
      {"expect-file-contains documents/outbox/20260101-000000.eml Subject: x\n", 0},
      {"expect-file-contains documents/none.cfg x\n", 1},
      {"expect-file-contains documents/options.cfg\n", 1},
      {"expect-file-contains resource/options.cfg x\n", 1},
  };
  for (const auto& c : cases) {
    err.str("");
    EXPECT_EQ(run(c.line), c.rc) << c.line << err.str();
  }
}

TEST_F(FileCommandsTest, ListFilesPrintsAFoldersEntriesSorted) {
  // A folder is listed with a slash after its name. One that does not exist prints nothing and
  // still passes, whereas a file, "..", or an unknown folder name fails below.
  ASSERT_EQ(run("list-files documents\nlist-files documents/outbox/\nlist-files pictures/none\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "file: options.cfg\nfile: outbox/\nfile: 20260101-000000.eml\n");
  for (const char* bad : {"list-files documents/options.cfg\n", "list-files documents/..\n", "list-files\n",
                          "list-files elsewhere\n"}) {
    err.str("");
    EXPECT_EQ(run(bad), 1) << bad;
  }
}

// The mails composed since the last check: one with exactly that subject; none wants none.
TEST_F(FileCommandsTest, ExpectMailChecksTheMailsComposedSinceTheLastCheck) {
  pf::recordComposedMails();
  struct Case {
    std::vector<std::string> subjects;
    const char* line;
    int rc;
  };
  // The subject is the rest of the line with the outer blanks dropped, and it must match as a
  // whole: "My" does not find "My drawing". With several mails, one match is enough.
  const Case cases[] = {
      {{}, "expect-mail none\n", 0},
      {{"My drawing"}, "expect-mail My drawing\n", 0},
      {{"My puzzle", "My drawing"}, "expect-mail   My drawing \n", 0},
      {{"My drawing"}, "expect-mail none\n", 1},
      {{"My drawing"}, "expect-mail My\n", 1},
      {{}, "expect-mail My drawing\n", 1},
      {{}, "expect-mail\n", 1},
  };
  for (const auto& c : cases) {
    pf::takeComposedMails();
    for (const auto& subject : c.subjects) {
      pf::Mail m;
      m.subject = subject;
      EXPECT_TRUE(pf::composeMail(m));
    }
    err.str("");
    EXPECT_EQ(run(c.line), c.rc) << c.line << err.str();
  }
  pf::Mail m;
  m.subject = "My drawing";
  pf::composeMail(m);
  EXPECT_EQ(run("expect-mail My drawing\nexpect-mail none\n"), 0) << err.str();  // a check forgets what it saw
}

// Texts shown on the screen and in the overlay, each over a box that counts its taps.
TEST_F(ScriptRunnerTest, TapTextTapsTheTopmostShownText) {
  std::vector<std::string> taps;
  // Makes the box first and the text over it at the same centre, so a tap aimed at the text lands
  // on the box. The name is copied because the listener outlives this call; the text is returned
  // so that the test can hide it.
  auto labelled = [&](pf::Group* parent, const std::string& name, double x, double y, const std::string& text) {
    auto box = pf::newRect(parent, x, y, 200, 80);
    box->addEventListener("tap", [&taps, name](pf::Event&) {
      taps.push_back(name);
      return true;
    });
    pf::TextOptions t;
    t.text = text;
    t.parent = parent;
    t.x = x;
    t.y = y;
    return pf::newText(t);
  };
  pf::Group* screen = pf::engine().scenes().currentScene()->view.get();
  labelled(screen, "first", 300, 150, "Go");
  // Added after "first" to the same parent, so it is the topmost "Go" and gets the first tap. Once
  // its text is hidden, the next tap goes to "first".
  auto second = labelled(screen, "second", 1000, 150, "Go");
  labelled(screen, "again", 300, 600, "Play  again");
  ASSERT_EQ(run("tap-text Go\n"), 0) << err.str();
  second->isVisible = false;
  ASSERT_EQ(run("tap-text Go\ntap-text Play  again\n"), 0) << err.str();
  EXPECT_EQ(taps, (std::vector<std::string>{"second", "first", "again"}));
  // The match is exact, in case and in the number of inner blanks: the label has two blanks
  // between its words.
  for (const char* bad : {"tap-text Gone\n", "tap-text go\n", "tap-text Play again\n", "tap-text\n"}) {
    err.str("");
    EXPECT_EQ(run(bad), 1) << bad;
  }
  // The overlay's text comes before the screen's.
  ASSERT_TRUE(pf::engine().scenes().showOverlay("test.popup"));
  labelled(pf::engine().scenes().overlay()->view.get(), "overlay", 667, 700, "Go");
  taps.clear();
  ASSERT_EQ(run("wait 100\ntap-text Go\n"), 0) << err.str();
  EXPECT_EQ(taps, std::vector<std::string>{"overlay"});
}

TEST_F(ScriptRunnerTest, TheAppAskingToQuitEndsTheRunThere) {
  pf::engine().addRuntimeListener("key", [](pf::Event& e) {
    // Asks on the up phase, the last event of key back. The run then ends with status 0 and says
    // "quit: app"; the line after it would have failed.
    if (e.phase == "up") pf::engine().requestQuit();
    return true;
  });
  EXPECT_EQ(run("scene\nkey back\nexpect-scene nowhere\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "scene: test.a\nquit: app\n");
}

}  // namespace
