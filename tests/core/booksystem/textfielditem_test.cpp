/*
 * Checks how a text field item switches between a label that shows its text and an input field
 * that appears when the label is tapped. The screen scale and the numeric filter are static rules,
 * tested without an item. The other tests build one, tap the label, inject typing, and end the
 * edit with the return key or by taking the focus away, while the fixture records the phase and
 * target of each userInput event.
 */
#include "core/booksystem/sceneitems/textfielditem.h"

#include <gtest/gtest.h>

#include "core/booksystem/layertestkit.h"

using namespace nolu;

namespace {

TEST(TextFieldItemRules, DeviceScale) {
  // For Android the size decides: 3.7 by 6.1 gives 1, 2.6 by 4.7 gives 0.5, and 0 by 0 counts as
  // small. The same zeros on linux give 1.
  struct Case {
    const char* model;
    const char* platform;
    double w, h, scale;
  };
  for (const Case& c : std::vector<Case>{{"iPhone", "apple", 2.3, 4.6, 0.5},
                                         {"iPad", "apple", 6, 8, 1},
                                         {"Pixel", "Android", 3.7, 6.1, 1},
                                         {"Pixel", "Android", 2.6, 4.7, 0.5},
                                         {"Pixel", "Android", 0, 0, 0.5},
                                         {"", "linux", 0, 0, 1}})
    EXPECT_EQ(TextFieldItem::deviceScale(c.model, c.platform, c.w, c.h), c.scale) << c.model << " " << c.platform;
}

TEST(TextFieldItemRules, NumericText) {
  // A text is a number only as a whole, so "12a" fails. "0x1f" fails too, although C's own
  // conversion would read it as 31.
  struct Case {
    const char* typed;
    bool number;
    const char* kept;
  };
  for (const Case& c : std::vector<Case>{{"12", true, "12"}, {"12a", false, "12"}, {"-3.5", true, "-3.5"},
                                         {"4.25", true, "4.25"}, {"x", false, ""}, {"0x1f", false, "01"}})
    EXPECT_EQ(TextFieldItem::isNumber(c.typed), c.number) << c.typed;
  EXPECT_EQ(TextFieldItem::dropLetters("12a"), "12");
  EXPECT_EQ(TextFieldItem::dropLetters("-3.5"), "-3.5");
}

class TextFieldItemTest : public layertest::LayerFixture {
 protected:
  // Keyboard focus belongs to the platform and not to the item, so it is released before the next
  // test.
  void TearDown() override { pf::setKeyboardFocus(nullptr); }
  TextFieldItem* item(const std::string& attrs) {
    auto& l = build("<layer><item type='textfield' id='t' left='400' top='300' width='300' height='40' " + attrs +
                    "><default><translation lang='en'>Your name</translation></default></item></layer>");
    auto* t = dynamic_cast<TextFieldItem*>(l.getItemById("t"));
    EXPECT_TRUE(t);
    if (t)
      t->pDisplayGroup->addEventListener("userInput", [this](pf::Event& e) {
        phases.push_back(e.phase);
        targets.push_back(e.target.get());
        return false;
      });
    return t;
  }
  void tapLabel(TextFieldItem& t) {
    // Taps the middle of the label as it lies on the screen, so the tap goes through ordinary hit
    // testing.
    const pf::Bounds b = t.pText->contentBounds();
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  std::vector<std::string> phases;
  std::vector<pf::DisplayObject*> targets;
};

TEST_F(TextFieldItemTest, EditFromThePlaceholderToTheReturnKey) {
  auto* t = item("");
  EXPECT_EQ(t->pText->text(), "Your name");
  EXPECT_FALSE(t->pTextField->isVisible);
  tapLabel(*t);
  EXPECT_TRUE(t->pTextField->isVisible);
  EXPECT_EQ(t->pTextField->text(), "");  // the placeholder emptied for typing
  pf::injectTextInput("Ana");
  EXPECT_EQ(t->pText->text(), "Ana");
  pf::injectEditKey("return");
  EXPECT_FALSE(t->pTextField->isVisible);
  EXPECT_EQ(t->getText().asString(), "Ana");
  // The return key ends the edit with "submitted"; no "ended" follows when the field loses the
  // focus.
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "editing", "submitted"}));
  for (auto* target : targets) EXPECT_EQ(target, t->pTextField.get());
}

TEST_F(TextFieldItemTest, BlankTextFallsBackToThePlaceholder) {
  auto* t = item("");
  tapLabel(*t);
  pf::injectTextInput("   ");
  pf::setKeyboardFocus(nullptr);  // focus lost elsewhere: "ended"
  EXPECT_EQ(t->pText->text(), "Your name");
  EXPECT_EQ(t->pTextField->text(), "Your name");
  EXPECT_EQ(phases.back(), "ended");
}

TEST_F(TextFieldItemTest, CutToMaxCharsOnACharacterBoundary) {
  // maxchars counts bytes but never splits a character. With 5, two letters of two bytes fit and a
  // third would make 6. With 4, "a" and a three-byte sign fill it exactly and "b" is refused.
  struct Case {
    const char* maxchars;
    std::vector<std::string> typed;
    std::string kept;
  };
  for (const Case& c : std::vector<Case>{{"3", {"a", "b", "c", "d"}, "abc"},
                                         {"5", {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}, "\xC3\xA9\xC3\xA9"},
                                         {"4", {"a", "\xE2\x82\xAC", "b"}, "a\xE2\x82\xAC"}}) {
    layers.clear();
    auto* t = item(std::string("maxchars='") + c.maxchars + "'");
    tapLabel(*t);
    for (const auto& s : c.typed) pf::injectTextInput(s);
    EXPECT_EQ(t->pTextField->text(), c.kept) << c.maxchars;
    EXPECT_EQ(t->pText->text(), c.kept) << c.maxchars;
    // The focus goes before the next round drops the layer that holds the field.
    pf::setKeyboardFocus(nullptr);
  }
}

TEST_F(TextFieldItemTest, NumericFieldAndSetText) {
  auto* t = item("numeric='1'");
  tapLabel(*t);
  pf::injectTextInput("12");
  pf::injectTextInput("a");
  EXPECT_EQ(t->pTextField->text(), "12");
  pf::injectEditKey("return");
  t->setText(pf::Value(42.0));
  EXPECT_EQ(t->pText->text(), "42");
  EXPECT_EQ(t->pTextField->text(), "42");
  // A numeric field returns its text as a number, while the plain field below returns the string
  // "42" for the same input.
  EXPECT_DOUBLE_EQ(t->getText().asNumber(), 42);
  layers.clear();
  auto* plain = item("");
  plain->setText(pf::Value(42.0));
  EXPECT_EQ(plain->getText().asString(), "42");
}

TEST_F(TextFieldItemTest, TappingAFieldThatShowsTextSelectsIt) {
  auto* t = item("");
  t->setText(pf::Value(std::string("Bo")));
  tapLabel(*t);
  // Unlike the placeholder, real text is kept on a tap and selected, so the typing that follows
  // replaces "Bo" instead of adding to it.
  EXPECT_TRUE(t->pTextField->isSelected());
  pf::injectTextInput("Al");
  EXPECT_EQ(t->pText->text(), "Al");
}

}  // namespace
