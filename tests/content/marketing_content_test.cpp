// The marketing screens' layout and pictures as the build makes them, and their texts in every
// language the app offers.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/booksystem/scenelayer.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/imagesize.h"
#include "platform/log.h"
#include "scenes/lib/moreappsbutton.h"
#include "scenes/lib/moreappspopup.h"
#include "scenes/lib/singlebannerpopup.h"
#include "util/localize.h"
#include "util/xmlparser.h"

namespace nolu {
namespace {

// Each test starts from a freshly reset engine that reads the generated resource folder, and the
// fixture skips them all when the popup's layout is not there. The expected values come mostly
// from constants of the popup and button classes, so a layout or picture that drifts away from the
// code that draws it fails here. One test builds the layout into a layer and measures it, one
// reads picture sizes straight from the files, and one asks the string table.
const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

class MarketingContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layout's path begins with "resource/", nine characters, and kResources already ends in
    // that folder, so substr(9) leaves the part to append.
    if (!std::filesystem::exists(kResources + "/" + std::string(MoreAppsPopup::kLayout).substr(9)))
      GTEST_SKIP() << "resources not built";
    pf::EngineOptions o;
    o.resourceDir = kResources;
    pf::resetEngine(o);
    registerModules();
  }
  void TearDown() override { pf::resetEngine(); }
};

TEST_F(MarketingContent, ThePopupLayoutHasItsPanelAndABigCloseButton) {
  // The capture opens before the file is read, so lines printed while parsing or building fail the
  // last check.
  pf::PrintCapture capture;
  auto doc = XmlParser().loadFile(MoreAppsPopup::kLayout, pf::BaseDir::Resource);
  ASSERT_TRUE(doc && doc->child("layer"));
  SceneLayer layer;
  layer.build(doc->child("layer"), "moreappspopup", nullptr, MoreAppsPopup::kFolder);
  ASSERT_TRUE(layer.getItemById("background"));
  auto* close = dynamic_cast<ElasticButton*>(layer.getItemById("closebutton"));
  ASSERT_TRUE(close && close->pMainImage);
  EXPECT_GE(close->pMainImage->width(), 110);
  // The banner and the list lie on the panel (in the layer's own units: the layer is moved to
  // centre the stage on the screen).
  pf::Bounds panel = layer.getItemById("background")->pDisplayGroup->contentBounds();
  // Subtracting the layer's origin turns stage coordinates into layer ones: with the origin at
  // 100, a panel edge at 150 becomes 50.
  const pf::Point origin = layer.pDisplayGroup->localToContent(0, 0);
  panel.xMin -= origin.x, panel.xMax -= origin.x, panel.yMin -= origin.y, panel.yMax -= origin.y;
  // kX and kY count as the banner's centre, so half its size must fit on either side.
  EXPECT_LE(panel.xMin, BannerPopup::kX - BannerPopup::kWidth / 2);
  EXPECT_GE(panel.xMax, BannerPopup::kX + BannerPopup::kWidth / 2);
  EXPECT_LE(panel.yMin, BannerPopup::kY - BannerPopup::kHeight / 2);
  EXPECT_GE(panel.yMax, BannerPopup::kY + BannerPopup::kHeight / 2);
  EXPECT_LE(panel.yMin, MoreAppsPopup::kListCentreY - MoreAppsPopup::kListHeight / 2);
  EXPECT_GE(panel.yMax, MoreAppsPopup::kListCentreY + MoreAppsPopup::kListHeight / 2);
  EXPECT_TRUE(capture.lines().empty()) << (capture.lines().empty() ? "" : capture.lines()[0]);
}

TEST_F(MarketingContent, PicturesHaveTheSizesTheScreensDrawThemAt) {
  struct Case {
    std::string file;
    int w, h;
  } cases[] = {{MoreAppsButton::kFrame, 169, 175},
               {MoreAppsButton::kMask, 119, 119},
               {MoreAppsPopup::kTile, 444, 146},
               {BannerPopup::kMask, 952, 598}};
  for (auto& c : cases) {
    const auto size = pf::readImageSize(kResources + "/" + c.file.substr(9));  // past "resource/"
    EXPECT_EQ(size.width, c.w) << c.file;
    EXPECT_EQ(size.height, c.h) << c.file;
  }
}

TEST_F(MarketingContent, EveryTextIsTranslated) {
  Localize l;
  l.init();
  // A text that comes back equal to its key counts as untranslated.
  for (const char* key : {MoreAppsPopup::kLoading, MoreAppsPopup::kFailed, "FREE"})
    for (const char* lang : {"es", "pt", "it", "de", "ru"}) EXPECT_NE(l.t(key, lang), key) << key << " " << lang;
}

}  // namespace
}  // namespace nolu
