/*
 * Keeps one value in two objects, a label and a text field, that hold the same text. A tap shows
 * the field and gives it the keyboard focus; its input events then copy the field's text into the
 * label and are raised again on the widget's group. The getters read the label, so a value asked
 * for during typing is the text typed so far.
 */
#include "core/booksystem/editor/smarttextfield.h"

#include "core/booksystem/editor/fieldtexts.h"
#include "core/booksystem/sceneitems/textfielditem.h"
#include "platform/displayobject.h"
#include "platform/event.h"
#include "platform/names.h"
#include "platform/text.h"
#include "platform/textfield.h"

namespace nolu {

SmartTextField::SmartTextField(std::size_t maxLength, bool numeric, const std::string& value)
    : pIsNumeric(numeric), maxLength_(maxLength) {
  pDisplayGroup = pf::newGroup();
  auto box = pf::newRect(pDisplayGroup.get(), 0, 0, kWidth, kHeight);
  box->fill = {1, 1, 1, 1};
  box->name = "box";
  pf::TextOptions o;
  o.text = value;
  o.fontSize = kFontSize;
  o.width = kWidth - 10;
  o.align = pf::TextAlign::Right;
  o.parent = pDisplayGroup.get();
  pText = pf::newText(o);
  pText->fill = {0, 0, 0, 1};
  pText->name = "label";
  // The box takes the tap as the label does: a short value leaves most of the box bare.
  for (const pf::ObjectPtr& target : {pf::ObjectPtr(box), pf::ObjectPtr(pText)})
    scope_.addEventListener(target, "tap", [this](pf::Event&) {
      onEditText();
      return true;
    });

  pTextField = pf::newTextField(pDisplayGroup.get(), 0, 0, kWidth, kHeight);
  pTextField->name = "textfield";
  pTextField->setFont("system", kFontSize);
  pTextField->setAlign(pf::TextAlign::Right);
  pTextField->setText(value);
  pTextField->isVisible = false;
  scope_.addEventListener(pTextField, "userInput", [this](pf::Event& e) {
    onChangeTextField(e);
    return true;
  });
}

SmartTextField::~SmartTextField() {
  // The focus goes before the listeners do, so that an end of edit caused here can still reach
  // onChangeTextField().
  if (pTextField && pf::keyboardFocus() == pTextField.get()) pf::setKeyboardFocus(nullptr);
  scope_.clear();
}

std::optional<double> SmartTextField::getNumber() const { return fieldNumber(pText ? pText->text() : ""); }

std::optional<std::string> SmartTextField::getValue() const {
  if (!pText) return std::nullopt;
  if (!pIsNumeric) return pText->text();
  if (auto n = getNumber()) return numberText(*n);
  return std::nullopt;
}

std::string SmartTextField::shownText() const { return pText ? pText->text() : std::string(); }

void SmartTextField::setValue(const std::string& value) {
  if (!fieldNumber(value)) return;
  pText->setText(value);
  pTextField->setText(value);
}

void SmartTextField::onEditText() {
  pTextField->isVisible = true;
  pf::setKeyboardFocus(pTextField.get());
}

void SmartTextField::onChangeTextField(pf::Event& event) {
  // Held by copy: if a listener called from raiseUserInput() drops the widget, the field and the
  // group still last until that call returns.
  auto field = pTextField;
  auto group = pDisplayGroup;
  const std::string& phase = event.phase;
  if (phase == pf::phase::editing) {
    const std::string kept = editFieldText(field->text(), maxLength_, pIsNumeric);
    if (kept != field->text()) field->setText(kept);
  } else if (phase == pf::phase::ended || phase == pf::phase::submitted) {
    // Return ends the edit as losing the focus does.
    field->isVisible = false;
    // The focus is dropped only while this field still has it, as after Return. When the edit
    // ended because another field took the focus, that field must keep it.
    if (pf::keyboardFocus() == field.get()) pf::setKeyboardFocus(nullptr);
  }
  pText->setText(field->text());
  raiseUserInput(*group, field, event);
}

}  // namespace nolu
