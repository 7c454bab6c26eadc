/*
 * Setters record a text's content and style and bump its version; measuring waits until a width or
 * height is asked for, and the result is kept until the version moves again. Sizes come from the
 * installed measurer, or else from an estimate by character count and font size. Building a text
 * from options runs the hook first, so the object is made from whatever the hook left in them.
 */
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pf {

namespace {

TextOptionsHook g_textHook;
TextMeasurer g_measurer;

}  // namespace

// ---------------------------------------------------------------- Text

void Text::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  ++version_;
}

void Text::setFont(const std::string& font, double size) {
  font_ = font;
  // A size of zero or less keeps the current one, so the font can be changed alone.
  if (size > 0) fontSize_ = size;
  ++version_;
}

void Text::setWrapWidth(double w) {
  wrapWidth_ = std::max(0.0, w);
  ++version_;
}

void Text::setAlign(TextAlign a) {
  align_ = a;
  ++version_;
}

void Text::setBoxHeight(double h) {
  // NaN and infinity become 0, which leaves the height to the lines.
  boxHeight_ = std::isfinite(h) ? std::max(0.0, h) : 0;
  ++version_;
}

double Text::width() const {
  measure();
  return mw_;
}

double Text::height() const {
  measure();
  return mh_;
}

namespace {

std::size_t utf8Length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

TextMetrics estimateText(const Text& t) {
  const double charW = 0.55 * t.fontSize();
  std::vector<std::string> lines;
  std::string cur;
  auto flush = [&] { lines.push_back(cur); cur.clear(); };
  std::size_t start = 0;
  const std::string& s = t.text();
  while (true) {
    std::size_t nl = s.find('\n', start);
    std::string para = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (t.wrapWidth() <= 0) {
      lines.push_back(para);
    } else {
      // Greedy word wrap.
      std::size_t p = 0;
      cur.clear();
      bool any = false;
      while (p <= para.size()) {
        std::size_t sp = para.find(' ', p);
        std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
        std::string trial = cur.empty() ? word : cur + " " + word;
        // At font size 20 a character counts as 11 wide: with a wrap width of 60, "hello" (55)
        // fits, but "hello you" (99) breaks before "you". The empty test gives an overlong word
        // its own line without a blank one before it.
        if (!cur.empty() && utf8Length(trial) * charW > t.wrapWidth()) {
          flush();
          cur = word;
        } else {
          cur = trial;
        }
        any = true;
        if (sp == std::string::npos) break;
        p = sp + 1;
      }
      // An empty paragraph flushes one empty line, so blank lines keep their height.
      if (any) flush();
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  double w = 0;
  for (auto& l : lines) w = std::max(w, utf8Length(l) * charW);
  if (t.wrapWidth() > 0) w = t.wrapWidth();
  return {w, static_cast<double>(lines.size()) * 1.2 * t.fontSize()};
}

}  // namespace

void Text::measure() const {
  // The version starts at 1 and the measured one at 0, so the first call measures.
  if (measuredVersion_ == version_) return;
  TextMetrics m = g_measurer ? g_measurer(*this) : estimateText(*this);
  mw_ = m.width;
  mh_ = boxHeight_ > 0 ? boxHeight_ : m.height;
  measuredVersion_ = version_;
}

void setTextOptionsHook(TextOptionsHook hook) { g_textHook = std::move(hook); }
void setTextMeasurer(TextMeasurer m) { g_measurer = std::move(m); }
const TextMeasurer& textMeasurer() { return g_measurer; }

std::shared_ptr<Text> newText(TextOptions opts) {
  if (g_textHook) g_textHook(opts);
  auto t = std::make_shared<Text>();
  t->setFont(opts.font, opts.fontSize);
  t->setText(opts.text);
  t->setWrapWidth(opts.width);
  t->setBoxHeight(opts.height);
  t->setAlign(opts.align);
  t->x = opts.x;
  t->y = opts.y;
  if (opts.parent) opts.parent->insert(t);
  return t;
}

}  // namespace pf
