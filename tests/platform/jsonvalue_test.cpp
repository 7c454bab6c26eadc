// A JSON value held behind a pointer behaves as the value itself: copies are their own, and
// members are made and read as the library does.
#include "platform/jsonvalue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(JsonValue, CopiesAreIndependentAndMembersAreMadeOnUse) {
  pf::JsonValue a;  // null, as a fresh library value
  EXPECT_TRUE(a->is_null());
  a["user"]["book"] = 3;  // a null value becomes an object, as the library's operator[] does
  EXPECT_TRUE(a.contains("user"));
  EXPECT_FALSE(a.contains("other"));

  pf::JsonValue b = a;
  b["user"]["book"] = 4;
  pf::JsonValue c;
  c = a;
  a = nlohmann::json::object();
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(*b, (nlohmann::json{{"user", {{"book", 4}}}}));
  EXPECT_EQ(*c, (nlohmann::json{{"user", {{"book", 3}}}}));
  EXPECT_TRUE(pf::JsonValue::object()->is_object());
}

}  // namespace
