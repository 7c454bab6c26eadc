/*
 * Builds animation items from small XML texts and sheet files written to a temporary folder, then
 * checks what their sprites do as the engine's clock is moved by hand. A sequence may start at
 * once, after a delay or on a repeating random period, and timers wait in the item's scope until
 * they fire or the item is destroyed. Times in the tests sit slightly before and after each
 * expected moment, so a change of frame rate or frame count in the shared XML shifts them all.
 * Unusable input must leave an empty group on which every tested call is harmless.
 */
#include "core/booksystem/sceneitems/animationitem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/booksystem/triggersmanager.h"
#include "platform/log.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "support/png.h"
#include "support/tempfolders.h"
#include "util/xmlparser.h"
#include "support/xml.h"

namespace nolu {
namespace {

// A sheet of n frames of size x size in one row.
std::string sheetJson(int n, int size) {
  // With n = 4 and size = 64 the frames start at x 0, 64, 128 and 192, and the sheet is 256 x 64.
  std::string s = "{\"frames\":[";
  for (int i = 0; i < n; ++i)
    s += (i ? "," : "") + std::string("{\"x\":") + std::to_string(i * size) + ",\"y\":0,\"width\":" +
         std::to_string(size) + ",\"height\":" + std::to_string(size) + "}";
  return s + "],\"sheetContentWidth\":" + std::to_string(n * size) + ",\"sheetContentHeight\":" +
         std::to_string(size) + "}";
}

// Parameters are read by position: for a play they are sequence, delay in ms and following
// sequence, for a random loop sequence, minimum and maximum. The callback name plays no part here,
// since the tests call the item's methods directly.
ActionRecord action(std::vector<std::string> params) {
  ActionRecord a;
  a.callback = "play";
  a.params = std::move(params);
  return a;
}

// Remembers the ranges asked for and answers with fixed values.
struct RecordingRandom : pf::Random {
  std::vector<std::pair<int, int>> asked;
  int answer = 0;
  int integer(int lo, int hi) override {
    asked.emplace_back(lo, hi);
    // The answer is returned as it is, even outside lo to hi, so a test must pick one that fits
    // the range it expects.
    return answer;
  }
};

class AnimationItemTest : public ::testing::Test {
 protected:
  testing::TempEngine env;

  void SetUp() override {
    auto res = env.dir("resource") / "book";
    // Picture and JSON must agree: sheet a is 30 frames of 32 pixels, 960 wide, and sheet b is 4
    // frames of 64 pixels, 256 wide.
    testing::writePngHeader(res / "anim/a.png", 32 * 30, 32);
    testing::writePngHeader(res / "anim/b.png", 64 * 4, 64);
    std::ofstream(res / "anim/a.json") << sheetJson(30, 32);
    std::ofstream(res / "anim/b.json") << sheetJson(4, 64);
  }
  // Takes out a random source that a test has installed, so that it does not answer in the next
  // test.
  void TearDown() override { pf::setRandom(nullptr); }

  static XmlNodePtr parse(const std::string& text) { return nolu::testing::xml(text); }
  // One sheet "a", at 10 frames a second: walk 25 frames once (2500 ms), idle 5 frames twice
  // (1000 ms), blink 20 frames endless, and whatever extra attributes or sequences are given.
  static XmlNodePtr itemXml(const std::string& attrs = "", const std::string& extraSequences = "") {
    // Walk takes frames 1 to 25 and idle 26 to 30, which together use up the sheet; a loop count
    // of 0 means endless.
    return parse("<item type=\"animation\" framessecond=\"10\" " + attrs +
                 "><spritesheets><spritesheet id=\"a\" image=\"anim/a.png\" sheetdata=\"anim/a\"/></spritesheets>"
                 "<sequences>"
                 "<sequence name=\"walk\" start=\"1\" framecount=\"25\" loopcount=\"1\" sheet=\"a\"/>"
                 "<sequence name=\"idle\" start=\"26\" framecount=\"5\" loopcount=\"2\" sheet=\"a\"/>"
                 "<sequence name=\"blink\" start=\"1\" framecount=\"20\" loopcount=\"0\" sheet=\"a\"/>" +
                 extraSequences + "</sequences></item>");
  }
  std::unique_ptr<AnimationItem> make(const XmlNodePtr& xml) {
    auto a = std::make_unique<AnimationItem>();
    // The "book/" prefix is joined to the image and sheet paths in the XML, which is why SetUp
    // writes below resource/book.
    a->build("cat", xml, "book/", pf::BaseDir::Resource, nullptr);
    return a;
  }
  static void advance(double ms) { pf::engine().advance(ms); }
};

TEST_F(AnimationItemTest, OnePassLastsFrameCountOverFramesSecond) {
  auto a = make(itemXml());
  ASSERT_TRUE(a->pMainSprite);
  a->startAnimation("walk");
  EXPECT_EQ(a->pMainSprite->sequence(), "walk");
  // 25 frames at 10 a second last 2500 ms: at 2400 the pass still runs, at 2550 it is over.
  advance(2400);
  EXPECT_TRUE(a->pMainSprite->isPlaying());
  advance(150);
  EXPECT_FALSE(a->pMainSprite->isPlaying());

  // Text that is not wholly a positive number falls back to 15, while one that is too large is
  // held at 1000. So "1e400", which overflows a double, gives 1000, but the word "inf" gives 15.
  struct Case {
    const char* value;
    double fps;
  } cases[] = {{"10", 10}, {"abc", 15}, {"0", 15}, {"-4", 15}, {nullptr, 15}, {"nan", 15}, {"inf", 15},
               {"10fps", 15}, {"2e9", 1000}, {"1e400", 1000}};
  for (const auto& c : cases) {
    // A null value leaves the attribute out altogether, which differs from an empty one.
    std::string attr = c.value ? std::string("framessecond=\"") + c.value + "\"" : "";
    auto item = std::make_unique<AnimationItem>();
    item->build("x", parse("<item " + attr +
                           "><spritesheets><spritesheet id=\"a\" image=\"anim/a.png\" sheetdata=\"anim/a\"/>"
                           "</spritesheets><sequences><sequence name=\"s\" framecount=\"30\" sheet=\"a\"/>"
                           "</sequences></item>"),
                "book/", pf::BaseDir::Resource, nullptr);
    EXPECT_DOUBLE_EQ(item->pFramesSecond, c.fps) << (c.value ? c.value : "absent");
    ASSERT_TRUE(item->pMainSprite);
    // The rate must also reach the sprite: 30 frames take 2000 ms at 15 a second and 30 ms at
    // 1000.
    EXPECT_DOUBLE_EQ(item->pMainSprite->currentSequence()->time, 30 * 1000.0 / c.fps);
  }
}

// Hostile numbers in a sequence end as whole numbers in range, never as casts of NaN or of
// values past an int.
TEST_F(AnimationItemTest, SequenceNumbersAreClampedToTheirRanges) {
  // Each number is forced into its own range: start to at least 1, frame count to 1 through 100000
  // and loop count to 0 through 1000000. A start that is not a number becomes 1, and minus
  // infinity as loop count becomes 0.
  auto a = make(itemXml("", "<sequence name=\"huge\" start=\"nan\" framecount=\"1e20\" loopcount=\"-inf\" sheet=\"a\"/>"
                            "<sequence name=\"neg\" start=\"-1e300\" framecount=\"-3\" loopcount=\"1e300\" sheet=\"a\"/>"));
  ASSERT_TRUE(a->pMainSprite);
  a->pMainSprite->setSequence("huge");
  const auto* huge = a->pMainSprite->currentSequence();
  EXPECT_EQ(huge->start, 1);
  EXPECT_EQ(huge->count, 100000);
  EXPECT_EQ(huge->loopCount, 0);
  a->pMainSprite->setSequence("neg");
  const auto* neg = a->pMainSprite->currentSequence();
  EXPECT_EQ(neg->start, 1);
  EXPECT_EQ(neg->count, 1);
  EXPECT_EQ(neg->loopCount, 1000000);
}

TEST_F(AnimationItemTest, DelayedPlayHandsOverToTheFollowingSequenceOnce) {
  auto a = make(itemXml());
  ASSERT_TRUE(a->pMainSprite);
  EXPECT_FALSE(a->pMainSprite->isPlaying());
  // Walk is to start at 500 ms and hand over to idle when its single pass ends, near 3000 ms.
  a->playAnimation(action({"walk", "500", "idle"}));
  advance(480);
  EXPECT_FALSE(a->pMainSprite->isPlaying());
  advance(40);
  EXPECT_TRUE(a->pMainSprite->isPlaying());
  EXPECT_EQ(a->pMainSprite->sequence(), "walk");
  advance(2500);  // walk's one pass ends
  EXPECT_EQ(a->pMainSprite->sequence(), "idle");
  EXPECT_TRUE(a->pMainSprite->isPlaying());
  // The following sequence is cleared at the handover; if it stayed, idle would start itself again
  // when its own passes end.
  EXPECT_FALSE(a->pNextSequence);
  advance(1100);  // idle's two passes end; nothing follows
  EXPECT_EQ(a->pMainSprite->sequence(), "idle");
  EXPECT_FALSE(a->pMainSprite->isPlaying());
}

TEST_F(AnimationItemTest, PlayWhilePlayingIsIgnoredAndDelayedPlaysStartInTurn) {
  auto a = make(itemXml("autoplay=\"blink\""));
  EXPECT_TRUE(a->pMainSprite->isPlaying());
  EXPECT_EQ(a->pMainSprite->sequence(), "blink");
  // Blink is endless, so both requests arrive while the sprite plays and are dropped, not queued.
  a->playAnimation(action({"walk"}));
  a->playAnimation(action({"idle", "300"}));
  advance(1000);
  EXPECT_EQ(a->pMainSprite->sequence(), "blink");
  // Waiting 1000 ms alone would not prove this, so the scope is checked for leftover timers.
  EXPECT_TRUE(a->scope.empty()) << "an ignored delayed play starts no timer";

  a->stopAnimation();
  EXPECT_FALSE(a->pMainSprite->isPlaying());
  a->playAnimation(action({"walk", "200"}));
  a->playAnimation(action({"idle", "400"}));  // not playing yet: gets a timer of its own
  EXPECT_EQ(a->scope.size(), 2u);
  advance(210);
  EXPECT_EQ(a->pMainSprite->sequence(), "walk");
  // At 410 ms walk has run for only about 210 of its 2500 ms, yet idle replaces it. Whether the
  // sprite is playing is checked when a play is asked for, not when its delay runs out.
  advance(200);
  EXPECT_EQ(a->pMainSprite->sequence(), "idle");
  EXPECT_TRUE(a->pMainSprite->isPlaying());
}

TEST_F(AnimationItemTest, RandomLoopRestartsEachPeriodEvenAfterStop) {
  auto a = make(itemXml());
  // Equal minimum and maximum leave no room for chance, so the period is 2000 ms and the ticks
  // fall at 2000 and 4000 ms.
  a->playAnimationRandomLoop(action({"blink", "2000", "2000"}));
  advance(1980);
  EXPECT_FALSE(a->pMainSprite->isPlaying());
  advance(40);
  EXPECT_TRUE(a->pMainSprite->isPlaying());
  EXPECT_EQ(a->pMainSprite->sequence(), "blink");
  advance(500);
  a->stopAnimation();
  // Stopping keeps the sprite on its current frame, so a later low frame number shows a real
  // restart and not a resume.
  const int frameAtStop = a->pMainSprite->frame();
  EXPECT_GT(frameAtStop, 1);
  // At 3920 ms the sprite is still at rest; stopping ended the playback but left the repeating
  // timer alive.
  advance(1400);
  EXPECT_FALSE(a->pMainSprite->isPlaying());
  EXPECT_EQ(a->pMainSprite->frame(), frameAtStop);
  advance(120);  // the next tick at 4000 ms
  EXPECT_TRUE(a->pMainSprite->isPlaying());
  EXPECT_LE(a->pMainSprite->frame(), 2);
}

TEST_F(AnimationItemTest, RandomPeriodIsDrawnOnceFromMinimumPlusOneToMaximum) {
  auto rnd = std::make_unique<RecordingRandom>();
  rnd->answer = 1500;
  // Ownership moves into the engine's random source on the next line; this plain pointer stays
  // usable until TearDown replaces the source.
  auto* r = rnd.get();
  pf::setRandom(std::move(rnd));
  auto a = make(itemXml());
  a->playAnimationRandomLoop(action({"blink", "1000", "3000"}));
  ASSERT_EQ(r->asked.size(), 1u);
  // The lower bound is the minimum plus one: 1000 and 3000 ask for 1001 to 3000.
  EXPECT_EQ(r->asked[0], std::make_pair(1001, 3000));
  advance(1520);
  EXPECT_TRUE(a->pMainSprite->isPlaying());
  advance(1300);  // 2820 ms: blink, 2000 ms long, still running from its start at 1500
  // Some 1320 ms after its start at 1500 ms, blink is near frame 14.
  EXPECT_GT(a->pMainSprite->frame(), 10);
  advance(200);  // restarted from its first frame at 3000 ms
  EXPECT_LE(a->pMainSprite->frame(), 2);
  // Still one draw after two ticks: the period is chosen when the loop is set up and then kept.
  EXPECT_EQ(r->asked.size(), 1u);
}

TEST_F(AnimationItemTest, RandomLoopsStackAndBadIntervalsAreRefused) {
  auto a = make(itemXml());
  a->playAnimationRandomLoop(action({"blink", "0", "1000"}));
  // The member holds the newest timer only, so the first id is saved before the second call
  // overwrites it.
  const auto first = a->pRandomTimer;
  a->playAnimationRandomLoop(action({"walk", "3000", "3000"}));
  EXPECT_EQ(a->scope.size(), 2u);
  for (auto id : {first, a->pRandomTimer}) EXPECT_TRUE(pf::engine().timerActive(id));
  // Refused are a maximum of 0, missing bounds and a bound that is not a number; a minimum of 0
  // with a positive maximum was accepted above.
  for (auto params : std::vector<std::vector<std::string>>{{"blink", "0", "0"}, {"blink"}, {"blink", "5", "x"}})
    a->playAnimationRandomLoop(action(params));
  EXPECT_EQ(a->scope.size(), 2u);
}

TEST_F(AnimationItemTest, SequencesPlayFromTheirOwnSheets) {
  auto a = make(parse(
      "<item type=\"animation\"><spritesheets>"
      "<spritesheet id=\"a\" image=\"anim/a.png\" sheetdata=\"anim/a\"/>"
      "<spritesheet id=\"b\" image=\"anim/b.png\" sheetdata=\"anim/b\"/></spritesheets><sequences>"
      "<sequence name=\"lost\" framecount=\"2\" sheet=\"zzz\"/>"
      "<sequence name=\"big\" start=\"2\" framecount=\"3\" sheet=\"b\"/>"
      "<sequence name=\"small\" framecount=\"4\" sheet=\"a\"/></sequences></item>"));
  ASSERT_TRUE(a->pMainSprite);
  // Names keep the order of the XML, and "lost" is listed although its sheet does not exist.
  EXPECT_EQ(a->getSequencesName(), (std::vector<std::string>{"lost", "big", "small"}));
  EXPECT_EQ(a->imageSheetList.size(), 2u);
  // Sheet a is declared first, but "lost" names no known sheet and "big" names b, so b becomes the
  // default.
  EXPECT_EQ(a->pDefaultImageSheet, a->pImageSheets["b"]) << "the first sequence naming a sheet of the item";
  a->startAnimation("small");
  EXPECT_EQ(a->pMainSprite->currentSheet(), a->pImageSheets["a"]);
  EXPECT_EQ(a->pMainSprite->currentSheetFrame().width, 32);
  a->startAnimation("big");
  EXPECT_EQ(a->pMainSprite->currentSheet(), a->pImageSheets["b"]);
  // Start 2 on sheet b is its second frame, at x = 64.
  EXPECT_EQ(a->pMainSprite->currentSheetFrame().x, 64);
  a->startAnimation("lost");
  EXPECT_EQ(a->pMainSprite->currentSheet(), a->pDefaultImageSheet) << "an unknown sheet: the default";
}

TEST_F(AnimationItemTest, GlowCopyFollowsTheSpriteAndPulses) {
  auto a = make(itemXml("effect=\"animatedglow\" blend=\"multiply\""));
  ASSERT_TRUE(a->pEffectSprite);
  // The copy must be the second child, after the sprite it follows.
  ASSERT_EQ(a->pDisplayGroup->numChildren(), 2u);
  EXPECT_EQ(a->pDisplayGroup->childAt(0), a->pMainSprite);
  EXPECT_EQ(a->pDisplayGroup->childAt(1), a->pEffectSprite);
  // The item's blend attribute goes to the main sprite alone; the glow copy adds its light
  // whatever the item asks for.
  EXPECT_EQ(a->pMainSprite->blendMode, pf::BlendMode::Multiply);
  EXPECT_EQ(a->pEffectSprite->blendMode, pf::BlendMode::Add);
  EXPECT_DOUBLE_EQ(a->pEffectSprite->alpha, 0);
  advance(1000);
  // The pulse climbs from 0 to 0.5 in one second and falls back in the next, so 2500 ms is halfway
  // up again at 0.25.
  EXPECT_NEAR(a->pEffectSprite->alpha, 0.5, 0.02);
  advance(1000);
  EXPECT_NEAR(a->pEffectSprite->alpha, 0, 0.02);
  advance(500);
  EXPECT_NEAR(a->pEffectSprite->alpha, 0.25, 0.03);
  // Starting, seeking and stopping must each reach both sprites, or the glow would show another
  // frame than the picture below it.
  a->startAnimation("walk");
  advance(700);
  EXPECT_EQ(a->pEffectSprite->sequence(), "walk");
  EXPECT_EQ(a->pEffectSprite->frame(), a->pMainSprite->frame());
  a->seekToFrame(4);
  EXPECT_EQ(a->pEffectSprite->frame(), 4);
  a->stopAnimation();
  EXPECT_FALSE(a->pEffectSprite->isPlaying());

  // Another effect name makes no copy, so the group holds just the sprite.
  auto plain = make(itemXml("effect=\"fadeinout\""));
  EXPECT_FALSE(plain->pEffectSprite);
  EXPECT_EQ(plain->pDisplayGroup->numChildren(), 1u);
}

TEST_F(AnimationItemTest, DestroyCancelsEveryPendingTimer) {
  auto a = make(itemXml("effect=\"animatedglow\" autoplay=\"blink\""));
  // A second reference keeps the sprite reachable after the item lets go of it, so its destroyed
  // state can be read.
  auto sprite = a->pMainSprite;
  // Autoplay has blink running, and a play asked for now would be ignored and leave no timer to
  // cancel.
  a->stopAnimation();
  std::vector<pf::TimerId> timers;
  a->playAnimation(action({"walk", "300"}));
  // Each further call overwrites pTimer or pRandomTimer, so every id is collected at once.
  timers.push_back(a->pTimer);
  a->playAnimation(action({"idle", "600"}));
  timers.push_back(a->pTimer);
  a->playAnimationRandomLoop(action({"blink", "100", "900"}));
  timers.push_back(a->pRandomTimer);
  a->playAnimationRandomLoop(action({"walk", "500", "500"}));
  timers.push_back(a->pRandomTimer);
  for (auto id : timers) EXPECT_TRUE(pf::engine().timerActive(id));
  a->destroy();
  for (auto id : timers) EXPECT_FALSE(pf::engine().timerActive(id));
  EXPECT_TRUE(sprite->isDestroyed());
  EXPECT_FALSE(a->pDisplayGroup);
  EXPECT_FALSE(a->pMainSprite);
  EXPECT_TRUE(a->pImageSheets.empty());
  // Runs well past all the delays, so a timer that survived would fire into the destroyed item.
  advance(5000);
  // Plays and a second destroy on a destroyed item must do nothing.
  a->playAnimation(action({"walk"}));
  a->startAnimation("walk");
  a->destroy();
}

TEST_F(AnimationItemTest, ItemWithoutUsableSheetsIsAnEmptyGroup) {
  std::ofstream(env.dir("resource") / "book/anim/bad.json") << "{\"frames\": 3}";
  // In order: no sheets, no sequences, missing sheet data, sheet data without a frame list, a
  // missing picture, and a sequence that names no sheet of the item.
  const char* cases[] = {
      "<item type=\"animation\"><sequences><sequence name=\"s\" sheet=\"a\"/></sequences></item>",
      "<item type=\"animation\"><spritesheets><spritesheet id=\"a\" image=\"anim/a.png\" sheetdata=\"anim/a\"/>"
      "</spritesheets></item>",
      "<item type=\"animation\"><spritesheets><spritesheet id=\"a\" image=\"anim/a.png\" sheetdata=\"anim/none\"/>"
      "</spritesheets><sequences><sequence name=\"s\" sheet=\"a\"/></sequences></item>",
      "<item type=\"animation\"><spritesheets><spritesheet id=\"a\" image=\"anim/a.png\" sheetdata=\"anim/bad\"/>"
      "</spritesheets><sequences><sequence name=\"s\" sheet=\"a\"/></sequences></item>",
      "<item type=\"animation\"><spritesheets><spritesheet id=\"a\" image=\"anim/nope.png\" sheetdata=\"anim/a\"/>"
      "</spritesheets><sequences><sequence name=\"s\" sheet=\"a\"/></sequences></item>",
      "<item type=\"animation\"><spritesheets><spritesheet id=\"a\" image=\"anim/a.png\" sheetdata=\"anim/a\"/>"
      "</spritesheets><sequences><sequence name=\"s\" sheet=\"other\"/></sequences></item>",
  };
  for (const char* xml : cases) {
    SCOPED_TRACE(xml);
    auto a = make(parse(xml));
    ASSERT_TRUE(a->pDisplayGroup);
    EXPECT_EQ(a->pDisplayGroup->numChildren(), 0u);
    EXPECT_FALSE(a->pMainSprite);
    // With no sprite each call must return quietly, and the delayed and looping ones must not
    // leave a timer behind.
    a->playAnimation(action({"s", "10"}));
    a->playAnimationRandomLoop(action({"s", "10", "20"}));
    a->stopAnimation();
    a->startAnimation("s");
    a->seekToFrame(2);
    EXPECT_TRUE(a->scope.empty());
  }
}

// One sheet that cannot be used spoils the item: its sequences would otherwise play another
// sheet's frames. Quietly, as every unusable sheet.
TEST_F(AnimationItemTest, OneUnusableSheetLeavesTheItemWithoutASprite) {
  const auto res = env.dir("resource") / "book";
  // This JSON is cut off, so it fails in parsing; the bad file of the test before parses but has a
  // number for its frames.
  std::ofstream(res / "anim/bad.json") << "{\"frames\": [";
  // A picture outside the book's storage is never read, even when it is there.
  testing::writePngHeader(env.dir("documents") / "anim/a.png", 32 * 30, 32);
  // The first three break the data or picture of sheet b. The last climbs from resource/book to
  // the picture just written in documents, so its refusal comes from the path and not from a
  // missing file.
  for (const char* second : {"image=\"anim/b.png\" sheetdata=\"anim/none\"", "image=\"anim/b.png\" sheetdata=\"anim/bad\"",
                             "image=\"anim/nope.png\" sheetdata=\"anim/b\"",
                             "image=\"../../documents/anim/a.png\" sheetdata=\"anim/a\""}) {
    SCOPED_TRACE(second);
    pf::PrintCapture capture;
    auto a = make(parse(std::string("<item type=\"animation\"><spritesheets>"
                                    "<spritesheet id=\"a\" image=\"anim/a.png\" sheetdata=\"anim/a\"/>"
                                    "<spritesheet id=\"b\" ") +
                        second +
                        "/></spritesheets><sequences><sequence name=\"s\" framecount=\"4\" sheet=\"a\"/>"
                        "<sequence name=\"t\" framecount=\"4\" sheet=\"b\"/></sequences></item>"));
    // Sequence "s" uses the usable sheet a, yet the item gets no sprite at all.
    EXPECT_FALSE(a->pMainSprite);
    EXPECT_EQ(a->pDisplayGroup->numChildren(), 0u);
    a->startAnimation("t");
    // Only the path that leaves the book is excused from the silence rule; the other three must
    // print nothing.
    if (std::string(second).find("..") == std::string::npos) EXPECT_TRUE(capture.lines().empty());
  }
  // Both sheets usable: the sprite is there (the cases above fail for their second sheet alone).
  auto ok = make(parse("<item type=\"animation\"><spritesheets>"
                       "<spritesheet id=\"a\" image=\"anim/a.png\" sheetdata=\"anim/a\"/>"
                       "<spritesheet id=\"b\" image=\"anim/b.png\" sheetdata=\"anim/b\"/></spritesheets>"
                       "<sequences><sequence name=\"s\" framecount=\"4\" sheet=\"a\"/></sequences></item>"));
  EXPECT_TRUE(ok->pMainSprite);
}

TEST(SheetData, ReadsFramesAndContentSize) {
  auto s = parseSheetData(
      "{\"frames\":[{\"x\":0,\"y\":0,\"width\":10,\"height\":12},{\"x\":10,\"y\":0,\"width\":10,\"height\":12}],"
      "\"sheetContentWidth\":20,\"sheetContentHeight\":12}");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->frames.size(), 2u);
  EXPECT_EQ(s->frames[1].x, 10);
  EXPECT_EQ(s->frames[1].height, 12);
  EXPECT_EQ(s->sheetWidth, 20);
  EXPECT_EQ(s->sheetHeight, 12);
  // One bad frame rejects the whole sheet: a missing height, a zero width, an entry that is not an
  // object or a number given as text. An empty frame list is refused too.
  for (const char* bad : {"", "[]", "{}", "{\"frames\":[]}", "{\"frames\":[{\"x\":0,\"y\":0,\"width\":10}]}",
                          "{\"frames\":[{\"x\":0,\"y\":0,\"width\":0,\"height\":3}]}", "{\"frames\":[1]}",
                          "{\"frames\":[{\"x\":\"0\",\"y\":0,\"width\":1,\"height\":1}]}"})
    EXPECT_FALSE(parseSheetData(bad)) << bad;
}

}  // namespace
}  // namespace nolu
