#pragma once
// The screen tests' fixture. ScreenFixture drives screens the way a reader does: opens a screen
// by its scene name, taps an item by id where it is drawn, and advances the clock; it is mixed
// into a test fixture that has made the engine (and registered the screens). ShellScreenFixture
// is such a test fixture for the shell's screens: a fresh engine with the virtual mixer whose
// resource folder holds the app's own layouts (copied from the source tree) with a small picture
// for every file they name, the title pictures, the spoken prompts as short silences, the
// settings, and the shell's screens registered with empty stand-ins for the screens later work
// builds. Its set-up lives in screenfixture.cpp, so the tests that use it compile quickly.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/booksystem/config.h"
#include "core/booksystem/layoutscreen.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/scenemanager.h"
#include "../core/booksystem/soundtestkit.h"

namespace nolu::testing {

class ScreenFixture {
 public:
  pf::SceneManager& sm() const { return pf::engine().scenes(); }
  void advance(double ms) const { pf::engine().advance(ms); }

  // Goes to the screen registered under name and lets the fade run for ms; the screen when it
  // is a T (null otherwise, or when it did not open).
  template <class T = LayoutScreen>
  T* open(const std::string& name, double ms = 1000, const pf::SceneOptions& options = {}) const {
    EXPECT_TRUE(sm().gotoScene(name, options)) << name;
    advance(ms);
    return dynamic_cast<T*>(sm().getScene(name));
  }
  // The overlay while one is shown, else the current scene, when it is a T.
  template <class T = LayoutScreen>
  T* screen() const {
    return dynamic_cast<T*>(sm().overlay() ? sm().overlay() : sm().currentScene());
  }
  // The item with that id in the current screen's layers, first layer first; null (and a test
  // failure) when there is none.
  SceneItem* findItem(const std::string& id) const {
    if (auto* s = screen())
      for (const auto& layer : s->layers())
        if (auto* found = layer->getItemById(id)) return found;
    ADD_FAILURE() << "no item " << id << " on the screen " << sm().currentName();
    return nullptr;
  }
  // A tap at the centre of the item's drawn bounds; false when it has nothing drawn.
  bool tap(const std::string& id) const {
    auto* item = findItem(id);
    if (!item || !item->pDisplayGroup) return false;
    const pf::Bounds b = item->pDisplayGroup->contentBounds();
    EXPECT_FALSE(b.empty) << id;
    if (b.empty) return false;
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    return true;
  }
};

// A screen of later work: it keeps the parameters it was opened with.
class StandIn : public pf::Scene {
 public:
  void create(pf::SceneEvent& e) override { params = e.params; }
  void show(pf::SceneEvent& e) override;
  pf::Value params;
};

class ShellScreenFixture : public ::testing::Test, public ScreenFixture {
 protected:
  static constexpr const char* kLayouts[] = {"splash/vrksplash.xml", "splash/licensesplash.xml",
                                             "mainmenu/mainmenusinglebook.xml", "bookcover/bookcover.xml",
                                             "cover/cover.xml"};
  void SetUp() override;
  void TearDown() override;
  static void picture(const std::filesystem::path& p);
  // Goes to the screen and lets ms pass (the shell's fades are short).
  void open(const std::string& name, double ms = 400);
  std::shared_ptr<pf::DisplayObject> find(const std::string& id);
  // A tap on the middle of a shown item of the overlay or the current screen.
  void tapItem(const std::string& id);
  std::string optionsFile() const;
  // Channels other than the theme's with something on them.
  int voicesPlaying() const;

  AudioEngine env;
  ConfigFlags flags;
  std::vector<std::string> missing;  // screens that make nothing, as later ones not yet built
  std::unique_ptr<Config> config;
};

}  // namespace nolu::testing
