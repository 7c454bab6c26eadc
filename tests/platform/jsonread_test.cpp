/*
 * Checks that parseJson() accepts text within its limits and otherwise returns nothing and gives
 * the exact reason: too deep, too large or not JSON.
 */
#include "platform/jsonread.h"

#include <gtest/gtest.h>

namespace {

// As many closers as openers: nested(3, '[', ']') is "[[[]]]", three levels.
std::string nested(int depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); }

TEST(JsonRead, BoundsSizeAndNestingBeforeBuilding) {
  struct Case {
    std::string text;
    // Bytes, then levels. {} takes the defaults, where 64 levels pass and 65 do not; {4, 64}
    // refuses the 8 bytes of {"a": 1}.
    pf::JsonLimits limits;
    const char* why;  // nullptr: read
  } cases[] = {
      {R"({"a": [1, {"b": null}]})", {}, nullptr},
      {nested(64, '[', ']'), {}, nullptr},
      {nested(65, '[', ']'), {}, "nested deeper than 64 levels"},
      {nested(1'000'000, '[', ']'), {}, "nested deeper than 64 levels"},
      {"[" + nested(3, '[', ']') + "]", {1 << 20, 3}, "nested deeper than 3 levels"},
      {R"({"a": 1})", {4, 64}, "larger than 4 bytes"},
      {R"({"a": )", {}, "not JSON"},
      {"", {}, "not JSON"},
      {"\xff\xfe", {}, "not JSON"},
      {R"("\ud800")", {}, "not JSON"},
  };
  for (const auto& c : cases) {
    std::string why;
    auto j = pf::parseJson(c.text, &why, c.limits);
    if (!c.why) {
      EXPECT_TRUE(j) << c.text.substr(0, 40) << ": " << why;
    } else {
      EXPECT_FALSE(j) << c.text.substr(0, 40);
      EXPECT_EQ(why, c.why) << c.text.substr(0, 40);
    }
  }
}

}  // namespace
