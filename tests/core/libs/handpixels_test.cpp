// The tap hint's hand from the built resource folder, drawn at two poses of its animation.
#include <cstdlib>
#include <filesystem>

#include "core/libs/skeletonobject.h"
#include "platform/log.h"
#include "platform/sdl/sdltest.h"

namespace nolu {
namespace {

// A skeleton of the built resources, its pictures beside its file.
SkeletonObjectPtr skeletonAt(const std::string& folder, const std::string& file, double x, double y, pf::Group* parent) {
  SkeletonObjectOptions so;
  so.skeletonFile = folder + file;
  so.imagesPath = folder;
  so.x = x;
  so.y = y;
  so.parent = parent;
  return newSkeletonObject(so);
}

class HandPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = std::string(NOLU_BINARY_DIR) + "/resource";
    if (!std::filesystem::exists(resources + "/common/instructions/hand.json"))
      GTEST_SKIP() << "the resource folder is not built";
    pftest::engineOn(resources);
    root = pf::newGroup();
    hand = skeletonAt("resource/common/instructions/", "hand.json", 100, 150, root.get());
    ASSERT_TRUE(hand);
    ASSERT_TRUE(hand->setAnimation(0, "animation", true));
  }
  pf::CapturedPixels shot(const char* name) {
    auto px = pftest::draw(root.get(), 300, 400);
    if (const char* dir = std::getenv("NOLU_TEST_SHOTS")) pf::writePng(px, std::string(dir) + "/" + name + ".png");
    return px;
  }
  static bool skin(const pf::CapturedPixels::Px& p) { return p.a > 240 && p.r > 200 && p.g > 150 && p.b > 110 && p.r > p.b; }
  std::string resources;
  pf::GroupPtr root;
  SkeletonObjectPtr hand;
};

TEST_F(HandPixelsTest, LiftedAtTheStartPressingHalfASecondIn) {
  // Lifted: the hand 34 right and 46 down of its rest, 1.12 times bigger, its finger crossing
  // (135, 200); nothing where the pressing finger will be.
  pf::engine().advance(pf::kFrameMs);
  auto lifted = shot("hand-lifted");
  EXPECT_TRUE(skin(lifted.at(135, 200)));
  EXPECT_EQ(lifted.at(102, 172).a, 0);
  // Pressing (0.45 s to 0.7 s): the fingertip on the hint's point (100, 150), the finger below it.
  pf::engine().advance(15 * pf::kFrameMs);
  auto pressed = shot("hand-pressed");
  EXPECT_TRUE(skin(pressed.at(102, 172)));
  EXPECT_EQ(pressed.at(135, 200).a, 0);
  EXPECT_EQ(pressed.at(100, 120).a, 0);  // above the fingertip
  EXPECT_EQ(pressed.at(5, 5).a, 0);
}

}  // namespace
}  // namespace nolu

namespace nolu {
namespace {

TEST(BoardCharacterTest, NoluHasTheBoardGamesAnimationsAndShows) {
  const std::string resources = std::string(NOLU_BINARY_DIR) + "/resource";
  if (!std::filesystem::exists(resources + "/boardgames/character/nolu.json")) GTEST_SKIP() << "no resource folder";
  pftest::engineOn(resources);
  auto root = pf::newGroup();
  pf::PrintCapture cap;
  auto nolu = skeletonAt("resource/boardgames/character/", "nolu.json", 150, 260, root.get());
  ASSERT_TRUE(nolu);
  EXPECT_TRUE(cap.lines().empty()) << cap.lines()[0];
  for (const char* name : {"idle", "ok", "wrong"}) EXPECT_GT(nolu->getAnimationDuration(name).value_or(0), 0) << name;
  nolu->setMix("idle", "ok", 0.2);
  nolu->setAnimation(0, "ok", false);
  nolu->addAnimation(0, "idle", true);
  pf::engine().advance(11 * pf::kFrameMs);  // in the air
  auto px = pftest::draw(root.get(), 300, 300);
  if (const char* dir = std::getenv("NOLU_TEST_SHOTS")) pf::writePng(px, std::string(dir) + "/nolu-ok.png");
  EXPECT_GT(px.at(150, 140).a, 240);  // the body
  pf::engine().advance(1000);
  EXPECT_EQ(nolu->getCurrentAnimation(), "idle");
}

}  // namespace
}  // namespace nolu
