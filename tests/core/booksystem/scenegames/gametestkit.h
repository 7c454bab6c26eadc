#pragma once
// Fixture of the learning-game tests: a fresh engine with the virtual mixer, small pictures and
// sounds in the resource folder, games built through a scene layer, every game event recorded,
// and touches on display objects by their centre.
#include <fstream>
#include <string>
#include <vector>

#include "core/booksystem/gameitem.h"
#include "core/booksystem/layertestkit.h"
#include "core/booksystem/soundtestkit.h"
#include "platform/random.h"
#include "platform/virtualaudio.h"

namespace gametest {

class GameFixture : public layertest::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    pf::engine().setAudio(pf::makeVirtualAudio());
    pf::setRandom(nullptr);
    pf::random().seed(7);
    for (const char* f : {"frame/abacusframe.png", "card.png", "apple.png", "pear.png", "slot.png", "piece.png",
                          "bg1.png", "bg2.png", "bg3.png", "check.png"})
      png(f);
    for (int i = 1; i <= 5; ++i) {
      png("frame/bar" + std::to_string(i) + ".png");
      png("frame/ball" + std::to_string(i) + ".png");
    }
    for (const char* s : {"completed", "snap", "gameok"}) wav(std::string("snd/") + s + ".wav", 200);
    nolu::setGameEventLog([this](const nolu::GameItem&, const pf::Event& e) {
      events.push_back(e.name);
      texts.push_back(nolu::gameEventText(e));
    });
  }
  void TearDown() override {
    nolu::setGameEventLog(nullptr);
    layers.clear();
    pf::setRandom(nullptr);
  }
  void png(const std::string& name) {
    std::filesystem::create_directories((dir.path() / name).parent_path());
    nolu::testing::solidPng(dir.file(name), 8, 8, {200, 100, 50, 255});
  }
  void wav(const std::string& name, double ms) {
    std::filesystem::create_directories((dir.path() / name).parent_path());
    std::ofstream(dir.file(name), std::ios::binary) << nolu::testing::tinyWav(ms);
  }
  // A game item from its inner XML, on a layer of the stage.
  template <class T>
  T* game(const std::string& module, const std::string& attrs, const std::string& inner) {
    auto& layer = build("<layer><item type='game' id='g' gamemodule='" + module + "' left='666' top='480' " + attrs +
                        ">" + inner + "</item></layer>");
    auto* g = dynamic_cast<T*>(layer.getItemById("g"));
    EXPECT_TRUE(g) << module;
    return g;
  }
  static pf::Point centre(const pf::DisplayObject& o) {
    auto b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // Drags the object's centre by (dx, dy) in content units, in `steps` moves.
  void dragBy(const pf::DisplayObject& o, double dx, double dy, int steps = 4, const std::string& end = "ended") {
    auto& e = pf::engine();
    const pf::Point c = centre(o);
    e.injectTouch("began", c.x, c.y);
    for (int i = 1; i <= steps; ++i) e.injectTouch("moved", c.x + dx * i / steps, c.y + dy * i / steps);
    e.injectTouch(end, c.x + dx, c.y + dy);
  }
  // Drags the object's centre onto a content point.
  void dragTo(const pf::DisplayObject& o, pf::Point to, int steps = 4) {
    const pf::Point c = centre(o);
    dragBy(o, to.x - c.x, to.y - c.y, steps);
  }
  int countOf(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
  void advance(double ms) { pf::engine().advance(ms); }
  // Channels with a sound on them.
  static int activeChannels() {
    int n = 0;
    for (int c = 1; c <= pf::AudioSystem::kChannels; ++c) n += pf::engine().audio()->isActive(c) ? 1 : 0;
    return n;
  }
  std::vector<std::string> events, texts;
};

// The sounds every game item of the tests names.
inline const char* kSounds =
    "<sound><completed>snd/completed.wav</completed><snap>snd/snap.wav</snap><gameok>snd/gameok.wav</gameok></sound>";

}  // namespace gametest
