// The scene-type games on the virtual clock: memory pairs, the one-piece puzzle and counting
// buckets, each opened through the book manager as a child would, and the frame they share
// (options bar, game popup, play again, leaving).
#include <algorithm>
#include <cmath>
#include <set>

#include "../bookfixture.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/optionsbar.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenes/memoryscene.h"
#include "core/booksystem/scenes/onebyonepuzzlescene.h"
#include "core/booksystem/scenes/simplebucketsscene.h"
#include "scenes/gamecompleted.h"
#include "scenes/gamepopup.h"
#include "util/globalhelpers.h"

namespace {

using booktest::writeFile;
using booktest::writePng;
using nolu::MemoryScene;
using nolu::OneByOnePuzzleScene;
using nolu::SimpleBucketsScene;

// One book with a scene for each game. The memory has five pictures for a grid of six cells. Of
// the three puzzles just the first has several pieces. The single bucket entry serves as the
// pattern for all three buckets, which stand 150 apart while their drop areas are 200 wide, so
// neighbours overlap by 50.
const char* kGames = R"BOOK(<?xml version="1.0"?>
<book id="bk">
  <scenes>
    <scene id="m1" type="memory" actions="enterScene:(testLog,[m1])">
      <preloading><sound id="flip">flip.wav</sound></preloading>
      <layer id="l"><item type="image" id="bg" left="666" top="480" width="1332" height="960"><file>bg.png</file></item></layer>
      <memory rows="2" columns="3" cardwidth="200" cardheight="220" left="400" top="300">
        <carditems>
          <item width="100" height="100"><file>c1.png</file></item>
          <item width="100" height="100"><file>c2.png</file></item>
          <item width="100" height="100"><file>c3.png</file></item>
          <item width="100" height="100"><file>c4.png</file></item>
          <item width="100" height="100"><file>c5.png</file></item>
        </carditems>
        <cardfront width="150" height="170"><file>front.png</file></cardfront>
        <cardback width="150" height="170"><file>back.png</file></cardback>
      </memory>
    </scene>
    <scene id="p1" type="onebyonepuzzle">
      <layer id="l"><item type="image" id="bg" left="666" top="480" width="1332" height="960"><file>bg.png</file></item></layer>
      <puzzles>
        <puzzle initx="1100" inity="300" initscale="0.5" exposurex="1100" exposurey="500">
          <base left="200" top="200" width="400" height="400"><file>a.png</file></base>
          <pieces>
            <item left="200" top="200" width="200" height="200"><file>a1.png</file></item>
            <item left="400" top="200" width="200" height="200"><file>a2.png</file></item>
            <item left="200" top="400" width="200" height="400"><file>a3.png</file></item>
          </pieces>
        </puzzle>
        <puzzle initx="1100" inity="300" initscale="0.5" exposurex="1100" exposurey="500">
          <base left="200" top="200" width="400" height="400"><file>b.png</file></base>
          <pieces><item left="300" top="300" width="100" height="100"><file>b1.png</file></item></pieces>
        </puzzle>
        <puzzle initx="1100" inity="300" initscale="0.5" exposurex="1100" exposurey="500">
          <base left="200" top="200" width="400" height="400"><file>c.png</file></base>
          <pieces><item left="400" top="300" width="100" height="100"><file>c1.png</file></item></pieces>
        </puzzle>
      </puzzles>
    </scene>
    <scene id="b1" type="simplebuckets">
      <layer id="l"><item type="image" id="bg" left="666" top="480" width="1332" height="960"><file>bg.png</file></item></layer>
      <game maxnumber="5">
        <creator left="50" top="300" width="200" height="200"><file>tree.png</file></creator>
        <item width="40" height="40"><file>apple.png</file></item>
        <numbers>
          <number left="0" top="-120" width="50" height="50"><file>n.png</file></number>
          <number left="0" top="-120" width="50" height="50"><file>n.png</file></number>
          <number left="0" top="-120" width="50" height="50"><file>n.png</file></number>
          <number left="0" top="-120" width="50" height="50"><file>n.png</file></number>
          <number left="0" top="-120" width="50" height="50"><file>n.png</file></number>
        </numbers>
        <buckets numbuckets="3" startleft="500" starttop="600" xoffset="150" yoffset="0">
          <bucket>
            <droparea width="200" height="160"><file>bucket.png</file></droparea>
            <itempositions>
              <itemposition left="-40" top="10"/><itemposition left="0" top="10"/><itemposition left="40" top="10"/>
              <itemposition left="-20" top="-20"/><itemposition left="20" top="-20"/>
            </itempositions>
          </bucket>
        </buckets>
      </game>
    </scene>
  </scenes>
</book>
)BOOK";

// Starts the whole app on a book written for the test and offers the gestures of a child: opening
// a scene, tapping, dragging and answering the popup. Time passes just when a test advances the
// engine, so each helper says how much of it it uses.
class SceneGames : public ::testing::Test {
 protected:
  // The files have to be on disk before the book is loaded, and the callback has to be registered
  // before a scene runs its enterScene action.
  void SetUp() override {
    env = std::make_unique<nolu::testing::AudioEngine>();
    const auto res = env->dir("resource");
    writeFile(res / "bk" / "scenes.xml", kGames);
    // Every scene gets the full set of pictures in its own folder, though each uses just part of
    // it.
    for (const char* scene : {"m1", "p1", "b1"})
      for (const char* f : {"bg", "c1", "c2", "c3", "c4", "c5", "front", "back", "a", "a1", "a2", "a3", "b", "b1", "c",
                            "tree", "apple", "n", "bucket"})
        writePng(res / "bk" / scene / "assets" / (std::string(f) + ".png"));
    env->wav("bk/m1/sound/flip.wav", 100);
    pf::LaunchOptions o;
    o.locale = "en_US";
    nolu::startApp(o);
    // The callback holds a pointer to this fixture, which is why TearDown() removes it again.
    nolu::actionCallbacks()["testLog"] = [this](nolu::TriggersManager&, nolu::TriggerSource*,
                                                const nolu::ActionRecord& rec, const pf::Event*) {
      log.push_back(rec.event);
    };
    pf::engine().advance(1000);
    nolu::gBookManager->loadFromFile("scenes.xml", "bk/", pf::BaseDir::Resource);
    // The place a game returns to when it is left; the tests of the back and home buttons rely on
    // it.
    nolu::gBackTo = {"bookactivities", 2};
  }
  // The app is stopped while the audio engine and the files it may still use exist; these go last.
  void TearDown() override {
    nolu::actionCallbacks().erase("testLog");
    nolu::stopApp();
    env.reset();
  }
  pf::SceneManager& sm() { return pf::engine().scenes(); }
  // Goes to a scene and steps frames until it is the current one and no transition runs. It gives
  // up after 200 frames and then returns null if another scene is showing, so callers check the
  // result.
  template <class T>
  T* open(const std::string& id) {
    nolu::gBookManager->gotoScene(id);
    // The loading scene's fade, its 1 ms and the game scene's fade: the game has just started.
    for (int i = 0; i < 200 && !(dynamic_cast<T*>(sm().currentScene()) && !sm().inTransition()); ++i)
      pf::engine().stepFrame();
    return dynamic_cast<T*>(sm().currentScene());
  }
  // The middle of what is drawn, in content units, so it holds for scaled and shifted objects too.
  static pf::Point centre(const pf::DisplayObject& o) {
    const pf::Bounds b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // A point of the layer (design units) in content units.
  static pf::Point onStage(const pf::DisplayObject& piece, double x, double y) {
    // An object's x and y are counted in its parent, so the parent has to convert them and not the
    // object itself.
    return piece.parent()->localToContent(x, y);
  }
  void tap(const pf::DisplayObject& o) {
    const pf::Point p = centre(o);
    pf::engine().tap(p.x, p.y);
  }
  // Touches down, moves in five equal parts with a frame before each, and lifts at the target. No
  // frame passes after the lift, so a test can look at the state right at the release.
  void drag(pf::Point from, pf::Point to) {
    auto& e = pf::engine();
    e.injectTouch("began", from.x, from.y);
    for (int i = 1; i <= 5; ++i) {
      e.stepFrame();
      e.injectTouch("moved", from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
    }
    e.injectTouch("ended", to.x, to.y);
  }
  // Ends the popup as its buttons do.
  void endPopup(bool playAgain) {
    // The assertion leaves just this helper and not the test that called it; the check keeps the
    // calls below from using a null popup.
    auto* popup = dynamic_cast<nolu::GamePopup*>(sm().overlay());
    ASSERT_NE(popup, nullptr);
    if (playAgain) popup->playAgain();
    else popup->back();
  }

  pf::PrintCapture capture;
  std::unique_ptr<nolu::testing::AudioEngine> env;
  std::vector<std::string> log;
};

// --- memory pairs -------------------------------------------------------------------------------

struct Pairs {
  MemoryScene::Card* a1 = nullptr;
  MemoryScene::Card* a2 = nullptr;  // a1's pair
  MemoryScene::Card* b = nullptr;   // of another pair
};
// Goes through the cards in the order they were dealt. With the ids 2, 1, 2 it takes the first as
// a1, the second as b and the third as a2. With fewer than two pairs b stays null.
Pairs pairsOf(MemoryScene& m) {
  Pairs p;
  for (auto& c : m.cards()) {
    if (!p.a1) p.a1 = c.get();
    else if (!p.a2 && c->pId == p.a1->pId) p.a2 = c.get();
    else if (!p.b && c->pId != p.a1->pId) p.b = c.get();
  }
  return p;
}

// Six cells make three pairs, drawn from five pictures. The test looks at ids, pictures and places
// but not at which card lies where, as the deal differs from game to game.
TEST_F(SceneGames, MemoryDealsThreePairsOfFivePicturesOnTheGrid) {
  auto* m = open<MemoryScene>("m1");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"enterScene"});
  ASSERT_EQ(m->pairs(), 3);
  ASSERT_EQ(m->cards().size(), 6u);
  std::set<std::string> pictures;
  // A set, so three entries prove that no picture was dealt to two pairs.
  for (auto& p : m->dealtPictures()) pictures.insert(p->child("file")->valueOr());
  EXPECT_EQ(pictures.size(), 3u);
  std::set<std::pair<double, double>> cells;
  std::map<int, int> perPair;
  for (auto& c : m->cards()) {
    ++perPair[c->pId];
    cells.insert({c->back->pDisplayGroup->x, c->back->pDisplayGroup->y});
    EXPECT_EQ(c->back->pDisplayGroup->name, "cardback" + std::to_string(c->pId));
    EXPECT_FALSE(c->face->isVisible);
  }
  EXPECT_EQ(perPair, (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}}));
  const std::set<std::pair<double, double>> grid = {{400, 300}, {600, 300}, {800, 300},
                                                    {400, 520}, {600, 520}, {800, 520}};
  // The first card lies at left and top themselves, the others a card's size further on: 400, 600,
  // 800 across and 300, 520 down.
  EXPECT_EQ(cells, grid);
  // The cards fade in; 50 ms beyond the fade all must be fully opaque.
  pf::engine().advance(MemoryScene::kFadeMs + 50);
  for (auto& c : m->cards()) EXPECT_DOUBLE_EQ(c->back->pDisplayGroup->alpha, 1);
  EXPECT_NE(m->optionsBar(), nullptr);
}

// Two cards that do not match stay up for a second, counted from the later one's face. The taps
// are 50 ms apart so that the two possible starting points can be told apart.
TEST_F(SceneGames, MemoryTurnsAWrongPairBackASecondAfterItsLaterFace) {
  auto* m = open<MemoryScene>("m1");
  ASSERT_NE(m, nullptr);
  pf::engine().advance(400);
  Pairs p = pairsOf(*m);
  ASSERT_TRUE(p.a1 && p.a2 && p.b);
  tap(*p.a1->back->pDisplayGroup);
  tap(*p.a1->back->pDisplayGroup);  // twice: turned once
  EXPECT_EQ(m->state(), MemoryScene::State::OneUp);
  pf::engine().advance(50);
  tap(*p.b->back->pDisplayGroup);  // before the first face has turned
  // The second card is accepted while the first is still turning, so quick taps are not lost.
  EXPECT_EQ(m->state(), MemoryScene::State::TwoUp);
  pf::engine().advance(250);  // both faces up; the later one restarted the timer
  EXPECT_TRUE(p.b->face->isVisible);
  tap(*p.a2->back->pDisplayGroup);  // ignored while two are up
  EXPECT_FALSE(p.a2->turning);
  // Now kMismatchMs + 150 has passed since the first tap but just kMismatchMs + 100 since the
  // second. A timer running from the first face would have fired.
  pf::engine().advance(MemoryScene::kMismatchMs - 150);  // 1000 ms after the first face only
  EXPECT_EQ(m->state(), MemoryScene::State::TwoUp);
  EXPECT_TRUE(p.a1->face->isVisible);
  // Covers the rest of the wait and the time both cards take to turn back.
  pf::engine().advance(150 + 2 * MemoryScene::kTurnMs + 50);
  EXPECT_EQ(m->state(), MemoryScene::State::AllDown);
  for (auto* c : {p.a1, p.b}) {
    EXPECT_FALSE(c->face->isVisible);
    EXPECT_TRUE(c->back->pDisplayGroup->isVisible);
    // A scale of 1 shows that the turn has run to its end and has not merely begun.
    EXPECT_DOUBLE_EQ(c->back->pDisplayGroup->xScale, 1);
  }
  tap(*p.a1->back->pDisplayGroup);  // taps are taken again
  EXPECT_EQ(m->state(), MemoryScene::State::OneUp);
}

TEST_F(SceneGames, MemoryKeepsFoundPairsUpAndShowsThePopupOnceAtTheEnd) {
  auto* m = open<MemoryScene>("m1");
  ASSERT_NE(m, nullptr);
  pf::engine().advance(400);
  // Plays pair by pair, using the ids 1 to 3 to find the two cards. The 250 ms after each tap let
  // the face come up before the next one.
  for (int k = 1; k <= 3; ++k) {
    for (auto& c : m->cards())
      if (c->pId == k) {
        tap(*c->back->pDisplayGroup);
        pf::engine().advance(250);
      }
    if (k < 3) EXPECT_EQ(m->pairsFound(), k);
  }
  EXPECT_EQ(m->state(), MemoryScene::State::Finish);
  // The popup is counted the moment the last pair is found; 2000 ms later it stands as the
  // overlay.
  EXPECT_EQ(m->popupsShown(), 1);
  pf::engine().advance(2000);
  EXPECT_EQ(sm().overlayName(), nolu::GamePopup::kName);
  for (auto& c : m->cards()) {
    EXPECT_TRUE(c->face->isVisible);
    EXPECT_TRUE(c->found);
  }
  // Recorded under the book and the scene, as every game's completion.
  EXPECT_TRUE(nolu::gProgressManager->isGameCompleted(nolu::gProgressManager->user, "bk", "m1"));
}

// Plays the same scene twice in a row and then leaves it, without opening it anew in between.
TEST_F(SceneGames, PlayAgainDealsAnewAfterTheFadeAndBackLeadsToTheActivityMenu) {
  auto* m = open<MemoryScene>("m1");
  ASSERT_NE(m, nullptr);
  pf::engine().advance(400);
  // Going through the cards while tapping works because a new deal waits for the popup to be
  // answered, so the list does not change meanwhile.
  auto winAll = [&] {
    for (int k = 1; k <= m->pairs(); ++k)
      for (auto& c : m->cards())
        if (c->pId == k) {
          tap(*c->back->pDisplayGroup);
          pf::engine().advance(250);
        }
  };
  winAll();
  pf::engine().advance(1000);
  const auto* oldFirst = m->cards().front().get();
  endPopup(true);
  pf::engine().advance(MemoryScene::kFadeMs + 20);
  // The old cards remain in the list during the fade, which is also why the pointer can still be
  // followed in the next check.
  EXPECT_EQ(m->cards().front().get(), oldFirst);  // faded out, not yet dealt again
  EXPECT_NEAR(oldFirst->face->alpha, 0, 1e-9);
  // Together with the step before this makes kRedealMs + 20 since the answer: the new cards are
  // dealt but may still be fading in.
  pf::engine().advance(MemoryScene::kRedealMs - MemoryScene::kFadeMs);
  ASSERT_EQ(m->cards().size(), 6u);
  EXPECT_EQ(m->state(), MemoryScene::State::AllDown);
  EXPECT_EQ(m->pairsFound(), 0);
  for (auto& c : m->cards()) EXPECT_FALSE(c->face->isVisible);
  pf::engine().advance(400);
  winAll();
  // The counter runs over the life of the scene and is not reset by a new deal.
  EXPECT_EQ(m->popupsShown(), 2);
  pf::engine().advance(1000);
  // Back: the scene starts nothing and the activity menu of the return target's book follows.
  endPopup(false);
  pf::engine().advance(1500);
  EXPECT_EQ(sm().currentName(), "scenes.bookactivities");
}

TEST_F(SceneGames, AnotherOverlayEndingStartsNoNewGame) {
  auto* m = open<MemoryScene>("m1");
  ASSERT_NE(m, nullptr);
  pf::engine().advance(400);
  const auto* first = m->cards().front().get();
  // With true the scene would deal nothing in any case. Set to false, the overlay's name alone
  // decides that no new game begins.
  nolu::gContinue = false;
  m->overlayEnded("scenes.genericpopup");
  pf::engine().advance(1000);
  EXPECT_EQ(m->cards().front().get(), first);
}

// The cheer comes 500 ms after a popup opens. The scene games' popup takes it along when it
// closes before then; the game-completed popup's cheer is heard once all the same.
TEST_F(SceneGames, APopupClosedAtOnceTakesItsCheerAlongUnlessItIsTheGameCompletedOne) {
  nolu::gSoundHandlers.crowd = env->audio().load(env->wav("resource/sound/crowd.mp3", 2000), pf::BaseDir::Resource);
  ASSERT_NE(nolu::gSoundHandlers.crowd, 0u);
  // Looks through the channels 1 to 32 for one that is playing this very sound, so other sounds do
  // not count.
  auto cheering = [] {
    for (int ch = 1; ch <= 32; ++ch)
      if (pf::engine().audio()->isActive(ch) && pf::engine().audio()->soundOn(ch) == nolu::gSoundHandlers.crowd)
        return true;
    return false;
  };
  struct Case {
    const char* popup;
    bool closedAt100;
    bool cheer;
  };
  // The first row is the control: left open, the popup does cheer. The other two are closed at 100
  // ms, well before the cheer is due, and differ just in the popup.
  const Case cases[] = {{nolu::GamePopup::kName, false, true},
                        {nolu::GamePopup::kName, true, false},
                        {nolu::GameCompletedPopup::kName, true, true}};
  ASSERT_NE(open<MemoryScene>("m1"), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.popup) + (c.closedAt100 ? " closed at once" : " left open"));
    nolu::gContinue = true;  // the scene deals no new game when the popup ends
    ASSERT_TRUE(sm().showOverlay(c.popup));
    pf::engine().advance(100);
    if (c.closedAt100) sm().hideOverlay();
    // 600 ms after opening, hence 100 past the moment the cheer is due.
    pf::engine().advance(500);
    EXPECT_EQ(cheering(), c.cheer);
    // Clears away the popup of the first case and any sound still playing, so the next case starts
    // without them.
    if (!sm().overlayName().empty()) sm().hideOverlay();
    pf::engine().audio()->stop(0);
    pf::engine().advance(100);
  }
}

// --- one piece at a time --------------------------------------------------------------------

class Puzzle : public SceneGames {
 protected:
  // Drags the presented piece so that its centre ends dx to the right of its solution point.
  void lay(OneByOnePuzzleScene& p, double dx = 0) {
    // The piece is taken at its own position and moved along x alone beyond the solution, so dx is
    // also the distance at the release. No time passes afterwards; the caller advances for the
    // glide.
    auto* piece = p.presented();
    ASSERT_NE(piece, nullptr);
    auto& g = *piece->item->pDisplayGroup;
    drag(onStage(g, g.x, g.y), onStage(g, piece->solutionX + dx, piece->solutionY));
  }
  // Solves the current puzzle and returns when no piece is presented any more, which is when the
  // popup has its turn. The first wait lets the first piece arrive.
  void playThrough(OneByOnePuzzleScene& p) {
    pf::engine().advance(600);
    while (p.presented()) {
      lay(p);
      // The pause before the next piece plus its way to the presenting place. Any shorter and the
      // loop could find no piece and stop early.
      pf::engine().advance(OneByOnePuzzleScene::kNextMs + OneByOnePuzzleScene::kPresentMs + 20);
    }
  }
};

TEST_F(Puzzle, PresentsTheFirstPieceOnceTheBaseIsInAndTheNextSixHundredMsAfterAPlacement) {
  auto* p = open<OneByOnePuzzleScene>("p1");
  ASSERT_NE(p, nullptr);
  // The order of the puzzles is not fixed, so others are played to the end until this one comes
  // up.
  while (p->currentPuzzle() != 1) {  // the puzzle of three pieces
    playThrough(*p);
    endPopup(true);
    pf::engine().advance(OneByOnePuzzleScene::kFadeMs + 10);
  }
  ASSERT_EQ(p->pieces().size(), 3u);
  auto& first = *p->pieces()[0]->item->pDisplayGroup;
  EXPECT_EQ(first.name, "puzzlepiece1");
  pf::engine().advance(OneByOnePuzzleScene::kFadeMs - 40);
  EXPECT_DOUBLE_EQ(first.x, 1100);
  pf::engine().advance(40 + OneByOnePuzzleScene::kPresentMs + 20);
  EXPECT_DOUBLE_EQ(first.x, 1100);
  // Waiting and presented pieces share x = 1100; it is y that tells them apart, 300 while waiting
  // and 500 when presented.
  EXPECT_DOUBLE_EQ(first.y, 500);
  EXPECT_DOUBLE_EQ(first.xScale, 0.5);
  lay(*p);
  pf::engine().advance(OneByOnePuzzleScene::kSnapMs + 10);
  EXPECT_TRUE(p->pieces()[0]->placed);
  EXPECT_DOUBLE_EQ(first.x, p->pieces()[0]->solutionX);
  auto& second = *p->pieces()[1]->item->pDisplayGroup;
  // Adds up to kNextMs - 30 since the release, so the second piece must still be waiting. The next
  // step passes the mark and covers its way as well.
  pf::engine().advance(OneByOnePuzzleScene::kNextMs - OneByOnePuzzleScene::kSnapMs - 40);
  EXPECT_DOUBLE_EQ(second.y, 300);
  pf::engine().advance(40 + OneByOnePuzzleScene::kPresentMs + 20);
  EXPECT_DOUBLE_EQ(second.y, 500);
  // A placed piece cannot be moved again.
  const pf::Point at = centre(first);
  // Tries to pull it 200 units to the right; it must still lie exactly on its solution.
  drag(at, {at.x + 200, at.y});
  EXPECT_DOUBLE_EQ(first.x, p->pieces()[0]->solutionX);
}

struct SnapCase {
  // Distance between the release and the solution point, in units of the layer.
  double dx;
  bool placed;
};
class PuzzleSnap : public Puzzle, public ::testing::WithParamInterface<SnapCase> {};

// Tests both sides of the limit. A placed piece lies exactly on its solution at full size; any
// other goes back to where it was presented.
TEST_P(PuzzleSnap, APieceSnapsOnlyWhenReleasedCloserThanFiftyUnits) {
  auto* p = open<OneByOnePuzzleScene>("p1");
  ASSERT_NE(p, nullptr);
  pf::engine().advance(600);
  auto* piece = p->presented();
  ASSERT_NE(piece, nullptr);
  lay(*p, GetParam().dx);
  pf::engine().advance(OneByOnePuzzleScene::kPresentMs + 20);
  auto& g = *piece->item->pDisplayGroup;
  EXPECT_EQ(piece->placed, GetParam().placed);
  if (GetParam().placed) {
    EXPECT_DOUBLE_EQ(g.x, piece->solutionX);
    EXPECT_DOUBLE_EQ(g.xScale, 1);
  } else {
    EXPECT_DOUBLE_EQ(g.x, piece->exposureX);
    EXPECT_DOUBLE_EQ(g.y, piece->exposureY);
    // The piece grows when it is placed, so one that returns must have its small scale again, 0.5
    // in this book.
    EXPECT_DOUBLE_EQ(g.xScale, piece->startScale);
    // The returned piece is still the one on offer and can be tried again at once.
    EXPECT_EQ(p->presented(), piece);
  }
  EXPECT_DOUBLE_EQ(g.alpha, 1);
}

// At exactly 50 the piece goes back; the limit itself does not count as close.
INSTANTIATE_TEST_SUITE_P(Distances, PuzzleSnap, ::testing::Values(SnapCase{49, true}, SnapCase{50, false}));

TEST_F(Puzzle, AWaitingPieceTakesNoTouch) {
  auto* p = open<OneByOnePuzzleScene>("p1");
  ASSERT_NE(p, nullptr);
  // Just one of the three puzzles has more than one piece and therefore a piece that waits.
  while (p->pieces().size() < 2) {
    playThrough(*p);
    endPopup(true);
    pf::engine().advance(OneByOnePuzzleScene::kFadeMs + 10);
  }
  pf::engine().advance(600);
  auto& waiting = *p->pieces()[1];
  auto& g = *waiting.item->pDisplayGroup;
  // Dragged right to its solution, where it would snap if it had been picked up.
  drag(onStage(g, g.x, g.y), onStage(g, waiting.solutionX, waiting.solutionY));
  pf::engine().advance(300);
  EXPECT_FALSE(waiting.placed);
  EXPECT_DOUBLE_EQ(g.x, 1100);
  EXPECT_DOUBLE_EQ(g.y, 300);
  EXPECT_EQ(p->nextPiece(), 1);
}

// The order is drawn once for the scene and then repeated: with three puzzles the fourth game
// shows the first one again.
TEST_F(Puzzle, GamesFollowThePuzzleOrderAndStartAgainAfterTheLast) {
  auto* p = open<OneByOnePuzzleScene>("p1");
  ASSERT_NE(p, nullptr);
  const std::vector<int> order = p->puzzleOrder();
  ASSERT_EQ(order.size(), 3u);
  std::vector<int> shown;
  for (int game = 0; game < 4; ++game) {
    shown.push_back(p->currentPuzzle());
    playThrough(*p);
    ASSERT_EQ(p->popupsShown(), game + 1);
    pf::engine().advance(500);
    endPopup(true);
    pf::engine().advance(OneByOnePuzzleScene::kFadeMs + 10);
  }
  EXPECT_EQ(shown, (std::vector<int>{order[0], order[1], order[2], order[0]}));
}

// --- counting buckets --------------------------------------------------------------------------

class Buckets : public SceneGames {
 protected:
  SimpleBucketsScene* b = nullptr;
  void SetUp() override {
    SceneGames::SetUp();
    b = open<SimpleBucketsScene>("b1");
    ASSERT_NE(b, nullptr);
  }
  pf::Point source() { return centre(*b->source()->pDisplayGroup); }
  // Read from the bucket as it stands on the stage; dx shifts the point sideways, in units of the
  // layer.
  pf::Point bucketAt(std::size_t i, double dx = 0) {
    auto& g = *b->buckets()[i]->item->pDisplayGroup;
    return onStage(g, g.x + dx, g.y);
  }
  // Takes a new object from the source and waits until its glide is over. Without the wait the
  // next drag would find the input locked.
  void dropInto(std::size_t i, double dx = 0) {
    drag(source(), bucketAt(i, dx));
    pf::engine().advance(SimpleBucketsScene::kGlideMs + 20);
  }
  // Position in the layer, which can be compared with the numbers in the XML directly.
  pf::Point where(const SimpleBucketsScene::Object& o) {
    return {o.item->pDisplayGroup->x, o.item->pDisplayGroup->y};
  }
};

TEST_F(Buckets, ThreeBucketsShowThreeDifferentNumbersUpToTheLargest) {
  ASSERT_EQ(b->buckets().size(), 3u);
  std::set<int> numbers;
  for (auto& bucket : b->buckets()) {
    EXPECT_GE(bucket->number, 1);
    EXPECT_LE(bucket->number, 5);
    numbers.insert(bucket->number);
    // Numbers count from 1, the pictures from 0. The picture stands over its bucket by the offset
    // from the XML, left 0 and top -120.
    auto& n = *b->numbers()[bucket->number - 1].item->pDisplayGroup;
    EXPECT_TRUE(n.isVisible);
    EXPECT_DOUBLE_EQ(n.x, bucket->x);
    EXPECT_DOUBLE_EQ(n.y, bucket->y - 120);
  }
  EXPECT_EQ(numbers.size(), 3u);
  EXPECT_FALSE(b->inputLocked());
}

TEST_F(Buckets, ObjectsLieAtTheItemPositionsAndTheLastComesOutAndBackToTheSamePlace) {
  dropInto(0);
  dropInto(0);
  auto& first = b->buckets()[0];
  ASSERT_EQ(first->objects.size(), 2u);
  const pf::Point second = where(*first->objects[1]);
  // Bucket 0 stands at (500, 600) and its second item position is (0, 10), hence (500, 610). The
  // first object has (-40, 10) and lies at x = 460.
  EXPECT_DOUBLE_EQ(second.x, 500 + 0);
  EXPECT_DOUBLE_EQ(second.y, 600 + 10);
  EXPECT_DOUBLE_EQ(where(*first->objects[0]).x, 500 - 40);
  // A touch on the first object (lying in the bucket) takes out the last one.
  auto* last = first->objects[1];
  // Touching any object in the bucket has to work like a stack, so the test aims at the first and
  // watches the last.
  const pf::Point onFirst = centre(*first->objects[0]->item->pDisplayGroup);
  drag(onFirst, bucketAt(0));
  EXPECT_TRUE(b->inputLocked());
  pf::engine().advance(SimpleBucketsScene::kGlideMs + 20);
  ASSERT_EQ(first->objects.size(), 2u);
  // The very same object returns to the list; it is not replaced by a new one.
  EXPECT_EQ(first->objects[1], last);
  EXPECT_DOUBLE_EQ(where(*last).x, second.x);
  EXPECT_DOUBLE_EQ(where(*last).y, second.y);
  // Taken out and dropped away from every bucket: it glides to the source and goes.
  drag(centre(*last->item->pDisplayGroup), {200, 150});
  pf::engine().advance(SimpleBucketsScene::kGlideMs + 20);
  EXPECT_EQ(first->objects.size(), 1u);
  // The object is gone from the scene's list too, not merely from the bucket.
  EXPECT_EQ(b->objects().size(), 1u);
  EXPECT_FALSE(b->inputLocked());
}

TEST_F(Buckets, AFullBucketPassesTheObjectToTheNextOverlappingOneOrBackToTheSource) {
  // Five item positions make five the most a bucket holds.
  for (int i = 0; i < 5; ++i) dropInto(0);
  ASSERT_EQ(b->buckets()[0]->objects.size(), 5u);
  // Bucket 0 reaches from 400 to 600, bucket 1 from 550 to 750. The drop at 575 is over both, and
  // as the first is full the second takes it.
  dropInto(0, 75);  // where the first two buckets overlap
  EXPECT_EQ(b->buckets()[0]->objects.size(), 5u);
  EXPECT_EQ(b->buckets()[1]->objects.size(), 1u);
  // At 440 no other bucket lies underneath, so the object returns to the source and disappears.
  // That leaves 5 + 1 = 6 objects.
  dropInto(0, -60);  // on the full one alone
  EXPECT_EQ(b->buckets()[0]->objects.size(), 5u);
  EXPECT_EQ(b->objects().size(), 6u);
}

// The lock set at the release covers the whole glide. A drag made meanwhile creates no object, and
// the one under way still arrives.
TEST_F(Buckets, NothingIsTakenWhileAnObjectGlides) {
  drag(source(), bucketAt(2));
  ASSERT_TRUE(b->inputLocked());
  drag(source(), bucketAt(1));
  EXPECT_EQ(b->objects().size(), 1u);
  pf::engine().advance(SimpleBucketsScene::kGlideMs + 20);
  EXPECT_EQ(b->buckets()[2]->objects.size(), 1u);
  EXPECT_TRUE(b->buckets()[1]->objects.empty());
}

TEST_F(Buckets, AGlideBackThatCompletesTheGameKeepsInputLockedAndTheNextGameStartsEmpty) {
  // Every bucket its number, one with room one more.
  std::size_t extra = 0;
  while (b->buckets()[extra]->number == b->maxNumber()) ++extra;
  // With the numbers 5, 2 and 4 it drops 5, 3 and 4 objects. The overfull bucket is done before
  // the third gets its first object, so the three are never right at the same time.
  for (std::size_t i = 0; i < 3; ++i)
    for (int k = 0; k < b->buckets()[i]->number + (i == extra ? 1 : 0); ++k) dropInto(i);
  ASSERT_EQ(b->popupsShown(), 0);
  // The extra one out and away: the game is complete when it is back at the source.
  drag(bucketAt(extra), {200, 150});
  pf::engine().advance(SimpleBucketsScene::kGlideMs + 20);
  EXPECT_EQ(b->popupsShown(), 1);
  // After other glides the input is free again. Here it stays locked, since the game is over and
  // the popup is on its way.
  EXPECT_TRUE(b->inputLocked());
  drag(source(), bucketAt(1));
  // The drag had no effect: the count still equals the bucket's number.
  EXPECT_EQ(b->buckets()[1]->objects.size(), static_cast<std::size_t>(b->buckets()[1]->number));
  pf::engine().advance(1000);
  endPopup(true);
  pf::engine().advance(100);
  EXPECT_TRUE(b->objects().empty());
  for (auto& bucket : b->buckets()) EXPECT_TRUE(bucket->objects.empty());
  // The lock is lifted with the new game, not by the end of the popup alone.
  EXPECT_FALSE(b->inputLocked());
}

// --- the frame --------------------------------------------------------------------------------

TEST_F(SceneGames, TheOptionsBarRestartsMutesAndGoesHomeAndTheSceneReleasesItsSounds) {
  // The memory scene stands for all three games here.
  auto* m = open<MemoryScene>("m1");
  ASSERT_NE(m, nullptr);
  // The scene's preloaded sound is there while it runs; the last check shows it gone after
  // leaving.
  EXPECT_FALSE(nolu::gSoundManager->getLoadedSounds().empty());
  m->changePage(1400, true);  // no pages: nothing
  pf::engine().advance(500);
  EXPECT_EQ(sm().currentScene(), m);
  auto* bar = m->optionsBar();
  ASSERT_NE(bar, nullptr);
  const auto* first = m->cards().front().get();
  // Restarting from the bar takes the same way as playing again after a win: fade, then a new
  // deal.
  bar->restart();
  pf::engine().advance(MemoryScene::kRedealMs + 50);
  EXPECT_NE(m->cards().front().get(), first);
  auto& audio = *pf::engine().audio();
  bar->toggleSound();
  // Channel 0 addresses the overall volume, so this mutes everything and not just one sound.
  EXPECT_DOUBLE_EQ(audio.volume(0), 0);
  bar->goHome();
  pf::engine().advance(1500);
  EXPECT_EQ(sm().currentName(), "scenes.bookactivities");
  // Leaving the game undoes the mute; otherwise the screens after it would be silent too.
  EXPECT_DOUBLE_EQ(audio.volume(0), 1);
  EXPECT_TRUE(nolu::gSoundManager->getLoadedSounds().empty());
}

}  // namespace
