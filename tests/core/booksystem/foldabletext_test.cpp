/*
 * Checks when a foldable note opens and closes, and how its text is laid out, by tapping its icon
 * at chosen times. The note helper builds a layer around one paragraph, and tapIcon hits the
 * middle of the folded icon. A note normally unfolds by itself within 1850 ms, but in "readtome"
 * mode it waits for a tap.
 */
#include "core/booksystem/sceneitems/foldabletext.h"

#include <gtest/gtest.h>

#include "core/booksystem/config.h"
#include "core/booksystem/layertestkit.h"

using namespace nolu;

namespace {

class FoldableTextTest : public layertest::LayerFixture {
 protected:
  FoldableText* note(const std::string& paragraph) {
    auto& l = build("<layer><item type='foldabletext' id='n'>" + paragraph + "</item></layer>");
    auto* n = dynamic_cast<FoldableText*>(l.getItemById("n"));
    EXPECT_TRUE(n);
    return n;
  }
  // contentBounds gives screen coordinates, which is what tap expects, so the helper works
  // wherever the layer puts the note.
  void tapIcon(FoldableText& n) {
    const pf::Bounds b = n.folded->contentBounds();
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
};

TEST_F(FoldableTextTest, IReadUnfoldsByItselfAndTapsFoldIt) {
  auto* n = note("<paragraph width='400' padding='10'><translation lang='en'>One{linebreak}Two</translation></paragraph>");
  EXPECT_DOUBLE_EQ(n->pFoldableGroup->xScale, FoldableText::kBuiltScale);
  EXPECT_NE(n->pText->text().find('\n'), std::string::npos);
  // The padding comes off both sides: 400 - 2 x 10 = 380.
  EXPECT_DOUBLE_EQ(n->pText->wrapWidth(), 380);
  EXPECT_DOUBLE_EQ(n->panel->width(), 400);
  EXPECT_DOUBLE_EQ(n->panel->height(), n->pText->height() + 10);
  // A tap during the first 1800 ms is ignored.
  pf::engine().advance(1000);
  tapIcon(*n);
  pf::engine().advance(850);
  EXPECT_NEAR(n->pFoldableGroup->xScale, 1, 1e-9);
  EXPECT_TRUE(n->isUnfolded());
  // This tap at 1850 starts the fold. The one at 1950 falls within it, and had it counted, the
  // note would not be folded at 2200.
  tapIcon(*n);
  pf::engine().advance(100);
  tapIcon(*n);  // during the fold: ignored
  pf::engine().advance(250);
  EXPECT_FALSE(n->pFoldableGroup->isVisible);
  EXPECT_FALSE(n->isUnfolded());
}

TEST_F(FoldableTextTest, ParagraphWithoutColourIsReadable) {
  auto* n = note("<paragraph><translation lang='en'>Hello</translation></paragraph>");
  EXPECT_GT(n->pText->fill.a, 0.99f);
  EXPECT_FLOAT_EQ(n->pText->fill.r, FoldableText::kDefaultInk.r);
  auto* coloured = note("<paragraph color='#ff0000'><translation lang='en'>Hello</translation></paragraph>");
  EXPECT_FLOAT_EQ(coloured->pText->fill.r, 1);
  EXPECT_FLOAT_EQ(coloured->pText->fill.g, 0);
}

TEST_F(FoldableTextTest, ReadToMeStartsFolded) {
  Config settings;
  Config* before = gConfig;
  // The mode must be set before the note is built. gConfig is global and settings is local, so the
  // old pointer is put back at the end.
  gConfig = &settings;
  settings.pReadingMode = "readtome";
  auto* n = note("<paragraph><translation lang='en'>Hello</translation></paragraph>");
  pf::engine().advance(2000);
  EXPECT_TRUE(n->folded->isVisible);
  EXPECT_FALSE(n->isUnfolded());
  tapIcon(*n);
  pf::engine().advance(350);
  EXPECT_TRUE(n->isUnfolded());
  gConfig = before;
}

TEST_F(FoldableTextTest, WithoutParagraphOnlyTheIcons) {
  auto* n = note("");
  EXPECT_FALSE(n->pText);
  // Must cope with pText being null; the note still unfolds by itself afterwards.
  n->changeText("nothing to change");
  pf::engine().advance(2000);
  EXPECT_TRUE(n->isUnfolded());
}

}  // namespace
