// The parents' area: every way out of the app waits behind the parental gate and then opens
// its own address; the guide scrolls up and down only, to its picture's bottom and 15 units
// more; the credits close back to the area; home and the back key lead to the main menu.
#include "scenes/parentsarea.h"

#include <gtest/gtest.h>

#include "core/booksystem/config.h"
#include "core/libs/crossselling/marketing.h"
#include "lib/gatetestkit.h"
#include "scenes/devicenavigation.h"
#include "scenes/lib/parentalgate.h"

namespace nolu {
namespace {

// Drives the scene through named taps on a clock the tests move themselves, and notes what it asks
// to open instead of opening it. gOpenLink points at a recorder that appends to opened, so a test
// can tell from that list whether an address went out, and when. The usual path is a tap on an
// item, then the gate, then answerGate or the close button, then a look at opened and the scene
// manager. area belongs to the scene that was current when it was fetched; after leaving and
// reopening, it must be fetched again before use.
class ParentsAreaTest : public testing::GateFixture {
 protected:
  void SetUp() override {
    GateFixture::SetUp();
    gParentsAreaSettings = {"https://www.quillbrook.example", "support@quillbrook.example",
                            "https://www.quillbrook.example/apps/nolu-and-tovik"};
    // The recorder captures this, so TearDown clears it before the fixture goes away. It is set,
    // like the addresses, before the scene opens.
    gOpenLink = [this](const std::string& url) { opened.push_back(url); };
    open(ParentsAreaScene::kName, 400);
    area = dynamic_cast<ParentsAreaScene*>(sm().currentScene());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use area and its
    // gate unchecked.
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->gate(), nullptr);
  }
  void TearDown() override {
    gOpenLink = nullptr;
    gParentsAreaSettings = {};
    GateFixture::TearDown();
  }
  void answerGate() {
    auto& gate = *area->gate();
    // The digits are tapped in the order of pSolution: 4, 7, 2 would tap button4, button7,
    // button2.
    for (int d : gate.pSolution) tapGate(gate, "button" + std::to_string(d));
  }
  ParentsAreaScene* area = nullptr;
  std::vector<std::string> opened;
};

TEST_F(ParentsAreaTest, EachLinkWaitsForTheGateThenOpensItsAddress) {
  struct Case {
    const char* id;
    const char* url;
  };
  const Case cases[] = {
      {"rateitbutton", "https://www.quillbrook.example/apps/nolu-and-tovik"},
      {"supportlink", "mailto:support@quillbrook.example?subject=%5BNolu%5D"},
      {"weblink", "https://www.quillbrook.example"},
      {"legallink", "https://www.quillbrook.example/privacy-policy"},
  };
  for (const auto& c : cases) {
    opened.clear();
    // Compared with a count taken just before the tap, since other voices may already be playing.
    const int before = voicesPlaying();
    tapItem(c.id);
    EXPECT_GT(voicesPlaying(), before) << c.id;  // the tap sound
    EXPECT_TRUE(area->gate()->visible()) << c.id;
    EXPECT_TRUE(opened.empty()) << c.id;  // nothing leaves before the answer
    answerGate();
    EXPECT_EQ(opened, std::vector<std::string>{c.url}) << c.id;
    EXPECT_FALSE(area->gate()->visible()) << c.id;
    pf::engine().advance(1000);
  }
}

TEST_F(ParentsAreaTest, AWrongAnswerOrTheCloseButtonOpensNothing) {
  tapItem("weblink");
  auto& gate = *area->gate();
  // Differs from the right first digit whatever it is: 4 gives 5, 9 wraps to 1, and 0 gives 1.
  tapGate(gate, "button" + std::to_string(gate.pSolution[0] % 9 + 1));
  pf::engine().advance(1200);  // a new question
  tapGate(gate, "closebutton");
  EXPECT_FALSE(gate.visible());
  // Waits before looking, so that an opening merely delayed would be caught too.
  pf::engine().advance(2000);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(sm().currentName(), ParentsAreaScene::kName);
}

TEST_F(ParentsAreaTest, TheGuideScrollsOnlyUpAndDownToItsBottomAndFifteenMore) {
  const auto& guide = area->guide();
  ASSERT_TRUE(guide);
  const pf::Bounds view = guide->contentBounds();
  // The view's place on the stage and the picture 50 units left of its edge.
  EXPECT_DOUBLE_EQ(guide->x, ParentsAreaScene::kViewLeft);
  EXPECT_DOUBLE_EQ(guide->y, ParentsAreaScene::kViewTop);
  auto& picture = *guide->content().children().front();
  EXPECT_DOUBLE_EQ(picture.contentBounds().xMin, view.xMin - ParentsAreaScene::kGuideInset);
  // A long drag up and to the left, several times over: it ends at the bottom, not beyond.
  for (int i = 0; i < 5; ++i) {
    // One drag runs from (400, 700) to (200, 200), so five ask for 2500 units upwards and 1000 to
    // the left.
    pf::engine().injectTouch("began", 400, 700, 0);
    for (int step = 1; step <= 10; ++step) {
      pf::engine().injectTouch("moved", 400 - step * 20, 700 - step * 50, 0);
      pf::engine().advance(16);
    }
    pf::engine().injectTouch("ended", 200, 200, 0);
    // Leaves time for movement after the finger lifts, so the position read below is the resting
    // one.
    pf::engine().advance(3000);
  }
  const pf::Point at = guide->getContentPosition();
  EXPECT_DOUBLE_EQ(at.x, 0);
  // Negative, because the content moves up as the guide scrolls down: a view of 600, a guide of
  // 1000 and a room of 15 would give -415.
  const double bottom = ParentsAreaScene::kViewHeight - ParentsAreaScene::kGuideHeight - ParentsAreaScene::kBottomRoom;
  EXPECT_DOUBLE_EQ(at.y, bottom);
  EXPECT_DOUBLE_EQ(picture.contentBounds().yMax + ParentsAreaScene::kBottomRoom, view.yMax);
}

TEST_F(ParentsAreaTest, TheGuideIsReadInTheInterfaceLanguage) {
  // Reads area at each call, since the loop below replaces it. The check is an EXPECT because a
  // fatal one cannot be used in a lambda that returns a value.
  auto guideFile = [this] {
    const auto& pictures = area->guide()->content().children();
    EXPECT_FALSE(pictures.empty());
    auto* image = pictures.empty() ? nullptr : dynamic_cast<const pf::Image*>(pictures.front().get());
    return image ? image->file : std::string();
  };
  picture(env.dir("resource") / "parentsarea" / "educationalguide_es.jpg");
  ASSERT_TRUE(gConfig);
  const struct {
    const char* language;
    const char* file;
  } cases[] = {{"es", "resource/parentsarea/educationalguide_es.jpg"},
               {"de", "resource/parentsarea/educationalguide.jpg"}};  // none of its own: the plain one
  for (const auto& c : cases) {
    // The language is changed first and the area then left and entered again, so the check is on a
    // guide chosen after the change.
    gConfig->setLanguage(c.language);
    open("scenes.mainmenu", 400);
    open(ParentsAreaScene::kName, 400);
    area = dynamic_cast<ParentsAreaScene*>(sm().currentScene());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(guideFile(), c.file) << c.language;
  }
  // A language that would lead out of the folder gets the plain guide.
  EXPECT_EQ(ParentsAreaScene::guideFile("../x"), ParentsAreaScene::kGuide);
}

TEST_F(ParentsAreaTest, TheCreditsCloseBackToTheArea) {
  tapItem("creditsbutton");
  EXPECT_EQ(sm().overlayName(), "scenes.credits");
  EXPECT_FALSE(area->gate()->visible());  // the credits do not leave the app: no gate
  pf::engine().advance(100);
  tapItem("closebutton");
  pf::engine().advance(400);
  EXPECT_EQ(sm().overlayName(), "");
  EXPECT_EQ(sm().currentName(), ParentsAreaScene::kName);
  EXPECT_TRUE(opened.empty());
}

TEST_F(ParentsAreaTest, HomeAndTheBackKeyLeadToTheMainMenu) {
  tapItem("homebutton");
  pf::engine().advance(1000);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
  open(ParentsAreaScene::kName, 400);
  DeviceNavigationButtonsManager backKey;
  pf::engine().injectKey("back", "up");
  pf::engine().advance(1000);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
}

TEST_F(ParentsAreaTest, AMissingLayoutIsReportedAndBuildsNothingMore) {
  open("scenes.mainmenu", 400);
  // SetUp has already built the area with its layout, so that scene is removed first; otherwise
  // the reopening might not read the deleted file.
  sm().removeScene(ParentsAreaScene::kName);
  std::filesystem::remove(env.dir("resource") / "parentsarea" / "parentsarea.xml");
  pf::PrintCapture capture;
  open(ParentsAreaScene::kName, 400);
  EXPECT_TRUE(capture.contains("Error: Login XML file doesn't exist"));
  auto* bare = dynamic_cast<ParentsAreaScene*>(sm().currentScene());
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->gate(), nullptr);
  EXPECT_EQ(bare->guide(), nullptr);
}

}  // namespace
}  // namespace nolu
