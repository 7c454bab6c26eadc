#include "core/booksystem/util/multilinetext.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/text.h"

using namespace nolu;

namespace {

// Ten units per character (code points, so Cyrillic counts like Latin), lines 20 high.
std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
double tenPerChar(const std::string& s) { return 10.0 * static_cast<double>(codePoints(s)); }

TEST(MultiLineText, WrapLine) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    double length;
    V lines;
  } cases[] = {
      {"hello", 50, {"hello"}},                                  // fits exactly
      {"hello world", 110, {"hello world"}},
      {"hello world", 100, {"hello", "world"}},                  // the blank itself would not fit
      {"hello world", 60, {"hello", "world"}},                   // break at the blank
      {"the cat sat on the mat", 110, {"the cat sat", "on the mat"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},                // no blank: cut where it fits
      {"ab cdefghij", 40, {"ab", "cdef", "ghij"}},
      {"abc", 5, {"a", "b", "c"}},                               // narrower than one letter
      {" lead", 40, {"lead"}},                                   // one leading blank dropped
      {"привет мир", 70, {"привет", "мир"}},                      // whole code points
      {"a  b", 10, {"a", "b"}},
      {"", 10, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapLine(c.text, c.length, tenPerChar), c.lines) << c.text << " @" << c.length;
}

class MultiLineTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::resetEngine();
    saved = pf::textMeasurer();
    pf::setTextMeasurer([](const pf::Text& t) { return pf::TextMetrics{tenPerChar(t.text()), 20}; });
  }
  void TearDown() override { pf::setTextMeasurer(saved); }
  static std::vector<std::string> texts(const MultiLineText& g) {
    std::vector<std::string> out;
    for (auto& l : g.singleLineTexts) out.push_back(l->text());
    return out;
  }
  // Left edge of each line within the group.
  static std::vector<double> lefts(const MultiLineText& g) {
    std::vector<double> out;
    for (auto& l : g.singleLineTexts) out.push_back(l->x - l->width() * l->anchorX);
    return out;
  }
  pf::TextMeasurer saved;
};

TEST_F(MultiLineTextTest, AlignsLinesOnTheFirstLine) {
  using D = std::vector<double>;
  struct Case {
    const char* align;
    D lefts;
  } cases[] = {
      // lines "aaaa" (40) and "bb" (20)
      {"left", {0, 0}},
      {"right", {0, 20}},
      {"center", {0, 10}},
      {"", {0, 10}},
  };
  for (const auto& c : cases) {
    MultiLineTextOptions o;
    o.text = "aaaa bb";
    o.width = 50;
    o.align = c.align;
    o.left = 100;
    o.top = 200;
    o.lineheight = 7;
    auto g = newMultiLineText(o);
    EXPECT_EQ(texts(*g), (std::vector<std::string>{"aaaa", "bb"}));
    EXPECT_EQ(lefts(*g), c.lefts) << c.align;
    EXPECT_EQ(g->x, 100);
    EXPECT_EQ(g->y, 200);
    EXPECT_EQ(g->singleLineTexts[0]->y, 0);
    EXPECT_EQ(g->singleLineTexts[1]->y, 27);  // below the first line's bottom, plus the spacing
    EXPECT_EQ(g->numChildren(), 2u);
  }
}

TEST_F(MultiLineTextTest, LongerLaterLineStillStartsAtTheCorner) {
  // "ab" then "cdefgh" cut by width: the second line is the wider one
  MultiLineTextOptions o;
  o.text = "ab cdefgh";
  o.width = 60;
  o.align = "right";
  auto g = newMultiLineText(o);
  EXPECT_EQ(texts(*g), (std::vector<std::string>{"ab", "cdefgh"}));
  EXPECT_EQ(lefts(*g), (std::vector<double>{40, 0}));  // right edges meet; bounds start at 0
}

TEST_F(MultiLineTextTest, LineBreaksAndBlankLines) {
  MultiLineTextOptions o;
  o.text = "one two\n\n_\nthree";
  o.lineheight = 0;
  auto g = newMultiLineText(o);  // no width: one line per text line
  EXPECT_EQ(texts(*g), (std::vector<std::string>{"one two", " ", "three"}));
  EXPECT_EQ(g->singleLineTexts[2]->y, 40);

  o.width = 40;
  g = newMultiLineText(o);
  EXPECT_EQ(texts(*g), (std::vector<std::string>{"one", "two", " ", "thre", "e"}));

  MultiLineTextOptions plain;
  plain.text = "a long text without width";
  EXPECT_EQ(texts(*newMultiLineText(plain)), std::vector<std::string>{"a long text without width"});
}

TEST_F(MultiLineTextTest, LinesCarryTheirStyle) {
  MultiLineTextOptions o;
  o.text = "x y";
  o.width = 10;
  o.font = "CoopBlack";
  o.fontSize = 33;
  o.color = {1, 0, 0, 1};
  auto g = newMultiLineText(o);
  ASSERT_EQ(g->singleLineTexts.size(), 2u);
  for (auto& l : g->singleLineTexts) {
    EXPECT_EQ(l->font(), "CoopBlack");
    EXPECT_EQ(l->fontSize(), 33);
    EXPECT_EQ(l->fill, (pf::Color{1, 0, 0, 1}));
  }
}

}  // namespace
