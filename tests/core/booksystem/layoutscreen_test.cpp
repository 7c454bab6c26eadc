/*
 * Runs a small screen derived from LayoutScreen on a fresh engine and checks how it loads its
 * layout, finds items by id, wires a button and cleans up when left. SetUp writes a layout with
 * two items and registers the screen; a test that wants another layout sets TestScreen::file
 * before open(), because create() reads the file while the screen is being opened. What the
 * callbacks did is read from static counters, which outlive the screen and so can still be
 * compared after it has been removed.
 */
#include "core/booksystem/layoutscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "util/appsounds.h"
#include "core/booksystem/layertestkit.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "support/screenfixture.h"

using namespace nolu;
using layertest::LayerFixture;

namespace {

// A screen over one small layout: a button "play" at the screen centre and a picture "pic".
class TestScreen : public LayoutScreen {
 public:
  static constexpr const char* kName = "test.screen";
  // Static because the scene manager builds the screen itself: a test can choose the layout before
  // an instance exists.
  static inline std::string file = "screen/screen.xml";
  static inline int ticks = 0, keys = 0, played = 0;
  void create(pf::SceneEvent&) override {
    // A failed load leaves before the wiring and before the back scene is set, so no second
    // message about "play" appears and onBack() has nowhere to go.
    if (!loadLayout({file, "", "screen", "[Test Screen] - Error: layout missing"})) return;
    wireButton("play", [] { ++played; });
    setBackScene("other", 0);
  }
  void show(pf::SceneEvent& e) override {
    // Acting on a single phase keeps one showing from starting two timers and two key listeners,
    // which would double the counts.
    if (e.phase != "did") return;
    // The last argument 0 makes the timer repeat. It belongs to the scope, like the key listener,
    // so leaving the screen has to end both.
    scope.performWithDelay(100, [](const pf::TimerEvent&) { ++ticks; }, 0);
    scope.addRuntimeListener("key", [](pf::Event&) {
      ++keys;
      return false;
    });
  }
  using LayoutScreen::addLayer;
};

class LayoutScreenTest : public LayerFixture, public nolu::testing::ScreenFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    setAppSoundPlayer([](const std::string&) {});
    TestScreen::file = "screen/screen.xml";
    // Statics keep their values from one test to the next, so they are put back here along with
    // the file name.
    TestScreen::ticks = TestScreen::keys = TestScreen::played = 0;
    write("screen/screen.xml",
          "<layer id='main'>"
          "<item type='elasticbutton' id='play' left='666' top='480' width='100' height='100'><file>red.png</file></item>"
          "<item type='image' id='pic' left='100' top='100' width='20' height='20'>red.png</item>"
          "</layer>");
    registerScreen<TestScreen>(sm());
    sm().registerScene("other", [] { return std::make_unique<pf::Scene>(); });
  }
  void TearDown() override { setAppSoundPlayer(nullptr); }
  void write(const std::string& name, const std::string& text) { dir.write(name, text); }
  TestScreen* open() { return ScreenFixture::open<TestScreen>(TestScreen::kName, 100); }
  pf::PrintCapture capture;
};

TEST_F(LayoutScreenTest, AMissingLayoutIsReportedOnceAndTheScreenStaysUsable) {
  for (const char* text : {"", "<other/>", "<scene id='s'><nolayer/></scene>"}) {
    SCOPED_TRACE(text);
    capture.clear();
    // Empty text stands for a file that is not there at all; the other two texts are written to a
    // file that lacks a usable layer.
    TestScreen::file = std::string("screen/") + (*text ? "broken.xml" : "absent.xml");
    if (*text) write("screen/broken.xml", text);
    auto* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->layoutMissing());
    EXPECT_EQ(s->view->numChildren(), 0u);
    // Later look-ups fail softly: the missing layout was reported already.
    EXPECT_EQ(s->item("play"), nullptr);
    EXPECT_FALSE(s->wireButton("play", [] {}));
    // The reader may name the missing file first; then the screen's message, once, and nothing more.
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_EQ(capture.lines().back(), "[Test Screen] - Error: layout missing");
    EXPECT_EQ(std::count(capture.lines().begin(), capture.lines().end(), capture.lines().back()), 1);
    EXPECT_LE(capture.lines().size(), 2u);
    EXPECT_FALSE(s->onBack());
    // The screen is left and removed so that the next pass builds a new one, whose create() reads
    // the next file.
    sm().gotoScene("other");
    sm().removeScene(TestScreen::kName);
  }
}

TEST_F(LayoutScreenTest, LookUpsByIdAndKind) {
  auto* s = open();
  ASSERT_NE(s, nullptr);
  ASSERT_FALSE(s->layoutMissing());
  EXPECT_NE(s->item<ElasticButton>("play"), nullptr);
  EXPECT_NE(s->item("pic"), nullptr);
  struct Case {
    const char* id;
    bool asButton;
    const char* diagnostic;
  } cases[] = {
      {"nosuch", false, "Error: test.screen: no item with id nosuch"},
      {"nosuch", true, "Error: test.screen: no item with id nosuch"},
      {"pic", true, "Error: test.screen: item pic is of the kind image, not the one looked for"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    capture.clear();
    SceneItem* found = c.asButton ? s->item<ElasticButton>(c.id) : s->item(c.id);
    EXPECT_EQ(found, nullptr);
    // Comparing the whole list also proves that a failed look-up prints exactly one line. "pic"
    // exists, so the typed look-up complains about its kind and not about its id.
    EXPECT_EQ(capture.lines(), std::vector<std::string>{c.diagnostic});
  }
  capture.clear();
  EXPECT_FALSE(s->wireButton("pic", [] {}));
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(LayoutScreenTest, AWiredButtonCallsBackAfterItsSpring) {
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(tap("play"));
  EXPECT_EQ(TestScreen::played, 0);
  // The tap alone leaves the counter at 0; the callback comes after the button's delay, with 50 ms
  // allowed for frame steps.
  pf::engine().advance(ElasticButton::kCallbackDelayMs + 50);
  EXPECT_EQ(TestScreen::played, 1);
}

TEST_F(LayoutScreenTest, LeavingEndsTheScopeAndTheLayers) {
  auto* s = open();
  ASSERT_NE(s, nullptr);
  // Taken while the screen is alive, so that the group can still be asked about its state after
  // the screen is gone.
  auto button = s->item<ElasticButton>("play")->pDisplayGroup;
  pf::engine().advance(250);
  pf::engine().injectKey("back", "up");
  // The exact number of ticks depends on frame timing, so it is noted here and later compared with
  // itself.
  const int ticks = TestScreen::ticks;
  EXPECT_GE(ticks, 2);
  EXPECT_EQ(TestScreen::keys, 1);
  // A tap just before leaving: the button's callback must not run after the screen is gone.
  ASSERT_TRUE(tap("play"));
  EXPECT_TRUE(s->onBack());  // to "other", at once
  EXPECT_EQ(sm().currentName(), "other");
  sm().removeScene(TestScreen::kName);
  EXPECT_TRUE(button->isDestroyed());
  // Ten periods of the 100 ms timer: a timer that survived the screen would show up in the count.
  pf::engine().advance(1000);
  pf::engine().injectKey("back", "up");
  EXPECT_EQ(TestScreen::ticks, ticks);
  EXPECT_EQ(TestScreen::keys, 1);
  EXPECT_EQ(TestScreen::played, 0);
}

TEST_F(LayoutScreenTest, ASceneElementNamesTheSceneAndSeveralLayersAreKept) {
  write("screen/scene.xml", "<scene id='fromfile'><layer><item type='image' id='a' left='1' top='1' width='2' "
                            "height='2'>red.png</item></layer></scene>");
  TestScreen::file = "screen/scene.xml";
  auto* s = open();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->layers().size(), 1u);
  EXPECT_EQ(s->layers()[0]->pSceneId, "fromfile");
  // A second layer added after create() has to be searched by item() as well, and has to go with
  // the screen.
  auto* extra = s->addLayer(layertest::xml("<layer><item type='image' id='b' left='1' top='1' width='2' "
                                           "height='2'>red.png</item></layer>"),
                            "fromfile", nullptr, "");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(s->view->numChildren(), 2u);
  EXPECT_NE(s->item("b"), nullptr);
  auto b = s->item("b")->pDisplayGroup;
  sm().gotoScene("other");
  sm().removeScene(TestScreen::kName);
  EXPECT_TRUE(b->isDestroyed());
}

}  // namespace
