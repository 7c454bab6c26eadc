/*
 * Runs one table of texts through isPlainName and isOpenableLink, with the expected answer of both
 * on each row; no row passes both, and the empty text passes neither.
 */
#include "util/names.h"

#include <gtest/gtest.h>

namespace nolu {
namespace {

TEST(NamesTest, PlainNamesAndOpenableLinks) {
  struct Case {
    const char* text;
    bool plain, openable;
  } cases[] = {
      {"pack_01.v2", true, false},
      {"../pack", false, false},
      {".hidden", false, false},
      {"-rf", false, false},
      {"a/b", false, false},
      {"", false, false},
      {"https://example.org/app", false, true},
      {"HTTP://example.org", false, true},
      {"market://details?id=x", false, true},
      {"mailto:someone@example.org", false, false},  // remote lists point at pages, not mail
      {"https://", false, false},
      {"https://example.org/a b", false, false},
      {"https://example.org/\nx", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isPlainName(c.text), c.plain) << c.text;
    EXPECT_EQ(isOpenableLink(c.text), c.openable) << c.text;
  }
  // The length limit is inclusive: 64 characters pass and 65 fail, though each character is
  // allowed.
  EXPECT_FALSE(isPlainName(std::string(65, 'a')));
  EXPECT_TRUE(isPlainName(std::string(64, 'a')));
}

}  // namespace
}  // namespace nolu
