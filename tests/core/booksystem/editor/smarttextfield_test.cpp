/*
 * Exercises a box that shows its value in a label and swaps in a real text field while the user
 * types. The fixture puts the box on the stage, and typeInto() taps it and sends the text but
 * leaves the focus where it is; the test then ends the edit by clearing the focus or with the
 * return key. Label, field, value and events are compared from there.
 */
#include "core/booksystem/editor/smarttextfield.h"

#include <gtest/gtest.h>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/names.h"
#include "platform/text.h"
#include "platform/textfield.h"

using namespace nolu;

namespace {

class SmartTextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { pf::resetEngine(); }
  void TearDown() override { pf::setKeyboardFocus(nullptr); }
  std::unique_ptr<SmartTextField> make(std::size_t max, bool numeric, const char* value = nullptr) {
    // Without a value the shorter constructor is called, so that the box's own default is what
    // gets tested.
    auto w = value ? std::make_unique<SmartTextField>(max, numeric, value) : std::make_unique<SmartTextField>(max, numeric);
    pf::engine().stage()->insert(w->pDisplayGroup);
    // This position puts the box under the tap at (240, 100) in typeInto().
    w->pDisplayGroup->x = 200;
    w->pDisplayGroup->y = 100;
    return w;
  }
  // Taps the box and types, key by key, as the user does; then the field is left.
  void typeInto(const std::string& text) {
    pf::engine().tap(240, 100);
    // UTF-8 continuation bytes look like 10xxxxxx, so masking with 0xC0 gives 0x80. The bytes C3
    // A9 are therefore sent as one piece of two bytes; split, the field would receive half a
    // character.
    for (std::size_t i = 0; i < text.size();) {
      std::size_t n = 1;
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      pf::injectTextInput(text.substr(i, n));
      i += n;
    }
  }
};

TEST_F(SmartTextFieldTest, MadeWithoutAValueShowsZero) {
  auto w = make(6, true);
  EXPECT_EQ(w->pText->text(), "0");
  EXPECT_EQ(w->getValue(), "0");
  EXPECT_FALSE(w->pTextField->isVisible);
}

struct TypingCase {
  const char* name;
  bool numeric;
  std::string typed;
  std::string shown;
  // Empty when the text shown is not a number in a numeric box, as with a lone minus.
  std::optional<std::string> value;
};

const TypingCase kTyping[] = {
    {"cut_to_the_length", true, "12345678", "123456", "123456"},
    {"letters_vanish", true, "1a2b", "12", "12"},
    {"minus_alone_gives_none", true, "-", "-", std::nullopt},
    {"plain_as_typed", false, "Ab c", "Ab c", "Ab c"},
    {"plain_cut_keeps_whole_characters", false, "abcde\xC3\xA9", "abcde", "abcde"},
};

class TypingTest : public SmartTextFieldTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, TheLabelFollowsTheField) {
  const auto& c = GetParam();
  auto w = make(6, c.numeric);
  std::vector<std::string> phases;
  // Listening on the group shows that the field's phases are passed on to whoever holds the box.
  w->pDisplayGroup->addEventListener("userInput", [&](pf::Event& e) {
    phases.push_back(e.phase);
    return true;
  });
  typeInto(c.typed);
  EXPECT_TRUE(w->pTextField->isVisible);
  EXPECT_EQ(w->pText->text(), c.shown);  // while typing already
  pf::setKeyboardFocus(nullptr);
  EXPECT_FALSE(w->pTextField->isVisible);
  EXPECT_EQ(w->pText->text(), c.shown);
  EXPECT_EQ(w->getValue(), c.value);
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.front(), pf::phase::began);
  EXPECT_EQ(phases.back(), pf::phase::ended);
}

INSTANTIATE_TEST_SUITE_P(Typing, TypingTest, ::testing::ValuesIn(kTyping),
                         [](const auto& info) { return std::string(info.param.name); });

// Letters can be typed into a plain box, but setValue() refuses them in both kinds and keeps the
// old text.
TEST_F(SmartTextFieldTest, SetValueTakesOnlyNumbers) {
  for (bool numeric : {true, false}) {
    auto w = make(6, numeric, "5");
    w->setValue("250");
    EXPECT_EQ(w->pText->text(), "250");
    EXPECT_EQ(w->pTextField->text(), "250");
    w->setValue("walk");
    EXPECT_EQ(w->pText->text(), "250");
  }
}

TEST_F(SmartTextFieldTest, ReturnEndsTheEdit) {
  // Typing replaces the "0" that was there, so the result is "42" and not "042".
  auto w = make(6, true, "0");
  typeInto("42");
  pf::injectEditKey("return");
  EXPECT_FALSE(w->pTextField->isVisible);
  EXPECT_EQ(w->getValue(), "42");
}

}  // namespace
