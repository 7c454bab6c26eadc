#include "platform/textfield.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

TEST(CutUtf8, NeverSplitsACharacter) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string cut;
  };
  for (const Case& c : std::vector<Case>{
           {"abcd", 3, "abc"},
           {"abc", 3, "abc"},
           {"", 0, ""},
           {"ab\xC3\xA9", 3, "ab"},                    // é is two bytes: not half of it
           {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
           {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},  // € is three bytes
           {"a\xF0\x9F\x90\xBB", 4, "a"},              // a four-byte animal
           {"a\xF0\x9F\x90\xBB", 5, "a\xF0\x9F\x90\xBB"},
           {"\xD0\x9F\xD1\x80", 1, ""},                 // Cyrillic
       })
    EXPECT_EQ(pf::cutUtf8(c.text, c.max), c.cut) << c.text << " " << c.max;
}

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { pf::resetEngine(); }
  void TearDown() override { pf::setKeyboardFocus(nullptr); }
  std::shared_ptr<pf::TextField> field(const std::string& name) {
    auto f = pf::newTextField(pf::engine().stage(), 200, 100, 300, 40);
    f->name = name;
    f->addEventListener("userInput", [this, name](pf::Event& e) {
      log.push_back(name + ":" + e.phase + ":" + e.field("text").asString());
      EXPECT_EQ(e.target.get(), pf::keyboardFocus() ? pf::keyboardFocus() : e.target.get());
      return true;
    });
    return f;
  }
  std::vector<std::string> log;
};

TEST_F(TextFieldTest, PhasesOfAnEdit) {
  auto a = field("a");
  auto b = field("b");
  a->setText("old");
  pf::engine().tap(200, 100);  // a tap gives the field the focus (b lies above a: b takes it)
  EXPECT_EQ(pf::keyboardFocus(), b.get());
  pf::setKeyboardFocus(a.get());
  // The text is selected on focus: typing replaces it.
  EXPECT_TRUE(a->isSelected());
  EXPECT_TRUE(pf::injectTextInput("n"));
  pf::injectTextInput("\xC3\xA9");
  pf::injectEditKey("backspace");  // removes the whole two-byte character
  pf::injectTextInput("ew");
  EXPECT_EQ(a->text(), "new");
  EXPECT_TRUE(pf::injectEditKey("return"));
  EXPECT_EQ(pf::keyboardFocus(), nullptr);
  EXPECT_FALSE(pf::injectTextInput("x"));  // nothing has the focus
  EXPECT_EQ(log, (std::vector<std::string>{"b:began:", "b:ended:", "a:began:old", "a:editing:n", "a:editing:n\xC3\xA9",
                                           "a:editing:n", "a:editing:new", "a:submitted:new"}));
}

TEST_F(TextFieldTest, RemovedFieldLetsGoOfTheFocus) {
  auto a = field("a");
  pf::setKeyboardFocus(a.get());
  a->removeSelf();
  EXPECT_EQ(pf::keyboardFocus(), nullptr);
  EXPECT_FALSE(pf::injectTextInput("x"));
}

TEST_F(TextFieldTest, PlaceholderShowsWhileEmpty) {
  auto a = field("a");
  a->setPlaceholder("Name");
  auto label = std::dynamic_pointer_cast<pf::Text>(a->children().back());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Name");
  a->setText("Ana");
  EXPECT_EQ(label->text(), "Ana");
}

TEST_F(TextFieldTest, MultiLineTakesReturnAsALineBreakAndEndsOnLosingTheFocus) {
  auto a = field("a");
  a->setMultiLine(true);
  a->setText("old");
  pf::engine().tap(200, 100);
  ASSERT_EQ(pf::keyboardFocus(), a.get());
  pf::injectTextInput("one");  // replaces the selected text, as on one line
  EXPECT_TRUE(pf::injectEditKey("return"));
  EXPECT_EQ(pf::keyboardFocus(), a.get());  // still editing
  pf::injectTextInput("two");
  pf::injectEditKey("return");
  pf::injectEditKey("backspace");  // takes the line break back
  EXPECT_EQ(a->text(), "one\ntwo");
  auto b = field("b");
  pf::setKeyboardFocus(b.get());  // losing the focus is what ends a multi-line edit
  EXPECT_EQ(log, (std::vector<std::string>{"a:began:old", "a:editing:one", "a:editing:one\n", "a:editing:one\ntwo",
                                           "a:editing:one\ntwo\n", "a:editing:one\ntwo", "a:ended:one\ntwo",
                                           "b:began:"}));

  // The lines start at the field's top and wrap within it; the box keeps its height.
  auto label = std::dynamic_pointer_cast<pf::Text>(a->children().back());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "one\ntwo");
  EXPECT_EQ(label->boxHeight(), 40 - 8);

  // A finger going down outside the field ends its edit; inside it, not.
  b->removeSelf();
  pf::setKeyboardFocus(a.get());
  pf::engine().injectTouch(pf::phase::began, 250, 110);
  pf::engine().injectTouch(pf::phase::ended, 250, 110);
  EXPECT_EQ(pf::keyboardFocus(), a.get());
  pf::engine().injectTouch(pf::phase::began, 600, 400);
  EXPECT_EQ(pf::keyboardFocus(), nullptr);
  EXPECT_EQ(log.back(), "a:ended:one\ntwo");
  pf::engine().injectTouch(pf::phase::ended, 600, 400);

  a->setMultiLine(false);
  EXPECT_EQ(label->boxHeight(), 0);
  pf::setKeyboardFocus(a.get());
  pf::injectEditKey("return");  // one line again: return submits
  EXPECT_EQ(pf::keyboardFocus(), nullptr);
  EXPECT_EQ(log.back(), "a:submitted:one\ntwo");
}

}  // namespace
