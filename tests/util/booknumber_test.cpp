/*
 * Pins down how numbers written in books are read: plain values, element attributes with defaults,
 * and whole counts within bounds. Text that is not a number gives nothing or the default, while a
 * number that is too large is clamped. Counts also report a correction through an optional
 * callback, which must not change the result.
 */
#include "util/booknumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/xml.h"

namespace nolu {
namespace {

TEST(BookNumber, OnlyFiniteDecimalsComeThrough) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Digits that overflow are still a number, so "1e400" becomes the limit 1e15 just as "5e20"
  // does, and "1e-400" sinks to 0. The words "inf" and "nan" are refused.
  const Case cases[] = {
      {"12", 12},         {" -3.5\t", -3.5},  {"+4", 4},          {".5", 0.5},        {"1e3", 1000},
      {"nan", {}},        {"NaN", {}},        {"inf", {}},        {"-inf", {}},       {"infinity", {}},
      {"", {}},           {"  ", {}},         {"2x", {}},         {"12px", {}},       {"0x10", {}},
      {"+-1", {}},        {"1e400", 1e15},    {"-1e400", -1e15},  {"1e-400", 0},      {"5e20", 1e15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(readNumber(std::string_view(c.text)), c.value);
  }
  // The bounds apply only to what was read as a number: "250" is cut to 100, but "inf" stays
  // nothing instead of becoming the upper bound.
  EXPECT_EQ(readNumberIn(std::string_view("250"), 0, 100), 100);
  EXPECT_EQ(readNumberIn(std::string_view("inf"), 0, 100), std::nullopt);
}

TEST(BookNumber, AttributesFallBackOnTheirDefault) {
  auto el = testing::xml("<item width='nan' height='inf' left='7' top='1e9' empty=''/>");
  EXPECT_EQ(numberAttr(*el, "width", 3), 3);
  EXPECT_EQ(numberAttr(*el, "height", 4), 4);
  EXPECT_EQ(numberAttr(*el, "left", 0), 7);
  EXPECT_EQ(numberAttr(*el, "missing", 5), 5);
  EXPECT_EQ(numberAttr(*el, "empty", 6), 6);
  EXPECT_EQ(numberAttrIn(*el, "top", 0, -100, 100), 100);
  // NaN gives the lower bound, and 1e300, far beyond an int, gives the upper one.
  EXPECT_EQ(wholeIn(std::numeric_limits<double>::quiet_NaN(), 1, 9), 1);
  EXPECT_EQ(wholeIn(1e300, 1, 9), 9);
}

TEST(BookNumber, CountsAreCappedToTheirBoundsAndSaySoOnce) {
  struct Case {
    const char* text;  // null: the attribute is absent
    int value;
    const char* said;  // null: nothing is said
  };
  // A fraction is cut without a word, "3.9" to 3. Out of bounds takes the nearer bound and
  // unreadable text takes the default 4, each with a message.
  const Case cases[] = {
      {nullptr, 4, nullptr},   {"3", 3, nullptr},       {"3.9", 3, nullptr},
      {"-1", 1, "n \"-1\" is out of 1 to 12: taken as 1"},
      {"0", 1, "n \"0\" is out of 1 to 12: taken as 1"},
      {"1e6", 12, "n \"1e6\" is out of 1 to 12: taken as 12"},
      {"2147483648", 12, "taken as 12"},
      {"1e15", 12, "taken as 12"},
      {"nan", 4, "n \"nan\" is not a number: taken as 4"},
      {"many", 4, "is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "absent");
    auto el = testing::xml(c.text ? "<p n='" + std::string(c.text) + "'/>" : std::string("<p/>"));
    std::vector<std::string> lines;
    EXPECT_EQ(countAttr(*el, "n", 4, 1, 12, [&lines](const std::string& l) { lines.push_back(l); }), c.value);
    EXPECT_EQ(countAttr(*el, "n", 4, 1, 12), c.value);  // quietly the same
    if (!c.said) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
  }
  // A default outside the bounds and bounds that cross are brought in without a word.
  auto el = testing::xml("<p/>");
  // A default of 10 in 1 to 5 becomes 5; with the crossed bounds 3 and 2 the lower bound wins.
  EXPECT_EQ(countAttr(*el, "n", 10, 1, 5), 5);
  EXPECT_EQ(countAttr(*el, "n", 0, 3, 2), 3);
  SaidLines said;
  said.add("a");
  said.add("");
  said.add("b");
  // The empty entry adds no separator of its own.
  EXPECT_EQ(said.text, "a; b");
}

}  // namespace
}  // namespace nolu
