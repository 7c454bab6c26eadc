/*
 * Pairs a text label with an input field of the same size, of which the field is hidden until the
 * label is tapped. Tapping shows the field and gives it the keyboard; its events are then
 * corrected for length and digits, copied to the label and raised again on the group as
 * "userInput". When the edit ends the field hides and the label remains, so the label is what
 * getText() reads. The default text stands in both at the start and returns when an edit is left
 * blank.
 */
#include "core/booksystem/sceneitems/textfielditem.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/config.h"
#include "core/booksystem/sceneitems/itemtext.h"
#include "util/globalhelpers.h"
#include "util/tablehelper.h"
#include "platform/names.h"

namespace nolu {

namespace {

pf::TextAlign alignOf(const std::string& a) {
  if (a == "center") return pf::TextAlign::Center;
  if (a == "right") return pf::TextAlign::Right;
  return pf::TextAlign::Left;
}

// An empty string counts as blank too. The unsigned char matters: isspace is undefined for
// negative values, which bytes of non-ASCII text can be.
bool blank(const std::string& s) {
  for (unsigned char c : s)
    if (!std::isspace(c)) return false;
  return true;
}

}  // namespace

// The model is tested before the platform. build() passes no model and zero sizes, so there
// Android gives 0.5 and any other platform 1.
double TextFieldItem::deviceScale(const std::string& model, const std::string& platform, double w, double h) {
  if (model.rfind("iPhone", 0) == 0) return 0.5;
  if (model.rfind("iPad", 0) == 0) return 1;
  if (platform == "Android") return w > 5 || h > 5 ? 1 : 0.5;
  return 1;
}

bool TextFieldItem::isNumber(const std::string& text) {
  if (text.empty() || blank(text)) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  // The whole text must be used up: " 12" passes since strtod skips leading spaces, while "12 "
  // and "-" fail.
  if (!end || *end != '\0') return false;
  // Only plain decimals: no hexadecimal, infinity or exponent spellings.
  for (char c : text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == ' ')) return false;
  return true;
}

// Only ASCII letters go, so "12a" becomes "12" but "1-2" stays as it is and is still no number;
// getText() therefore tests again.
std::string TextFieldItem::dropLetters(const std::string& text) {
  std::string out;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) out += c;
  return out;
}

TextFieldItem::TextFieldItem() : SceneItem("textfield") {}

void raiseUserInput(pf::Group& group, const std::shared_ptr<pf::TextField>& field, const pf::Event& edit) {
  pf::Event out;
  out.name = "userInput";
  out.phase = edit.phase;
  out.target = field;
  out.fields = edit.fields;
  // Replaces any text copied from the edit, so listeners get the field's content after the
  // corrections.
  out.fields["text"] = field->text();
  group.dispatchEvent(out);
}

TextFieldItem::~TextFieldItem() { destroy(); }

pf::GroupPtr TextFieldItem::build(const std::string& id, const XmlNodePtr& xml, const std::string&, pf::BaseDir,
                                  SceneItem* parent) {
  beginBuild(id, nullptr, parent);
  // This kind keeps no element.
  const double scale = deviceScale("", gConfig ? gConfig->pPlatform : std::string(), 0, 0);
  std::string font = "Arial", align = "left";
  double w = 100, h = 20, size = 12;
  pf::Color color{0, 0, 0, 1};
  if (xml) {
    if (auto def = xml->child("default")) pWildCard = itemTranslation(*def).value_or("");
    w = numberAttr(*xml, "width", w);
    h = numberAttr(*xml, "height", h);
    size = numberAttr(*xml, "fontsize", size);
    font = xml->attrOr("font", font);
    align = xml->attrOr("align", align);
    const double maxChars = numberAttr(*xml, "maxchars", static_cast<double>(kDefaultMaxChars));
    // A negative number can't be converted to size_t, so it selects the default limit.
    pMaxChars = maxChars >= 0 ? static_cast<std::size_t>(maxChars) : kDefaultMaxChars;
    pIsNumeric = numberAttr(*xml, "numeric", 0) == 1;
    if (auto* c = xml->attr("color")) color = hex2rgb(c).color();
  }
  // On Android a fontsize of 24 becomes 12, for the label and the field alike.
  size *= scale;

  pf::TextOptions o;
  o.text = pWildCard;
  o.font = font;
  o.fontSize = size;
  o.width = w;
  o.height = h;
  o.align = alignOf(align);
  o.parent = pDisplayGroup.get();
  pText = pf::newText(o);
  pText->fill = color;
  pText->name = "label";
  scope.addEventListener(pText, "tap", [this](pf::Event&) {
    onEditText();
    return true;
  });

  pTextField = pf::newTextField(pDisplayGroup.get(), 0, 0, w, h);
  pTextField->name = "textfield";
  pTextField->setFont(font, size);
  pTextField->setAlign(alignOf(align));
  pTextField->setPlaceholder(pWildCard);
  // The same text as pWildCard, by which the start of an edit recognises a field not yet filled
  // in.
  pTextField->setText(pWildCard);
  scope.addEventListener(pTextField, "userInput", [this](pf::Event& e) {
    onChangeTextField(e);
    return true;
  });
  pTextField->isVisible = false;
  return pDisplayGroup;
}

void TextFieldItem::onEditText() {
  if (!pTextField) return;
  pTextField->isVisible = true;
  pf::setKeyboardFocus(pTextField.get());
}

void TextFieldItem::onChangeTextField(pf::Event& event) {
  if (!pTextField || !pText || !pDisplayGroup) return;
  // Listeners of the event raised at the end may destroy this item; these copies keep the field
  // and the group alive until the call returns.
  auto field = pTextField;
  auto group = pDisplayGroup;
  const std::string& phase = event.phase;
  if (phase == pf::phase::began) {
    // The default is cleared so that typing doesn't add to it; text the user entered before is
    // selected instead, ready to be replaced.
    if (field->text() == pWildCard) field->setText("");
    else field->selectAll();
  } else if (phase == pf::phase::editing) {
    // Cut on a character boundary: a limit counted in bytes never leaves half a character.
    if (field->text().size() > pMaxChars) field->setText(pf::cutUtf8(field->text(), pMaxChars));
    if (pIsNumeric && !isNumber(field->text())) field->setText(dropLetters(field->text()));
  } else if (phase == pf::phase::ended || phase == pf::phase::submitted || phase == pf::phase::submited) {
    // The return key ends the edit as losing the focus does.
    if (blank(field->text())) field->setText(pWildCard);
    pText->setText(field->text());
    field->isVisible = false;
    if (pf::keyboardFocus() == field.get()) pf::setKeyboardFocus(nullptr);
  }
  // Runs in every phase, so the label follows the field while the user types.
  pText->setText(field->text());
  raiseUserInput(*group, field, event);
}

void TextFieldItem::setText(const pf::Value& value) {
  std::string text;
  if (value.isNumber()) {
    const double d = value.asNumber();
    // A whole number is shown without decimals, 3.0 as "3". The bound keeps the conversion to long
    // long in range and sends infinities to the general conversion.
    if (std::floor(d) == d && std::abs(d) < 1e15) text = std::to_string(static_cast<long long>(d));
    else text = TableHelper::val_to_str(value);
  } else if (value.isString()) {
    text = value.asString();
  }
  // A value that is neither a number nor a string empties both.
  if (pText) pText->setText(text);
  if (pTextField) pTextField->setText(text);
}

pf::Value TextFieldItem::getText() const {
  const std::string text = pText ? pText->text() : std::string();
  if (!pIsNumeric) return pf::Value(text);
  // A numeric field gives an empty value rather than text when its label is no number.
  if (!isNumber(text)) return pf::Value();
  return pf::Value(std::strtod(text.c_str(), nullptr));
}

void TextFieldItem::destroy() {
  // Done while the field still exists, so that the keyboard focus isn't left on an object about to
  // go.
  if (pTextField && pf::keyboardFocus() == pTextField.get()) pf::setKeyboardFocus(nullptr);
  // Both listeners hold this item's pointer and must be gone before its parts are.
  scope.clear();
  pText.reset();
  pTextField.reset();
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
