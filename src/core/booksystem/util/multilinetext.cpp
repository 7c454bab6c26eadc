/*
 * Lays a string out as a group of text objects, one for each visual line. newMultiLineText fills a
 * LineOptions and hands it to one of two routines, and both append to the same group. Each line's
 * top is taken from the line added before it, so lines must go in from top to bottom. Horizontal
 * places wait until the lines exist and their widths are known; a last pass then moves the block's
 * top-left corner to the group's origin.
 */
#include "core/booksystem/util/multilinetext.h"

#include <algorithm>

#include "platform/scenemanager.h"
#include "platform/text.h"

namespace nolu {

namespace {

// Byte offsets of the code point boundaries of a UTF-8 text, 0 and size() included.
std::vector<std::size_t> boundaries(const std::string& s) {
  std::vector<std::size_t> b;
  // UTF-8 continuation bytes have the top bits 10, so the bytes C3 A9 61 (two characters) give 0,
  // 2, 3.
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) b.push_back(i);
  b.push_back(s.size());
  return b;
}

std::string dropLeadingBlank(const std::string& s) { return !s.empty() && s[0] == ' ' ? s.substr(1) : s; }

std::shared_ptr<pf::Text> makeLine(const LineOptions& o, const std::string& text) {
  pf::TextOptions t;
  t.text = text;
  t.font = o.fontName;
  t.fontSize = o.finalSize;
  auto line = pf::newText(t);
  line->fill = o.color;
  line->anchorY = 0;  // placed by its top
  return line;
}

double nextTop(const MultiLineText& g, double spacing) {
  if (g.singleLineTexts.empty()) return 0;
  const auto& last = g.singleLineTexts.back();
  return last->y + last->height() + spacing;
}

}  // namespace

std::vector<std::string> wrapLine(const std::string& text, double lineLength,
                                  const std::function<double(const std::string&)>& measure) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (true) {
    std::string line = dropLeadingBlank(rest);
    if (measure(line) <= lineLength) {
      lines.push_back(line);
      return lines;
    }
    // The longest prefix that fits, in whole characters (at least one).
    const auto b = boundaries(line);
    // The search relies on a longer prefix never measuring narrower. lo starts at 1 unmeasured, so
    // each pass consumes at least one character and the loop ends.
    std::size_t lo = 1, hi = b.size() - 1;  // counts of characters; hi does not fit
    while (lo + 1 < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (measure(line.substr(0, b[mid])) <= lineLength) lo = mid;
      else hi = mid;
    }
    std::size_t cut = b[lo];
    // Break at the last blank at or before the cut; none: cut inside the word.
    const std::size_t blank = line.rfind(' ', cut);
    std::size_t next = cut;
    // A blank exactly at the cut counts, so a word that just fits stays whole: "hello world" at
    // five characters cuts at 5 and leaves "world". A blank at 0 is passed over, as breaking there
    // would give an empty line.
    if (blank != std::string::npos && blank > 0) {
      cut = blank;
      next = blank + 1;
    }
    lines.push_back(line.substr(0, cut));
    rest = line.substr(next);
    // Text that ended in the blank just broken at gets no extra empty line.
    if (rest.empty()) return lines;
  }
}

void processTextWithoutNewLine(const LineOptions& o) {
  if (!o.group) return;
  std::vector<std::string> parts;
  if (o.lineLength) {
    pf::TextOptions probe;
    probe.font = o.fontName;
    probe.fontSize = o.finalSize;
    // One text object, never put in the group, is reused for measuring; it needs the same font and
    // size as makeLine's lines for the widths to hold.
    auto measurer = pf::newText(probe);
    parts = wrapLine(o.finalText, *o.lineLength, [&](const std::string& s) {
      measurer->setText(s);
      return measurer->width();
    });
  } else {
    parts.push_back(o.finalText);
  }
  for (const auto& p : parts) {
    auto line = makeLine(o, p);
    line->y = nextTop(*o.group, o.spaceBetweenLines);
    o.group->insert(line);
    o.group->singleLineTexts.push_back(line);
  }
}

void processTextWithNewLine(const LineOptions& o) {
  std::size_t start = 0;
  while (start <= o.finalText.size()) {
    std::size_t end = o.finalText.find('\n', start);
    if (end == std::string::npos) end = o.finalText.size();
    std::string piece = o.finalText.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    // "a\n\n_\nb" gives three lines: a, a blank one as tall as a space, and b.
    if (piece == "_" && o.group) {
      auto blank = makeLine(o, " ");
      blank->y = nextTop(*o.group, o.spaceBetweenLines);
      o.group->insert(blank);
      o.group->singleLineTexts.push_back(blank);
    } else if (!piece.empty()) {
      LineOptions one = o;
      one.finalText = piece;
      processTextWithoutNewLine(one);
    }
    start = end + 1;
  }
}

std::shared_ptr<MultiLineText> newMultiLineText(const MultiLineTextOptions& mo, pf::Group* parent) {
  auto g = std::make_shared<MultiLineText>();
  LineOptions o;
  o.finalText = mo.text;
  o.fontName = mo.font;
  o.finalSize = mo.fontSize;
  o.color = mo.color;
  o.lineLength = mo.width;
  o.group = g.get();
  o.align = mo.align;
  o.spaceBetweenLines = mo.lineheight;
  // "_" stands for a blank line only in text with a line break; alone it is drawn as it is.
  if (mo.text.find('\n') != std::string::npos) processTextWithNewLine(o);
  else processTextWithoutNewLine(o);

  // Lines are centred on x 0; "left" and "right" line them up on the first line's edge.
  auto& lines = g->singleLineTexts;
  if (!lines.empty()) {
    // Right-aligned widths 60 and 100 get x 0 and -20, so both end at 30; the leftmost edge is
    // -70, and the shift makes them 70 and 50.
    const double firstW = lines[0]->width();
    double minX = 0, minY = lines[0]->y;
    for (auto& l : lines) {
      const double w = l->width();
      if (mo.align == "left") l->x = -firstW / 2 + w / 2;
      else if (mo.align == "right") l->x = firstW / 2 - w / 2;
      else l->x = 0;
      minX = std::min(minX, l->x - w / 2);
      minY = std::min(minY, l->y);
    }
    for (auto& l : lines) {
      l->x -= minX;
      l->y -= minY;
    }
  }
  g->x = mo.left;
  g->y = mo.top;
  if (parent) parent->insert(g);
  return g;
}

}  // namespace nolu
