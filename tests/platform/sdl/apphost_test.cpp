/*
 * Feeds hand-made SDL events to the input mapper and checks what runtime listeners of the engine
 * then receive; further tests cover launch options, the locale and the documents folder. No window
 * is opened: the fixture sets a fixed geometry, and small builders fill just the fields a test
 * needs. The mapper remembers held buttons, fingers, arrow keys and suspension between calls, so
 * the order of events within a test matters.
 */
#include "platform/sdl/apphost.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/event.h"

namespace {

// A copy of the fields the tests compare, since a listener has the event only for the length of
// its call.
struct Seen {
  std::string name, phase;
  double x = 0, y = 0;
  int id = 0;
  pf::Record fields;
};

class InputTest : public ::testing::Test {
 protected:
  // The reset comes first so that the listeners are added to the engine the mapper will send to.
  void SetUp() override {
    pf::resetEngine();
    for (const char* n : {"touch", "key", "system", "accelerometer"})
      pf::engine().addRuntimeListener(n, [this](pf::Event& e) {
        seen.push_back({e.name, e.phase, e.x, e.y, e.id, e.fields});
        return true;
      });
    // Content at half scale with bars of 10 and 20 pixels; a high-density window whose
    // 200 x 100 points are 400 x 200 pixels.
    in.setGeometry(pf::Viewport{0.5, 10, 20}, 200, 100, 400, 200);
  }
  // SDL_Event is a union, and motion and button events keep their position in different members,
  // so the type decides which are filled. Positions are in window points.
  static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = which;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not as points or pixels.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }
  // A repeat other than 0 marks a press made by the keyboard's auto-repeat.
  static SDL_Event key(Uint32 type, SDL_Keycode k, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
  }
  static SDL_Event window(Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    return e;
  }
  pf::InputMapper in;
  std::vector<Seen> seen;
};

TEST_F(InputTest, MouseIsFingerZeroThroughTheLetterbox) {
  in.handle(mouse(SDL_MOUSEMOTION, 1, 1));  // no button held: nothing
  in.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 40));
  in.handle(mouse(SDL_MOUSEMOTION, 60, 40));
  in.handle(mouse(SDL_MOUSEBUTTONUP, 60, 45));
  in.handle(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // SDL's copy of a finger
  // The motion without a button and SDL's mouse copy of a finger are dropped. Were the copy let
  // through, each finger would count twice.
  ASSERT_EQ(seen.size(), 3u);
  // (50 points * 2 - 10) / 0.5 = 180; (40 * 2 - 20) / 0.5 = 120.
  EXPECT_EQ(seen[0].phase, "began");
  EXPECT_DOUBLE_EQ(seen[0].x, 180);
  EXPECT_DOUBLE_EQ(seen[0].y, 120);
  EXPECT_EQ(seen[1].phase, "moved");
  // (60 * 2 - 10) / 0.5 = 220.
  EXPECT_DOUBLE_EQ(seen[1].x, 220);
  EXPECT_EQ(seen[2].phase, "ended");
  // (45 * 2 - 20) / 0.5 = 140.
  EXPECT_DOUBLE_EQ(seen[2].y, 140);
  for (auto& s : seen) EXPECT_EQ(s.id, 0);
}

// SDL's finger ids can be any number, so the mapper hands out small ones from 1 up, 0 being the
// mouse. Here 77 gets 1 and 99 gets 2; once 77 lifts, 55 gets 1.
TEST_F(InputTest, FingersGetTheirOwnIdsAtTheSameTime) {
  in.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  in.handle(finger(SDL_FINGERDOWN, 99, 0.25f, 0.75f));
  in.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.6f));
  in.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.6f));
  in.handle(finger(SDL_FINGERDOWN, 55, 0.1f, 0.1f));  // reuses the freed id
  in.handle(finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f));  // never went down
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].id, 1);
  EXPECT_EQ(seen[1].id, 2);
  EXPECT_EQ(seen[2].id, 1);
  EXPECT_EQ(seen[3].phase, "ended");
  EXPECT_EQ(seen[4].id, 1);
  // Finger (0.5, 0.5) of the window: pixel (200, 100) -> content (380, 160).
  EXPECT_NEAR(seen[0].x, 380, 1e-3);
  EXPECT_NEAR(seen[0].y, 160, 1e-3);
  // A quarter of 400 pixels is 100; less the bar of 10 and over the scale of 0.5 that makes 180.
  // The tolerance allows for SDL's float positions.
  EXPECT_NEAR(seen[1].x, (0.25 * 400 - 10) / 0.5, 1e-3);
}

TEST_F(InputTest, EscapeAndAndroidBackAreTheBackKey) {
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    seen.clear();
    in.handle(key(SDL_KEYDOWN, k));
    in.handle(key(SDL_KEYDOWN, k, 1));  // auto-repeat is not a new press
    in.handle(key(SDL_KEYUP, k));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].fields["keyName"].asString(), "back");
    EXPECT_EQ(seen[0].phase, "down");
    EXPECT_EQ(seen[1].phase, "up");
  }
  seen.clear();
  // The mapper returns false for a key it has no use for, and sends nothing.
  EXPECT_FALSE(in.handle(key(SDL_KEYDOWN, SDLK_a)));
  EXPECT_TRUE(seen.empty());
}

TEST_F(InputTest, ArrowsTiltTheStandInAccelerometer) {
  in.handle(key(SDL_KEYDOWN, SDLK_RIGHT));
  // The press itself reports the tilt at once, before any frame.
  ASSERT_EQ(seen.size(), 1u);
  // The screen's horizontal follows the device's y axis; right lowers the right side.
  EXPECT_DOUBLE_EQ(seen[0].fields["yGravity"].asNumber(), -pf::InputMapper::kTilt);
  EXPECT_DOUBLE_EQ(seen[0].fields["xGravity"].asNumber(), 0);
  // The gravity vector keeps the length 1: a tilt of 0.5 on one axis leaves -sqrt(1 - 0.25), about
  // -0.866, for z.
  EXPECT_NEAR(seen[0].fields["zGravity"].asNumber(), -std::sqrt(1 - 0.25), 1e-9);
  in.frame();  // still held: reported again each frame
  EXPECT_EQ(seen.size(), 2u);
  in.handle(key(SDL_KEYDOWN, SDLK_DOWN));
  EXPECT_DOUBLE_EQ(seen.back().fields["xGravity"].asNumber(), -pf::InputMapper::kTilt);
  in.handle(key(SDL_KEYUP, SDLK_RIGHT));
  in.handle(key(SDL_KEYUP, SDLK_DOWN));
  EXPECT_DOUBLE_EQ(seen.back().fields["yGravity"].asNumber(), 0);
  EXPECT_DOUBLE_EQ(seen.back().fields["zGravity"].asNumber(), -1);
  // Taken after the releases, because letting go of the last arrow still reports the flat position
  // once.
  const auto n = seen.size();
  in.frame();  // flat again: quiet
  EXPECT_EQ(seen.size(), n);
}

TEST_F(InputTest, MinimiseSuspendsOnceAndRestoreResumes) {
  in.handle(window(SDL_WINDOWEVENT_SHOWN));  // shown at start: no resume without a suspend
  in.handle(window(SDL_WINDOWEVENT_MINIMIZED));
  // Minimising can bring both events, and coming back likewise, so only the first of each pair
  // counts: five window events give two system events.
  in.handle(window(SDL_WINDOWEVENT_HIDDEN));
  EXPECT_TRUE(in.suspended());
  in.handle(window(SDL_WINDOWEVENT_RESTORED));
  in.handle(window(SDL_WINDOWEVENT_SHOWN));
  EXPECT_FALSE(in.suspended());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].fields["type"].asString(), "applicationSuspend");
  EXPECT_EQ(seen[1].fields["type"].asString(), "applicationResume");
}

TEST(LaunchOptionsTest, DefaultsAndValues) {
  std::string err;
  auto d = pf::parseLaunchOptions(std::vector<std::string>{}, "/res", err);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->resources, "/res");
  EXPECT_EQ(d->width, 1334);
  EXPECT_EQ(d->height, 750);
  EXPECT_EQ(d->platform, "OEM");
  EXPECT_FALSE(d->debug);
  EXPECT_FALSE(d->editing);
  // The full path depends on the user's environment, so only the folder name is looked for.
  EXPECT_NE(d->documents.find("nolu"), std::string::npos);

  // Covers both ways to give a value: as the next argument, as with --size, and after an equals
  // sign, as with --locale.
  auto o = pf::parseLaunchOptions(
      std::vector<std::string>{"--size", "2000x1000", "--locale=ru_RU", "--platform", "android", "--debug",
                               "--editing", "--documents", "/d", "--temporary", "/t", "--script", "s.txt", "--shots", "/s", "--log-events",
                               "--log-sounds", "--ca-file", "/ca.pem", "--pictures", "/p"},
      "/res", err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->width, 2000);
  EXPECT_EQ(o->height, 1000);
  EXPECT_EQ(o->locale, "ru_RU");
  EXPECT_EQ(o->platform, "android");
  EXPECT_TRUE(o->debug && o->editing);
  EXPECT_EQ(o->documents, "/d");
  EXPECT_EQ(o->temporary, "/t");
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->shots, "/s");
  // d is the parse without arguments, kept to show that these values come from the options and
  // aren't defaults.
  EXPECT_EQ(d->shots, "");
  EXPECT_TRUE(o->logEvents);
  EXPECT_FALSE(d->logEvents);
  EXPECT_TRUE(o->logSounds);
  EXPECT_FALSE(d->logSounds);
  EXPECT_EQ(o->caFile, "/ca.pem");
  EXPECT_EQ(d->caFile, "");
  EXPECT_EQ(o->pictures, "/p");
  EXPECT_EQ(d->pictures, "");  // the host picks the default

  // A size with a zero side or without numbers, a locale not shaped like en_US, an unknown option,
  // options without their value, and flags given a value they don't take.
  for (auto bad : std::vector<std::vector<std::string>>{
           {"--size", "0x10"}, {"--size", "wide"}, {"--locale", "english"}, {"--frobnicate"}, {"--resources"}, {"--log-events=1"},
           {"--log-sounds=1"}, {"--ca-file"}, {"--shots"}, {"--pictures"}}) {
    // Emptied on each pass, so that the text checked below comes from this case.
    err.clear();
    EXPECT_FALSE(pf::parseLaunchOptions(bad, "/res", err)) << bad[0];
    EXPECT_FALSE(err.empty());
  }
}

TEST(LaunchOptionsTest, LocaleAndFoldersFromTheEnvironment) {
  // The encoding after the dot and, in the next case, the modifier after the @ are cut off.
  EXPECT_EQ(pf::localeFromEnvironment("de_DE.UTF-8"), "de_DE");
  EXPECT_EQ(pf::localeFromEnvironment("pt_BR@euro"), "pt_BR");
  // "C" names no language, so it falls back to en_US, just as an unset variable does.
  EXPECT_EQ(pf::localeFromEnvironment("C.UTF-8"), "en_US");
  EXPECT_EQ(pf::localeFromEnvironment(nullptr), "en_US");
  // Copied into a string because setenv may overwrite or free what getenv points to.
  std::string old = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(pf::defaultDocumentsDir(), "/x/data/nolu");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_NE(pf::defaultDocumentsDir(), "relative/nolu");
  // The environment is shared by the whole process, so the old value is put back for later tests.
  // An empty string stands for a variable that wasn't set.
  if (old.empty())
    unsetenv("XDG_DATA_HOME");
  else
    setenv("XDG_DATA_HOME", old.c_str(), 1);
}

}  // namespace
