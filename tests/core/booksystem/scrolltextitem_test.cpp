// The scroll text item on the virtual clock: scrolling timed by its narration, the knob, the
// reader's drag and the recovery, the tale modes, a text shorter than its view.
#include <cmath>
#include <string>

#include "bookfixture.h"
#include "core/booksystem/sceneitems/scrolltextitem.h"
#include "platform/text.h"

namespace {

using nolu::ScrollTextItem;

constexpr double kNarrationMs = 6000;

class ScrollTextTest : public booktest::BookFixture {
 protected:
  void SetUp() override {
    BookFixture::SetUp();
    env->wav("book1/sound/" + nolu::gConfig->getVoiceLanguage() + "/recap.wav", kNarrationMs);
    booktest::writePng(env->dir("resource") / "talescreenui" / "scrollline.png");
    booktest::writePng(env->dir("resource") / "talescreenui" / "scrollbutton.png");
  }
  void TearDown() override {
    item.reset();
    nolu::gConfig->pTaleMode.clear();
    BookFixture::TearDown();
  }
  // An item 600 x 200 whose paragraph has `lines` lines.
  ScrollTextItem& make(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += (i ? "{linebreak}" : "") + std::string("Line ") + std::to_string(i + 1);
    const std::string xml = R"(<item id="recap" type="scrolltext" left="400" top="300" width="600" height="200">
      <speech>recap.wav</speech>
      <paragraph left="0" top="0" width="560" font="system" fontsize="30" color="#5E4691">
        <translation lang=")" + nolu::gConfig->getTextLanguage() + R"(">)" + text + R"(</translation>
      </paragraph></item>)";
    auto doc = nolu::XmlParser().ParseXmlText(xml);
    item = std::make_unique<ScrollTextItem>();
    auto g = item->build("recap", doc->child("item"), "book1/", pf::BaseDir::Resource, nullptr);
    pf::engine().stage()->insert(g);
    return *item;
  }
  double contentY() const { return item->pScrollView->getContentPosition().y; }
  std::unique_ptr<ScrollTextItem> item;
};

TEST_F(ScrollTextTest, ScrollsThroughTheTextOverTheNarrationAndTheKnobFollows) {
  auto& s = make(20);
  const std::string sceneBefore = nolu::gBookManager->pSceneId;
  const double toMove = s.pMovementParameters.toMove;
  ASSERT_GT(toMove, 200);
  EXPECT_NE(s.pText->text().find('\n'), std::string::npos);
  EXPECT_EQ(contentY(), 20);
  s.reset();
  EXPECT_EQ(s.pMovementParameters.duration, kNarrationMs);
  EXPECT_TRUE(audio().isPlaying(sound().pVoiceOffChannel));
  pf::engine().advance(kNarrationMs / 2);
  EXPECT_NEAR(contentY(), 20 - toMove / 2, toMove / kNarrationMs * 2 * pf::kFrameMs);
  EXPECT_NEAR(s.pScrollBar->y, 16 + 154.0 / 2, 2);
  pf::engine().advance(kNarrationMs);
  EXPECT_DOUBLE_EQ(contentY(), 20 - toMove);  // held at the end, not beyond
  EXPECT_DOUBLE_EQ(s.pScrollBar->y, 170);
  EXPECT_TRUE(s.pMovementParameters.finished);
  EXPECT_EQ(nolu::gBookManager->pSceneId, sceneBefore);  // no tale mode: it never moves on by itself
}

TEST_F(ScrollTextTest, ADragStopsTheScrollingAndTheReleaseRecoversToTheNarration) {
  auto& s = make(20);
  s.reset();
  pf::engine().advance(1000);
  // The item's group is centred on (400, 300); a point inside the view.
  const auto b = s.pScrollView->contentBounds();
  const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  auto& eng = pf::engine();
  eng.injectTouch("began", x, y);
  EXPECT_EQ(s.pMovementParameters.autoScroll, ScrollTextItem::AutoScroll::Off);
  eng.stepFrame();
  eng.injectTouch("moved", x, y + 60);  // back up the text
  const double dragged = contentY();
  eng.advance(1000);
  EXPECT_EQ(contentY(), dragged);  // the narration goes on, the text stays with the finger
  eng.injectTouch("ended", x, y + 60);
  eng.stepFrame();
  EXPECT_EQ(s.pMovementParameters.autoScroll, ScrollTextItem::AutoScroll::Recovering);
  eng.advance(ScrollTextItem::kRecoverMs + 2 * pf::kFrameMs);
  EXPECT_EQ(s.pMovementParameters.autoScroll, ScrollTextItem::AutoScroll::On);
  EXPECT_NEAR(contentY(), s.autoPosition(eng.now()), 1e-9);
}

TEST_F(ScrollTextTest, ATextShorterThanTheViewStaysAtTheTopWithTheKnob) {
  auto& s = make(1);
  ASSERT_LE(s.pMovementParameters.toMove, 0);
  s.reset();
  for (int i = 0; i < 300; ++i) {
    pf::engine().stepFrame();
    ASSERT_TRUE(std::isfinite(contentY()));
    ASSERT_TRUE(std::isfinite(s.pScrollBar->y));
  }
  EXPECT_EQ(contentY(), 20);
  EXPECT_EQ(s.pScrollBar->y, 16);
  // The reader pulls it down and lets go: the knob still has no span to move in.
  s.pScrollView->scrollToPosition(std::nullopt, -40);
  EXPECT_EQ(s.knobY(), 16);
}

struct ModeCase {
  const char* mode;
  bool narrates;
  bool movesOn;
};

class ScrollTextModes : public ScrollTextTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ScrollTextModes, TheTaleModeDecidesNarrationScrollAndMovingOn) {
  const auto c = GetParam();
  ASSERT_NE(open("s2"), nullptr);
  nolu::gConfig->pTaleMode = c.mode;
  auto& s = make(20);
  s.reset();
  EXPECT_EQ(audio().isPlaying(sound().pVoiceOffChannel), c.narrates);
  pf::engine().advance(kNarrationMs + 100);
  EXPECT_EQ(contentY() < 20, c.narrates);
  pf::engine().advance(1000);  // the next scene, if any, has faded in
  // The scene after s2 is "sx".
  EXPECT_EQ(nolu::gBookManager->pSceneId, c.movesOn ? "sx" : "s2");
}

INSTANTIATE_TEST_SUITE_P(Modes, ScrollTextModes,
                         ::testing::Values(ModeCase{"readbymyself", false, false}, ModeCase{"", true, false},
                                           ModeCase{"autoplay", true, true}),
                         [](const auto& info) {
                           return std::string(*info.param.mode ? info.param.mode : "narrated");
                         });

TEST_F(ScrollTextTest, ResetTextActionStartsItAndDestroyStopsTheFrames) {
  auto& s = make(20);
  nolu::TriggersManager tm(nullptr);
  nolu::ActionRecord rec;
  nolu::actionCallbacks()["resetText"](tm, &s, rec, nullptr);
  EXPECT_EQ(s.pMovementParameters.autoScroll, ScrollTextItem::AutoScroll::On);
  s.stop();
  EXPECT_FALSE(audio().isPlaying(sound().pVoiceOffChannel));
  pf::engine().stepFrame();
  const double y = contentY();
  pf::engine().advance(1000);
  EXPECT_EQ(contentY(), y);
  item->destroy();
  pf::engine().advance(1000);  // a frame handler left behind would use the freed view
  item.reset();
  pf::engine().advance(100);
}

}  // namespace
