#pragma once
// A small book written at test time into a temporary resource folder, the app started over it
// with the virtual mixer, and helpers to open scenes and swipe on the virtual clock.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/scenes/bookscene.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "main/main.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "soundtestkit.h"
#include "support/png.h"
#include "support/screenfixture.h"
#include "support/tempfolders.h"

namespace booktest {

using nolu::testing::writeFile;
// A 1 x 1 picture, all a book's layout needs to build.
inline void writePng(const std::filesystem::path& p) { nolu::testing::solidPng(p, 1, 1); }

// Scenes s1 (three pages, tilt with padding 40, layers of deep 0 and 1 and a text layer, sounds),
// s2, sx (a type no module shows) and s3, the last.
inline const char* kBook = R"BOOK(<?xml version="1.0"?>
<book id="book1">
  <author>Ann Writer</author>
  <scenes>
    <scene id="s1" type="bookscene" browse="1" accelerometer="1" padding="40"
      actions="enterScene:(testLog,[s1]);enterScene:(playMusic,[s1],[music|-1]);enterScene:(playAmbience,[s1],[amb]);enterScene:(playVoiceOff,[s1],[v1])">
      <preloading>
        <sound id="music">sounds/music.wav</sound>
        <sound id="amb">sounds/amb.wav</sound>
        <speech id="v1">v1.wav</speech>
        <speech id="v2">v2.wav</speech>
      </preloading>
      <pages>
        <page id="p1" bound1="0" bound2="1332" actions="enterPage:(testLog,[p1]);leavePage:(testLog,[p1]);leavePage:(hide,[moon],[100|0])"/>
        <page id="p2" bound1="1332" bound2="2664"
          actions="enterPage:(testLog,[p2]);enterPage:(show,[star],[100|0]);enterPage:(playTransition,[star],[grow]);enterPage:(playTransition,[moon],[nope]);enterPage:(playTransition,[bg],[grow]);enterPage:(playVoiceOff,[p2],[v2])"/>
        <page id="p3" bound1="2664" bound2="3996"/>
      </pages>
      <layers>
        <layer id="back" deep="0">
          <item type="image" id="bg" left="0" top="0" width="4000" height="960" actions="onLoad:(testLog,[bg])">bg.png</item>
        </layer>
        <layer id="front" deep="1">
          <item type="image" id="star" left="100" top="100" width="50" height="50" visible="0" alpha="0"><file>bg.png</file><transitions><transition id="grow" xscale="2" time="100"/></transitions></item>
          <item type="image" id="moon" left="300" top="100" width="50" height="50"><file>bg.png</file><transitions><transition id="spin" rotation="10"/></transitions></item>
        </layer>
        <layer id="words" deep="1" istext="1">
          <item type="image" id="w" left="100" top="800" width="500" height="50">bg.png</item>
        </layer>
      </layers>
    </scene>
    <scene id="s2" type="bookscene" actions="enterScene:(playMusic,[s2],[music2|-1])">
      <preloading><sound id="music2">sounds/music.wav</sound></preloading>
      <pages><page id="q1" bound1="0" bound2="1332"/><page id="q2" bound1="1332" bound2="2664"/></pages>
      <layers><layer id="l" deep="1"><item type="image" id="bg2" left="0" top="0" width="3000" height="960">bg.png</item></layer></layers>
    </scene>
    <scene id="sx" type="nosuch"/>
    <scene id="s3" type="bookscene">
      <pages><page id="r1" bound1="0" bound2="1332"/><page id="r2" bound1="1332" bound2="2664"/></pages>
      <layers><layer id="l" deep="1"><item type="image" id="bg3" left="0" top="0" width="3000" height="960">bg.png</item></layer></layers>
    </scene>
  </scenes>
</book>
)BOOK";

class BookFixture : public ::testing::Test, public nolu::testing::ScreenFixture {
 protected:
  void SetUp() override {
    env = std::make_unique<nolu::testing::AudioEngine>();
    const auto res = env->dir("resource");
    writeFile(res / "book1" / "scenes.xml", kBook);
    writePng(res / "book1" / "bg.png");
    env->wav("book1/sounds/music.wav", 20000);
    env->wav("book1/sounds/amb.wav", 20000);
    pf::LaunchOptions o;
    o.debug = true;
    o.locale = "en_US";
    nolu::startApp(o);
    const std::string lang = nolu::gConfig->getVoiceLanguage();
    env->wav("book1/speech/" + lang + "/v1.wav", 20000);
    env->wav("book1/speech/" + lang + "/v2.wav", 20000);
    nolu::actionCallbacks()["testLog"] = [this](nolu::TriggersManager&, nolu::TriggerSource*,
                                                const nolu::ActionRecord& rec, const pf::Event*) {
      log.push_back(rec.event);
    };
    pf::engine().advance(1000);  // the first screen is up
    nolu::gBookManager->loadFromFile("scenes.xml", "book1/", pf::BaseDir::Resource);
    ASSERT_EQ(nolu::gBookManager->pScenes.size(), 4u);
  }
  void TearDown() override {
    nolu::actionCallbacks().erase("testLog");
    nolu::stopApp();
    env.reset();
  }

  nolu::BookScene* scene() { return dynamic_cast<nolu::BookScene*>(sm().currentScene()); }
  // Opens a scene as a reader's tap would and lets both fades run out.
  nolu::BookScene* open(const std::string& id) {
    nolu::gBookManager->gotoScene(id);
    pf::engine().advance(1000);
    return scene();
  }
  // The finger moves `speed` units a frame to the left (negative: to the right) for `frames`
  // frames, then lifts.
  void swipe(double speed, int frames = 12) {
    auto& eng = pf::engine();
    double x = speed > 0 ? 1300 : 30;
    eng.injectTouch("began", x, 200);
    for (int i = 0; i < frames; ++i) {
      x -= speed;
      eng.injectTouch("moved", x, 200);
      eng.stepFrame();
    }
    eng.injectTouch("ended", x, 200);
  }
  // Runs frames until the glide is over; the time it took in ms (-1 when it does not end).
  double glide(nolu::BookScene* s, double limitMs = 4000) {
    const double t0 = pf::engine().now();
    while (s->gliding()) {
      if (pf::engine().now() - t0 > limitMs) return -1;
      pf::engine().stepFrame();
    }
    return pf::engine().now() - t0;
  }
  nolu::SoundManager& sound() { return *nolu::gSoundManager; }
  pf::AudioSystem& audio() { return *pf::engine().audio(); }

  pf::PrintCapture capture;  // made before the app starts, so it sees every line
  std::unique_ptr<nolu::testing::AudioEngine> env;
  std::vector<std::string> log;
};

}  // namespace booktest
