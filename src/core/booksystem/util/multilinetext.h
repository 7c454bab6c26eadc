#pragma once
// Text wrapped into one text object per line by measuring: each line breaks at the last blank
// that fits the width (or, with no blank, after the characters that fit), and the lines are
// aligned left, right or centred.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/displayobject.h"

namespace nolu {

// The lines of one text line (no line breaks) within lineLength, by a measure of a string's
// width. Each line loses one leading blank; a line always keeps at least one character, so a
// letter wider than the length cannot stop the wrapping.
std::vector<std::string> wrapLine(const std::string& text, double lineLength,
                                  const std::function<double(const std::string&)>& measure);

struct MultiLineTextOptions {
  std::string text;
  std::optional<double> width;  // none: no wrapping
  double left = 0, top = 0;
  std::string font = "system";
  double fontSize = 14;
  pf::Color color{0, 0, 0, 1};
  std::string align;  // "left", "right", anything else centred
  double lineheight = 10;  // space below the previous line's bottom
};

// The group of lines; its children are the lines in order.
class MultiLineText : public pf::Group {
 public:
  std::vector<std::shared_ptr<pf::Text>> singleLineTexts;
};

// The lines laid out from the top-left corner (left, top): without a width each text line is
// one line (a text without line breaks is a single line).
std::shared_ptr<MultiLineText> newMultiLineText(const MultiLineTextOptions& options, pf::Group* parent = nullptr);

struct LineOptions {
  std::string finalText;
  std::string fontName = "system";
  double finalSize = 14;
  pf::Color color{0, 0, 0, 1};
  std::optional<double> lineLength;
  MultiLineText* group = nullptr;  // receives the lines
  std::string align;
  double spaceBetweenLines = 10;
};

// Wraps one text into lines below the group's last line, each centred on x 0.
void processTextWithoutNewLine(const LineOptions& options);
// The same for every line of a text split at line breaks: empty lines are dropped, a line
// that reads "_" becomes a blank line.
void processTextWithNewLine(const LineOptions& options);

}  // namespace nolu
