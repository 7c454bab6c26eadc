/*
 * Builds the world a shell screen runs in, drives it by scene names and item ids, and takes it
 * down again. SetUp writes the layouts, pictures and sounds before it loads the sound handlers,
 * makes the settings and registers the scenes. TearDown then resets what outlives a test: the
 * engine, the settings pointer, the localiser, the sound handlers, the way back and printing.
 */
#include "support/screenfixture.h"

#include <algorithm>

#include "core/booksystem/navigation.h"
#include "core/booksystem/screenitems.h"
#include "main/registry.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "support/layoutcopy.h"
#include "support/png.h"
#include "util/globalhelpers.h"
#include "util/localize.h"

namespace nolu::testing {

void StandIn::show(pf::SceneEvent& e) {
  auto& sm = pf::engine().scenes();
  if (e.phase == "did" && !sm.previousName().empty() && sm.previousName() != sceneName) sm.removeScene(sm.previousName());
}

void ShellScreenFixture::SetUp() {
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
  // The theme lasts a minute and the others 200 ms, so the default 400 ms of open() outlasts a tap
  // but not the theme.
  for (const char* s : {"tap", "snap", "sparkle", "crowd", "endgamemusic", "maintheme", "wrong"})
    env.wav(std::string("resource/sound/") + s + ".mp3", s == std::string("maintheme") ? 60000 : 200);
  env.wav("resource/sound/quillbrook.mp3", 1000);
  env.audio().reserveChannels(4);  // as the sound manager does
  loadSoundHandlers();
  config = std::make_unique<Config>(flags, DeviceLocale{"en", "US"});
  config->init();
  gConfig = config.get();
  registerScenes(sm());
  // A test has to fill missing before this set-up runs, since the list is read only here.
  for (const char* n : {"scenes.bookactivities", "scenes.boardgamesmenu", "scenes.paintgame.paint",
                        "scenes.puzzlegame.choosepuzzle", "scenes.memorygame.memory"})
    if (std::find(missing.begin(), missing.end(), n) == missing.end())
      sm().registerScene(n, [] { return std::make_unique<StandIn>(); });
  gBackTo = BackTo{};
}

void ShellScreenFixture::TearDown() {
  pf::resetEngine();
  gConfig = nullptr;
  // Every screen sets the app's localiser to the settings' language; the next test starts in
  // the localiser's own default again.
  _().setLanguage(_().pDefaultLanguage);
  gSoundHandlers = SoundHandlers{};
  gBackTo = BackTo{};
  pf::setPrintEnabled(true);
}

void ShellScreenFixture::picture(const std::filesystem::path& p) {
  std::filesystem::create_directories(p.parent_path());
  solidPng(p.string(), 8, 8, {200, 100, 50, 255});
}

void ShellScreenFixture::open(const std::string& name, double ms) {
  sm().gotoScene(name);
  pf::engine().advance(ms);
}

std::shared_ptr<pf::DisplayObject> ShellScreenFixture::find(const std::string& id) {
  auto* s = sm().currentScene();
  return s ? findSceneItem(*s, id) : nullptr;
}

void ShellScreenFixture::tapItem(const std::string& id) {
  auto obj = findShownItem(id);
  // The assertion leaves only this method; the calling test goes on after the failure.
  ASSERT_TRUE(obj) << id;
  const pf::Bounds b = obj->contentBounds();
  pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

std::string ShellScreenFixture::optionsFile() const {
  return pf::engine().storage().read("options.cfg", pf::BaseDir::Documents).value_or("");
}

int ShellScreenFixture::voicesPlaying() const {
  int n = 0;
  // Starts at 2 because channel 1 is the theme's; kChannels is itself a channel number.
  for (int c = 2; c <= pf::AudioSystem::kChannels; ++c) n += pf::engine().audio()->isActive(c) ? 1 : 0;
  return n;
}

}  // namespace nolu::testing
