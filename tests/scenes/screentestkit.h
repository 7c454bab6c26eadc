#pragma once
// Fixture of the shell's screen tests: a fresh engine with the virtual mixer whose resource
// folder holds the app's own layouts (copied from the source tree) with a small picture for every
// file they name, the title pictures, the spoken prompts as short silences, the settings, and the
// shell's screens registered with empty stand-ins for the screens later work builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "core/booksystem/config.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/screenitems.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scriptrunner.h"
#include "platform/sdl/sdltest.h"
#include "../core/booksystem/soundtestkit.h"
#include "util/globalhelpers.h"
#include "support/layoutcopy.h"

namespace nolu::testing {

// A screen of later work: it keeps the parameters it was opened with.
class StandIn : public pf::Scene {
 public:
  void create(pf::SceneEvent& e) override { params = e.params; }
  void show(pf::SceneEvent& e) override {
    auto& sm = pf::engine().scenes();
    if (e.phase == "did" && !sm.previousName().empty() && sm.previousName() != sceneName) sm.removeScene(sm.previousName());
  }
  pf::Value params;
};

class ShellScreenFixture : public ::testing::Test {
 protected:
  static constexpr const char* kLayouts[] = {"splash/vrksplash.xml", "splash/licensesplash.xml",
                                             "mainmenu/mainmenusinglebook.xml", "bookcover/bookcover.xml",
                                             "cover/cover.xml"};
  void SetUp() override {
    pf::setPrintEnabled(false);
    const std::filesystem::path res = env.dir("resource");
    for (const char* layout : kLayouts) testing::copyLayout(layout, res, picture);
    for (const char* lang : {"en", "es", "pt", "it", "de", "ru"}) {
      picture(res / "mainmenu" / (std::string("title_") + lang + ".png"));
      for (const char* prompt : {"apptitle", "titlebook1", "pintacreacolorea", "puzzles", "memory"})
        env.wav(std::string("resource/sound/speech/") + lang + "/" + prompt + ".mp3", 500);
    }
    for (const char* p : {"mainmenu/ribbon.png", "mainmenu/puzzlesbuttonmask.png", "common/genericvrkbutton.png"})
      picture(res / p);
    for (const char* s : {"tap", "snap", "sparkle", "crowd", "endgamemusic", "maintheme", "wrong"})
      env.wav(std::string("resource/sound/") + s + ".mp3", s == std::string("maintheme") ? 60000 : 200);
    env.wav("resource/sound/quillbrook.mp3", 1000);
    env.audio().reserveChannels(4);  // as the sound manager does
    loadSoundHandlers();
    config = std::make_unique<Config>(flags, DeviceLocale{"en", "US"});
    config->init();
    gConfig = config.get();
    registerScenes(sm());
    for (const char* n : {"scenes.bookactivities", "scenes.boardgamesmenu", "scenes.paintgame.paint",
                          "scenes.puzzlegame.choosepuzzle", "scenes.memorygame.memory"})
      if (std::find(missing.begin(), missing.end(), n) == missing.end())
        sm().registerScene(n, [] { return std::make_unique<StandIn>(); });
    gBackTo = BackTo{};
  }
  void TearDown() override {
    pf::resetEngine();
    gConfig = nullptr;
    gSoundHandlers = SoundHandlers{};
    gBackTo = BackTo{};
    pf::setPrintEnabled(true);
  }
  static void picture(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    pftest::solidPng(p.string(), 8, 8, {200, 100, 50, 255});
  }
  pf::SceneManager& sm() { return pf::engine().scenes(); }
  void open(const std::string& name, double ms = 400) {
    sm().gotoScene(name);
    pf::engine().advance(ms);
  }
  std::shared_ptr<pf::DisplayObject> find(const std::string& id) {
    auto* s = sm().currentScene();
    return s ? findSceneItem(*s, id) : nullptr;
  }
  // A tap on the middle of a shown item of the overlay or the current screen.
  void tapItem(const std::string& id) {
    auto obj = findShownItem(id);
    ASSERT_TRUE(obj) << id;
    const pf::Bounds b = obj->contentBounds();
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  std::string optionsFile() const {
    return pf::engine().storage().read("options.cfg", pf::BaseDir::Documents).value_or("");
  }
  // Channels other than the theme's with something on them.
  int voicesPlaying() const {
    int n = 0;
    for (int c = 2; c <= pf::AudioSystem::kChannels; ++c) n += pf::engine().audio()->isActive(c) ? 1 : 0;
    return n;
  }

  AudioEngine env;
  ConfigFlags flags;
  std::vector<std::string> missing;  // later screens left unregistered
  std::unique_ptr<Config> config;
};

}  // namespace nolu::testing
