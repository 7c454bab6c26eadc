#include "util/booknumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "support/xml.h"

namespace nolu {
namespace {

TEST(BookNumber, OnlyFiniteDecimalsComeThrough) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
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
  EXPECT_EQ(wholeIn(std::numeric_limits<double>::quiet_NaN(), 1, 9), 1);
  EXPECT_EQ(wholeIn(1e300, 1, 9), 9);
}

}  // namespace
}  // namespace nolu
