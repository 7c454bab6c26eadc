/*
 * Checks the functions that trim what a user types into an editor field. A table pairs an edit
 * function with typed text and the text that must remain, and one parameterized test calls the
 * function for each row, with no window or engine involved. A separate test covers turning numbers
 * into field text and back.
 */
#include "core/booksystem/editor/fieldtexts.h"

#include <gtest/gtest.h>

using namespace nolu;

namespace {

struct TextCase {
  const char* name;
  std::string (*edit)(const std::string&);
  std::string typed, kept;
};

// The limit and the numeric flag are fixed here so that both forms fit the one-argument function
// pointer in TextCase.
std::string numberField(const std::string& t) { return editFieldText(t, 6, true); }
std::string plainField(const std::string& t) { return editFieldText(t, 6, false); }

// Limits count UTF-8 bytes, and a character that does not fit goes as a whole. With a limit of 30,
// 29 letters and a two-byte character make 31, so 29 letters remain; 28 letters and the same
// character make exactly 30 and stay.
const TextCase kTextCases[] = {
    {"number_cut_to_six", numberField, "1234567", "123456"},
    {"number_loses_letters", numberField, "12a3", "123"},
    {"number_minus_alone_stays", numberField, "-", "-"},
    {"number_marks_stay", numberField, "1.5x-", "1.5-"},
    {"number_non_ascii_letters_go", numberField, "4\xC3\xA9", "4"},
    {"plain_keeps_letters", plainField, "abc", "abc"},
    {"plain_cut_keeps_whole_characters", plainField, "abcde\xC3\xA9", "abcde"},
    {"name_without_spaces", editSequenceName, "my seq\t1", "myseq1"},
    {"name_without_breaking_marks", editSequenceName, "a(b)[c]|d,e:f;g", "abcdefg"},
    {"name_cut_at_thirty", editSequenceName, std::string(29, 'a') + "\xC3\xA9", std::string(29, 'a')},
    {"name_thirty_fit", editSequenceName, std::string(28, 'a') + "\xC3\xA9", std::string(28, 'a') + "\xC3\xA9"},
    {"loops_negative_is_zero", editLoopsText, "-3", "0"},
    {"loops_letters_go", editLoopsText, "x", ""},
    {"loops_cut_at_two", editLoopsText, "123", "12"},
    {"loops_minus_alone", editLoopsText, "-", "-"},
    {"time_cut_at_five", editTimeText, "123456", "12345"},
    {"time_pause_loses_letters", editTimeText, "pause", ""},
};

class FieldTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FieldTextTest, KeepsWhatTheFieldAllows) {
  const auto& c = GetParam();
  EXPECT_EQ(c.edit(c.typed), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Typed, FieldTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberText, WholeNumbersWithoutPointOthersShortest) {
  EXPECT_EQ(numberText(500), "500");
  EXPECT_EQ(numberText(-1), "-1");
  EXPECT_EQ(numberText(0.25), "0.25");
  EXPECT_EQ(numberText(0), "0");
  // A field may hold a lone minus while typing, but it gives no number.
  EXPECT_FALSE(fieldNumber("-"));
  EXPECT_FALSE(fieldNumber("1e3"));
  EXPECT_FALSE(fieldNumber("inf"));
  EXPECT_EQ(fieldNumber(" 12.5"), 12.5);
}

}  // namespace
