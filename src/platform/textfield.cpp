/*
 * Builds an input box from a background, a highlight and a label, and redraws their state through
 * refresh after a change. One shared slot names the field that has the keyboard focus; injected
 * text and keys go there, and edits and focus changes go out as "userInput" events. Listeners may
 * move the focus or drop the field, so state is settled before an event is raised, and the
 * injecting functions hold the field meanwhile.
 */
#include "platform/textfield.h"

#include <cmath>

namespace pf {

namespace {

constexpr double kPadding = 4;

std::weak_ptr<DisplayObject>& focusSlot() {
  // Weak, so having the focus does not keep a field alive.
  static std::weak_ptr<DisplayObject> slot;
  return slot;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string cutUtf8(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte left out. "aé" has 3 bytes: cut at 2, that byte continues the "é",
  // so end drops to 1 and "a" remains.
  std::size_t end = maxBytes;
  // Back to the first byte of the character that would be split.
  while (end > 0 && isContinuation(static_cast<unsigned char>(text[end]))) --end;
  return text.substr(0, end);
}

// No event can be raised from here: raise needs shared_from_this, which works only once a shared
// pointer owns the field.
TextField::TextField(double w, double h) : w_(w), h_(h) {
  back_ = newRect(this, 0, 0, w, h);
  back_->fill = Color{1, 1, 1, 1};
  back_->stroke = Color{0.55f, 0.55f, 0.6f, 1};
  back_->strokeWidth = 2;
  highlight_ = newRect(this, 0, 0, w - 2 * kPadding, h - 2 * kPadding);
  highlight_->fill = Color{0.62f, 0.77f, 1, 1};
  highlight_->isVisible = false;
  TextOptions o;
  o.width = w - 2 * kPadding;
  o.fontSize = h * 0.6;
  o.align = TextAlign::Left;
  o.parent = this;
  label_ = newText(o);
  refresh();
}

Bounds TextField::localBounds() const {
  Bounds b;
  b.xMin = -w_ / 2;
  b.xMax = w_ / 2;
  b.yMin = -h_ / 2;
  b.yMax = h_ / 2;
  b.empty = false;
  return b;
}

// Raises no event, so a listener can correct the text during "editing" without starting another
// round.
void TextField::setText(const std::string& text) {
  text_ = text;
  selected_ = false;
  refresh();
}

void TextField::setPlaceholder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void TextField::setFont(const std::string& font, double size) {
  label_->setFont(font, size);
  refresh();
}

void TextField::setAlign(TextAlign a) {
  label_->setAlign(a);
  refresh();
}

void TextField::setTextColor(Color c) {
  textColor_ = c;
  refresh();
}

void TextField::setMultiLine(bool on) {
  multiLine_ = on;
  // A fixed box keeps the lines at the field's top and cuts what runs past its foot.
  label_->setBoxHeight(on ? h_ - 2 * kPadding : 0);
  refresh();
}

void TextField::selectAll() {
  // An empty text is not selected, which keeps the highlight off the placeholder.
  selected_ = !text_.empty();
  refresh();
}

bool TextField::hasFocus() const { return keyboardFocus() == this; }

void TextField::refresh() {
  const bool showPlaceholder = text_.empty();
  label_->setText(showPlaceholder ? placeholder_ : text_);
  Color c = textColor_;
  if (showPlaceholder) c.a *= 0.45f;
  label_->fill = c;
  highlight_->isVisible = selected_;
}

void TextField::raise(const std::string& phase) {
  Event e;
  e.name = "userInput";
  e.phase = phase;
  e.target = shared_from_this();
  e.fields["text"] = text_;
  dispatchEvent(e);
}

void TextField::type(const std::string& utf8) {
  if (utf8.empty()) return;
  if (selected_) text_.clear();
  selected_ = false;
  text_ += utf8;
  refresh();
  raise("editing");
}

void TextField::backspace() {
  if (selected_) {
    text_.clear();
  } else {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the character's first byte, so a two-byte "é" goes
    // whole.
    std::size_t end = text_.size() - 1;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text_[end]))) --end;
    text_.erase(end);
  }
  selected_ = false;
  refresh();
  raise("editing");
}

void TextField::submit() {
  if (multiLine_) {
    type("\n");
    return;
  }
  auto self = shared_from_this();
  // The focus goes before the event: a listener that focuses the next field then finds no old one
  // to end, and this field raises no "ended".
  if (hasFocus()) focusSlot().reset();
  selected_ = false;
  refresh();
  raise("submitted");
}

void TextField::onDestroy() {
  if (hasFocus()) focusSlot().reset();
  Group::onDestroy();
}

std::shared_ptr<TextField> newTextField(Group* parent, double x, double y, double w, double h) {
  auto f = std::make_shared<TextField>(w, h);
  f->x = x;
  f->y = y;
  if (parent) parent->insert(f);
  // A raw pointer, because the field owns this listener: a shared one would form a cycle and the
  // field would never be freed.
  TextField* raw = f.get();
  f->addEventListener("tap", [raw](Event&) {
    setKeyboardFocus(raw);
    return true;
  });
  return f;
}

TextField* keyboardFocus() {
  auto p = focusSlot().lock();
  // A destroyed field can still be held by someone, so it has to be ruled out apart from an
  // expired pointer.
  if (!p || p->isDestroyed()) return nullptr;
  return static_cast<TextField*>(p.get());
}

void setKeyboardFocus(TextField* field) {
  TextField* old = keyboardFocus();
  if (old == field) return;
  std::shared_ptr<DisplayObject> keepOld = old ? old->shared_from_this() : nullptr;
  // Emptied before "ended" is raised, so that a focus found afterwards must have been given by a
  // listener.
  focusSlot().reset();
  if (old) {
    old->selected_ = false;
    old->refresh();
    old->raise("ended");
  }
  // An "ended" listener may have given the focus elsewhere meanwhile: the latest wish wins.
  if (!field || field->isDestroyed() || keyboardFocus()) return;
  auto keep = field->shared_from_this();
  focusSlot() = keep;
  field->selectAll();
  field->raise("began");
}

bool injectTextInput(const std::string& utf8) {
  TextField* f = keyboardFocus();
  if (!f) return false;
  auto keep = f->shared_from_this();
  f->type(utf8);
  return true;
}

void touchOutsideEdit(double x, double y) {
  TextField* f = keyboardFocus();
  if (!f || !f->isMultiLine()) return;
  const Point p = f->contentToLocal(x, y);
  // The field's origin is its centre: at a width of 200, x from -100 to 100 is inside, edges
  // included.
  if (std::abs(p.x) <= f->width() / 2 && std::abs(p.y) <= f->height() / 2) return;
  auto keep = f->shared_from_this();
  setKeyboardFocus(nullptr);
}

bool injectEditKey(const std::string& key) {
  TextField* f = keyboardFocus();
  if (!f) return false;
  auto keep = f->shared_from_this();
  if (key == "return") f->submit();
  else if (key == "backspace") f->backspace();
  else return false;
  return true;
}

}  // namespace pf
