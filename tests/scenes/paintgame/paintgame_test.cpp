// The paint game on the virtual clock: the canvas's tools and merges, its backgrounds and the
// bucket, the tool menu's choices, the stickers, and the screen's comings and goings. The
// screen and menu tests play on the generated resource folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/booksystem/config.h"
#include "main/registry.h"
#include "platform/capture.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "core/booksystem/screenitems.h"
#include "platform/mesh.h"
#include "platform/photolibrary.h"
#include "platform/scriptrunner.h"
#include "platform/text.h"
#include "platform/scenemanager.h"
#include "platform/virtualaudio.h"
#include "scenes/genericpopup.h"
#include "scenes/paintgame/paintcanvas.h"
#include "scenes/paintgame/paintmenu.h"
#include "scenes/paintgame/paintscreen.h"
#include "scenes/paintgame/sharemail.h"
#include "platform/mail.h"
#include "platform/storage.h"
#include "support/tempfolders.h"
#include "support/xml.h"
#include "util/globalhelpers.h"

namespace nolu {
namespace {

const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

// Tells by object kind what a tool has drawn, since the canvas keeps meshes, lines and discs in
// one list.
int countKind(const std::vector<pf::ObjectPtr>& parts, pf::ObjectKind kind) {
  int n = 0;
  for (const auto& p : parts) n += p->kind() == kind ? 1 : 0;
  return n;
}

// A capturer standing in for the drawing layer's: an image of the object's box, counted, or
// nothing at all while it fails. The one installed before comes back after.
struct FakeCapture {
  int captures = 0;
  bool fail = false;
  // The capturer installed at this moment is remembered and put back by the destructor, so a fake
  // must not outlive a later replacement it should not undo.
  FakeCapture() : previous(pf::currentCapturer()) {
    auto c = std::make_shared<pf::Capturer>();
    c->image = [this](pf::DisplayObject* obj) -> std::shared_ptr<pf::Image> {
      // Counted before the failure check, so captures is the number of attempts, not of images
      // made.
      ++captures;
      if (fail || !obj) return nullptr;
      auto img = std::make_shared<pf::Image>();
      const pf::Bounds b = obj->contentBounds();
      img->setSize(b.width(), b.height());
      // The image is centred on the middle of the object's box and has its size, so it covers the
      // same place as the parts it replaces.
      img->x = (b.xMin + b.xMax) / 2;
      img->y = (b.yMin + b.yMax) / 2;
      return img;
    };
    c->pixels = [this](pf::DisplayObject*) {
      pf::CapturedPixels px;
      if (fail) return px;
      px.width = px.height = 2;
      // Two by two pixels of four bytes each, hence 16.
      px.rgba.assign(16, 255);
      return px;
    };
    c->png = [this](const pf::CapturedPixels& px, const std::string& path) {
      if (fail || px.empty()) return false;
      std::ofstream(path, std::ios::binary) << "png";
      // The answer depends on the file being there afterwards, so a path that cannot be written
      // gives false even though the stream itself does not throw.
      return std::filesystem::exists(path);
    };
    pf::setCapturer(c);
  }
  ~FakeCapture() { pf::setCapturer(previous); }
  // The three functions hold this object's address, and its destructor changes the global
  // capturer. A copy would leave them pointing at the first object and restore twice.
  FakeCapture(const FakeCapture&) = delete;
  FakeCapture& operator=(const FakeCapture&) = delete;
  std::shared_ptr<pf::Capturer> previous;
};

// ---- the canvas alone ----

class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = std::make_unique<PaintCanvas>("resource/paintgame/", pf::BaseDir::Resource);
    canvas->build();
    // On the stage, so that touches injected into the engine can reach the canvas.
    pf::engine().stage()->insert(canvas->pDisplayGroup);
  }
  // Ends the canvas while env, and with it the engine, is still there.
  void TearDown() override { canvas.reset(); }
  // A stroke of one finger through the points, MS apart, then its lift.
  void stroke(std::vector<pf::Point> pts, double ms = 0) {
    auto& e = pf::engine();
    e.injectTouch(pf::phase::began, pts.front().x, pts.front().y, 0);
    for (std::size_t i = 1; i < pts.size(); ++i) {
      e.injectTouch(pf::phase::moved, pts[i].x, pts[i].y, 0);
      if (ms > 0) e.advance(ms);
    }
    e.injectTouch(pf::phase::ended, pts.back().x, pts.back().y, 0);
  }
  testing::TempEngine env;
  std::unique_ptr<PaintCanvas> canvas;
};

// One row for a single segment: what is set on the canvas, then the number of parts of each kind
// it must leave behind.
struct ToolCase {
  const char* tool;
  double length;  // of the stroke's one segment: its speed factor
  double sizeFactor;
  int meshes, lines, discs;
  double width;  // of the line, when there is one; of a pencil's rectangle otherwise
};

class CanvasTools : public Canvas, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(CanvasTools, OneSegmentDrawsWhatTheToolSays) {
  const auto& c = GetParam();
  canvas->setBrushType(c.tool);
  canvas->setBrushSize(c.sizeFactor);
  // Called directly and not through touches, so no press adds dots and no lift schedules a merge.
  canvas->drawLine({100, 100}, {100 + c.length, 100});
  // The speed is the segment's length but never below 1, which is why a brush segment of 0.2 is as
  // wide as one of 1.
  EXPECT_DOUBLE_EQ(canvas->speedFactor(), std::max(1.0, c.length));
  EXPECT_EQ(countKind(canvas->pLines, pf::ObjectKind::Mesh), c.meshes);
  EXPECT_EQ(countKind(canvas->pLines, pf::ObjectKind::Line), c.lines);
  EXPECT_EQ(countKind(canvas->pLines, pf::ObjectKind::Circle), c.discs);
  // Holds for every row, the bucket's too: a segment ends the blank state even when the tool draws
  // no part.
  EXPECT_FALSE(canvas->pIsBlank);
  for (const auto& p : canvas->pLines) {
    if (p->kind() == pf::ObjectKind::Line) EXPECT_NEAR(p->strokeWidth, c.width, 1e-9) << c.tool;
    // Only for a single mesh, the slow pencil's rectangle, as the fast pencil's squares have no
    // width in the table. The rectangle is longer than the segment by 18 times the size factor: 7
    // + 18 at factor 1, 3 + 36 at factor 2.
    if (p->kind() == pf::ObjectKind::Mesh && c.meshes == 1) EXPECT_NEAR(p->localBounds().width(), c.width, 1e-4);
  }
}

// The rows sit on both sides of each change. The pencil goes from a rectangle at 7 to separate
// squares at 7.5, where f is cut down to 7 squares. The brush's line is 0.72 times the speed up to
// 10, so 40 gives the same 7.2 as 10. The eraser at size 2 gives 18, twice the marker's 9 at the
// same speed.
INSTANTIATE_TEST_SUITE_P(
    Tools, CanvasTools,
    ::testing::Values(ToolCase{"pencil", 7.5, 1, 7, 0, 0, 0},     // fast: squares, the whole part of f
                      ToolCase{"pencil", 7, 1, 1, 0, 0, 7 + 18},  // slow: one rectangle
                      ToolCase{"pencil", 3, 2, 1, 0, 0, 3 + 36},
                      ToolCase{"brush", 1, 1, 0, 1, 1, 0.72},   // the slowest brush
                      ToolCase{"brush", 0.2, 1, 0, 1, 1, 0.72},  // under 1 unit counts as 1
                      ToolCase{"brush", 10, 1, 0, 1, 1, 7.2},
                      ToolCase{"brush", 40, 1, 0, 1, 1, 7.2},  // no wider than at 10
                      ToolCase{"marker", 2, 1, 0, 1, 1, 10},   // slow: a little wider
                      ToolCase{"marker", 5, 1, 0, 1, 1, 9},
                      ToolCase{"eraser", 5, 2, 0, 1, 1, 18},
                      ToolCase{"bucket", 5, 1, 0, 0, 0, 0}));

TEST_F(Canvas, ThePencilsFastSquaresStartAtTheSegmentAndStopShortOfItsEnd) {
  canvas->drawLine({0, 0}, {16, 0});
  // Squares stand one unit apart from 0 to 15. The end, 16, is left out, so that the next segment
  // can start there without a double square.
  ASSERT_EQ(canvas->pLines.size(), 16u);
  EXPECT_DOUBLE_EQ(canvas->pLines.front()->x, 0);
  EXPECT_DOUBLE_EQ(canvas->pLines.back()->x, 15);
  EXPECT_DOUBLE_EQ(canvas->pLines.back()->alpha, 0.6);
}

TEST_F(Canvas, TheSpeedIsTheMeanOfTheStrokesLastTenSegments) {
  canvas->setBrushType("brush");
  auto& e = pf::engine();
  e.injectTouch(pf::phase::began, 10, 10, 0);
  double x = 10;
  // Ten moves of 2 units fill the list, and their mean is 2.
  for (int i = 0; i < 10; ++i) e.injectTouch(pf::phase::moved, x += 2, 10, 0);
  EXPECT_DOUBLE_EQ(canvas->speedFactor(), 2);
  e.injectTouch(pf::phase::moved, x, 10, 0);  // the same point: nothing drawn, nothing counted
  EXPECT_DOUBLE_EQ(canvas->speedFactor(), 2);
  e.injectTouch(pf::phase::moved, x += 22, 10, 0);  // the eleventh pushes the first out
  // Nine segments of 2 and one of 22 make 40, so the mean is 4. Had the first segment stayed in
  // the list, it would be 42 / 11.
  EXPECT_DOUBLE_EQ(canvas->speedFactor(), (9 * 2 + 22) / 10.0);
  e.injectTouch(pf::phase::ended, x, 10, 0);
  e.injectTouch(pf::phase::began, 10, 300, 0);  // a new stroke starts a new list
  e.injectTouch(pf::phase::moved, 13, 300, 0);
  EXPECT_DOUBLE_EQ(canvas->speedFactor(), 3);
  e.injectTouch(pf::phase::ended, 13, 300, 0);
}

// The marker's dots are parts in the list but do not count as something drawn, so pLines being
// empty and pIsBlank are not the same question.
TEST_F(Canvas, APressWithoutAMoveDrawsTheMarkersTwoDotsOnlyAndLeavesTheCanvasBlank) {
  for (const char* tool : {"pencil", "brush", "eraser", "marker"}) {
    canvas->eraseCanvas();
    canvas->setBrushType(tool);
    stroke({{200, 200}});
    EXPECT_EQ(canvas->pLines.size(), std::string(tool) == "marker" ? 2u : 0u) << tool;
    EXPECT_TRUE(canvas->pIsBlank) << tool;
    EXPECT_TRUE(canvas->pCapturing) << tool;  // a merge is scheduled all the same
    // Lets the scheduled merge run out, so that the next tool starts without one pending.
    pf::engine().advance(100);
  }
}

// The merge works in two steps: the parts are captured into an image, and some frames later the
// captured ones are removed. Whatever is drawn in between is in the list but not in the image, so
// emptying the whole list would lose it.
TEST_F(Canvas, APartDrawnAfterTheCaptureSurvivesTheRemoval) {
  FakeCapture capture;
  canvas->setBrushType("brush");
  stroke({{100, 100}, {120, 100}});  // 2 parts
  // Frames come every 1000 / 60 ms: the capture is drawn at the second, the removal at the fourth.
  pf::engine().advance(34);
  ASSERT_EQ(capture.captures, 1);
  // The captured parts are still listed: they are taken away only in the later step.
  ASSERT_EQ(canvas->pLines.size(), 2u);
  stroke({{300, 300}, {320, 300}});  // drawn between the capture and the removal
  EXPECT_TRUE(canvas->pCapturing);
  pf::engine().advance(34);  // removal: only the captured parts
  ASSERT_EQ(canvas->pLines.size(), 2u);
  // Each brush segment leaves a line and then a disc at its end, so index 1 is the second stroke's
  // disc, at 320.
  EXPECT_DOUBLE_EQ(static_cast<pf::Circle&>(*canvas->pLines[1]).x, 320);
  // The lift that came meanwhile has its own merge.
  pf::engine().advance(3 * PaintCanvas::kMergeStepMs);
  EXPECT_EQ(capture.captures, 2);
  EXPECT_TRUE(canvas->pLines.empty());
  EXPECT_FALSE(canvas->pCapturing);
  // The layer holds the white sheet and the one merged drawing.
  ASSERT_EQ(canvas->pDrawingCanvas->numChildren(), 2u);
  EXPECT_EQ(canvas->pDrawingCanvas->childAt(1), canvas->pMergedDraw);
}

// Two rules meet here. One pending merge serves all strokes lifted before its capture, so two
// strokes give one capture. And the parts are given up only once an image exists, so a failure
// leaves them drawn and ends the merge.
TEST_F(Canvas, ALiftWhileAMergeIsPendingSchedulesNoSecondOneAndAFailedCaptureLosesNothing) {
  FakeCapture capture;
  canvas->setBrushType("marker");
  stroke({{100, 100}, {130, 100}});
  stroke({{100, 200}, {130, 200}});  // before the capture: taken in by the pending merge
  pf::engine().advance(200);
  EXPECT_EQ(capture.captures, 1);
  EXPECT_TRUE(canvas->pLines.empty());
  capture.fail = true;
  stroke({{100, 300}, {130, 300}});
  pf::engine().advance(200);
  // One marker stroke makes four parts: two dots from the press, then a line and a disc from the
  // move.
  EXPECT_EQ(canvas->pLines.size(), 4u) << "what could not be merged stays drawn";
  EXPECT_FALSE(canvas->pCapturing);
}

// A finger still down puts the capture off, so that a stroke is not cut in two. The lift then
// starts the merge that takes in both strokes.
TEST_F(Canvas, AStrokeUnderWayWhenTheCaptureComesIsMergedAtItsLift) {
  FakeCapture capture;
  canvas->setBrushType("brush");
  stroke({{100, 100}, {120, 100}});
  auto& e = pf::engine();
  e.injectTouch(pf::phase::began, 300, 300, 0);
  e.injectTouch(pf::phase::moved, 320, 300, 0);
  e.advance(100);
  EXPECT_EQ(capture.captures, 0);
  // Two brush segments of two parts each. The brush, unlike the marker, adds no dots at the press.
  EXPECT_EQ(canvas->pLines.size(), 4u);
  e.injectTouch(pf::phase::ended, 320, 300, 0);
  e.advance(100);
  EXPECT_EQ(capture.captures, 1);
  EXPECT_TRUE(canvas->pLines.empty());
}

// With the sheet hidden, white paint would cover the picture behind the drawing, so the eraser's
// parts are set to clear at the lift instead. That must not wait for a merge, nor be skipped
// because an earlier one is still pending.
TEST_F(Canvas, OverAHiddenSheetTheEraserClearsAtEveryLiftEvenWithAMergePending) {
  FakeCapture capture;
  canvas->changeBackground("nothere", 0, 0, 1, false);  // a picture (missing): the sheet hides
  EXPECT_DOUBLE_EQ(canvas->sheetAlpha(), 0);
  canvas->setBrushType("pencil");
  // Only 4 units long, which the pencil draws as one rectangle. Index 0 is therefore the pencil's
  // and 1 and 2 are the eraser's line and disc.
  stroke({{100, 100}, {104, 100}});
  canvas->setBrushType("eraser");
  stroke({{100, 100}, {130, 100}});  // lifted while the pencil's merge is pending
  ASSERT_EQ(canvas->pLines.size(), 3u);
  EXPECT_EQ(canvas->pLines[0]->blendMode, pf::BlendMode::Normal) << "the pencil is not erased";
  EXPECT_EQ(canvas->pLines[1]->blendMode, pf::BlendMode::Clear);
  EXPECT_EQ(canvas->pLines[2]->blendMode, pf::BlendMode::Clear);
  // On a white sheet the eraser is white paint.
  canvas->changeBackground("blank", 0, 0, std::nullopt, false);
  stroke({{100, 100}, {130, 100}});
  EXPECT_EQ(canvas->pLines.back()->blendMode, pf::BlendMode::Normal);
}

TEST_F(Canvas, DestroyedBetweenTheLiftAndTheMergeItMergesNothing) {
  FakeCapture capture;
  stroke({{100, 100}, {130, 100}});
  // Must cancel the merge that the lift scheduled. TearDown then deletes the same canvas, so its
  // destructor has to follow an explicit destroy without harm.
  canvas->destroy();
  pf::engine().advance(200);
  EXPECT_EQ(capture.captures, 0);
  EXPECT_FALSE(canvas->pDisplayGroup);
}

// ---- the screen, the menu and the canvas on the generated resources ----

class PaintGame : public ::testing::Test {
 public:
  void SetUp() override {
    if (!std::filesystem::exists(kResources + "/paintgame/paintgame.xml")) GTEST_SKIP() << "resources not built";
    registerModules();
    pf::EngineOptions o;
    o.resourceDir = kResources;
    o.documentsDir = env.dir("documents").string();
    // Sharing writes its picture to the temporary folder, so this has to be the test's own.
    o.temporaryDir = env.dir("temporary").string();
    pf::resetEngine(o);
    pf::engine().setAudio(pf::makeVirtualAudio());
    pf::engine().audio()->reserveChannels(4);
    loadSoundHandlers();
    auto& sm = pf::engine().scenes();
    // A plain scene is enough here: the tests only need somewhere to go when the paint screen is
    // left.
    sm.registerScene("scenes.mainmenu", [] { return std::make_unique<pf::Scene>(); });
    registerScreen<PaintScreen>(sm);
    // Both the questions before something is lost and the messages after saving are shown in this
    // popup.
    registerScreen<GenericPopup>(sm);
  }
  void TearDown() override {
    pf::resetEngine();
    gSoundHandlers = SoundHandlers{};
    // One test points gConfig at a Config on its own stack, which is gone by now, so the pointer
    // must not reach the next test.
    gConfig = nullptr;
  }
  pf::SceneManager& sm() { return pf::engine().scenes(); }
  void advance(double ms) { pf::engine().advance(ms); }
  PaintScreen* open() {
    sm().gotoScene(PaintScreen::kName);
    // Long enough for the change of screen and for the menu, which comes up about half a second
    // after it.
    advance(1500);
    return dynamic_cast<PaintScreen*>(sm().currentScene());
  }
  PaintMenu::Option& option(int tool, int j) {
    // Tool and option are counted from 1, as the menu counts them: option(3, 3) is
    // tools()[2].options[2].
    return *screen->menu()->tools()[static_cast<std::size_t>(tool - 1)].options[static_cast<std::size_t>(j - 1)];
  }
  // Chooses a background of the paper tool (by its value) as a tap on it would.
  void chooseBackground(const std::string& value) {
    // Index 5 is tool 6, the paper. A value that no option has chooses nothing and says nothing,
    // so a misspelt name shows only in the checks that follow.
    for (const auto& o : screen->menu()->tools()[5].options)
      if (o->pValue == value) screen->menu()->chooseOption(o);
  }
  // Counted from 0, unlike option(), and valid only while a colouring page is shown, since
  // pVectorBg is null otherwise.
  pf::DisplayObject& region(int k) { return *screen->canvas()->pVectorBg->childAt(static_cast<std::size_t>(k)); }
  // Gives an empty string when there is no popup, no message item or no text in it, so a missing
  // popup shows up as a wrong message and not as a crash.
  std::string overlayMessage() {
    auto* popup = dynamic_cast<LayoutScreen*>(sm().overlay());
    if (!popup) return "";
    auto obj = findSceneItem(*popup, "message");
    const pf::Text* t = obj ? pf::firstText(*obj) : nullptr;
    return t ? t->text() : "";
  }
  testing::TempEngine env;
  // Set by each test from open(). It dangles once the scene is removed, so a test that removes it
  // must open again before using it.
  PaintScreen* screen = nullptr;
};

TEST_F(PaintGame, OpensWithTheMarkerItsThirdColourAndTheBarUp) {
  screen = open();
  ASSERT_TRUE(screen && screen->canvas() && screen->menu());
  auto* menu = screen->menu();
  EXPECT_EQ(screen->canvas()->brushType(), "marker");
  EXPECT_FALSE(menu->hidden());
  EXPECT_FALSE(menu->isBucketEnabled());
  // The bucket, tool 5, is dimmed while there is no page with regions to fill.
  EXPECT_NEAR(menu->tools()[4].pButton->alpha, 0.3, 1e-9);
  ASSERT_TRUE(menu->shownIcon());
  // The icon's name gives the tool and then the option: the third of tool 3.
  EXPECT_EQ(menu->shownIcon()->name, "buttontool3option3");
  const Rgb third = hex2rgb(std::optional<std::string>(option(3, 3).pValue));
  EXPECT_FLOAT_EQ(screen->canvas()->pColor.r, static_cast<float>(third.r));
  // The three option buttons, each under its own id.
  for (const char* id : {"restartbutton", "savebutton", "sharebutton"})
    EXPECT_TRUE(findSceneItem(*screen, id)) << id;
}

// One run through three states, each depending on the one before: no regions, a colouring page,
// then a picture. The bucket is allowed only in the second, and the choice of background itself
// moves the tool there and back.
TEST_F(PaintGame, TheBucketFollowsTheBackground) {
  screen = open();
  auto* menu = screen->menu();
  auto* canvas = screen->canvas();
  menu->chooseTool(PaintMenu::kBucketTool);  // refused while off
  EXPECT_EQ(menu->pSelectedTool, PaintMenu::kDefaultTool);
  EXPECT_EQ(canvas->brushType(), "marker");
  // A colouring page with the marker last: the bucket, its third colour, the bar left open.
  chooseBackground("house");
  EXPECT_TRUE(menu->isBucketEnabled());
  EXPECT_EQ(menu->pSelectedTool, PaintMenu::kBucketTool);
  EXPECT_EQ(canvas->brushType(), "bucket");
  EXPECT_FALSE(menu->hidden());
  EXPECT_EQ(menu->shownIcon()->name, "buttontool5option3");
  ASSERT_TRUE(canvas->pVectorBg);
  EXPECT_GT(canvas->pVectorBg->numChildren(), 10u);
  // A picture with the bucket last: back to the marker, the bucket off, the bar down.
  chooseBackground("meadow");
  EXPECT_FALSE(menu->isBucketEnabled());
  EXPECT_EQ(menu->pSelectedTool, PaintMenu::kDefaultTool);
  EXPECT_EQ(canvas->brushType(), "marker");
  EXPECT_TRUE(menu->hidden());
  EXPECT_DOUBLE_EQ(canvas->sheetAlpha(), 0);
  EXPECT_FALSE(canvas->pVectorBg);
}

// Regions are there from the start but transparent. Filling one sets its colour and raises its
// alpha to 1, so alpha 0 means not filled.
TEST_F(PaintGame, TheBucketFillsARegionOnlyWhenItIsTheTool) {
  screen = open();
  auto* canvas = screen->canvas();
  chooseBackground("house");
  canvas->setBrushType("marker");
  canvas->paintVectorialBackgroundArea(region(3));
  EXPECT_DOUBLE_EQ(region(3).alpha, 0);
  EXPECT_TRUE(canvas->pIsBlank);
  canvas->setBrushType("bucket");
  canvas->setColor("#FF0000");
  canvas->paintVectorialBackgroundArea(region(3));
  EXPECT_DOUBLE_EQ(region(3).alpha, 1);
  EXPECT_FLOAT_EQ(region(3).fill.r, 1);
  EXPECT_FALSE(canvas->pIsBlank) << "a fill is something to lose";
  canvas->setColor("#0000FF");
  // A second fill replaces the first colour and does not mix with it: red goes to 0 as blue goes
  // to 1.
  canvas->paintVectorialBackgroundArea(region(3));
  EXPECT_FLOAT_EQ(region(3).fill.b, 1);
  EXPECT_FLOAT_EQ(region(3).fill.r, 0);
  canvas->resetCanvas();
  EXPECT_DOUBLE_EQ(region(3).alpha, 0);
  EXPECT_TRUE(canvas->pVectorBg) << "the page stays";
  EXPECT_TRUE(canvas->pIsBlank);
}

TEST_F(PaintGame, AskedBeforeABackgroundChangeWhenThereIsSomethingToLose) {
  struct Case {
    const char* what;
    // Takes the fixture by its base type, which works because its members are public. A test class
    // could not reach protected members of PaintGame through such a reference.
    std::function<void(PaintGame&)> make;
    bool asks;
  } cases[] = {
      {"nothing", [](PaintGame&) {}, false},
      {"a stroke", [](PaintGame& t) { t.screen->canvas()->drawLine({300, 300}, {320, 300}); }, true},
      {"a sticker", [](PaintGame& t) { t.screen->canvas()->placeSticker(pf::newGroup()); }, true},
      {"a fill",
       [](PaintGame& t) {
         // Nothing has been drawn yet, so this change goes through without a question and leaves a
         // page whose region can be filled.
         t.chooseBackground("nolu");
         t.screen->canvas()->paintVectorialBackgroundArea(t.region(2));
       },
       true},
  };
  for (const auto& c : cases) {
    screen = open();
    c.make(*this);
    chooseBackground("river");
    advance(300);
    EXPECT_EQ(sm().overlayName() == GenericPopup::kName, c.asks) << c.what;
    // "river" is a picture, so the sheet hides as soon as the change is made. A sheet still
    // visible means that the change is waiting for an answer.
    EXPECT_EQ(screen->canvas()->sheetAlpha() == 0, !c.asks) << c.what;
    if (c.asks) {
      // Declining keeps everything; yes changes the background.
      EXPECT_TRUE(screen->canvas()->hasSomethingToLose()) << c.what;
      auto* popup = dynamic_cast<GenericPopup*>(sm().overlay());
      ASSERT_TRUE(popup);
      // The popup holds the postponed change, and the yes carries it out together with clearing
      // what would be lost.
      popup->onOkButton();
      advance(300);
      EXPECT_DOUBLE_EQ(screen->canvas()->sheetAlpha(), 0) << c.what;
      EXPECT_FALSE(screen->canvas()->hasSomethingToLose()) << c.what;
    }
    sm().hideOverlay();
    sm().gotoScene("scenes.mainmenu");
    advance(500);
    // Removing the scene gives the next case a new canvas, so that the marks of one do not make
    // another ask.
    sm().removeScene(PaintScreen::kName);
  }
}

TEST_F(PaintGame, RestartAsksOnlyWhenThereIsSomethingToLose) {
  screen = open();
  screen->menu()->onResetCanvas();
  advance(300);
  EXPECT_EQ(sm().overlayName(), "");
  // An empty group will do as a sticker: what counts is that the canvas lists one.
  screen->canvas()->placeSticker(pf::newGroup());
  screen->menu()->onResetCanvas();
  advance(300);
  ASSERT_EQ(sm().overlayName(), GenericPopup::kName);
  dynamic_cast<GenericPopup*>(sm().overlay())->onOkButton();
  advance(300);
  EXPECT_TRUE(screen->canvas()->pStickers.empty());
}

TEST_F(PaintGame, AQuestionSpokenTakesOverFromAVoiceStillSpeaking) {
  screen = open();
  auto* audio = pf::engine().audio();
  const pf::SoundId name = audio->load("resource/sound/speech/en/pintacreacolorea.mp3", pf::BaseDir::Resource);
  ASSERT_TRUE(name);
  // Stands for any voice that is still speaking when the question comes.
  const int speaking = audio->play(name);
  ASSERT_TRUE(audio->isPlaying(speaking));
  screen->canvas()->placeSticker(pf::newGroup());
  screen->menu()->onResetCanvas();
  EXPECT_EQ(sm().overlayName(), GenericPopup::kName);
  int playing = 0;
  // Starts after the reserved channels, so only freely given ones are counted. Each playing
  // channel adds 1.
  for (int c = audio->reservedChannels() + 1; c <= pf::AudioSystem::kChannels; ++c) playing += audio->isPlaying(c);
  EXPECT_EQ(playing, 1) << "the question alone";
  // The question may have been given the very channel that fell free, so the sound on it is
  // compared, not whether the channel is playing.
  EXPECT_NE(audio->soundOn(speaking), name);
  audio->release(name);
}

TEST_F(PaintGame, AToolWithoutOptionsClosesTheBarAndSizesComeOnlyWithTheirTools) {
  screen = open();
  auto* menu = screen->menu();
  menu->chooseTool(1);  // the pencil: colours and sizes
  advance(800);
  EXPECT_FALSE(menu->hidden());
  const auto& size = menu->brushSizes().front();
  // The sizes slide between a showing and a hidden place, so their y is compared with those after
  // the slide has had time to end.
  EXPECT_DOUBLE_EQ(size.pButton->y, size.button.pShowingY);
  menu->chooseTool(4);  // the eraser: none
  EXPECT_TRUE(menu->hidden());
  EXPECT_EQ(menu->shownIcon()->name, "buttontool4option");
  EXPECT_EQ(screen->canvas()->brushType(), "eraser");
  menu->show();
  menu->chooseTool(6);  // the paper: backgrounds, no sizes; the canvas keeps its tool
  advance(800);
  EXPECT_DOUBLE_EQ(size.pButton->y, size.button.pHiddenY);
  // The paper is chosen in the menu but draws nothing. pRealSelectedTool keeps the last tool that
  // does, here 4, the eraser.
  EXPECT_EQ(screen->canvas()->brushType(), "eraser");
  EXPECT_EQ(menu->pRealSelectedTool, 4);
  // Sizes are chosen from 1, so 3 is index 2 in the list.
  menu->selectBrushSize(3);
  EXPECT_DOUBLE_EQ(screen->canvas()->brushSizeFactor(), menu->brushSizes()[2].pValue);
  EXPECT_TRUE(menu->brushSizes()[2].pSelectedButton->isVisible);
  EXPECT_FALSE(menu->brushSizes()[0].pSelectedButton->isVisible);
}

TEST_F(PaintGame, OnOEMThereIsNoShareButton) {
  ConfigFlags flags;
  flags.platform = "OEM";
  Config config(flags, DeviceLocale{"en", "US"});
  // Must be set before the screen opens, because the buttons are made while it is built.
  gConfig = &config;
  screen = open();
  EXPECT_FALSE(findSceneItem(*screen, "sharebutton"));
  EXPECT_TRUE(findSceneItem(*screen, "savebutton"));
  EXPECT_TRUE(findSceneItem(*screen, "restartbutton"));
  // Leaves the screen while the local config still exists, as gConfig points to it until TearDown.
  sm().gotoScene("scenes.mainmenu");
  advance(500);
}

// The layout has two tools, the first without options and the second with one colour where three
// are expected. The calls below then name tools that do not exist, so the menu has to check every
// number against its own list.
TEST_F(PaintGame, ALayoutBreakingTheIndexRulesIsToldAndDoesNotCrash) {
  PaintCanvas canvas("resource/paintgame/", pf::BaseDir::Resource);
  PaintMenu menu(&canvas, "resource/paintgame/", pf::BaseDir::Resource);
  auto tools = testing::xml(R"(<tools left="0"><tool type="pencil"><button left="10"/></tool>
      <tool type="brush"><options type="color"><option value="#FF0000"/></options></tool></tools>)");
  pf::PrintCapture capture;
  menu.build(tools, pf::engine().stage());
  EXPECT_TRUE(capture.contains("three colours"));
  menu.chooseTool(5);
  menu.chooseTool(3);
  menu.afterChooseBackground();
  menu.show();
  menu.hide();
  EXPECT_EQ(menu.tools().size(), 2u);
  // The menu holds a pointer to the canvas, so it goes first.
  menu.destroy();
  canvas.destroy();
}

TEST_F(PaintGame, LeftWithinHalfASecondTheMenuNeverShows) {
  sm().gotoScene(PaintScreen::kName);
  // Leaves while the delayed appearance of the menu is still waiting. The 1500 ms after it would
  // let a timer that was not cancelled run into the left screen.
  advance(200);
  auto* s = dynamic_cast<PaintScreen*>(sm().currentScene());
  ASSERT_TRUE(s);
  sm().gotoScene("scenes.mainmenu");
  advance(1500);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
}

TEST_F(PaintGame, LeftBetweenALiftAndItsMergeNothingFails) {
  screen = open();
  auto& e = pf::engine();
  e.injectTouch(pf::phase::began, 400, 200, 0);
  e.injectTouch(pf::phase::moved, 450, 220, 0);
  e.injectTouch(pf::phase::ended, 450, 220, 0);
  EXPECT_TRUE(screen->canvas()->pCapturing);
  sm().gotoScene("scenes.mainmenu");
  // Removed at once, with no time passed since the lift, so the merge is still pending when its
  // canvas goes.
  sm().removeScene(PaintScreen::kName);
  advance(1000);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
}

// ---- stickers ----

TEST(PaintStickers, TheDirectionOfAPull) {
  struct Case {
    double x, y;
    PaintMenu::Pull pull;
  } cases[] = {
      {0, 6.9, PaintMenu::Pull::Undecided}, {4, 4, PaintMenu::Pull::Undecided},
      {0, 7, PaintMenu::Pull::Sticker},     {7, 0, PaintMenu::Pull::Scroll},
      {8, 2, PaintMenu::Pull::Sticker},  // exactly four times as sideways: still a pull
      {8.1, 2, PaintMenu::Pull::Scroll},    {5, 5, PaintMenu::Pull::Sticker},
  };
  for (const auto& c : cases) EXPECT_EQ(PaintMenu::stickerDirection(c.x, c.y), c.pull) << c.x << "," << c.y;
}

TEST_F(PaintGame, AStickerIsPulledLaidMovedOnceListedAndRemoved) {
  screen = open();
  auto* menu = screen->menu();
  menu->chooseTool(7);
  advance(1000);
  auto& thumb = option(7, 2);
  const pf::Bounds b = thumb.image->contentBounds();
  const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  auto& e = pf::engine();
  e.injectTouch(pf::phase::began, x, y, 0);
  // Only 4 units, so still undecided and no sticker is made.
  e.injectTouch(pf::phase::moved, x, y - 4, 0);
  EXPECT_TRUE(menu->looseStickers().empty());
  // One sideways and 8 up from the press is about 8.06 units, past the limit, and far from four
  // times as sideways.
  e.injectTouch(pf::phase::moved, x + 1, y - 8, 0);  // steeper than sideways: a sticker
  ASSERT_EQ(menu->looseStickers().size(), 1u);
  auto sticker = menu->looseStickers().front();
  EXPECT_EQ(sticker->parent(), screen->view.get()) << "loose, it belongs to the screen";
  EXPECT_TRUE(menu->hidden());
  e.injectTouch(pf::phase::moved, 600, 300, 0);
  e.injectTouch(pf::phase::ended, 600, 300, 0);
  advance(300);
  // Laying it down hands it from the screen to the canvas, where it becomes part of the drawing.
  EXPECT_EQ(sticker->parent(), screen->canvas()->pDisplayGroup.get());
  EXPECT_NEAR(sticker->xScale, 1, 1e-9);
  ASSERT_EQ(screen->canvas()->pStickers.size(), 1u);
  EXPECT_TRUE(thumb.image->parent()) << "the strip keeps its thumbnail";
  // Moved again: listed once.
  const pf::Point at = sticker->localToContent(0, 0);
  e.injectTouch(pf::phase::began, at.x, at.y, 0);
  e.injectTouch(pf::phase::moved, at.x + 50, at.y, 0);
  e.injectTouch(pf::phase::ended, at.x + 50, at.y, 0);
  advance(300);
  EXPECT_EQ(screen->canvas()->pStickers.size(), 1u);
  EXPECT_TRUE(screen->canvas()->hasSomethingToLose());
  // Its close button, shown for a while after the release.
  auto close = sticker->childAt(1);
  ASSERT_TRUE(close);
  EXPECT_GT(close->alpha, 0.9);
  const pf::Point c = close->localToContent(0, 0);
  e.tap(c.x, c.y);
  EXPECT_TRUE(screen->canvas()->pStickers.empty());
  EXPECT_FALSE(screen->canvas()->hasSomethingToLose());
}

TEST_F(PaintGame, ASidewaysPullScrollsTheStrip) {
  screen = open();
  screen->menu()->chooseTool(7);
  advance(1000);
  auto& thumb = option(7, 3);
  auto* strip = thumb.pScrollView;
  ASSERT_TRUE(strip);
  const double before = strip->getContentPosition().x;
  const pf::Bounds b = thumb.image->contentBounds();
  const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  auto& e = pf::engine();
  e.injectTouch(pf::phase::began, x, y, 0);
  // Ten steps of 10 units straight to the left. The first already passes the limit of 7 and, with
  // no vertical part, decides for scrolling.
  for (int i = 1; i <= 10; ++i) e.injectTouch(pf::phase::moved, x - 10 * i, y, 0);
  e.injectTouch(pf::phase::ended, x - 100, y, 0);
  // Asks for half of the pull only, so the test does not depend on how much the strip follows.
  EXPECT_LT(strip->getContentPosition().x, before - 50);
  EXPECT_TRUE(screen->menu()->looseStickers().empty());
}

TEST_F(PaintGame, AStickerHeldWhenTheScreenIsLeftGoesWithIt) {
  screen = open();
  screen->menu()->chooseTool(7);
  advance(1000);
  const pf::Bounds b = option(7, 1).image->contentBounds();
  auto& e = pf::engine();
  e.injectTouch(pf::phase::began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 0);
  // Straight up past the thumbnail's top edge, and not lifted, so the sticker is still loose when
  // the screen goes.
  e.injectTouch(pf::phase::moved, (b.xMin + b.xMax) / 2, b.yMin - 20, 0);
  ASSERT_EQ(screen->menu()->looseStickers().size(), 1u);
  // A weak pointer, so that the test itself does not keep the sticker alive.
  std::weak_ptr<pf::Group> held = screen->menu()->looseStickers().front();
  sm().gotoScene("scenes.mainmenu");
  advance(1000);
  sm().removeScene(PaintScreen::kName);
  EXPECT_TRUE(held.expired() || !held.lock()->parent());
  // The finger is still down after the screen has gone. Its later events must find no handler that
  // refers to the removed menu.
  e.injectTouch(pf::phase::moved, 700, 400, 0);
  e.injectTouch(pf::phase::ended, 700, 400, 0);
}

// ---- save and share ----

TEST_F(PaintGame, SavingSaysHowItWentAndLeavesTheCanvasAsItWas) {
  FakeCapture capture;
  const std::string pictures = env.dir("documents").string() + "/pictures";
  // A plain file where a folder is needed: a folder cannot be made below it, which gives the third
  // case its failure.
  testing::writeFile(env.dir("documents") / "afile", "not a folder");
  struct Case {
    const char* what;
    bool captureFails;
    std::string folder;
    const char* message;
  } cases[] = {{"saved", false, pictures, PaintCanvas::kSaved},
               {"no capture", true, pictures, PaintCanvas::kNotSaved},
               {"a folder that cannot be made", false, env.dir("documents").string() + "/afile/pictures",
                PaintCanvas::kNotSaved}};
  for (const auto& c : cases) {
    pf::setPhotoLibraryFolder(c.folder);
    capture.fail = c.captureFails;
    screen = open();
    // Drawn without touches, so no merge is scheduled that could change the number of parts
    // compared below.
    screen->canvas()->drawLine({300, 300}, {340, 300});
    const std::size_t parts = screen->canvas()->pLines.size();
    const std::size_t children = screen->canvas()->pDisplayGroup->numChildren();
    // compare gives 0 for equal texts, so the negation is true only where the expected message is
    // kSaved.
    EXPECT_EQ(screen->canvas()->saveCanvas(), !std::string(c.message).compare(PaintCanvas::kSaved)) << c.what;
    advance(300);
    EXPECT_EQ(sm().overlayName(), GenericPopup::kName) << c.what;
    EXPECT_EQ(overlayMessage(), c.message) << c.what;
    EXPECT_EQ(screen->canvas()->pLines.size(), parts) << c.what;
    // Saving may rearrange the group for its capture, but has to put it back whether or not the
    // picture was written.
    EXPECT_EQ(screen->canvas()->pDisplayGroup->numChildren(), children) << c.what;
    sm().hideOverlay();
    sm().gotoScene("scenes.mainmenu");
    advance(500);
    sm().removeScene(PaintScreen::kName);
  }
  std::error_code ec;
  // Three attempts, one file: the failed ones leave nothing behind. With the error code a missing
  // folder counts as 0 and does not throw.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures, ec), {}), 1) << "one picture, whole";
  pf::setPhotoLibraryFolder("");
}

TEST_F(PaintGame, SharingSendsThePictureAndOverwritesItEachTime) {
  FakeCapture capture;
  // Mails are kept in a list for the test and are not handed to a mail program.
  pf::recordComposedMails();
  screen = open();
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(screen->canvas()->onShareCanvas());
  const auto mails = pf::takeComposedMails();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[0].subject, "My drawing");
  ASSERT_EQ(mails[0].attachments.size(), 1u);
  EXPECT_EQ(mails[0].attachments[0].file, "tosend.png");
  EXPECT_NE(mails[0].htmlBody.find("<a href="), std::string::npos);
  EXPECT_TRUE(pf::engine().storage().exists("tosend.png", pf::BaseDir::Temporary));
  capture.fail = true;
  EXPECT_FALSE(screen->canvas()->onShareCanvas());
  // The file of the earlier shares has to be gone after a failure, or an old drawing could be
  // attached in place of the new one.
  EXPECT_FALSE(pf::engine().storage().exists("tosend.png", pf::BaseDir::Temporary)) << "no older picture is sent";
  EXPECT_TRUE(pf::takeComposedMails().empty());
  pf::recordComposedMails(false);
}

TEST(ShareMail, TheBodyHoldsTheLinksInTheirOrder) {
  ShareMailSettings links{"https://store/app", "https://store/dev", "https://site.example", "site.example"};
  const std::string body = shareMailBody("Do you like my drawing? I have done it with the Application", links);
  const auto app = body.find("<a href=\"https://store/app\">Nolu</a>");
  const auto site = body.find("<a href=\"https://site.example\">Quillbrook</a>");
  const auto dev = body.find("<a href=\"https://store/dev\">here</a>");
  const auto domain = body.find("<a href=\"https://site.example\">site.example</a>");
  ASSERT_NE(app, std::string::npos);
  ASSERT_NE(site, std::string::npos);
  ASSERT_NE(dev, std::string::npos);
  ASSERT_NE(domain, std::string::npos);
  EXPECT_LT(app, site);
  EXPECT_LT(site, body.find("<br />"));
  // Also catches a missing break: find would then give npos, which passes the line above but is
  // not less than dev.
  EXPECT_LT(body.find("<br />"), dev);
  EXPECT_LT(dev, domain);
  // Searching backwards from position 0 can match only at the start, so this says that the body
  // begins with the text.
  EXPECT_EQ(body.rfind("Do you like my drawing?", 0), 0u);
  // A quote in the address would end the attribute, and angle brackets in the text would read as a
  // tag, so both are escaped.
  EXPECT_EQ(htmlLink("a\"b", "<x>"), "<a href=\"a&quot;b\">&lt;x&gt;</a>");
}

}  // namespace
}  // namespace nolu
