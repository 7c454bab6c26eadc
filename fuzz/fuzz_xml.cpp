// libFuzzer target for the XML reader: any input must parse or fail cleanly, and every tree
// that parses must be written and read back to the same names, attributes and values.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "util/xmlparser.h"

namespace {

bool allSpace(std::string_view s) {
  for (char c : s)
    if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')) return false;
  return true;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "round trip differs: %s\n", what);
  std::abort();
}

// Compares without recursion: the input may nest as deep as it likes.
void sameTree(const nolu::XmlNode& a, const nolu::XmlNode& b) {
  std::vector<std::pair<const nolu::XmlNode*, const nolu::XmlNode*>> todo{{&a, &b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x->name() != y->name()) fail("name");
    if (!std::ranges::equal(x->attributes(), y->attributes())) fail("attributes");
    // A value made only of whitespace reads back as no value.
    bool xv = x->value() && !allSpace(*x->value());
    if (xv != (y->value() != nullptr)) fail("value presence");
    if (xv && *x->value() != *y->value()) fail("value");
    if (x->numChildren() != y->numChildren()) fail("children");
    for (std::size_t i = 0; i < x->numChildren(); ++i) {
      const auto& cx = *x->children()[i];
      if (x->childList(cx.name()).size() != y->childCount(cx.name())) fail("child entry");
      todo.push_back({&cx, y->children()[i].get()});
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (pf::setPrintEnabled(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nolu::XmlParser parser;
  auto root = parser.ParseXmlText(text);
  if (!root) return 0;
  for (const auto& top : root->children()) {
    std::string written = parser.toString(*top);
    auto again = parser.ParseXmlText(written);
    if (!again) fail("written text does not parse");
    if (again->numChildren() != 1) fail("top-level count");
    sameTree(*top, *again->children()[0]);
    // After one round trip the text is a fixed point of reading and writing.
    std::string second = parser.toString(*again->children()[0]);
    auto third = parser.ParseXmlText(second);
    if (!third || parser.toString(*third->children()[0]) != second) fail("second write");
  }
  // Decoding and escaping must not crash on any bytes either.
  std::string escaped = nolu::XmlParser::ToXmlString(text);
  if (nolu::XmlParser::FromXmlString(escaped) != text) fail("ToXmlString/FromXmlString");
  return 0;
}
