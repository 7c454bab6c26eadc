/*
 * Checks skeleton playback against numbers worked out by hand, from parsing text to world
 * positions, draw order and events. The fixture parses one small atlas and one skeleton, then
 * builds a pose, a table of mix times and a playback state on the same data, fresh for each test.
 * Tests pick an animation by name, advance the clock through the fixture's step, and read the pose
 * or the events a listener collected. A listener has to be in place before the animation is set
 * and stepped, or the start event is missed. The last two tests leave the fixture aside and feed
 * broken text to the two parsers, matching the diagnostics they print.
 */
#include "platform/skeleton.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/log.h"

namespace {

constexpr double kTol = 1e-6;

// The regions differ on purpose: body is plain, arm is a 20 x 6 remainder of a 24 x 8 picture, and
// turned is stored on its side. The bounds of turned give the upright size 8 x 4, so on the page
// it covers 4 across and 8 down, x 40 to 44.
const char* kAtlas = R"(page parts.png
size 64 32
filter linear
region body
bounds 0 0 10 4
region arm
bounds 10 0 20 6
offsets 2 1 24 8
region turned
bounds 40 0 8 4
rotate 90
)";

// Bones: root at the origin; arm at (10, 0) turned 90 (pointing up); hand 20 along the arm.
const char* kSkeleton = R"({
 "bones": [
  {"name": "root"},
  {"name": "arm", "parent": "root", "x": 10, "rotation": 90, "length": 20},
  {"name": "hand", "parent": "arm", "x": 20}
 ],
 "slots": [
  {"name": "body", "bone": "root", "attachment": "body"},
  {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ff000080"},
  {"name": "hand", "bone": "hand"}
 ],
 "skins": [
  {"name": "default", "attachments": {
    "body": {"body": {"width": 10, "height": 4, "y": 10}, "extra": {"path": "arm"}},
    "arm": {"arm": {"width": 24, "height": 8}},
    "hand": {"open": {"path": "body"}, "fist": {"path": "turned"}}}},
  {"name": "red", "attachments": {"body": {"body": {"path": "arm", "width": 30, "height": 6}}}}
 ],
 "events": {"ping": {"int": 1}, "playFX": {}},
 "animations": {
  "turn": {"bones": {
    "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
    "root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 30, "y": 0}]},
    "hand": {"rotate": [{"time": 0, "angle": 0, "curve": [0.3333333333333333, 0, 0.6666666666666667, 0]},
                        {"time": 1, "angle": 80}],
             "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 2}]}}},
  "a": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
  "b": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 60}, {"time": 1, "angle": 60}]}}},
  "far": {"bones": {"arm": {"rotate": [{"time": 0, "angle": -170}]}}},
  "near": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 170}]}}},
  "beat": {"events": [{"time": 0, "name": "ping"}, {"time": 0.5, "name": "playFX", "string": "tap"}],
           "bones": {"arm": {"rotate": [{"time": 1, "angle": 0}]}}},
  "dress": {"slots": {"hand": {"attachment": [{"time": 0, "name": "open"}, {"time": 0.5, "name": "fist"},
                                              {"time": 0.75, "name": null}],
                               "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]}},
            "drawOrder": [{"time": 0.5, "offsets": [{"slot": "body", "offset": 2}]}, {"time": 1}]}
 }
})";

// Handles are shared because the state, the mix table and the skeleton all refer to the same data;
// a test may replace or drop the state without disturbing the rest.
struct SkeletonTest : ::testing::Test {
  // A failed ASSERT here leaves SetUp early and gtest then skips the test body, so no test runs on
  // null pointers.
  void SetUp() override {
    atlas = pf::Atlas::parse(kAtlas, "images/");
    ASSERT_TRUE(atlas);
    auto d = pf::SkeletonData::parse(kSkeleton, atlas.get());
    ASSERT_TRUE(d);
    // parse gets only a bare pointer, which carries no ownership, so the shared handle is stored
    // on the data as well.
    d->atlas = atlas;
    data = d;
    skeleton = std::make_shared<pf::Skeleton>(data);
    // The state keeps using this same table, so a test may call setMix after the state exists and
    // still affect the next setAnimation.
    mix = std::make_shared<pf::AnimationStateData>(data);
    state = std::make_shared<pf::AnimationState>(mix);
  }
  // Steps, poses and recomputes, as the skeleton object does each frame.
  void step(double dt) {
    // The order matters: update moves the track clocks and delivers events, apply writes the local
    // pose for the new time, and only the last call turns local values into world positions. Read
    // before it, worldX would still show the previous pose.
    state->update(dt);
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
  }
  std::shared_ptr<pf::Atlas> atlas;
  pf::SkeletonDataPtr data;
  std::shared_ptr<pf::Skeleton> skeleton;
  std::shared_ptr<pf::AnimationStateData> mix;
  std::shared_ptr<pf::AnimationState> state;
};

// The first reads come without a call to updateWorldTransform, so a new skeleton must already have
// its world transforms worked out.
TEST_F(SkeletonTest, SetupPoseWorldTransformsFollowTheBoneChain) {
  pf::Bone* hand = skeleton->findBone("hand");
  ASSERT_TRUE(hand);
  EXPECT_NEAR(hand->worldX(), 10, kTol);  // 20 along an arm pointing up from (10, 0)
  EXPECT_NEAR(hand->worldY(), 20, kTol);
  EXPECT_NEAR(hand->worldRotation(), 90, kTol);
  EXPECT_EQ(skeleton->findBone("nope"), nullptr);
  // Flipped for a y-down screen and moved: the same point mirrored in y, then shifted.
  skeleton->flipY = true;
  // The shift is applied after the flip: x becomes 10 + 100 = 110, while y only changes sign, from
  // 20 to -20. Neither shows until the transforms are recomputed.
  skeleton->x = 100;
  skeleton->updateWorldTransform();
  EXPECT_NEAR(hand->worldX(), 110, kTol);
  EXPECT_NEAR(hand->worldY(), -20, kTol);
}

// Rotation keys are offsets from the setup pose, not absolute angles: the arm stands at 90 in
// setup, so a keyed 45 gives 135.
TEST_F(SkeletonTest, PosesAtChosenTimesMatchTheCurves) {
  struct Case {
    double time;
    // Expected local values after the step, with the setup pose included. The hand's scale runs
    // straight from 1 to 3, so 0.25 s gives 1.5, while its rotation follows the cube: 0.25 cubed
    // is 0.015625, times 80 is 1.25 degrees.
    double armRotation, rootX, handRotation, handScaleX;
  };
  // Linear rotation 0..90 over 1 s; a stepped translation holding 0 until the key at 1 s; a
  // Bezier whose time axis is linear and whose value is the cube of the time fraction.
  const Case cases[] = {
      {0, 90, 0, 0, 1},
      {0.25, 90 + 22.5, 0, 80 * 0.015625, 1.5},
      {0.5, 90 + 45, 0, 80 * 0.125, 2},
      {0.999, 90 + 89.91, 0, 80 * 0.997002999, 2.998},
      {1.0, 180, 30, 80, 3},
      {5.0, 180, 30, 80, 3},  // held after the last key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    // A new state starts its track at zero, so a single step lands exactly on the case's time.
    // Resetting the pose keeps values of the previous case from hiding a timeline that wrote
    // nothing.
    state = std::make_shared<pf::AnimationState>(mix);
    skeleton->setToSetupPose();
    ASSERT_TRUE(state->setAnimation(0, "turn", false));
    step(c.time);
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, c.armRotation, 1e-4);
    EXPECT_NEAR(skeleton->findBone("root")->x, c.rootX, kTol);
    EXPECT_NEAR(skeleton->findBone("hand")->rotation, c.handRotation, 1e-4);
    EXPECT_NEAR(skeleton->findBone("hand")->scaleX, c.handScaleX, 1e-4);
  }
  // Halfway, worked through the chain: the arm at 135 degrees puts the hand at 10 + 20 cos 135.
  state = std::make_shared<pf::AnimationState>(mix);
  // No reset is needed before this run, because the animation keys every value the check depends
  // on. The root is still held at 0 by its stepped key, so the chain starts from the arm at (10,
  // 0).
  state->setAnimation(0, "turn", false);
  step(0.5);
  EXPECT_NEAR(skeleton->findBone("hand")->worldX(), 10 - 20 * std::sqrt(0.5), kTol);
  EXPECT_NEAR(skeleton->findBone("hand")->worldY(), 20 * std::sqrt(0.5), kTol);
}

// Only the time used for posing wraps: 1.25 s into a 1 s loop poses as 0.25 s, a quarter of 90
// degrees. trackTime itself keeps counting past the end.
TEST_F(SkeletonTest, LoopingWrapsTheTime) {
  state->setAnimation(0, "turn", true);
  step(1.25);
  EXPECT_NEAR(skeleton->findBone("arm")->rotation, 90 + 22.5, 1e-6);
  EXPECT_NEAR(state->current(0)->trackTime, 1.25, 1e-9);
}

// Both animations hold a constant angle, 0 and 60, so the result depends on the mix fraction alone
// and not on where either loop stands. At 0.2 of 0.4 s the fraction is 0.5, giving 30 on top of
// the setup 90.
TEST_F(SkeletonTest, MixingBlendsTheTwoPosesByTheMixFraction) {
  // A mix time belongs to one direction, here from a to b, and naming an unknown animation is
  // refused with false.
  ASSERT_TRUE(mix->setMix("a", "b", 0.4));
  EXPECT_FALSE(mix->setMix("a", "nope", 1));
  state->setAnimation(0, "a", true);
  step(0.1);
  state->setAnimation(0, "b", true);
  step(0.2);  // halfway through the 0.4 s mix
  EXPECT_NEAR(skeleton->findBone("arm")->rotation, 90 + 30, 1e-9);
  step(0.2);
  EXPECT_NEAR(skeleton->findBone("arm")->rotation, 90 + 60, 1e-9);
  EXPECT_EQ(state->current(0)->mixingFrom, nullptr);  // the blend is over
  // No mix between b and a: a takes over at once.
  state->setAnimation(0, "a", true);
  step(0.05);
  EXPECT_NEAR(skeleton->findBone("arm")->rotation, 90, 1e-9);
}

// The keys -170 and 170 on top of the setup 90 give -80 and 260. The remainder folds the result
// into half a turn either way, so the check accepts 270 as well as -90.
TEST_F(SkeletonTest, MixingTurnsTheShortWayRound) {
  mix->setMix("far", "near", 1);
  state->setAnimation(0, "far", false);
  // A step of zero poses the first animation without moving its clock, so there is something to
  // blend from when the second is set.
  step(0);
  state->setAnimation(0, "near", false);
  step(0.5);
  // -80 and 260 are 20 degrees apart across 180: halfway is -90, not 90.
  EXPECT_NEAR(std::remainder(skeleton->findBone("arm")->rotation, 360), -90, 1e-9);
}

// Turns an event into one line of text so that whole sequences can be compared at once. The type
// indexes the array directly, so its names must stay in the order of the enum's values.
std::string describe(const pf::AnimationEvent& e) {
  static const char* types[] = {"start", "end", "complete", "event"};
  std::string s = std::string(types[e.type]) + " " + e.animation;
  // The loop count is added for completions only; an event's name, and its string if it has one,
  // for keyed events only.
  if (e.type == pf::AnimationEvent::Complete) s += " " + std::to_string(e.loopCount);
  if (e.type == pf::AnimationEvent::Event) s += " " + e.name + (e.stringValue.empty() ? "" : "=" + e.stringValue);
  return s;
}

// The animation is 1 s long because of its rotation key at 1 s; its last event is at 0.5 s.
// Without that key the loop ends expected here would move.
TEST_F(SkeletonTest, EventsArriveInTimeOrderWithLoopCounts) {
  std::vector<std::string> got;
  state->listener = [&](const pf::AnimationEvent& e) { got.push_back(describe(e)); };
  state->setAnimation(0, "beat", true);
  // Even a step of zero delivers what is due at time 0: the start, then the key at 0.
  step(0);
  EXPECT_EQ(got, (std::vector<std::string>{"start beat", "event beat ping"}));
  got.clear();
  step(0.5);
  EXPECT_EQ(got, (std::vector<std::string>{"event beat playFX=tap"}));
  got.clear();
  // Landing exactly on 1 s counts as reaching the end, and the key at 0 of the next loop fires in
  // the same step, after the completion.
  step(0.5);
  EXPECT_EQ(got, (std::vector<std::string>{"complete beat 1", "event beat ping"}));
  got.clear();
  // The clock goes from 1 to 3 s, passing keys at 1.5 and 2.5 and loop ends at 2 and 3. Each must
  // appear in its place, none merged or dropped.
  step(2.0);  // one long step crosses two loop ends
  EXPECT_EQ(got, (std::vector<std::string>{"event beat playFX=tap", "complete beat 2", "event beat ping",
                                           "event beat playFX=tap", "complete beat 3", "event beat ping"}));
  got.clear();
  state->setAnimation(0, "a", false);
  // The old animation has no mix to a, so it ends at once and its end comes before the new start.
  // The 1.5 s step then passes the single end of a at 1 s.
  step(1.5);
  EXPECT_EQ(got, (std::vector<std::string>{"end beat", "start a", "complete a 1"}));
  got.clear();
  step(10);  // a finished animation that does not loop completes once
  EXPECT_TRUE(got.empty());
}

TEST_F(SkeletonTest, ListenerMayReplaceTheAnimationOrDropTheState) {
  // The listener calls back into the state while that state is delivering events, so the
  // replacement has to survive the rest of the update. The step of exactly 1 s reaches the end of
  // a and triggers it.
  state->listener = [&](const pf::AnimationEvent& e) {
    if (e.type == pf::AnimationEvent::Complete) state->setAnimation(0, "b", true);
  };
  state->setAnimation(0, "a", false);
  step(1.0);
  ASSERT_TRUE(state->current(0));
  EXPECT_EQ(state->current(0)->animation->name, "b");
  int calls = 0;
  state->listener = [&](const pf::AnimationEvent&) {
    ++calls;
    state.reset();  // the last owner lets go inside the callback
  };
  // A bare pointer is taken on purpose: a shared copy would keep the state alive and the callback
  // would no longer destroy it. For the same reason update is called directly, since step would go
  // on to use the emptied handle.
  auto keep = state.get();
  keep->setAnimation(0, "beat", true);
  keep->update(0);  // start and ping queued: only the first is delivered
  EXPECT_EQ(calls, 1);
}

TEST_F(SkeletonTest, QueuedAnimationsStartAfterThePreviousOnePlusTheDelay) {
  std::vector<std::string> got;
  state->listener = [&](const pf::AnimationEvent& e) { got.push_back(describe(e)); };
  state->setAnimation(0, "a", false);                 // 1 s long
  // The delay is added to the end of the previous animation: 1 + 0.5 puts the start at 1.5 s. At
  // 1.4 s a is still current though already complete, and at 1.6 s b has run for 0.1 s.
  ASSERT_TRUE(state->addAnimation(0, "b", false, 0.5));
  EXPECT_FALSE(state->addAnimation(0, "nope", false));
  step(1.4);
  EXPECT_EQ(state->current(0)->animation->name, "a");
  step(0.2);
  ASSERT_EQ(state->current(0)->animation->name, "b");
  EXPECT_NEAR(state->current(0)->trackTime, 0.1, 1e-9);  // the overshoot carries over
  EXPECT_EQ(got, (std::vector<std::string>{"start a", "complete a 1", "end a", "start b"}));

  // On an empty track the delay counts from now.
  ASSERT_TRUE(state->addAnimation(1, "b", true, 0.25));
  // While it waits, the entry is already the track's current one but not started. After 0.3 s in
  // all, 0.05 s lies beyond the 0.25 s delay.
  step(0.2);
  EXPECT_FALSE(state->current(1)->started);
  step(0.1);
  EXPECT_TRUE(state->current(1)->started);
  EXPECT_NEAR(state->current(1)->trackTime, 0.05, 1e-9);

  // After a looping one: at the end of the loop in progress.
  state->setAnimation(2, "beat", true);
  // At 1.2 s the second loop is running, so the queued animation is due at 2 s. The clock reaches
  // 1.9 s with beat still playing, then 2.1 s, leaving 0.1 s for a.
  step(1.2);
  state->addAnimation(2, "a", false);
  step(0.7);
  EXPECT_EQ(state->current(2)->animation->name, "beat");
  step(0.2);
  EXPECT_EQ(state->current(2)->animation->name, "a");
  EXPECT_NEAR(state->current(2)->trackTime, 0.1, 1e-9);
}

// Slots are numbered body 0, arm 1, hand 2. An offset of 2 moves body from place 0 to place 2 and
// the others close up in their old order, giving 1, 2, 0.
TEST_F(SkeletonTest, SlotTimelinesSetAttachmentsColoursAndDrawOrder) {
  state->setAnimation(0, "dress", false);
  step(0.25);
  pf::Slot* hand = skeleton->findSlot("hand");
  EXPECT_EQ(hand->attachmentName, "open");
  EXPECT_NEAR(hand->color.a, 0.75, 1e-6);
  // Before its first key a timeline holds that key: body is already two places up.
  EXPECT_EQ(skeleton->drawOrder, (std::vector<int>{1, 2, 0}));
  // A key applies from its exact time on, so at 0.5 s the second attachment is already showing.
  step(0.25);
  EXPECT_EQ(hand->attachmentName, "fist");
  EXPECT_EQ(skeleton->drawOrder, (std::vector<int>{1, 2, 0}));  // body moved two places up
  // The key at 0.75 s has a null name, which empties the slot.
  step(0.25);
  EXPECT_EQ(hand->attachment, nullptr);
  step(0.25);
  EXPECT_EQ(skeleton->drawOrder, (std::vector<int>{0, 1, 2}));  // a key without offsets: setup
}

// Attachments are looked up by slot and name; the path only says which picture to use. So red can
// swap the picture and size under the name body, and the slot shows it as soon as the skin is set,
// with no step in between.
TEST_F(SkeletonTest, SkinsResolveAttachmentsAndFallBackToTheDefault) {
  pf::Slot* body = skeleton->findSlot("body");
  ASSERT_TRUE(body->attachment);
  EXPECT_EQ(body->attachment->width, 10);
  EXPECT_TRUE(skeleton->setSkin("red"));
  EXPECT_EQ(body->attachment->width, 30);  // the skin's own "body"
  EXPECT_TRUE(skeleton->getAttachment("body", "extra"));  // only in the default skin
  EXPECT_FALSE(skeleton->setSkin("nope"));
  // A refused name leaves the current skin in place.
  EXPECT_EQ(skeleton->skin()->name, "red");
  EXPECT_TRUE(skeleton->setAttachment("hand", "open"));
  // Both an unknown attachment and an unknown slot are reported by false.
  EXPECT_FALSE(skeleton->setAttachment("hand", "nope"));
  EXPECT_FALSE(skeleton->setAttachment("nope", "open"));
  EXPECT_TRUE(skeleton->setSkin(""));
  EXPECT_EQ(body->attachment->width, 10);
}

TEST_F(SkeletonTest, RegionsPlaceTrimmedAndTurnedPictures) {
  const pf::AtlasRegion* arm = atlas->findRegion("arm");
  ASSERT_TRUE(arm);
  // 20 x 6 pixels at (2, 1) of a 24 x 8 picture shown 24 x 8: x -10..10, y 3..-3 (y up).
  const pf::Attachment* a = skeleton->getAttachment("arm", "arm");
  ASSERT_TRUE(a);
  // Four x, y pairs from the top left going clockwise. The full picture is centred, so its left
  // edge is -12 and its top 4; the trim of 2 and 1 moves them to -10 and 3.
  const double want[8] = {-10, 3, 10, 3, 10, -3, -10, -3};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(a->corners[i], want[i], kTol) << i;
  // Packed a quarter turn clockwise: the upright top-left corner is the area's top right.
  const pf::AtlasRegion* t = atlas->findRegion("turned");
  // Page coordinates are divided by the page size, 64 across and 32 down. The area is 4 wide and 8
  // high, the upright size with its sides swapped.
  const float u0 = 40 / 64.f, u1 = 44 / 64.f, v1 = 8 / 32.f;
  const float uv[8] = {u1, 0, u1, v1, u0, v1, u0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(t->uvs[i], uv[i]) << i;
  // Bounds of what shows: the body at x -5..5, y 8..12; the arm picture turned up with its
  // bone: x 10 -+ 3, y -10..10.
  pf::Bounds b = skeleton->bounds();
  // The box is the union of both pictures: body supplies the left and top edges, arm the right and
  // bottom. The hand slot has no attachment in setup and adds nothing.
  EXPECT_NEAR(b.xMin, -5, kTol);
  EXPECT_NEAR(b.xMax, 13, kTol);
  EXPECT_NEAR(b.yMin, -10, kTol);
  EXPECT_NEAR(b.yMax, 12, kTol);
}

struct BadCase {
  const char* what;
  std::string json;
  // Whether parse still returns data. Broken structure, such as bad bones, refuses the whole
  // skeleton; a faulty slot, mesh or timeline is reported and the rest loads.
  bool loads;
  // Part of a message that must be printed in either case, loaded or not.
  const char* diagnostic;
};

TEST(SkeletonDataTest, MalformedDataGivesDiagnosticsNeverACrash) {
  auto atlas = pf::Atlas::parse(kAtlas, "");
  // Requiring a parent to be listed before its child is one rule that catches missing parents, a
  // bone that is its own parent and cycles alike, hence the same message. In the mesh case three
  // vertices allow indices 0 to 2, so 7 is outside.
  const BadCase cases[] = {
      {"not JSON", "{bones: [", false, "Malformed skeleton"},
      {"a list", "[1, 2]", false, "Malformed skeleton"},
      {"no bones", R"({"slots": []})", false, "no bones"},
      {"parent later", R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}, {"name": "c"}]})", false,
       "comes later"},
      {"parent missing", R"({"bones": [{"name": "a"}, {"name": "b", "parent": "x"}]})", false, "comes later"},
      {"own parent", R"({"bones": [{"name": "a", "parent": "a"}]})", false, "comes later"},
      {"two-bone cycle", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})", false,
       "comes later"},
      {"same name twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})", false, "two bones"},
      {"region not in atlas",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}],
           "skins": [{"name": "default", "attachments": {"s": {"x": {"width": 5}}}}]})",
       true, "region x not in the atlas"},
      {"timeline on a missing bone",
       R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"zz": {"rotate": [{"time": 1, "angle": 4}]}}}}})",
       true, "missing bone zz"},
      {"slot on a missing bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "q"}]})", true,
       "slot s skipped"},
      {"mesh triangle out of range",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
           "skins": [{"attachments": {"s": {"m": {"type": "mesh", "path": "body", "uvs": [0,0, 1,0, 1,1],
             "triangles": [0, 1, 7], "vertices": [0,0, 1,0, 1,1]}}}}]})",
       true, "triangle outside"},
      {"mesh weighing a missing bone",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
           "skins": [{"attachments": {"s": {"m": {"type": "mesh", "path": "body", "uvs": [0,0],
             "triangles": [], "vertices": [1, 5, 0, 0, 1]}}}}]})",
       true, "missing bone"},
      {"undeclared event", R"({"bones": [{"name": "a"}], "animations": {"go": {"events": [{"time": 0, "name": "zap"}]}}})",
       true, "undeclared event zap"},
      {"bad keys", R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"rotate": 5}}}}})", true,
       "bad rotate keys"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, before parsing, so that a message from an earlier case cannot
    // satisfy a later one.
    pf::PrintCapture cap;
    auto d = pf::SkeletonData::parse(c.json, atlas.get(), "test.json");
    EXPECT_EQ(static_cast<bool>(d), c.loads);
    EXPECT_TRUE(cap.contains(c.diagnostic)) << (cap.lines().empty() ? "" : cap.lines()[0]);
    if (d) {
      // What loaded still poses and plays without harm.
      auto sk = std::make_shared<pf::Skeleton>(d);
      pf::AnimationState st(std::make_shared<pf::AnimationStateData>(d));
      // Playing the first animation runs the very timelines the case damaged. Nothing is checked
      // after this; getting through the calls is the test.
      if (!d->animations.empty()) st.setAnimation(0, d->animations[0].name, true);
      st.update(0.5);
      st.apply(*sk);
      sk->updateWorldTransform();
      sk->bounds();
    }
  }
}

TEST(AtlasTest, MalformedAtlasesAreRejected) {
  // A region needs a page whose size is known, since its bounds are checked against it. The 4 x 12
  // region fits an 8 x 16 page upright but not turned, when it needs 12 across, so the check has
  // to take rotate into account although it follows bounds.
  const std::pair<const char*, const char*> cases[] = {
      {"region x\nbounds 0 0 1 1\n", "region before a page size"},
      {"page p.png\nregion x\nbounds 0 0 1 1\n", "region before a page size"},
      {"page p.png\nsize 8 8\nregion x\nbounds 4 4 8 8\n", "out of its page"},
      {"page p.png\nsize 8 16\nregion x\nbounds 0 0 4 12\nrotate 90\n", "out of its page"},
      {"page p.png\nsize 8 8\nwobble 3\n", "unknown statement"},
      {"page p.png\nsize 8 8\nregion x\nbounds 0 0 one 2\n", "bad bounds"},
      {"", "no page"},
  };
  for (auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    pf::PrintCapture cap;
    EXPECT_FALSE(pf::Atlas::parse(text, ""));
    EXPECT_TRUE(cap.contains(why));
  }
  // Comment lines and blank lines are accepted, and a region may fill its page exactly. Without an
  // offsets line the original size is that of the bounds, and the folder is put in front of the
  // page's name.
  auto ok = pf::Atlas::parse("# pictures\npage p.png\nsize 8 8\n\nregion x\nbounds 0 0 8 8\n", "dir/");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->pages[0].path, "dir/p.png");
  EXPECT_EQ(ok->findRegion("x")->originalWidth, 8);
}

}  // namespace
