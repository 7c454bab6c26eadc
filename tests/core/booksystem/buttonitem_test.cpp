/*
 * Builds button items from layer markup and checks the control that results, how taps travel
 * through it and how it is torn down. The fixture sets a translation hook that picks Spanish, lays
 * out one button around the screen centre and counts the taps that reach the item's group. The
 * hook is shared state outside the fixture, so it has to be set before a button is built and taken
 * away after the test.
 */
#include "core/booksystem/sceneitems/buttonitem.h"

#include <gtest/gtest.h>

#include "core/booksystem/layertestkit.h"
#include "core/booksystem/sceneitems/textitem.h"

using namespace nolu;
using layertest::LayerFixture;

namespace {

// Buttons at the screen centre (667, 375), 200 x 100.
class ButtonItemTest : public LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    // The hook stands in for the current language: it returns the text of the Spanish translation,
    // or nothing if the element has none.
    textItemContext().translate = [](const XmlNode& el) -> std::optional<std::string> {
      for (auto& t : el.childList("translation"))
        if (t->attrOr("lang") == "es") return t->valueOr();
      return std::nullopt;
    };
  }
  void TearDown() override {
    // The layers go first, so that no item is left alive when the hook is reset.
    layers.clear();
    textItemContext().translate = nullptr;
  }
  ButtonItem* make(const std::string& attrs, const std::string& inner) {
    auto& layer = build("<layer><item type='button' id='b' left='666' top='480' " + attrs + ">" + inner +
                        "</item></layer>");
    auto* b = dynamic_cast<ButtonItem*>(layer.getItemById("b"));
    EXPECT_TRUE(b);
    if (b) {
      // The listener sits on the item's group and not on the control, so it counts only the taps
      // that the control lets through.
      b->pDisplayGroup->addEventListener("tap", [this](pf::Event&) {
        ++taps;
        return true;
      });
    }
    return b;
  }
  int taps = 0;
};

TEST_F(ButtonItemTest, BuildCases) {
  const std::string size = "width='200' height='100'";
  // One markup and the button expected from it. When control is false the loop leaves early, so
  // the remaining values of that row are never compared.
  struct Case {
    const char* name;
    std::string attrs, inner;
    bool control, pictures, over;
    std::string label;
    double fontSize;
    pf::Color color;
  } cases[] = {
      {"pictures without label", size, "<btnimage>red.png</btnimage><btnimageover>red.png</btnimageover>", true, true,
       true, "", 12, {1, 1, 1, 1}},
      {"text only, defaults", size, "<btnlabel><translation lang='es'>Hola</translation></btnlabel>", true, false, false,
       "Hola", 12, {1, 1, 1, 1}},
      {"the current language of two", size,
       "<btnimage>red.png</btnimage><btnlabel fontsize='30' color='#FF0000' emboss='1'>"
       "<translation lang='en'>Hi</translation><translation lang='es'>Hola</translation></btnlabel>",
       true, true, false, "Hola", 30, {1, 0, 0, 1}},
      {"no width", "height='100'", "<btnimage>red.png</btnimage>", false, false, false, "", 0, {}},
      {"no height", "width='100'", "<btnimage>red.png</btnimage>", false, false, false, "", 0, {}},
  };
  for (const auto& c : cases) {
    auto* b = make(c.attrs, c.inner);
    ASSERT_TRUE(b) << c.name;
    EXPECT_EQ(b->pType, "button");
    // This has to be an ASSERT, since the checks below dereference pMainObj. An item without a
    // width or a height gets no control at all.
    ASSERT_EQ(static_cast<bool>(b->pMainObj), c.control) << c.name;
    if (!c.control) {
      EXPECT_EQ(b->pDisplayGroup->numChildren(), 0u) << c.name;
      continue;
    }
    EXPECT_EQ(b->pDisplayGroup->numChildren(), 1u);
    EXPECT_EQ(static_cast<bool>(b->pMainObj->defaultImage()), c.pictures) << c.name;
    EXPECT_EQ(static_cast<bool>(b->pMainObj->overImage()), c.over) << c.name;
    EXPECT_EQ(b->pMainObj->label(), c.label) << c.name;
    EXPECT_EQ(b->pMainObj->labelText()->fontSize(), c.fontSize) << c.name;
    EXPECT_EQ(b->pMainObj->labelText()->fill, c.color) << c.name;
    EXPECT_EQ(b->pMainObj->id(), "b");
    const auto bounds = b->pMainObj->contentBounds();
    // Centre 667 plus and minus half the width of 200 gives 567 and 767.
    EXPECT_NEAR(bounds.xMin, 567, 1e-6) << c.name;
    EXPECT_NEAR(bounds.xMax, 767, 1e-6) << c.name;
  }
}

TEST_F(ButtonItemTest, TapsReachTheGroupOnlyWhileEnabled) {
  auto* b = make("width='200' height='100'", "<btnimage>red.png</btnimage>");
  auto& e = pf::engine();
  e.tap(667, 375);
  EXPECT_EQ(taps, 1);
  b->setEnabled(false);
  EXPECT_FALSE(b->pEnabled);
  EXPECT_FALSE(b->pMainObj->isEnabled());
  e.tap(667, 375);
  // The count stays at 1 because a disabled control keeps the tap from reaching the group.
  EXPECT_EQ(taps, 1);
  b->setEnabled(true);
  EXPECT_TRUE(b->pMainObj->isEnabled());
  e.tap(667, 375);
  EXPECT_EQ(taps, 2);
  b->setLabel("Again");
  EXPECT_EQ(b->pMainObj->label(), "Again");
}

TEST_F(ButtonItemTest, DestroyRemovesTheControl) {
  auto* b = make("width='200' height='100'", "<btnimage>red.png</btnimage>");
  // A reference of its own keeps the control alive, so that its state can still be read after the
  // item has let go of it.
  auto control = b->pMainObj;
  b->destroy();
  // A second destroy must do no harm, although the group is already gone.
  b->destroy();
  EXPECT_TRUE(control->isDestroyed());
  EXPECT_FALSE(b->pDisplayGroup);
  pf::engine().tap(667, 375);
  EXPECT_EQ(taps, 0);
}

}  // namespace
