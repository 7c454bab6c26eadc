#include "platform/mesh.h"

#include "platform/skeletondrawable.h"
#include "sdltest.h"

namespace {

using nolu::testing::Rgba;

class MeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pftest::engineOn(dir.path());
    root = pf::newGroup();
    // Left half red, right half blue.
    nolu::testing::writePng(dir.file("page.png"), 16, 8, [](int x, int) { return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; });
  }
  nolu::testing::TempDir dir;
  pf::GroupPtr root;
};

TEST_F(MeshTest, TexturedTrianglesTakeTheirPictureColourAndPlace) {
  auto mesh = std::make_shared<pf::Mesh>();
  pf::MeshBatch b;
  b.texture = dir.file("page.png");
  // A 20 x 20 square at (10, 10) showing the blue half, tinted by half-transparent white.
  b.xy = {10, 10, 30, 10, 30, 30, 10, 30};
  b.uv = {0.5f, 0, 1, 0, 1, 1, 0.5f, 1};
  b.colors.assign(4, pf::Color{1, 1, 1, 1});
  b.indices = {0, 1, 2, 0, 2, 3};
  mesh->editBatches().push_back(b);
  mesh->x = 20;
  root->insert(mesh);
  auto px = pftest::draw(root.get());
  EXPECT_NEAR(px.at(40, 20).b, 255, 3);
  EXPECT_NEAR(px.at(40, 20).a, 255, 3);
  EXPECT_EQ(px.at(20, 20).a, 0);  // left of the moved mesh
  mesh->alpha = 0.5;
  EXPECT_NEAR(pftest::draw(root.get()).at(40, 20).a, 128, 3);
  pf::Bounds bb = mesh->localBounds();
  EXPECT_EQ(bb.xMin, 10);
  EXPECT_EQ(bb.yMax, 30);
}

TEST_F(MeshTest, SkeletonSlotsShareABatchUntilTheBlendChanges) {
  auto atlas = pf::Atlas::parse("page page.png\nsize 16 8\nregion red\nbounds 0 0 8 8\nregion blue\nbounds 8 0 8 8\n", "");
  ASSERT_TRUE(atlas);
  auto data = pf::SkeletonData::parse(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "a", "bone": "root", "attachment": "red"},
              {"name": "b", "bone": "root", "attachment": "blue"},
              {"name": "c", "bone": "root", "attachment": "blue", "blend": "additive"}],
    "skins": [{"name": "default", "attachments": {
      "a": {"red": {"x": -10, "y": 0, "width": 8, "height": 8}},
      "b": {"blue": {"x": 10, "y": 0, "width": 8, "height": 8}},
      "c": {"blue": {"x": 10, "y": 20, "width": 8, "height": 8}}}}]})",
                                      atlas.get());
  ASSERT_TRUE(data);
  auto sk = std::make_shared<pf::Skeleton>(data);
  sk->flipY = true;
  sk->updateWorldTransform();
  auto drawable = std::make_shared<pf::SkeletonDrawable>(sk);
  drawable->x = 32;
  drawable->y = 32;
  root->insert(drawable);
  ASSERT_EQ(drawable->batches().size(), 2u);
  EXPECT_EQ(drawable->batches()[0].indices.size(), 12u);  // two quads in one batch
  auto px = pftest::draw(root.get());
  EXPECT_NEAR(px.at(22, 32).r, 255, 3);  // red left of the origin
  EXPECT_NEAR(px.at(42, 32).b, 255, 3);  // blue right of it
  EXPECT_NEAR(px.at(42, 12).b, 255, 3);  // y up in the data, drawn above on the screen
  EXPECT_EQ(px.at(42, 52).a, 0);
  // Hiding a slot's picture changes what is drawn on the next draw.
  sk->setAttachment("a", "");
  EXPECT_EQ(pftest::draw(root.get()).at(22, 32).a, 0);
}

}  // namespace
