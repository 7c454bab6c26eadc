// The scene browser over a book scene: its covers and their looks, the carousel's drag, fling
// and rest, its bounds at both ends, and the taps that close it or change the scene.
#include <cmath>

#include "bookfixture.h"
#include "core/booksystem/scenes/browser.h"

namespace {

using nolu::SceneBrowser;

// Six scenes, five of them browsable (b2 is not).
const char* kBrowseBook = R"(<?xml version="1.0"?>
<book id="book2"><scenes>
  <scene id="b1" type="bookscene" browse="1"/>
  <scene id="b2" type="bookscene"/>
  <scene id="b3" type="bookscene" browse="1"/>
  <scene id="b4" type="bookscene" browse="1"/>
  <scene id="b5" type="bookscene" browse="1"/>
  <scene id="b6" type="bookscene" browse="1"/>
</scenes></book>)";

// Adds a book of six scenes with a cover for each to the base fixture, and helpers that open the
// browser and move its carousel.
class BrowserTest : public booktest::BookFixture {
 protected:
  void SetUp() override {
    BookFixture::SetUp();
    const auto res = env->dir("resource");
    booktest::writeFile(res / "book2" / "scenes.xml", kBrowseBook);
    for (const char* id : {"b1", "b2", "b3", "b4", "b5", "b6"}) booktest::writePng(res / "book2" / id / "cover.png");
    nolu::gBookManager->loadFromFile("scenes.xml", "book2/", pf::BaseDir::Resource);
  }
  // Opens the scene first, so the browser has a current one, then lets 100 ms pass. The result is
  // null when the overlay is no SceneBrowser, so callers check it.
  SceneBrowser* openOver(const std::string& sceneId) {
    open(sceneId);
    sm().showOverlay(SceneBrowser::kName);
    pf::engine().advance(100);
    return dynamic_cast<SceneBrowser*>(sm().overlay());
  }
  // Steps frame by frame until the motion stops. The limit makes a carousel that does not settle
  // fail the test instead of hanging it.
  double rest(SceneBrowser& b, int limit = 900) {
    for (int i = 0; i < limit && b.motion.moving(); ++i) pf::engine().stepFrame();
    EXPECT_FALSE(b.motion.moving());
    return b.offset();
  }
  // The finger goes down on the centre cover and moves perFrame units a frame, then lifts.
  void swipeCarousel(double perFrame, int frames) {
    auto& eng = pf::engine();
    double x = SceneBrowser::kCentreLine;
    const double y = eng.display().contentHeight / 2;
    eng.injectTouch("began", x, y);
    for (int i = 0; i < frames; ++i) {
      x += perFrame;
      // One frame follows each move, so the finger's speed is perFrame. Lifting straight after the
      // last frame leaves that speed for the glide.
      eng.injectTouch("moved", x, y);
      eng.stepFrame();
    }
    eng.injectTouch("ended", x, y);
  }
};

TEST_F(BrowserTest, ShowsTheBrowsableCoversInOrderWithTheCurrentOneOnTheCentreLine) {
  auto* b = openOver("b3");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->entries.size(), 5u);
  EXPECT_EQ(b->entries[1].id, "b3");
  EXPECT_EQ(b->currentEntry, 1u);
  // Covers are 275 apart, so entry 1 is on the centre line when the offset is -1 * 275.
  EXPECT_DOUBLE_EQ(b->offset(), -275);
  const auto& covers = b->entries;
  EXPECT_DOUBLE_EQ(covers[2].displayObject->x, 2 * 275 + 512);
  EXPECT_DOUBLE_EQ(covers[1].displayObject->xScale, 1);
  EXPECT_DOUBLE_EQ(covers[1].displayObject->alpha, 1);
  // A cover 275 away loses 0.0006 of scale and 0.0015 of alpha per unit: 1 - 0.165 = 0.835 and 1 -
  // 0.4125 = 0.5875. At 825 the alpha would come to -0.2375, so it is held at 0.
  EXPECT_NEAR(covers[2].displayObject->xScale, 0.835, 1e-12);
  EXPECT_NEAR(covers[0].displayObject->alpha, 0.5875, 1e-12);
  EXPECT_DOUBLE_EQ(covers[4].displayObject->alpha, 0);  // 825 away: faded out, not negative
}

TEST_F(BrowserTest, OpenedOnTheLastSceneItsCoverRestsOnTheCentreLine) {
  auto* b = openOver("b6");
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(b->offset(), -4 * 275);
  // With no touch at all the carousel must not drift from the last cover, which is also its bound.
  pf::engine().advance(3000);
  EXPECT_DOUBLE_EQ(b->offset(), -4 * 275);
  EXPECT_DOUBLE_EQ(b->entries[4].displayObject->xScale, 1);
}

TEST_F(BrowserTest, AFlingCoastsAndRestsOnACoverWithinTheBounds) {
  auto* b = openOver("b1");
  ASSERT_NE(b, nullptr);
  swipeCarousel(-40, 4);
  ASSERT_TRUE(b->motion.moving());
  const double r = rest(*b);
  // A remainder of 0 means a whole number of covers, so the glide ended on one and not between
  // two.
  EXPECT_DOUBLE_EQ(std::fmod(r, 275), 0);
  EXPECT_LT(r, 0);
  EXPECT_GE(r, -4 * 275);
  // Flung hard past either end, it comes back to the end cover.
  for (int i = 0; i < 3; ++i) swipeCarousel(-80, 5);
  // Three swipes of five frames at 80 are 1200 units of finger travel, more than the 1100 between
  // the first and last cover.
  EXPECT_DOUBLE_EQ(rest(*b), -4 * 275);
  for (int i = 0; i < 3; ++i) swipeCarousel(80, 5);
  EXPECT_DOUBLE_EQ(rest(*b), 0);
}

TEST_F(BrowserTest, AReleaseWithTheFingerStillMakesNoGlide) {
  auto* b = openOver("b4");
  ASSERT_NE(b, nullptr);
  auto& eng = pf::engine();
  const double y = eng.display().contentHeight / 2;
  eng.injectTouch("began", 512, y);
  eng.injectTouch("moved", 470, y);
  // Frames with the finger down but not moving let the speed fall to nothing before it lifts.
  for (int i = 0; i < 12; ++i) eng.stepFrame();
  eng.injectTouch("ended", 470, y);
  EXPECT_EQ(b->motion.currentSpeed, 0.0);
  EXPECT_FALSE(b->motion.snapping);
  eng.advance(1000);
  // The finger went from 512 to 470, so the carousel stays 42 short of a cover; without a glide
  // nothing snaps it.
  EXPECT_DOUBLE_EQ(b->offset(), -2 * 275 - 42);
}

TEST_F(BrowserTest, AGlideFromExactlyARestingPointStaysThere) {
  auto* b = openOver("b4");
  ASSERT_NE(b, nullptr);
  b->setOffset(-2 * 275 - 10);
  b->motion.currentSpeed = 10;  // one step lands exactly on -550: the glide's target
  pf::engine().stepFrame();
  EXPECT_FALSE(b->motion.moving());
  pf::engine().advance(1000);
  EXPECT_DOUBLE_EQ(b->offset(), -2 * 275);
  // A glide worked out over a distance of zero could divide by it, and the result would then spoil
  // later offsets.
  EXPECT_TRUE(std::isfinite(b->motion.acceleration));
}

TEST_F(BrowserTest, TapsCloseItOrGoToTheScene) {
  auto* b = openOver("b3");
  ASSERT_NE(b, nullptr);
  auto& eng = pf::engine();
  const double y = eng.display().contentHeight / 2;
  // The current scene's cover closes it.
  eng.tap(512, y);
  eng.advance(500);
  EXPECT_EQ(sm().overlayName(), "");
  // Another cover goes to its scene.
  openOver("b3");
  // The next cover to the right of b3 is b4, one spacing from the centre line.
  eng.tap(512 + 275, y);
  eng.advance(1500);
  EXPECT_EQ(sm().overlayName(), "");
  EXPECT_EQ(nolu::gBookManager->pSceneId, "b4");
  // So does the backdrop.
  openOver("b4");
  eng.tap(40, 40);
  eng.advance(500);
  EXPECT_EQ(sm().overlayName(), "");
}

TEST_F(BrowserTest, ABookWithoutBrowsableScenesShowsOnlyTheBackdrop) {
  nolu::gBookManager->loadFromFile("scenes.xml", "book1/", pf::BaseDir::Resource);
  booktest::writeFile(env->dir("resource") / "book3" / "scenes.xml",
                      R"(<book id="book3"><scenes><scene id="c1" type="bookscene"/></scenes></book>)");
  nolu::gBookManager->loadFromFile("scenes.xml", "book3/", pf::BaseDir::Resource);
  // The scene c1 lacks the browse attribute, so it gets no cover even though it is the current
  // one.
  auto* b = openOver("c1");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->entries.empty());
  pf::engine().advance(500);
  // The tap lands where the centre cover would be and reaches the backdrop instead.
  pf::engine().tap(512, pf::engine().display().contentHeight / 2);
  pf::engine().advance(500);
  EXPECT_EQ(sm().overlayName(), "");
}

}  // namespace
