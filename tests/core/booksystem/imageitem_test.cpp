/*
 * Checks how an ImageItem picks and loads its picture, runs its glow or fade cycle, and cleans up
 * after itself. Most tests use make, which builds an item straight from XML without a layer; one
 * goes through a layer to see the group's attributes, and the last uses real folders to test
 * paths. Effects are read as alpha values at set times on the engine's clock, and a tween count of
 * zero shows that no cycle is left running.
 */
#include "core/booksystem/sceneitems/imageitem.h"

#include <gtest/gtest.h>

#include "core/booksystem/layertestkit.h"
#include "support/tempfolders.h"

using namespace nolu;
using layertest::LayerFixture;
using layertest::xml;

namespace {

class ImageItemTest : public LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    // A second picture with another name lets a test tell which of two sources was used.
    nolu::testing::solidPng(dir.file("blue.png"), 4, 4, {0, 0, 255, 255});
  }
  // Builds with an empty folder prefix and no parent item. The caller owns the item, while build
  // returns the same group that the item keeps.
  std::unique_ptr<ImageItem> make(const std::string& text) {
    auto item = std::make_unique<ImageItem>();
    auto g = item->build("img", xml(text), "", pf::BaseDir::Resource);
    EXPECT_EQ(g, item->pDisplayGroup);
    return item;
  }
  // Moves the clock to the absolute time ms, so calls must go forwards in time. It reads
  // pEffectImage, which exists only when the glow effect was built.
  double glowAt(ImageItem& item, double ms) {
    pf::engine().advance(ms - pf::engine().now());
    return item.pEffectImage->alpha;
  }
};

TEST_F(ImageItemTest, FileChildWinsOverOwnText) {
  auto withChild = make("<item width='20' height='10'>blue.png<file>red.png</file></item>");
  ASSERT_TRUE(withChild->pMainImage);
  EXPECT_EQ(withChild->pMainImage->file, "red.png");
  EXPECT_DOUBLE_EQ(withChild->pMainImage->width(), 20);
  EXPECT_DOUBLE_EQ(withChild->pMainImage->height(), 10);
  auto ownText = make("<item width='20' height='10'>blue.png</item>");
  ASSERT_TRUE(ownText->pMainImage);
  EXPECT_EQ(ownText->pMainImage->file, "blue.png");
  EXPECT_EQ(ownText->pParentItem, nullptr);
  EXPECT_EQ(ownText->pType, "image");
  EXPECT_EQ(*ownText->pId, "img");
  EXPECT_TRUE(ownText->pDisplayGroup->anchorChildren);
  EXPECT_EQ(ownText->pDisplayGroup->childAt(0), ownText->pMainImage);
}

TEST_F(ImageItemTest, UnloadablePictureGivesAnEmptyGroupQuietly) {
  pf::PrintCapture cap;
  // In turn: no such file, no name at all, no width, and an empty file element with an effect. The
  // last would show up in the tween count if the glow started without a picture.
  for (const char* text : {"<item width='10' height='10'>missing.png</item>", "<item width='10' height='10'/>",
                           "<item height='10'>red.png</item>", "<item width='10' height='10' effect='animatedglow'><file/></item>"}) {
    auto item = make(text);
    EXPECT_FALSE(item->pMainImage) << text;
    EXPECT_EQ(item->pDisplayGroup->numChildren(), 0u) << text;
    item->destroy();
    EXPECT_FALSE(item->pDisplayGroup);
  }
  EXPECT_TRUE(cap.lines().empty());
  EXPECT_EQ(pf::engine().tweenCount(), 0u);
}

// The blend attribute reaches only the picture; the copy above it stays additive, or it would
// darken instead of glow. Its alpha climbs to 0.5 in 1000 ms and takes another 1000 to fall back.
TEST_F(ImageItemTest, GlowCopyAddsWhateverThePictureDoes) {
  auto item = make("<item width='10' height='10' blend='multiply' effect='animatedglow'>red.png</item>");
  ASSERT_TRUE(item->pEffectImage);
  EXPECT_EQ(item->pMainImage->blendMode, pf::BlendMode::Multiply);
  EXPECT_EQ(item->pEffectImage->blendMode, pf::BlendMode::Add);
  EXPECT_EQ(item->pDisplayGroup->childAt(1), item->pEffectImage);
  EXPECT_DOUBLE_EQ(item->pEffectImage->alpha, 0);
  EXPECT_NEAR(glowAt(*item, 500), 0.25, 0.02);
  EXPECT_NEAR(glowAt(*item, 1000), 0.5, 1e-9);
  EXPECT_NEAR(glowAt(*item, 2000), 0, 0.02);
  EXPECT_NEAR(glowAt(*item, 3000), 0.5, 0.02);  // period 2000
}

// With a delay of 2000 the first peak comes at 2000 + 1000 = 3000. The next is at 5000, one period
// of 2000 later; were the delay repeated, it would come at 7000.
TEST_F(ImageItemTest, EffectDelayDelaysOnlyTheFirstPeak) {
  auto item = make("<item width='10' height='10' effect='animatedglow' effectdelay='2000'>red.png</item>");
  EXPECT_NEAR(glowAt(*item, 1900), 0, 1e-9);
  EXPECT_NEAR(glowAt(*item, 3000), 0.5, 0.02);
  EXPECT_NEAR(glowAt(*item, 4000), 0, 0.02);
  EXPECT_NEAR(glowAt(*item, 5000), 0.5, 0.02);
}

// The item's alpha scales the peak and not the start: both pictures begin at 0, and after 1000 ms
// one reaches 1 and the other 0.6.
TEST_F(ImageItemTest, FadeCyclePeaksAtTheItemsAlpha) {
  auto plain = make("<item width='10' height='10' effect='fadeinout'>red.png</item>");
  auto dim = make("<item width='10' height='10' effect='fadeinout' alpha='0.6'>red.png</item>");
  EXPECT_DOUBLE_EQ(plain->pMainImage->alpha, 0);
  pf::engine().advance(1000);
  EXPECT_NEAR(plain->pMainImage->alpha, 1, 0.02);
  EXPECT_NEAR(dim->pMainImage->alpha, 0.6, 0.02);
  pf::engine().advance(1000);
  EXPECT_NEAR(dim->pMainImage->alpha, 0, 0.02);
}

// An unknown effect name is accepted and gives a plain picture with no copy and no tween.
TEST_F(ImageItemTest, OtherEffectsAreStillAndBlendDefaultsToNormal) {
  auto item = make("<item width='10' height='10' effect='sparkle'>red.png</item>");
  EXPECT_FALSE(item->pEffectImage);
  EXPECT_EQ(item->pMainImage->blendMode, pf::BlendMode::Normal);
  EXPECT_EQ(pf::engine().tweenCount(), 0u);
}

TEST_F(ImageItemTest, DestroyEndsTheCycle) {
  auto item = make("<item width='10' height='10' effect='animatedglow'>red.png</item>");
  pf::engine().advance(500);
  // Destroyed halfway up the glow, so a tween that survived would have 5000 ms in which to touch a
  // released picture.
  item->destroy();
  EXPECT_FALSE(item->pMainImage);
  EXPECT_FALSE(item->pEffectImage);
  EXPECT_FALSE(item->pDisplayGroup);
  pf::engine().advance(5000);
  EXPECT_EQ(pf::engine().tweenCount(), 0u);
  item->destroy();
}

TEST_F(ImageItemTest, BuiltByTheLayerWithItsGroupAttributes) {
  auto& layer = build("<layer><item type='image' id='i' alpha='0.5' width='8' height='8' effect='fadeinout'>red.png</item></layer>");
  auto* item = dynamic_cast<ImageItem*>(layer.getItemById("i"));
  ASSERT_TRUE(item);
  // The fade runs on the picture, so the group keeps the alpha the layer gave it even though the
  // cycle starts from 0.
  EXPECT_DOUBLE_EQ(item->pDisplayGroup->alpha, 0.5);
  EXPECT_DOUBLE_EQ(item->pOriginalAlpha, 0.5);
}

// A picture a book names through ".." is refused by the storage, even when the file is there.
TEST(ImagePaths, APictureOutsideTheBooksStorageIsNotLoaded) {
  nolu::testing::TempEngine env;
  std::filesystem::create_directories(env.dir("resource") / "book");
  nolu::testing::solidPng((env.dir("documents") / "x.png").string(), 4, 4, {0, 0, 255, 255});
  // The same file name also exists inside the book, so the last check can show that only the path
  // made the difference.
  nolu::testing::solidPng((env.dir("resource") / "book" / "x.png").string(), 4, 4, {0, 0, 255, 255});
  pf::PrintCapture cap;
  for (const char* file : {"../../documents/x.png", "../x.png"}) {
    ImageItem item;
    item.build("img", xml(std::string("<item width='4' height='4'>") + file + "</item>"), "book/", pf::BaseDir::Resource);
    EXPECT_FALSE(item.pMainImage) << file;
  }
  // Calling newImage directly shows that the refusal comes from image loading itself, not just
  // from the item.
  EXPECT_FALSE(pf::newImage(nullptr, "../documents/x.png", pf::BaseDir::Resource));
  EXPECT_TRUE(cap.contains("outside its folder"));
  ImageItem inside;
  inside.build("img", xml("<item width='4' height='4'>x.png</item>"), "book/", pf::BaseDir::Resource);
  EXPECT_TRUE(inside.pMainImage);
}

}  // namespace
