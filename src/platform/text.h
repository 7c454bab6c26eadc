#pragma once
// Text objects, their options and their measuring.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/displayobject.h"

namespace pf {

enum class TextAlign { Left, Center, Right };

class Text : public DisplayObject {
 public:
  Text() : DisplayObject(ObjectKind::Text) {}
  void setText(const std::string& t);
  const std::string& text() const { return text_; }
  void setFont(const std::string& font, double size);
  const std::string& font() const { return font_; }
  double fontSize() const { return fontSize_; }
  void setWrapWidth(double w);  // 0: no wrapping
  double wrapWidth() const { return wrapWidth_; }
  void setAlign(TextAlign a);
  TextAlign align() const { return align_; }
  // A box of fixed height (0: the height of the lines): the lines start at its top and what
  // does not fit is cut at its foot, so the object keeps its size whatever the text.
  void setBoxHeight(double h);
  double boxHeight() const { return boxHeight_; }
  double width() const override;
  double height() const override;
  void setWidth(double) override {}
  void setHeight(double) override {}
  std::uint64_t version() const { return version_; }  // bumps on any change of text or style

 private:
  void measure() const;
  std::string text_, font_ = "system";
  double fontSize_ = 24, wrapWidth_ = 0, boxHeight_ = 0;
  TextAlign align_ = TextAlign::Left;
  std::uint64_t version_ = 1;
  mutable std::uint64_t measuredVersion_ = 0;
  mutable double mw_ = 0, mh_ = 0;
};

struct TextOptions {
  std::string text;
  std::string font = "system";
  double fontSize = 24;
  double width = 0;  // wrap width, 0 none
  double height = 0;  // box height, 0: the lines' own
  TextAlign align = TextAlign::Left;
  double x = 0, y = 0;
  Group* parent = nullptr;
};

// Every text made from an options record passes through this hook first (font substitution).
using TextOptionsHook = std::function<void(TextOptions&)>;
void setTextOptionsHook(TextOptionsHook hook);
std::shared_ptr<Text> newText(TextOptions opts);

// Measures text for layout; the drawing layer installs the real one (fonts), the default
// estimates from the font size so headless code still gets sizes.
struct TextMetrics {
  double width = 0, height = 0;
};
using TextMeasurer = std::function<TextMetrics(const Text&)>;
void setTextMeasurer(TextMeasurer m);
const TextMeasurer& textMeasurer();  // the installed one (empty: the estimate)

}  // namespace pf
