// The book scene on the virtual clock: opening events, the swipe and its glide, page and scene
// changes, tilt, the text switch, actions on items and the audio rules of scene moves.
#include <algorithm>
#include <cmath>

#include "bookfixture.h"
#include "core/booksystem/scenes/loadingscene.h"

namespace {

using booktest::BookFixture;
using nolu::BookScene;
using nolu::SoundManager;

TEST_F(BookFixture, OpeningRaisesSceneThenPageThenLoadBeforeTheFadeEnds) {
  nolu::gBookManager->gotoScene("s1");
  // The loop stops on the frame that logs the first event, so inFade holds the transition state of
  // that very frame. The 60 frame limit only keeps a scene that raises nothing from looping
  // forever; the log comparison then fails.
  bool inFade = false;
  for (int i = 0; i < 60 && log.empty(); ++i) {
    pf::engine().stepFrame();
    inFade = sm().inTransition();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"enterScene", "enterPage", "onLoad"}));
  EXPECT_TRUE(inFade);
  EXPECT_EQ(sm().currentName(), BookScene::kName);
  pf::engine().advance(1000);
  ASSERT_NE(scene(), nullptr);
  EXPECT_EQ(scene()->pId.value_or(""), "s1");
  // The loading scene went once the book scene was in.
  EXPECT_EQ(sm().getScene(nolu::LoadingScene::kName), nullptr);
  EXPECT_EQ(log.size(), 3u);
}

// One finger speed and what must come of it. startSpeed is compared only when glides is true, and
// the swipe back is expected to have the same value with a minus sign.
struct SwipeCase {
  double unitsPerFrame;
  bool glides;
  double startSpeed;
};

class SwipeSpeed : public BookFixture, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeSpeed, GlidesToTheNextPageBoundAndRaisesThePageEventsOnce) {
  auto c = GetParam();
  auto* s = open("s1");
  ASSERT_NE(s, nullptr);
  auto& pages = s->pagesManager()->pPages;
  ASSERT_EQ(pages.size(), 3u);
  // Opening the scene has already raised enterPage, so the log is emptied to make the counts below
  // belong to the swipe alone.
  log.clear();
  auto count = [this](const char* event) { return std::count(log.begin(), log.end(), event); };
  const auto& front = *s->layers()[1];
  const auto& back = *s->layers()[0];
  // The start positions are kept because a layer need not stand at 0; the scroll is checked as a
  // shift from where the layer stood.
  const double frontX = front.pDisplayGroup->x, backX = back.pDisplayGroup->x;

  swipe(c.unitsPerFrame);
  if (!c.glides) {
    EXPECT_FALSE(s->gliding());
    // The wait is longer than the slowest glide in the table, about 1903 ms, so a late snap or
    // page change would show up here.
    pf::engine().advance(2500);
    EXPECT_EQ(s->scroll(), 0);
    EXPECT_EQ(s->pagesManager()->pCurrentPage, pages[0].get());
    EXPECT_TRUE(log.empty());
    return;
  }
  ASSERT_TRUE(s->gliding());
  EXPECT_DOUBLE_EQ(s->startSpeed(), c.startSpeed);
  // The current page changes when the glide starts, not when it comes to rest.
  EXPECT_EQ(s->pagesManager()->pCurrentPage, pages[1].get());
  const double took = glide(s);
  // With steady braking the mean speed is half the start speed, so a page of 1332 units takes 2 *
  // 1332 / speed seconds: about 1903 ms from 1400 and 1332 ms from 2000. The glide moves in whole
  // frames, hence the two frames of tolerance on either side.
  const double expected = 2 * 1332 / c.startSpeed * 1000;  // rest after exactly the distance
  EXPECT_GE(took, expected - 2 * pf::kFrameMs);
  EXPECT_LE(took, expected + 2 * pf::kFrameMs);
  EXPECT_DOUBLE_EQ(s->scroll(), 1332);
  EXPECT_DOUBLE_EQ(front.pDisplayGroup->x, frontX - 1332);
  EXPECT_DOUBLE_EQ(back.pDisplayGroup->x, backX);  // deep 0 stays
  // Another second on the clock shows that the scene rests exactly on the bound and that no page
  // event is raised a second time.
  pf::engine().advance(1000);
  EXPECT_DOUBLE_EQ(s->scroll(), 1332);
  EXPECT_EQ(count("leavePage"), 1);
  EXPECT_EQ(count("enterPage"), 1);

  // Swipes are taken again after the snap; to the right goes back.
  swipe(-c.unitsPerFrame);
  EXPECT_DOUBLE_EQ(s->startSpeed(), -c.startSpeed);
  EXPECT_GE(glide(s), 0);
  EXPECT_DOUBLE_EQ(s->scroll(), 0);
  EXPECT_EQ(s->pagesManager()->pCurrentPage, pages[0].get());
}

// 10 and 11 units a frame lie on the two sides of the limit for a glide. The start speed does not
// grow in proportion to the finger: about nine times the speed only raises 1400 to 2000.
INSTANTIATE_TEST_SUITE_P(Speeds, SwipeSpeed,
                         ::testing::Values(SwipeCase{10, false, 0}, SwipeCase{11, true, 1400},
                                           SwipeCase{100, true, 2000}));

TEST_F(BookFixture, NoNewSwipeIsTakenDuringAGlide) {
  auto* s = open("s1");
  swipe(11);
  ASSERT_TRUE(s->gliding());
  // Were this faster swipe taken, the start speed would change or the glide would end on another
  // page than the one at 1332.
  swipe(50);
  EXPECT_DOUBLE_EQ(s->startSpeed(), 1400);
  glide(s);
  EXPECT_DOUBLE_EQ(s->scroll(), 1332);
}

TEST_F(BookFixture, SwipePastTheLastPageStaysWhileTheTextRequestOpensTheNextScene) {
  auto* s = open("s1");
  // Two page changes of 1332 units each lead to the third and last page at 2664. Each glide has to
  // finish before the next request.
  s->changePage(1400, false);
  glide(s);
  s->changePage(1400, false);
  glide(s);
  ASSERT_DOUBLE_EQ(s->scroll(), 2664);
  ASSERT_TRUE(audio().isActive(SoundManager::pMusicChannel));
  ASSERT_TRUE(audio().isActive(SoundManager::pAmbienceChannel));

  swipe(40);
  EXPECT_FALSE(s->gliding());
  EXPECT_FALSE(sm().inTransition());
  EXPECT_EQ(nolu::gBookManager->getCurrentSceneName().value_or(""), "s1");
  pf::engine().advance(1000);
  // The same pointer shows that the scene was neither left nor built again, which the scene name
  // alone could not tell.
  EXPECT_EQ(scene(), s);

  // What the text item asks at its last paragraph. Going forward stops music and ambience
  // before the fade.
  s->changePage(1400, true);
  // The manager's record names the new scene as soon as the request is made, while the screen
  // follows only after the fade. That is why scene() is read after the clock has moved on.
  EXPECT_EQ(nolu::gBookManager->getCurrentSceneName().value_or(""), "s2");
  EXPECT_FALSE(audio().isActive(SoundManager::pMusicChannel));
  EXPECT_FALSE(audio().isActive(SoundManager::pAmbienceChannel));
  pf::engine().advance(1000);
  ASSERT_NE(scene(), nullptr);
  EXPECT_EQ(scene()->pId.value_or(""), "s2");
  EXPECT_TRUE(audio().isActive(SoundManager::pMusicChannel));  // s2's own music

  // Going back leaves the music to the scene's teardown.
  scene()->changePage(-1400, true);
  EXPECT_EQ(nolu::gBookManager->getCurrentSceneName().value_or(""), "s1");
  // The music still plays right after the request, unlike on the way forward, where it was already
  // silent at this point.
  EXPECT_TRUE(audio().isActive(SoundManager::pMusicChannel));
  pf::engine().advance(1000);
  EXPECT_EQ(scene()->pId.value_or(""), "s1");
}

TEST_F(BookFixture, AtTheLastSceneNothingChangesAndTheSceneStillReacts) {
  auto* s = open("s3");
  ASSERT_NE(s, nullptr);
  s->changePage(1400, false);
  glide(s);
  s->changePage(1400, true);
  EXPECT_FALSE(sm().inTransition());
  // Index 4 belongs to s3 in the fixture's book, so the record has not moved either.
  EXPECT_EQ(nolu::gBookManager->pCurrentScene, 4);
  pf::engine().advance(500);
  EXPECT_EQ(scene(), s);
  // The refused scene change must leave the page handling usable: a swipe back still glides to the
  // first page at 0.
  swipe(-11);
  EXPECT_TRUE(s->gliding());
  glide(s);
  EXPECT_DOUBLE_EQ(s->scroll(), 0);
  EXPECT_TRUE(nolu::gBookManager->gotoNextScene());
}

struct TiltCase {
  double gx, gy, xOffset, yOffset;
};

class Tilt : public BookFixture, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(Tilt, ShiftsLayersByTheirDeepWithinThePadding) {
  auto c = GetParam();
  auto* s = open("s1");
  // The scene group itself is moved by the padding, before any reading arrives. The tilt is then
  // checked on the layers, against their real positions.
  EXPECT_DOUBLE_EQ(s->pDisplayGroup->x, -20);
  EXPECT_DOUBLE_EQ(s->pDisplayGroup->y, -10);
  const auto& back = *s->layers()[0];
  const auto& front = *s->layers()[1];
  pf::engine().injectAccelerometer(c.gx, c.gy, 0);
  pf::engine().stepFrame();
  EXPECT_DOUBLE_EQ(s->xOffset(), c.xOffset);
  EXPECT_DOUBLE_EQ(s->yOffset(), c.yOffset);
  EXPECT_DOUBLE_EQ(front.pDisplayGroup->x, front.pRealXPosition + c.xOffset);
  EXPECT_DOUBLE_EQ(front.pDisplayGroup->y, front.pRealYPosition + c.yOffset);
  // The front layer takes the whole offset and the back layer none of it, so the two drift apart
  // as the device tilts.
  EXPECT_DOUBLE_EQ(back.pDisplayGroup->x, back.pRealXPosition);
  EXPECT_DOUBLE_EQ(back.pDisplayGroup->y, back.pRealYPosition);
}

INSTANTIATE_TEST_SUITE_P(Gravity, Tilt,
                         ::testing::Values(TiltCase{0, 0, 0, 10}, TiltCase{1, 1, 20, 20}, TiltCase{-1, -1, -20, 0},
                                           TiltCase{0.25, 0.25, 10, 15}, TiltCase{0.6, -0.6, -20, 20},
                                           // The long side is the y axis: each axis moves one way.
                                           TiltCase{0, 0.25, 10, 10}, TiltCase{0.25, 0, 0, 15},
                                           TiltCase{0, -0.5, -20, 10}, TiltCase{-0.5, 0, 0, 0}));

TEST_F(BookFixture, WithoutTiltTheAccelerometerIsNotHeard) {
  auto* s = open("s2");
  pf::engine().injectAccelerometer(1, 1, 0);
  pf::engine().stepFrame();
  EXPECT_EQ(s->xOffset(), 0);
  EXPECT_EQ(s->yOffset(), 0);
  // A scene without tilt has no padding either: its group stays at 0 instead of -20.
  EXPECT_EQ(s->pDisplayGroup->x, 0);
}

TEST_F(BookFixture, TextLayersFollowTheTextSwitchDecidedAtBuild) {
  auto* s = open("s1");
  EXPECT_TRUE(s->layers()[2]->pDisplayGroup->isVisible);
  nolu::gConfig->setTextOn(false);
  // s1 is already built with its text shown, so another scene is opened in between to have it
  // built anew with the switch off. The pointer is then taken again, as the old one belongs to the
  // scene that was left.
  open("s2");
  s = open("s1");
  EXPECT_FALSE(s->layers()[2]->pDisplayGroup->isVisible);
  EXPECT_TRUE(s->layers()[1]->pDisplayGroup->isVisible);
  nolu::gConfig->setTextOn(true);
  pf::engine().advance(500);
  EXPECT_FALSE(s->layers()[2]->pDisplayGroup->isVisible);
}

TEST_F(BookFixture, PageActionsShowHideAndPlayTransitions) {
  auto* s = open("s1");
  auto* star = s->layers()[1]->getItemById("star");
  auto* moon = s->layers()[1]->getItemById("moon");
  ASSERT_TRUE(star && moon);
  ASSERT_FALSE(star->pDisplayGroup->isVisible);
  // Clearing the capture here ties the two messages below to the page change and not to the
  // opening of the scene.
  capture.clear();
  s->changePage(1400, false);
  EXPECT_TRUE(star->pDisplayGroup->isVisible);  // at once
  EXPECT_TRUE(capture.contains("Item han no transition with id\tnope"));
  EXPECT_TRUE(capture.contains("Item has no transitions\tbg"));
  pf::engine().advance(300);
  EXPECT_DOUBLE_EQ(star->pDisplayGroup->alpha, 1);
  EXPECT_DOUBLE_EQ(star->pDisplayGroup->xScale, 2);
  EXPECT_DOUBLE_EQ(moon->pDisplayGroup->alpha, 0);
  // An item that has faded out is also switched to invisible once its alpha has reached 0, not
  // just left transparent.
  EXPECT_FALSE(moon->pDisplayGroup->isVisible);
  EXPECT_DOUBLE_EQ(moon->pDisplayGroup->rotation, 0);
}

TEST_F(BookFixture, APlayingNarrationIsNotInterruptedByThePageOne) {
  auto* s = open("s1");
  const auto v1 = sound().getHandlerById("v1");
  ASSERT_NE(v1, 0u);
  ASSERT_EQ(audio().soundOn(SoundManager::pVoiceOffChannel), v1);
  s->changePage(1400, false);
  pf::engine().advance(100);
  // The sound on the channel is compared, not merely whether the channel is busy, because the new
  // page's narration would keep it busy too.
  EXPECT_EQ(audio().soundOn(SoundManager::pVoiceOffChannel), v1);
}

TEST_F(BookFixture, LeavingReleasesTheSceneAndItsSounds) {
  open("s1");
  // A handler id of 0 stands for a sound that is not loaded, so the change to 0 after s3 opens
  // shows that the sound of s1 was released.
  ASSERT_NE(sound().getHandlerById("music"), 0u);
  open("s3");
  EXPECT_EQ(sound().getHandlerById("music"), 0u);
  EXPECT_FALSE(audio().isActive(SoundManager::pMusicChannel));
  EXPECT_EQ(sm().getScene(nolu::LoadingScene::kName), nullptr);
  EXPECT_EQ(scene()->pId.value_or(""), "s3");
}

}  // namespace
