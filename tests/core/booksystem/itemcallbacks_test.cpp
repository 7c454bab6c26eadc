// The text and animation callbacks act only on items of their own kind.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/sceneitems/textitem.h"
#include "core/booksystem/triggersmanager.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "support/png.h"
#include "support/tempfolders.h"
#include "util/xmlparser.h"

namespace nolu {
namespace {

// Stands in for the book scene and notes each page turn by its velocity, whose sign gives the
// direction: positive for forwards, negative for back.
struct FakeHost : HostScene {
  std::vector<double> velocities;
  void changePage(double velocity, bool) override { velocities.push_back(velocity); }
  TriggersManager* getTriggersManager() override { return nullptr; }
};

class ItemCallbacksTest : public ::testing::Test {
 protected:
  testing::TempEngine env;
  FakeHost host;
  void SetUp() override {
    // Fills the item kinds and action callbacks that the tests look up by name.
    registerModules();
    textItemContext() = {};
    // Voice-overs are noted instead of played, and preloading does nothing, so the .mp3 names need
    // no files behind them. The context is global and this function captures the fixture, which is
    // why TearDown empties it.
    textItemContext().playVoiceOff = [this](const std::string& id) { played.push_back(id); };
    textItemContext().preloadVoice = [](const std::string&, const std::string&, pf::BaseDir) {};
  }
  void TearDown() override { textItemContext() = {}; }
  // Looks up a callback and calls it as a trigger would, without an event. The assertion leaves
  // only this helper when the name is unknown; the calling test goes on.
  void run(const std::string& name, TriggersManager& tm, SceneItem* item, std::vector<std::string> params = {}) {
    ActionRecord rec;
    rec.callback = name;
    rec.params = std::move(params);
    auto it = actionCallbacks().find(name);
    ASSERT_NE(it, actionCallbacks().end()) << name;
    it->second(tm, item, rec, nullptr);
  }
  std::vector<std::string> played;
};

TEST_F(ItemCallbacksTest, KindsBuildTheirItems) {
  auto text = itemKinds().at("text")();
  auto anim = itemKinds().at("animation")();
  EXPECT_EQ(text->pType, "textitem");
  EXPECT_EQ(anim->pType, "animation");
  EXPECT_TRUE(dynamic_cast<TextItem*>(text.get()));
  EXPECT_TRUE(dynamic_cast<AnimationItem*>(anim.get()));
}

// With two pages, the first step plays b.mp3 and the second, already on the last page, asks the
// host to turn forwards with 1400. Stepping back plays a.mp3, and the reset plays it again. One
// more step back from the first page asks for -1400.
TEST_F(ItemCallbacksTest, ParagraphCallbacksTurnTextItemsAndAskTheHostScene) {
  TriggersManager tm(&host);
  tm.pBookScene = &host;
  auto root = XmlParser().ParseXmlText(
      "<item><pages><page><voiceoff>a.mp3</voiceoff></page><page><voiceoff>b.mp3</voiceoff></page></pages></item>");
  // The parser's result is a root above the "item" element, so the child is what gets built.
  TextItem text;
  text.build("t", root->child("item"), "", pf::BaseDir::Resource, nullptr);
  run("nextParagraph", tm, &text);
  run("nextParagraph", tm, &text);
  run("previousParagraph", tm, &text);
  run("resetText", tm, &text);
  EXPECT_EQ(played, (std::vector<std::string>{"b.mp3", "a.mp3", "a.mp3"}));
  EXPECT_EQ(host.velocities, (std::vector<double>{1400}));
  run("previousParagraph", tm, &text);
  EXPECT_EQ(host.velocities, (std::vector<double>{1400, -1400}));

  // Wrong kinds and no item: nothing happens.
  AnimationItem anim;
  // This animation was never built, and the callbacks must turn it away by its type before using
  // any of its parts.
  for (const char* name : {"nextParagraph", "previousParagraph", "resetText"}) {
    run(name, tm, &anim);
    run(name, tm, nullptr);
  }
  for (const char* name : {"play", "playRandomLoop", "stop"}) {
    run(name, tm, &text, {"walk", "10", "20"});
    run(name, tm, nullptr, {"walk", "10", "20"});
  }
  // Still the two turns from above, and the text is still on page 1, as pages count from 1.
  EXPECT_EQ(host.velocities.size(), 2u);
  EXPECT_EQ(text.pCurrentPage, 1);
  text.destroy();
}

TEST_F(ItemCallbacksTest, AnimationCallbacksReachTheItem) {
  auto res = env.dir("resource");
  // Two 8 x 8 frames side by side, with no size given for the whole sheet; the 16 x 8 of the
  // picture has to supply it.
  std::ofstream(res / "s.json") << "{\"frames\":[{\"x\":0,\"y\":0,\"width\":8,\"height\":8},"
                                   "{\"x\":8,\"y\":0,\"width\":8,\"height\":8}]}";
  testing::writePngHeader(res / "s.png", 16, 8);
  auto root = XmlParser().ParseXmlText(
      "<item><spritesheets><spritesheet id=\"s\" image=\"s.png\" sheetdata=\"s\"/></spritesheets>"
      "<sequences><sequence name=\"go\" framecount=\"2\" sheet=\"s\"/></sequences></item>");
  TriggersManager tm(&host);
  AnimationItem anim;
  anim.build("a", root->child("item"), "", pf::BaseDir::Resource, nullptr);
  ASSERT_TRUE(anim.pMainSprite);
  EXPECT_EQ(anim.pMainSprite->currentSheet()->sheetWidth, 16) << "the picture's size when the data has none";
  run("play", tm, &anim, {"go"});
  EXPECT_TRUE(anim.pMainSprite->isPlaying());
  run("stop", tm, &anim);
  EXPECT_FALSE(anim.pMainSprite->isPlaying());
  // Equal bounds leave a single possible wait of 100 ms, so advancing 120 is sure to pass it.
  run("playRandomLoop", tm, &anim, {"go", "100", "100"});
  // The item's scope holds just the loop's timer, which ties the timer's life to the item.
  EXPECT_EQ(anim.scope.size(), 1u);
  EXPECT_TRUE(pf::engine().timerActive(anim.pRandomTimer));
  pf::engine().advance(120);
  EXPECT_TRUE(anim.pMainSprite->isPlaying());
  anim.destroy();
}

}  // namespace
}  // namespace nolu
