// The jigsaw's screens on the virtual clock, over the generated resource folder: the level
// popup's knob and stars, the board laid out from the creator's cut, drags out of the box and
// up and down it, snapping (the lowest point in reach, a held point refusing), completion once
// with the record and the new stars, the finished popup's stars, and faults leading back.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/booksystem/config.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "main/registry.h"
#include "platform/audio.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/virtualaudio.h"
#include "scenes/puzzlegame/finishpuzzlepopup.h"
#include "scenes/puzzlegame/jigsawlevels.h"
#include "scenes/puzzlegame/puzzlecreator.h"
#include "scenes/puzzlegame/puzzlelevelpopup.h"
#include "scenes/puzzlegame/puzzlescreen.h"
#include "scenes/puzzlegame/puzzlesdata.h"
#include "platform/capture.h"
#include "platform/mail.h"
#include "platform/photolibrary.h"
#include "support/fakecapturer.h"
#include "support/screenfixture.h"
#include "support/tempfolders.h"
#include "util/globalhelpers.h"

namespace nolu {
namespace {

const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

class JigsawScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kResources + "/puzzlegame/layouts/layout7x5.xml")) GTEST_SKIP() << "resources not built";
    registerModules();
    pf::EngineOptions o;
    o.resourceDir = kResources;
    o.documentsDir = env.dir("documents").string();
    o.temporaryDir = env.dir("temporary").string();
    pf::resetEngine(o);
    pf::engine().setAudio(pf::makeVirtualAudio());
    pf::engine().audio()->reserveChannels(4);
    loadSoundHandlers();
    record.loadFile();
    gPuzzlesData = &record;
    auto& sm = pf::engine().scenes();
    for (const char* name : {"base", "scenes.puzzlegame.choosepuzzle"})
      sm.registerScene(name, [] { return std::make_unique<pf::Scene>(); });
    sm.registerScene("scenes.genericpopup", [] { return std::make_unique<testing::StandIn>(); });
    registerScreen<PuzzleLevelPopup>(sm);
    registerScreen<PuzzleCreator>(sm);
    registerScreen<PuzzleScreen>(sm);
    registerScreen<FinishPuzzlePopup>(sm);
  }
  void TearDown() override {
    pf::resetEngine();
    gPuzzlesData = nullptr;
    gSoundHandlers = SoundHandlers{};
  }
  pf::SceneManager& sm() { return pf::engine().scenes(); }
  void advance(double ms) { pf::engine().advance(ms); }
  // The board of a picture at a level, as the creator hands it over.
  PuzzleScreen* openBoard(int level, PuzzleId id = PuzzleId::picture("puzzlepackage1", 3)) {
    sm().gotoScene("base");
    const jigsaw::Grid g = jigsaw::gridOf(level);
    sm().gotoScene(PuzzleCreator::kName, pf::SceneOptions{"", 0, pf::Record{{"puzzleId", id.toValue()},
                                                                             {"rows", g.rows},
                                                                             {"columns", g.columns}}});
    advance(700);
    return dynamic_cast<PuzzleScreen*>(sm().currentScene());
  }
  // Piece k out of the box onto the board at a point of the board, as a finger leaves it.
  static void dropAt(PuzzleScreen& s, int k, pf::Point at) {
    auto& p = s.pieces()[static_cast<std::size_t>(k - 1)];
    if (p.pInScroll) s.box()->takeOut(p);
    p.image->x = at.x;
    p.image->y = at.y;
    s.checkSnapPoints(p);
  }
  static pf::Point pointOf(PuzzleScreen& s, int k) {
    const auto& p = s.snapPoints()[static_cast<std::size_t>(k - 1)];
    return {p.x, p.y};
  }
  testing::TempEngine env;
  PuzzlesData record;
};

TEST_F(JigsawScreens, TheBoardIsLaidOutFromTheCut) {
  auto* s = openBoard(5);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->fault().empty()) << s->fault();
  EXPECT_EQ(s->level(), 5);
  ASSERT_EQ(s->pieces().size(), 35u);
  EXPECT_TRUE(s->inputOn());
  // In the box at their box scale, masked, and never in their own order.
  std::vector<int> order;
  for (auto* p : s->box()->getSortedScrollItems()) order.push_back(p->pId);
  std::vector<int> sorted(order);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_NE(order, sorted);
  EXPECT_EQ(order.size(), 35u);
  const auto& piece = s->pieces()[0];
  EXPECT_EQ(piece.image->name, "piece1");
  EXPECT_TRUE(piece.image->isVisible);
  ASSERT_TRUE(piece.image->mask);
  EXPECT_EQ(piece.image->mask->file, "resource/puzzlegame/masks/7x5/mask1.png");
  EXPECT_TRUE(piece.image->mask->coverage);
  EXPECT_NEAR(piece.image->xScale, s->pieceLayout()->initscale, 1e-9);
  // The box's scrollable height holds them all.
  EXPECT_EQ(s->box()->view().options().scrollHeight, 35 * s->pieceLayout()->piecewidth + s->pieceLayout()->piecewidth / 2);
}

TEST_F(JigsawScreens, FingersPullPiecesOutSidewaysAndScrollTheBoxUpAndDown) {
  auto* s = openBoard(3);
  ASSERT_TRUE(s);
  auto* top = s->box()->getSortedScrollItems().front();
  const pf::Point at = top->image->parent()->localToContent(top->image->x, top->image->y);
  auto& eng = pf::engine();
  // Up and down: the box scrolls, the piece stays in it.
  eng.injectTouch("began", at.x, at.y, 1);
  eng.injectTouch("moved", at.x + 2, at.y - 10, 1);
  eng.injectTouch("moved", at.x + 2, at.y - 40, 1);
  EXPECT_TRUE(top->pInScroll);
  EXPECT_TRUE(s->box()->view().isDragging());
  eng.injectTouch("ended", at.x + 2, at.y - 40, 1);
  advance(1500);
  // Sideways: out at full size under the finger, following it.
  const pf::Point again = top->image->parent()->localToContent(top->image->x, top->image->y);
  eng.injectTouch("began", again.x, again.y, 2);
  eng.injectTouch("moved", again.x + 5, again.y + 4, 2);
  EXPECT_TRUE(top->pInScroll);  // 6.4: no decision yet
  eng.injectTouch("moved", again.x + 9, again.y + 4, 2);
  EXPECT_FALSE(top->pInScroll);
  EXPECT_EQ(top->image->parent(), s->board().get());
  EXPECT_EQ(top->image->xScale, 1);
  eng.injectTouch("moved", again.x + 409, again.y + 4, 2);
  const pf::Point now = s->board()->localToContent(top->image->x, top->image->y);
  EXPECT_NEAR(now.x, again.x + 400, 1e-6);
  // Let go far from every point of its own and from the box: it stays loose where it lies.
  eng.injectTouch("ended", again.x + 409, again.y + 4, 2);
  advance(400);
  EXPECT_FALSE(top->pInScroll);
  EXPECT_EQ(s->box()->count(), 15);
}

TEST_F(JigsawScreens, TheLowestPointInReachOnlyAndAHeldPointRefuses) {
  auto* s = openBoard(3);
  ASSERT_TRUE(s);
  // Points 1 and 2 are neighbours: halfway between them both are in reach of a piece's radius.
  const pf::Point p1 = pointOf(*s, 1), p2 = pointOf(*s, 2);
  const pf::Point mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  bool held = false;
  EXPECT_EQ(PuzzleScreen::pointInReach(s->snapPoints(), mid, 1e6, 5, &held), 1);
  // Piece 5 on point 1: it holds it (a wrong point: not placed, the snap sound).
  dropAt(*s, 5, p1);
  advance(400);
  auto& five = s->pieces()[4];
  EXPECT_EQ(five.pSnapPoint, 1);
  EXPECT_FALSE(five.pPlaced);
  EXPECT_EQ(five.image->x, p1.x);
  // Piece 1 cannot snap there while it is held, even with point 2 in reach too.
  auto& one = s->pieces()[0];
  s->box()->takeOut(one);
  one.image->x = p1.x + 1;
  one.image->y = p1.y;
  EXPECT_FALSE(s->checkSnapPoints(one));
  EXPECT_EQ(PuzzleScreen::pointInReach(s->snapPoints(), mid, 1e6, 1, &held), 0);
  EXPECT_TRUE(held);
  // Piece 5 picked up frees its point at once; piece 1 then takes its own and is placed.
  one.image->x = p1.x + 600;  // out of the finger's way
  auto& eng = pf::engine();
  const pf::Point on5 = s->board()->localToContent(five.image->x, five.image->y);
  eng.injectTouch("began", on5.x, on5.y, 3);
  EXPECT_EQ(five.pSnapPoint, 0);
  EXPECT_EQ(s->snapPoints()[0].heldBy, 0);
  eng.injectTouch("moved", on5.x + 300, on5.y, 3);
  eng.injectTouch("ended", on5.x + 300, on5.y, 3);
  one.image->x = p1.x + 1;
  EXPECT_TRUE(s->checkSnapPoints(one));
  EXPECT_TRUE(one.pPlaced);
  advance(400);
  EXPECT_EQ(one.image->x, p1.x);
  EXPECT_FALSE(s->completed());
}

TEST_F(JigsawScreens, CompletionOnceAfterTwoGlidesWithTheRecordAndNewStars) {
  record.completePuzzle(PuzzleId::picture("puzzlepackage1", 3), 1);
  auto* s = openBoard(2);
  ASSERT_TRUE(s);
  const int n = static_cast<int>(s->pieces().size());
  for (int k = 1; k <= n - 2; ++k) dropAt(*s, k, pointOf(*s, k));
  advance(400);
  EXPECT_FALSE(s->completed());
  // The last two glide together: both ends run the completion check; it acts once.
  dropAt(*s, n - 1, pointOf(*s, n - 1));
  dropAt(*s, n, pointOf(*s, n));
  advance(400);
  EXPECT_TRUE(s->completed());
  EXPECT_FALSE(s->inputOn());
  EXPECT_EQ(s->newStars(), 2);
  EXPECT_EQ(record.getPuzzleLevel(PuzzleId::picture("puzzlepackage1", 3)), 2);
  EXPECT_FALSE(sm().overlay());
  advance(PuzzleScreen::kFinishMs);
  ASSERT_TRUE(sm().overlay());
  EXPECT_EQ(sm().overlayName(), FinishPuzzlePopup::kName);
  auto* popup = dynamic_cast<FinishPuzzlePopup*>(sm().overlay());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->stars().size(), 2u);
  advance(5000);
  EXPECT_EQ(sm().overlay(), popup);  // not opened again
}

TEST_F(JigsawScreens, NoNewBestStoresNothingAndShowsNoStar) {
  record.completePuzzle(PuzzleId::picture("puzzlepackage1", 3), 5);
  auto* s = openBoard(1);
  ASSERT_TRUE(s);
  for (int k = 1; k <= 4; ++k) dropAt(*s, k, pointOf(*s, k));
  advance(400 + PuzzleScreen::kFinishMs + 300);
  EXPECT_EQ(s->newStars(), 0);
  EXPECT_EQ(record.getPuzzleLevel(PuzzleId::picture("puzzlepackage1", 3)), 5);
  auto* popup = dynamic_cast<FinishPuzzlePopup*>(sm().overlay());
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->stars().empty());
}

TEST_F(JigsawScreens, FaultyHandOversLeadBackToTheChoice) {
  struct Case {
    const char* name;
    pf::Value params;
  };
  const Case cases[] = {
      {"nopieces", pf::Record{{"puzzleId", "custom"}, {"layout", "layout2x2.xml"}}},
      {"badlayout", pf::Record{{"puzzleId", "custom"}, {"layout", "../layout2x2.xml"}}},
      {"nopicture", pf::Record{{"layout", "layout2x2.xml"}}},
  };
  for (const auto& c : cases) {
    sm().gotoScene("base");
    sm().gotoScene(PuzzleScreen::kName, pf::SceneOptions{"", 0, c.params});
    advance(1000);
    EXPECT_EQ(sm().currentName(), "scenes.puzzlegame.choosepuzzle") << c.name;
  }
  // A creator asked for a grid that has no layout goes back as well.
  sm().gotoScene("base");
  sm().gotoScene(PuzzleCreator::kName,
                 pf::SceneOptions{"", 0, pf::Record{{"puzzleId", PuzzleId::picture("puzzlepackage1", 1).toValue()},
                                                   {"rows", 5},
                                                   {"columns", 5}}});
  advance(1000);
  EXPECT_EQ(sm().currentName(), "scenes.puzzlegame.choosepuzzle");
}

TEST_F(JigsawScreens, TheKnobKeepsTheLevelAndTheStarsFollow) {
  sm().gotoScene("base");
  sm().showOverlay(PuzzleLevelPopup::kName, pf::SceneOptions{"", 0, pf::Record{{"puzzleId", "custom"}}});
  auto* popup = dynamic_cast<PuzzleLevelPopup*>(sm().overlay());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->knob()->x, 492);
  ASSERT_EQ(popup->stars().size(), 5u);
  EXPECT_TRUE(popup->stars()[0]->isVisible);
  EXPECT_FALSE(popup->stars()[1]->isVisible);
  popup->moveKnobTo(760);
  EXPECT_EQ(popup->level(), 4);
  EXPECT_EQ(record.getLastLevel(), 4);
  EXPECT_TRUE(popup->stars()[3]->isVisible);
  EXPECT_FALSE(popup->stars()[4]->isVisible);
  popup->moveKnobTo(2000);
  EXPECT_EQ(popup->knob()->x, 808);
  EXPECT_EQ(popup->level(), 5);
  PuzzlesData reread;
  reread.loadFile();
  EXPECT_EQ(reread.getLastLevel(), 5);
  // Opened again after a level-4 choice: the knob at 744.8.
  popup->moveKnobTo(744.8);
  sm().hideOverlay();
  const PuzzleId four = PuzzleId::picture("puzzlepackage1", 4);
  sm().showOverlay(PuzzleLevelPopup::kName, pf::SceneOptions{"", 0, pf::Record{{"puzzleId", four.toValue()}}});
  popup = dynamic_cast<PuzzleLevelPopup*>(sm().overlay());
  ASSERT_TRUE(popup);
  EXPECT_NEAR(popup->knob()->x, 744.8, 1e-9);
  // Play goes through the creator to the board of that picture and grid.
  popup->startPuzzle();
  advance(700);
  auto* board = dynamic_cast<PuzzleScreen*>(sm().currentScene());
  ASSERT_TRUE(board);
  EXPECT_EQ(board->level(), 4);
  EXPECT_EQ(board->puzzleId(), four);
  EXPECT_EQ(board->pieces().size(), 24u);
}

TEST_F(JigsawScreens, SavingSaysWhatHappenedAndKeepsTheBoxOutOfThePicture) {
  auto* s = openBoard(1);
  ASSERT_TRUE(s);
  for (int k = 1; k <= 4; ++k) dropAt(*s, k, pointOf(*s, k));
  advance(400 + PuzzleScreen::kFinishMs + 300);
  ASSERT_EQ(sm().overlayName(), FinishPuzzlePopup::kName);
  pf::setPhotoLibraryFolder(env.dir("pictures").string());
  testing::FakeCapturer fake;
  // What the capture sees: the board without the box or the stars.
  bool boxSeen = true, starsSeen = true;
  auto spy = std::make_shared<pf::Capturer>(*pf::currentCapturer());
  auto pixels = spy->pixels;
  spy->pixels = [&, pixels](pf::DisplayObject* o) {
    boxSeen = s->box()->viewPtr()->isVisible;
    starsSeen = false;
    for (auto& c : s->board()->children())
      if (c->kind() == pf::ObjectKind::Emitter && c->isVisible) starsSeen = true;
    return pixels(o);
  };
  pf::setCapturer(spy);
  s->savePuzzle();
  EXPECT_FALSE(boxSeen);
  EXPECT_FALSE(starsSeen);
  EXPECT_TRUE(s->box()->viewPtr()->isVisible);
  ASSERT_EQ(sm().overlayName(), "scenes.genericpopup");
  auto* message = dynamic_cast<testing::StandIn*>(sm().overlay());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->params["message"].asString(), "Your jigsaw puzzle has been saved in the photo roll.");
  EXPECT_TRUE(message->params["audioHandler"].isNumber());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.dir("pictures")), {}), 1);
  // A write that fails says so, and speaks no "saved".
  fake.pngWorks = false;
  s->savePuzzle();
  message = dynamic_cast<testing::StandIn*>(sm().overlay());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->params["message"].asString(), "Your jigsaw puzzle could not be saved.");
  EXPECT_FALSE(message->params["audioHandler"].isNumber());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.dir("pictures")), {}), 1);
}

TEST_F(JigsawScreens, SendingMailsTheBoardWithTheLinks) {
  auto* s = openBoard(1);
  ASSERT_TRUE(s);
  testing::FakeCapturer fake;
  pf::recordComposedMails();
  pf::takeComposedMails();
  gPuzzleShareLinks = {"https://store.example/app", "https://store.example/dev", "https://www.maker.example/x"};
  s->sendPuzzle();
  auto mails = pf::takeComposedMails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].subject, "My Jigsaw Puzzle");
  ASSERT_EQ(mails[0].attachments.size(), 1u);
  EXPECT_EQ(mails[0].attachments[0].file, "tosend.png");
  EXPECT_NE(mails[0].htmlBody.find("<a href=\"https://store.example/app\">Nolu</a>"), std::string::npos);
  EXPECT_NE(mails[0].htmlBody.find("<a href=\"https://www.maker.example/x\">www.maker.example</a>"), std::string::npos);
  EXPECT_TRUE(pf::engine().storage().exists("tosend.png", pf::BaseDir::Temporary));
  gPuzzleShareLinks = {};
}

}  // namespace
}  // namespace nolu
