/*
 * Drives the skeleton object through the engine's frame clock and checks bone angles, events,
 * sounds and removal against exact numbers. The fixture writes one small skeleton, its atlas and
 * one sound into the test's resource folder, and make() builds an object from them. Nothing moves
 * until the engine is advanced, so a playing test sets an animation, steps frames, then reads the
 * result. The first frame after a start or a resume steps by 0, so n frames move the animation by
 * n - 1 steps of 1/30 s.
 */
#include "core/libs/skeletonobject.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/booksystem/soundtestkit.h"
#include "platform/log.h"

namespace nolu {
namespace {

// One bone turning 0..90 degrees over 1 s (so the rotation in degrees is 90 x the time), a
// sound cue at 0.5 s and a cue without a text at 0.25 s.
const char* kJson = R"({
 "bones": [{"name": "root"}, {"name": "finger", "parent": "root", "y": 10}],
 "slots": [{"name": "finger", "bone": "finger", "attachment": "tip"}],
 "skins": [{"name": "default", "attachments": {"finger": {"tip": {"width": 4, "height": 4}}}},
           {"name": "big", "attachments": {"finger": {"tip": {"width": 8, "height": 8}}}}],
 "events": {"playFX": {}},
 "animations": {
  "animation": {"bones": {"finger": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
                "events": [{"time": 0.25, "name": "playFX"}, {"time": 0.5, "name": "playFX", "string": "tap"}]},
  "escape": {"events": [{"time": 0, "name": "playFX", "string": "../../secret"}],
             "bones": {"finger": {"rotate": [{"time": 1, "angle": 0}]}}}
 }
})";

// The region has the same name as the attachment "tip" in the skeleton, which is how the
// attachment finds its image.
const char* kAtlas = "page hand.png\nsize 4 4\nregion tip\nbounds 0 0 4 4\n";

class SkeletonObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    put("common/instructions/hand.json", kJson);
    put("common/instructions/hand.atlas", kAtlas);
    // The cue text "tap" in the skeleton leads to this path through soundCueFile, so renaming
    // either one silences the cue.
    env.wav("resource/common/sound/tap.mp3", 200);
  }
  // Writes a file below the resource folder, creating its parents first because ofstream does not.
  // The stream is a temporary, so the text is flushed and closed before the function returns.
  void put(const std::string& rel, const std::string& text) {
    auto path = env.dir("resource") / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // Leaves the atlas option unset, so each object made here also relies on the atlas name derived
  // from the skeleton file.
  SkeletonObjectPtr make() {
    SkeletonObjectOptions o;
    o.skeletonFile = "resource/common/instructions/hand.json";
    o.imagesPath = "resource/common/instructions/";
    return newSkeletonObject(o);
  }
  double fingerRotation(SkeletonObject& s) { return s.findBone("finger")->rotation; }
  // Sounds playing now, by file name as loaded.
  int playing() {
    int n = 0;
    // Channels count from 1, so the last one is included in the loop.
    for (int c = 1; c <= pf::AudioSystem::kChannels; ++c) n += env.audio().isPlaying(c);
    return n;
  }
  testing::AudioEngine env;
};

TEST_F(SkeletonObjectTest, MissingFileGivesTheMessageAndNoObject) {
  pf::PrintCapture cap;
  SkeletonObjectOptions o;
  o.skeletonFile = "resource/common/instructions/none.json";
  EXPECT_EQ(newSkeletonObject(o), nullptr);
  EXPECT_TRUE(cap.contains("[SKELETON] - File not found\tresource/common/instructions/none.json"));
}

TEST_F(SkeletonObjectTest, AtlasDefaultsToTheSkeletonFileWithAtlasForJson) {
  pf::PrintCapture cap;
  auto s = make();
  ASSERT_TRUE(s);
  // The message after << is evaluated only when the check fails, and then there is at least one
  // line to index.
  EXPECT_TRUE(cap.lines().empty()) << cap.lines()[0];
  ASSERT_TRUE(s->getAttachment("finger", "tip"));
  EXPECT_TRUE(s->getAttachment("finger", "tip")->region);  // found in hand.atlas
  EXPECT_EQ(s->pDisplayGroup->data["type"].asString(), "skeletonobject");
  // Without the atlas the skeleton still plays; the message names the file looked for.
  std::filesystem::remove(env.dir("resource") / "common/instructions/hand.atlas");
  auto bare = make();
  ASSERT_TRUE(bare);
  EXPECT_TRUE(cap.contains("File not found\tresource/common/instructions/hand.atlas"));
}

TEST_F(SkeletonObjectTest, StartsAtTimeZeroAndFollowsTheFrameClock) {
  // If the object measured its first step from the engine's start, it would jump 60 s and the
  // angle below would not be 0.
  pf::engine().advance(60000);  // made a minute after the start
  auto s = make();
  ASSERT_TRUE(s->setAnimation(0, "animation", false));
  pf::engine().advance(pf::kFrameMs);  // the first frame steps by 0
  EXPECT_NEAR(fingerRotation(*s), 0, 1e-9);
  // 15 x 1/30 s is 0.5 s, and 90 degrees per second gives 45.
  pf::engine().advance(15 * pf::kFrameMs);  // 15 frames of 1/30 s
  EXPECT_NEAR(fingerRotation(*s), 45, 1e-6);
}

TEST_F(SkeletonObjectTest, PauseAndResumeGoOnWithoutAJump) {
  auto s = make();
  s->setAnimation(0, "animation", false);
  pf::engine().advance(7 * pf::kFrameMs);  // 6 steps: 0.2 s
  EXPECT_NEAR(fingerRotation(*s), 18, 1e-6);
  s->pause();
  EXPECT_TRUE(s->isPaused());
  // A step of 5 s would run far past the end of the one-second animation, so an unchanged angle
  // shows that no time is taken in while paused.
  pf::engine().advance(5000);
  EXPECT_NEAR(fingerRotation(*s), 18, 1e-6);
  s->resume();
  pf::engine().advance(pf::kFrameMs);  // the first frame after resuming steps by 0
  EXPECT_NEAR(fingerRotation(*s), 18, 1e-6);
  // Three steps add 0.1 s, which is 9 degrees on top of the 18 held through the pause.
  pf::engine().advance(3 * pf::kFrameMs);
  EXPECT_NEAR(fingerRotation(*s), 27, 1e-6);
}

TEST_F(SkeletonObjectTest, CallbacksBecomeSkeletonEventsAndCuesPlaySounds) {
  auto s = make();
  std::vector<std::string> got;
  s->pDisplayGroup->addEventListener("skeleton", [&](pf::Event& e) {
    // Each event becomes one line: phase, animation, track, then the loop count for "complete" or
    // name:text for a cue. The checks below compare whole lines, so a wrong field shows up as a
    // wrong string.
    std::string line = e.phase + " " + e.field("animationName").asString() + " " +
                       std::to_string(e.field("trackIndex").asInt());
    if (e.phase == "complete") line += " " + std::to_string(e.field("loopCount").asInt());
    if (e.phase == "animationEvent") line += " " + e.field("data")["name"].asString() + ":" + e.field("data")["string"].asString();
    EXPECT_EQ(e.target, s->pDisplayGroup);
    got.push_back(line);
    return false;
  });
  s->setAnimation(0, "animation", true);
  // The zero step raises "start" and nothing else, as the earliest cue is at 0.25 s.
  pf::engine().advance(pf::kFrameMs);
  EXPECT_EQ(got, (std::vector<std::string>{"start animation 0"}));
  // Eight steps reach 0.267 s, where seven would stop at 0.233 s, just short of the cue.
  pf::engine().advance(8 * pf::kFrameMs);  // past 0.25 s: a cue with no text plays nothing
  EXPECT_EQ(got.back(), "animationEvent animation 0 playFX:");
  EXPECT_EQ(playing(), 0);
  pf::engine().advance(8 * pf::kFrameMs);  // past 0.5 s: "tap" plays
  EXPECT_EQ(got.back(), "animationEvent animation 0 playFX:tap");
  EXPECT_EQ(playing(), 1);
  // 32 steps in all reach 1.067 s: one loop is complete and the next loop's cue at 0.25 s is still
  // ahead, so "complete" is the last line.
  pf::engine().advance(16 * pf::kFrameMs);
  EXPECT_EQ(got.back(), "complete animation 0 1");
  // A cue naming a way out of the sound folder plays nothing.
  pf::engine().advance(1000);
  pf::PrintCapture cap;
  s->setAnimation(0, "escape", false);
  // The cue is at time 0, so the zero step is enough to raise it.
  pf::engine().advance(pf::kFrameMs);
  EXPECT_TRUE(cap.contains("outside the sound folder"));
  EXPECT_EQ(playing(), 0);
}

TEST_F(SkeletonObjectTest, UnknownAnimationPrintsAndChangesNothing) {
  auto s = make();
  EXPECT_EQ(s->getCurrentAnimation(), std::nullopt);
  s->setAnimation(0, "animation", true);
  pf::PrintCapture cap;
  EXPECT_FALSE(s->setAnimation(0, "dance", true));
  EXPECT_TRUE(cap.contains("No existing animation: \tdance"));
  EXPECT_EQ(s->getCurrentAnimation(0), "animation");
  // Nothing was set on track 3, and an idle track gives no name instead of the one from track 0.
  EXPECT_EQ(s->getCurrentAnimation(3), std::nullopt);
  EXPECT_EQ(s->getAnimationDuration("animation"), 1.0);
  EXPECT_EQ(s->getAnimationDuration("dance"), std::nullopt);
}

TEST_F(SkeletonObjectTest, SkinsAndQueuedAnimations) {
  auto s = make();
  EXPECT_TRUE(s->setSkin("big"));
  // The default skin's "tip" is 4 wide and that of "big" is 8, so the width tells which skin the
  // slot took its attachment from.
  EXPECT_EQ(s->findSlot("finger")->attachment->width, 8);
  EXPECT_FALSE(s->setSkin("huge"));
  s->setAnimation(0, "escape", false);
  s->addAnimation(0, "animation", true);  // the delay defaults to 0: right after "escape"
  // One zero step and 30 real ones make 1 s, the length "escape" gets from its rotation key at
  // time 1.
  pf::engine().advance(31 * pf::kFrameMs);
  EXPECT_EQ(s->getCurrentAnimation(), "animation");
}

TEST_F(SkeletonObjectTest, RemovalStopsTheStepsOnceAndForAll) {
  auto parent = pf::newGroup();
  SkeletonObjectOptions o;
  o.skeletonFile = "resource/common/instructions/hand.json";
  o.parent = parent.get();
  o.x = 40;
  auto s = newSkeletonObject(o);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->pDisplayGroup->parent(), parent.get());
  EXPECT_EQ(s->pDisplayGroup->x, 40);
  s->setAnimation(0, "animation", true);
  // A listener that ends the object inside its own callback.
  s->pDisplayGroup->addEventListener("skeleton", [&](pf::Event&) {
    // The object is still in the middle of its step here, so the step must cope with the object
    // being removed under it.
    s->removeSelf();
    return false;
  });
  pf::engine().advance(3 * pf::kFrameMs);
  EXPECT_TRUE(s->isRemoved());
  EXPECT_EQ(parent->numChildren(), 0u);
  // Removing an object that is already removed must do no harm.
  s->removeSelf();
  // A parent that takes the group away ends the steps too.
  auto t = newSkeletonObject(o);
  t->setAnimation(0, "animation", true);
  // Nobody calls removeSelf on this one: the object has to notice by itself that its group has
  // left the parent.
  parent->removeAllChildren();
  pf::engine().advance(3 * pf::kFrameMs);
  EXPECT_TRUE(t->isRemoved());
}

TEST(SoundCueTest, CueFilesStayInTheSoundFolder) {
  EXPECT_EQ(soundCueFile("tap"), "resource/common/sound/tap.mp3");
  EXPECT_EQ(soundCueFile("fx/pop"), "resource/common/sound/fx/pop.mp3");
  EXPECT_EQ(soundCueFile(""), std::nullopt);
  // The list covers climbing at the start, climbing out after a subfolder, an absolute path, the
  // bare parent name and backslashes as separators.
  for (const char* bad : {"../x", "a/../../x", "/etc/passwd", "..", "a\\..\\b"}) EXPECT_EQ(soundCueFile(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace nolu
