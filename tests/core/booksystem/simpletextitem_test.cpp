/*
 * Builds text items from one-item layer XML and checks the display objects that come out: the
 * text, its optional shadow and outline, and their stacking. make() returns a reference to an item
 * the layer holds, so a test works on the live object and reads its pointers directly. The first
 * tests cover what the attributes produce at build time; the later ones change a built item and
 * check which objects survive and which are made anew.
 */
#include "core/booksystem/sceneitems/simpletextitem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/booksystem/layertestkit.h"

using namespace nolu;
using layertest::LayerFixture;
using layertest::xml;

namespace {

class SimpleTextTest : public LayerFixture {
 protected:
  // attrs is pasted into the item tag unchanged, so its values need quotes of their own. inner
  // stands for the whole content, and an empty string gives an item without a translation.
  SimpleTextItem& make(const std::string& attrs, const std::string& inner = "<translation lang='en'>Hi</translation>") {
    auto& layer = build("<layer><item type='simpletext' id='t' left='100' top='200' " + attrs + ">" + inner +
                        "</item></layer>");
    auto* t = dynamic_cast<SimpleTextItem*>(layer.getItemById("t"));
    EXPECT_TRUE(t);
    return *t;
  }
  // The children of the item's group, bottom to top, by what they are.
  static std::vector<std::string> stack(const SimpleTextItem& t) {
    // Children are told apart by pointer identity. A child that is none of the three becomes "?",
    // so an object left over from an earlier build makes the comparison fail.
    std::vector<std::string> out;
    for (auto& c : t.pDisplayGroup->children()) {
      if (c == t.pMultiLineText) out.push_back("text");
      else if (c == t.pMultiLineTextShadow) out.push_back("shadow");
      else if (c == t.pBorderGroup) out.push_back("outline");
      else out.push_back("?");
    }
    return out;
  }
};

TEST_F(SimpleTextTest, DefaultsAndAttributes) {
  auto& d = make("");
  EXPECT_EQ(d.pType, "simpletext");
  EXPECT_EQ(d.pTextAsString, "Hi");
  EXPECT_EQ(d.pMultiLineText->fontSize(), 14);
  EXPECT_EQ(d.pMultiLineText->wrapWidth(), 500);
  EXPECT_EQ(d.pMultiLineText->align(), pf::TextAlign::Center);
  EXPECT_EQ(d.pMultiLineText->fill, (pf::Color{1, 1, 1, 1}));
  EXPECT_FALSE(d.pMultiLineTextShadow);
  EXPECT_FALSE(d.pBorderGroup);

  auto& s = make("align='left' fontsize='30' font='CoopBlack' color='#FF0000' width='200' lineheight='40'", "");
  EXPECT_EQ(s.pTextAsString, "0");  // no translation at all
  EXPECT_EQ(s.pMultiLineText->font(), "CoopBlack");
  EXPECT_EQ(s.pMultiLineText->fontSize(), 30);
  EXPECT_EQ(s.pMultiLineText->wrapWidth(), 200);
  EXPECT_EQ(s.pMultiLineText->align(), pf::TextAlign::Left);
  EXPECT_EQ(s.pMultiLineText->fill, (pf::Color{1, 0, 0, 1}));
  // The field does not hold the attribute's 40: the expected 10 matches 40 less the font size of
  // 30.
  EXPECT_EQ(s.pLineHeight, 10);
}

TEST_F(SimpleTextTest, ShadowPlacement) {
  // Offsets are from the text, with the angle in degrees, 0 pointing right and y growing
  // downwards. With no angle or distance given, the shadow lies 5 straight below. At 45 degrees
  // and distance 10 both parts are 10 / sqrt(2), about 7.07.
  struct Case {
    const char* attrs;
    bool shadow;
    double dx, dy;
  } cases[] = {
      {"shadow='1'", true, 0, 5},
      {"shadow='1' shadowangle='0' shadowdistance='4'", true, 4, 0},
      {"shadow='1' shadowangle='180' shadowdistance='2'", true, -2, 0},
      {"shadow='1' shadowangle='45' shadowdistance='10'", true, 10 / std::sqrt(2.0), 10 / std::sqrt(2.0)},
      {"shadow='0' shadowdistance='4'", false, 0, 0},
      {"shadow='yes'", false, 0, 0},
  };
  for (const auto& c : cases) {
    auto& t = make(c.attrs);
    ASSERT_EQ(static_cast<bool>(t.pMultiLineTextShadow), c.shadow) << c.attrs;
    if (!c.shadow) {
      EXPECT_EQ(stack(t), std::vector<std::string>{"text"});
      continue;
    }
    // Compares the difference of the two positions, so the text's own place in the group does not
    // matter.
    EXPECT_NEAR(t.pMultiLineTextShadow->x - t.pMultiLineText->x, c.dx, 1e-9) << c.attrs;
    EXPECT_NEAR(t.pMultiLineTextShadow->y - t.pMultiLineText->y, c.dy, 1e-9) << c.attrs;
    EXPECT_DOUBLE_EQ(t.pMultiLineTextShadow->alpha, 0.3);
    EXPECT_EQ(t.pMultiLineTextShadow->fill, (pf::Color{0, 0, 0, 1}));
    EXPECT_EQ(t.pMultiLineTextShadow->text(), "Hi");
    EXPECT_EQ(stack(t), (std::vector<std::string>{"shadow", "text"}));
  }
}

TEST_F(SimpleTextTest, OutlineCopies) {
  // A stroke that is no number counts as 0, and a colour without a stroke makes no outline either.
  struct Case {
    const char* attrs;
    double stroke;  // 0: no outline
    pf::Color color;
  } cases[] = {
      {"stroke='2' strokecolor='#8E6CC9'", 2, {0x8E / 255.f, 0x6C / 255.f, 0xC9 / 255.f, 1}},
      {"stroke='3'", 3, {0, 0, 0, 1}},
      {"stroke='0' strokecolor='#FFFFFF'", 0, {}},
      {"stroke='thick'", 0, {}},
      {"strokecolor='#FFFFFF'", 0, {}},
  };
  for (const auto& c : cases) {
    auto& t = make(std::string(c.attrs) + " shadow='1'");
    if (c.stroke == 0) {
      EXPECT_FALSE(t.pBorderGroup) << c.attrs;
      continue;
    }
    ASSERT_TRUE(t.pBorderGroup) << c.attrs;
    EXPECT_EQ(stack(t), (std::vector<std::string>{"shadow", "outline", "text"}));
    const auto& copies = t.pBorderGroup->children();
    ASSERT_EQ(copies.size(), 4u);
    // The outline is four copies moved right, left, down and up by the stroke: for 2, to (2, 0),
    // (-2, 0), (0, 2) and (0, -2). The loop matches them by index, so their order counts.
    const double want[4][2] = {{c.stroke, 0}, {-c.stroke, 0}, {0, c.stroke}, {0, -c.stroke}};
    for (int i = 0; i < 4; ++i) {
      auto* copy = static_cast<pf::Text*>(copies[static_cast<std::size_t>(i)].get());
      EXPECT_EQ(copy->x, want[i][0]) << c.attrs << " copy " << i;
      EXPECT_EQ(copy->y, want[i][1]) << c.attrs << " copy " << i;
      EXPECT_EQ(copy->fill, c.color);
      EXPECT_EQ(copy->text(), "Hi");
    }
  }
}

TEST_F(SimpleTextTest, ChangeTextRemakesTheOutlineBetweenShadowAndText) {
  auto& t = make("stroke='2' shadow='1'");
  auto text = t.pMultiLineText;
  t.changeText("Bye");
  EXPECT_EQ(t.pMultiLineText, text);  // the same object, so its colour and listeners stay
  EXPECT_EQ(t.pTextAsString, "Bye");
  EXPECT_EQ(t.pMultiLineText->text(), "Bye");
  EXPECT_EQ(t.pMultiLineTextShadow->text(), "Bye");
  EXPECT_EQ(stack(t), (std::vector<std::string>{"shadow", "outline", "text"}));
  for (auto& c : t.pBorderGroup->children()) EXPECT_EQ(static_cast<pf::Text*>(c.get())->text(), "Bye");

  t.setTextColor(0, 1, 0);
  // Emptying the text after a colour change must keep that colour on text and shadow. The outline
  // keeps its own black, since setTextColor does not reach it.
  t.changeText("");
  EXPECT_EQ(t.pMultiLineText->fill, (pf::Color{0, 1, 0, 1}));
  EXPECT_EQ(t.pMultiLineTextShadow->fill, (pf::Color{0, 1, 0, 1}));
  EXPECT_DOUBLE_EQ(t.pMultiLineTextShadow->alpha, 0.3);
  EXPECT_EQ(static_cast<pf::Text*>(t.pBorderGroup->children()[0].get())->fill, (pf::Color{0, 0, 0, 1}));
}

TEST_F(SimpleTextTest, RebuildReadsTheShadowAnew) {
  auto& t = make("");
  auto group = t.pDisplayGroup;
  const double x = group->x;
  t.pItemXML->setAttr("shadow", "1");
  t.pItemXML->setAttr("shadowdistance", "6");
  t.rebuild();
  EXPECT_EQ(t.pDisplayGroup, group);
  EXPECT_EQ(group->x, x);
  ASSERT_TRUE(t.pMultiLineTextShadow);
  EXPECT_NEAR(t.pMultiLineTextShadow->y, 6, 1e-9);
  EXPECT_EQ(group->numChildren(), 2u);  // nothing of the first build is left

  // On a rebuild a missing distance counts as 0, unlike at the first build, where shadow='1' alone
  // gives 5.
  t.pItemXML->removeProperty("shadowdistance");
  t.rebuild();
  ASSERT_TRUE(t.pMultiLineTextShadow);
  EXPECT_NEAR(t.pMultiLineTextShadow->y, 0, 1e-9);

  t.pItemXML->removeProperty("shadow");
  t.rebuild();
  EXPECT_FALSE(t.pMultiLineTextShadow);
}

TEST_F(SimpleTextTest, DestroyTwiceIsSafe) {
  auto& t = make("stroke='1' shadow='1'");
  // Held here because destroy() empties the item's own pointer, and the group's destroyed flag is
  // still to be read.
  auto group = t.pDisplayGroup;
  t.destroy();
  t.destroy();
  EXPECT_TRUE(group->isDestroyed());
  EXPECT_FALSE(t.pMultiLineText);
  EXPECT_FALSE(t.pDisplayGroup);
}

}  // namespace
