#pragma once
// A text field, the platform's own input box: one line, or several in its multi-line mode. Typing goes to the field that holds the
// keyboard focus: the window host feeds it the system's text input and editing keys, the
// scripted runner its "type" and "key" lines. The field tells its owner what happens through
// "userInput" events with these phases:
//   "began"     it took the keyboard focus (its text is then selected: typing replaces it)
//   "editing"   its text changed
//   "submitted" the return key was pressed; the field gives up the focus without an "ended"
//               (a multi-line field takes the key as a line break instead, an "editing")
//   "ended"     it lost the focus otherwise (another field took it, or it was released)
// Listeners may change the text (setText) or the focus during any of them.
#include <memory>
#include <string>

#include "platform/displayobject.h"
#include "platform/text.h"

namespace pf {

class TextField : public Group {
 public:
  TextField(double w, double h);
  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  void setPlaceholder(const std::string& text);
  const std::string& placeholder() const { return placeholder_; }
  void setFont(const std::string& font, double size);
  void setAlign(TextAlign a);
  void setTextColor(Color c);
  // Multi-line: the text wraps within the field and starts at its top, the return key makes
  // a line break, and only losing the focus ends the edit.
  void setMultiLine(bool on);
  bool isMultiLine() const { return multiLine_; }
  // The whole text is selected: what is typed next replaces it.
  bool isSelected() const { return selected_; }
  void selectAll();
  bool hasFocus() const;
  double width() const override { return w_; }
  double height() const override { return h_; }
  Bounds localBounds() const override;

  // Typing into the field as the user does it: raises "editing" when the text changes.
  void type(const std::string& utf8);
  void backspace();
  // The return key: ends a one-line edit ("submitted"); a line break in a multi-line field.
  void submit();

 protected:
  void onDestroy() override;

 private:
  friend void setKeyboardFocus(TextField*);
  void raise(const std::string& phase);
  void refresh();
  double w_, h_;
  std::string text_, placeholder_;
  bool selected_ = false;
  bool multiLine_ = false;
  std::shared_ptr<Rect> back_, highlight_;
  std::shared_ptr<Text> label_;
  Color textColor_{0, 0, 0, 1};
};

std::shared_ptr<TextField> newTextField(Group* parent, double x, double y, double w, double h);

// The field typing goes to, or none. Giving it to another field ends the edit of the one that
// had it ("ended"), then begins the new one's ("began"); null just ends the current edit.
void setKeyboardFocus(TextField* field);
TextField* keyboardFocus();
// Text typed on the keyboard, into the focused field; false when no field has the focus.
bool injectTextInput(const std::string& utf8);
// A finger going down at that content point: a multi-line field being edited elsewhere ends its
// edit, as a native text box does when the user touches outside it (one-line fields keep it
// until return or another field). The engine calls it for every new touch.
void touchOutsideEdit(double x, double y);
// An editing key on the focused field: "return" or "backspace"; false when nothing took it.
bool injectEditKey(const std::string& key);

// The longest start of a UTF-8 text that fits in maxBytes without splitting a character.
std::string cutUtf8(const std::string& text, std::size_t maxBytes);

}  // namespace pf
