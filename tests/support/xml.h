#pragma once
// XML fixtures from text: the one element a text holds.
#include <string>

#include <gtest/gtest.h>

#include "util/xmlparser.h"

namespace nolu::testing {

// The text's single top element; a failure of the test (and null) when it holds another number.
inline XmlNodePtr xml(const std::string& text) {
  auto root = XmlParser().ParseXmlText(text);
  EXPECT_TRUE(root && root->numChildren() == 1) << text;
  return root && root->numChildren() ? root->children()[0] : nullptr;
}

}  // namespace nolu::testing
