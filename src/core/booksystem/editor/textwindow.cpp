/*
 * Edits the texts, font, size, stroke, shadow and colours of the selected text item straight in
 * its XML element. build() loads the layout and connects the fields; selectItem() then fills them
 * from the element and makes one tab per translation. A finished edit goes into the element or the
 * selected tab's translation, and the item is updated to show it. The handlers share pSelectedItem
 * and pSelectedTab, which counts from 1 and is 0 for none, so a pending edit has to end before
 * either changes.
 */
#include "core/booksystem/editor/textwindow.h"

#include <cmath>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/editor/colorpicker.h"
#include "core/booksystem/editor/dropdown.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/sceneitems/foldabletext.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/sceneitems/textfielditem.h"
#include "platform/backdrop.h"
#include "platform/displayobject.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/names.h"
#include "platform/text.h"
#include "platform/textfield.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {

const pf::Color kClear{1, 1, 1, 0};
const pf::Color kBlack{0, 0, 0, 1};
const pf::Color kWhite{1, 1, 1, 1};

// Two spellings of the submit phase are accepted besides ended, so an event carrying either one
// finishes the edit.
bool endsEdit(const std::string& phase) {
  return phase == pf::phase::ended || phase == pf::phase::submitted || phase == pf::phase::submited;
}

std::shared_ptr<pf::Text> newLabel(pf::Group* parent, const std::string& text, const std::string& font, double size,
                                   double width, pf::TextAlign align, double x, double y) {
  pf::TextOptions o;
  o.text = text;
  o.font = font;
  o.fontSize = size;
  o.width = width;
  o.align = align;
  o.x = x;
  o.y = y;
  o.parent = parent;
  return pf::newText(o);
}

// A square that shows a colour, or nothing (transparent) while it has none, and takes taps.
std::shared_ptr<pf::Rect> newColorSquare(pf::Group* parent, double x, double y, const char* name) {
  auto r = pf::newRect(parent, x, y, 15, 15);
  r->name = name;
  r->fill = kClear;
  r->stroke = kBlack;
  r->strokeWidth = 1;
  r->isHitTestable = true;
  return r;
}

pf::Color colorOf(const Rgb& c) { return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1}; }

}  // namespace

TextWindow::TextWindow(EditorHost* host) : EditorWindow(host) {}

TextWindow::~TextWindow() { destroy(); }

// An entry is null when the layout has no text field under its id, so the loops over this list
// test each one.
std::vector<TextFieldItem*> TextWindow::fields() const {
  return {pFontTextField,  pFontSizeTextField,       pWidthTextField,      pHeightTextField,
          pStrokeTextField, pShadowDistanceTextField, pShadowAngleTextField};
}

void TextWindow::build() {
  auto doc = XmlParser().loadFile(kLayout);
  XmlNodePtr layerEl;
  if (doc) {
    layerEl = doc->child("layer");
    // The layer may stand directly under the loaded root or inside a scene element; the direct one
    // wins.
    if (!layerEl)
      if (auto scene = doc->child("scene")) layerEl = scene->child("layer");
  }
  pSceneLayer = std::make_unique<SceneLayer>();
  if (layerEl) {
    pDisplayGroup = pSceneLayer->build(layerEl, "", nullptr, kResources);
  } else {
    // The window still stands, as its cover alone: nothing can be edited without its fields.
    pf::print(std::string("[Text window] - Error: the layout ") + kLayout + " is missing or holds no layer");
    pDisplayGroup = pf::newGroup();
  }
  pDisplayGroup->name = "textwindow";
  pDisplayGroup->x = kX;
  pDisplayGroup->y = kY;
  pf::Group* g = pDisplayGroup.get();
  // The cover is made this wide. The built layer's own width is used when it is positive, and
  // kWidth stands in when the layout is missing or measures nothing.
  const double w = layerEl && pDisplayGroup->width() > 0 ? pDisplayGroup->width() : kWidth;

  if (layerEl) {
    // The label over its white box, the text box over both while typing.
    auto box = pf::newRect(g, 192, 94, 360, 107);
    box->name = "textareabox";
    box->fill = kWhite;
    box->stroke = {0.55f, 0.55f, 0.6f, 1};
    box->strokeWidth = 1;
    pFakeTextArea = newLabel(g, "", "Verdana", 11, 352, pf::TextAlign::Left, 192, 94);
    pFakeTextArea->setBoxHeight(99);
    pFakeTextArea->name = "textarea";
    pFakeTextArea->fill = kBlack;
    scope.addEventListener(box, "tap", [this](pf::Event&) {
      onEditTextArea();
      return true;
    });
    pTextArea = pf::newTextField(g, 192, 94, 360, 107);
    pTextArea->name = "textbox";
    pTextArea->setMultiLine(true);
    pTextArea->setFont("Verdana", 11);
    pTextArea->isVisible = false;
    scope.addEventListener(pTextArea, "userInput", [this](pf::Event& e) {
      onEditText(e);
      return true;
    });

    pAlignDropDown = std::make_unique<DropDown>(g, std::vector<std::string>{"left", "center", "right"}, 1, false, 73, 16);
    pAlignDropDown->pDisplayGroup->name = "aligndropdown";
    pAlignDropDown->pDisplayGroup->x = 275;
    pAlignDropDown->pDisplayGroup->y = 193;

    pColorRectangle = newColorSquare(g, 54, 226, "colorsquare");
    scope.addEventListener(pColorRectangle, "tap", [this](pf::Event&) {
      onChangeColor();
      return true;
    });
    pStrokeColorRectangle = newColorSquare(g, 124, 226, "strokecolorsquare");
    scope.addEventListener(pStrokeColorRectangle, "tap", [this](pf::Event&) {
      onChangeStrokeColor();
      return true;
    });

    // Each pair is a field's id in the layout and the XML attribute it edits. The order must match
    // slots below, because one index walks both arrays: a pair moved here alone would put a field
    // under the wrong member.
    const std::pair<const char*, const char*> wiring[] = {
        {"fontname", "font"},           {"fontsizetextfield", "fontsize"},
        {"widthtextfield", "width"},    {"heighttextfield", "height"},
        {"stroketextfield", "stroke"},  {"shadowdistancetextfield", "shadowdistance"},
        {"shadowangletextfield", "shadowangle"}};
    TextFieldItem** slots[] = {&pFontTextField,  &pFontSizeTextField,       &pWidthTextField,      &pHeightTextField,
                               &pStrokeTextField, &pShadowDistanceTextField, &pShadowAngleTextField};
    for (std::size_t i = 0; i < std::size(wiring); ++i) {
      auto* field = dynamic_cast<TextFieldItem*>(pSceneLayer->getItemById(wiring[i].first));
      *slots[i] = field;
      if (!field || !field->pDisplayGroup) {
        pf::print(std::string("[Text window] - Error: no text field ") + wiring[i].first + " in the layout");
        continue;
      }
      // A white box behind each field, so that it reads as a place to type.
      const double fw = field->pTextField ? field->pTextField->width() : 40;
      const double fh = field->pTextField ? field->pTextField->height() : 16;
      auto back = pf::newRect(nullptr, field->pDisplayGroup->x, field->pDisplayGroup->y, fw + 4, fh + 2);
      back->fill = kWhite;
      back->stroke = {0.55f, 0.55f, 0.6f, 1};
      back->strokeWidth = 1;
      // The box takes the field's own place in the group, which moves the field one step forward,
      // so the box lies just behind it. Adding the box at the end would cover the field. A
      // negative index is raised to 0, the very back.
      g->insertAt(static_cast<std::size_t>(std::max(0, g->indexOf(field->pDisplayGroup.get()))), back);
      const std::string attribute = wiring[i].second;
      scope.addEventListener(field->pDisplayGroup, "userInput", [this, attribute](pf::Event& e) {
        onTextFieldInput(e, attribute);
        return true;
      });
    }
  }

  // Added after the fields, so that it lies over them and keeps touches from them while no text is
  // selected. Tabs are added later still, above it; selectItem() therefore has resetWindow()
  // remove them before it shows the cover.
  pNoItemsGroup = pf::newGroup(g);
  pNoItemsGroup->name = "notextitem";
  auto shade = pf::newRect(pNoItemsGroup.get(), w / 2, 129, w, 230);
  shade->fill = {0, 0, 0, 0.8f};
  auto message = newLabel(pNoItemsGroup.get(), kNoItem, "Verdana-Bold", 18, w - 40, pf::TextAlign::Center, w / 2, 99);
  message->fill = kWhite;
  pf::swallowTouches(scope, shade);

  // The window moves by any touch that reaches it, and nothing behind it hears its taps.
  dragByBackground(pDisplayGroup);
  resetWindow();
}

// Clears what the window shows, not what it edits: pSelectedItem and pXMLTranslations stay as they
// are, and selectItem() resets them itself.
void TextWindow::resetWindow() {
  for (auto& tab : pTabs)
    if (tab.group) tab.group->removeSelf();
  pTabs.clear();
  pSelectedTab = 0;
  if (pColorRectangle) pColorRectangle->fill = kClear;
  if (pStrokeColorRectangle) pStrokeColorRectangle->fill = kClear;
  for (auto* f : fields())
    if (f) f->setText(pf::Value(std::string("-")));
  if (pFakeTextArea) pFakeTextArea->setText("");
  if (pTextArea) {
    // pSelectedTab is already 0 here, so an end of edit caused by dropping the focus stores
    // nothing in a translation. Callers that want the typed text kept call endEditing() first.
    if (pf::keyboardFocus() == pTextArea.get()) pf::setKeyboardFocus(nullptr);
    pTextArea->setText("");
    pTextArea->isVisible = false;
  }
}

// A foldable text keeps its attributes and translations on its paragraph child, a simple text on
// the item's own element. Reads and writes both go through here, so they meet the same element.
// The result is null with no item selected or no paragraph, and callers must test for it.
XmlNodePtr TextWindow::textElement() const {
  if (!pSelectedItem || !pSelectedItem->pItemXML) return nullptr;
  if (dynamic_cast<FoldableText*>(pSelectedItem)) return pSelectedItem->pItemXML->child("paragraph");
  return pSelectedItem->pItemXML;
}

// The colour the picker starts from when the item has no colour attribute.
pf::Color TextWindow::defaultColor() const {
  if (dynamic_cast<FoldableText*>(pSelectedItem)) return FoldableText::kDefaultInk;
  return kWhite;
}

// Drops the focus only when one of this window's own fields has it, so typing in another window
// goes on undisturbed.
void TextWindow::endEditing() {
  pf::TextField* focused = pf::keyboardFocus();
  if (!focused) return;
  bool mine = focused == pTextArea.get();
  for (auto* f : fields())
    if (f && f->pTextField.get() == focused) mine = true;
  // Ending the edit writes it into the item still selected.
  if (mine) pf::setKeyboardFocus(nullptr);
}

// Only hiding needs work: the end of the edit also hides the text box, through onEditText(). On
// showing there is nothing to bring back, since the box appears again at the next tap.
void TextWindow::toggleTextFields(bool visible) {
  if (!visible) endEditing();
}

void TextWindow::selectItem(SceneItem* item) {
  if (!pDisplayGroup) return;
  // The order matters. A pending edit is written to the old item and its selected tab, so both
  // must still be set; after resetWindow() the tab is 0 and the typed text would be lost.
  endEditing();
  resetWindow();
  pSelectedItem = nullptr;
  pXMLTranslations.clear();
  const bool textKind = dynamic_cast<SimpleTextItem*>(item) || dynamic_cast<FoldableText*>(item);
  // Without pFakeTextArea the layout was not found and the fields used below do not exist, so the
  // cover stays up even for a text item.
  if (!textKind || !pFakeTextArea) {
    pNoItemsGroup->isVisible = true;
    return;
  }
  pSelectedItem = item;
  XmlNodePtr el = textElement();
  if (!el) {
    pf::print("[Text window] - A foldable text without a paragraph: nothing to edit");
    pSelectedItem = nullptr;
    pNoItemsGroup->isVisible = true;
    return;
  }
  pNoItemsGroup->isVisible = false;
  pXMLTranslations = el->childList("translation");
  createTabs();

  // The defaults are only shown. An absent attribute stays absent until its own field is edited.
  auto text = [&](const char* name, const char* def) { return pf::Value(el->attrOr(name, def)); };
  pFontTextField->setText(text("font", "Arial"));
  pFontSizeTextField->setText(text("fontsize", "12"));
  pWidthTextField->setText(text("width", "0"));
  pHeightTextField->setText(text("height", "0"));
  pStrokeTextField->setText(text("stroke", "0"));
  // Distance and angle count only while shadow is 1: an element with shadow 0 and shadowangle 45
  // shows 0 in both fields.
  const bool shadow = readNumber(el->attr("shadow")) == 1.0;
  pShadowDistanceTextField->setText(shadow ? text("shadowdistance", "0") : pf::Value(std::string("0")));
  pShadowAngleTextField->setText(shadow ? text("shadowangle", "0") : pf::Value(std::string("0")));
  pStrokeColorRectangle->fill = hex2rgb(el->attr("strokecolor")).color();
  pColorRectangle->fill = hex2rgb(el->attr("color")).color();

  // The language last selected carries over from item to item: after work on a tab "fr", the next
  // item opens on its own "fr" tab if it has one, otherwise on its first. With no translations,
  // selectTab(1) returns at its range check.
  if (auto id = getTabIdFromLanguage(pLastSelectedLanguage)) selectTab(*id);
  else selectTab(1);
}

void TextWindow::createTabs() {
  if (pXMLTranslations.empty()) {
    pf::print("No translations available");
    return;
  }
  // Tab numbers start at 1, so translation 0 gets tab 1.
  for (std::size_t i = 0; i < pXMLTranslations.size(); ++i) createTab(pXMLTranslations[i], static_cast<int>(i) + 1);
}

void TextWindow::createTab(const XmlNodePtr& translation, int index) {
  Tab tab;
  tab.pXMLTranslation = translation;
  tab.pLanguage = translation->attrOr("lang");
  tab.group = pf::newGroup(pDisplayGroup.get());
  tab.group->name = "tab" + tab.pLanguage;
  // Tabs are 45 wide and stand edge to edge from 33: tab 1 at 33, tab 2 at 78, tab 3 at 123.
  tab.group->x = 33 + 45.0 * (index - 1);
  tab.group->y = 31;
  tab.pUnselected = pf::newImage(tab.group.get(), "resource/editor/unselectedtab.png", pf::BaseDir::Resource, 45, 18);
  tab.pSelected = pf::newImage(tab.group.get(), "resource/editor/tabselected.png", pf::BaseDir::Resource, 45, 18);
  if (tab.pSelected) tab.pSelected->isVisible = false;
  tab.pText = newLabel(tab.group.get(), tab.pLanguage, "Verdana", 11, 45, pf::TextAlign::Center, 0, 0);
  tab.pText->alpha = 0.8;
  tab.pText->fill = {0.8f, 0.8f, 0.8f, 1};
  // Something to tap even when a picture is missing.
  auto area = pf::newRect(tab.group.get(), 0, 0, 45, 18);
  area->fill = kClear;
  area->isHitTestable = true;
  // The listener keeps the number, not a reference to the Tab: the local is moved into pTabs
  // below, and that vector may reallocate as it grows and is emptied by resetWindow().
  scope.addEventListener(tab.group, "tap", [this, index](pf::Event&) {
    selectTab(index);
    return true;
  });
  pTabs.push_back(std::move(tab));
}

// Gives the number that selectTab() takes. If two translations share a language the first one is
// found, and the other is reached only by a tap.
std::optional<int> TextWindow::getTabIdFromLanguage(const std::string& language) const {
  for (std::size_t i = 0; i < pTabs.size(); ++i)
    if (pTabs[i].pLanguage == language) return static_cast<int>(i) + 1;
  return std::nullopt;
}

// Changes the text of the item on the scene. Storing it in the translation is a separate step,
// done by onEditText() when the edit ends.
void TextWindow::showText(const std::string& text) {
  if (auto* s = dynamic_cast<SimpleTextItem*>(pSelectedItem)) s->changeText(text);
  else if (auto* f = dynamic_cast<FoldableText*>(pSelectedItem)) f->changeText(text);
}

void TextWindow::selectTab(int index) {
  // Tab numbers run from 1 to the size of pTabs; 0 and anything beyond the end leave the window as
  // it is.
  if (index < 1 || index > static_cast<int>(pTabs.size())) return;
  Tab& tab = pTabs[static_cast<std::size_t>(index - 1)];
  const std::string text = tab.pXMLTranslation->valueOr("");
  pFakeTextArea->setText(text);
  pTextArea->setText(text);
  showText(text);
  // All tabs are dimmed first and the chosen one lit afterwards, so exactly one is lit whichever
  // was before. The pictures are tested because an image may be missing; the label is there in any
  // case.
  for (auto& t : pTabs) {
    if (t.pSelected) t.pSelected->isVisible = false;
    if (t.pUnselected) t.pUnselected->isVisible = true;
    t.pText->fill = {0.8f, 0.8f, 0.8f, 1};
  }
  if (tab.pSelected) tab.pSelected->isVisible = true;
  if (tab.pUnselected) tab.pUnselected->isVisible = false;
  tab.pText->fill = kWhite;
  pLastSelectedLanguage = tab.pLanguage;
  pSelectedTab = index;
}

void TextWindow::onEditTextArea() {
  if (!pSelectedItem || !pTextArea) return;
  pTextArea->isVisible = true;
  pf::setKeyboardFocus(pTextArea.get());
}

// While typing goes on, only the item on the scene follows the text. The translation keeps its old
// value until the edit ends; then the label under the text box is brought up to date, the box is
// hidden and the text is stored.
void TextWindow::onEditText(pf::Event& event) {
  if (!pTextArea) return;
  if (event.phase == pf::phase::began) {
    // A text box puts the caret after the text: typing adds to it.
    pTextArea->setText(pTextArea->text());
    return;
  }
  if (event.phase == pf::phase::editing) {
    showText(pTextArea->text());
    return;
  }
  if (!endsEdit(event.phase)) return;
  const std::string text = pTextArea->text();
  pFakeTextArea->setText(text);
  pTextArea->isVisible = false;
  if (pSelectedTab > 0 && pSelectedItem) {
    pTabs[static_cast<std::size_t>(pSelectedTab - 1)].pXMLTranslation->setValue(text);
    showText(text);
  }
}

// No value removes the attribute, while an empty string is stored as an attribute with empty text.
// Nothing is redrawn here: callers do that once after their last write, as a shadow edit changes
// two attributes.
void TextWindow::modifyXML(const std::string& name, const std::optional<std::string>& value) {
  XmlNodePtr el = textElement();
  if (!el) return;
  if (!value) {
    el->removeProperty(name);
    return;
  }
  el->addProperty(name, *value);
}

void TextWindow::redrawItem() {
  if (auto* s = dynamic_cast<SimpleTextItem*>(pSelectedItem)) s->rebuild();
  else if (auto* f = dynamic_cast<FoldableText*>(pSelectedItem)) f->rebuild();
  // The rebuilt item reads the app's language; it goes on showing the tab being edited.
  if (pSelectedTab > 0) showText(pTabs[static_cast<std::size_t>(pSelectedTab - 1)].pXMLTranslation->valueOr(""));
}

// Keystrokes are ignored and only the end of an edit is written, so the item is rebuilt once per
// edit and not for each half-typed number.
void TextWindow::onTextFieldInput(pf::Event& event, const std::string& attribute) {
  if (!endsEdit(event.phase) || !pSelectedItem) return;
  const std::string text = event.field("text").asString();
  const std::optional<double> n = readNumber(text);
  // The test for no number comes first, since *n may be read only when n holds a value.
  const bool zeroOrNone = !n || *n == 0;
  if (attribute == "shadowdistance") {
    // The distance also switches the shadow. Typing 5 writes shadow 1 and shadowdistance 5; typing
    // 0, or text that is not a number, writes shadow 0 and removes shadowdistance.
    if (zeroOrNone) {
      modifyXML("shadow", "0");
      modifyXML("shadowdistance", std::nullopt);
    } else {
      modifyXML("shadow", "1");
      modifyXML("shadowdistance", text);
    }
  } else if (attribute == "stroke") {
    // Unlike the shadow distance, the stroke attribute stays in the element when switched off,
    // with the value 0.
    modifyXML("stroke", zeroOrNone ? std::string("0") : text);
  } else {
    modifyXML(attribute, text);
  }
  redrawItem();
}

// Serves both colours: change is the member that stores the picked one. The picker starts from the
// attribute if the element has it, otherwise from itemDefault.
void TextWindow::pickColor(const char* attribute, pf::Color itemDefault,
                           void (TextWindow::*change)(double, double, double, double)) {
  XmlNodePtr el = textElement();
  if (!el) return;
  endEditing();  // the picker covers the fields
  // Remembered from before the picker opens, because the callback needs it to tell a picked colour
  // from an untouched default. An item without the attribute whose picker returns the starting r,
  // g and b gets nothing written.
  const bool present = el->hasAttr(attribute);
  double r = itemDefault.r, g = itemDefault.g, b = itemDefault.b;
  if (present) {
    const Rgb c = hex2rgb(el->attr(attribute));
    r = c.r, g = c.g, b = c.b;
  }
  // Tells destroy() that the picker on screen was opened from here; the callback clears it.
  pickerOpen_ = true;
  ColorPicker::show(scope.guard([this, present, r, g, b, change](double nr, double ng, double nb, double na) {
                      pickerOpen_ = false;
                      // An absent colour stays absent (the item's own default) unless it was changed.
                      if (!present && nr == r && ng == g && nb == b) return;
                      (this->*change)(nr, ng, nb, na);
                    }),
                    r, g, b, 1);
}

void TextWindow::onChangeColor() { pickColor("color", defaultColor(), &TextWindow::changeColor); }

void TextWindow::onChangeStrokeColor() { pickColor("strokecolor", kBlack, &TextWindow::changeStrokeColor); }

void TextWindow::writeColor(const char* attribute, std::shared_ptr<pf::Rect>& square, double r, double g, double b) {
  // Tested again because the selection may have changed while the picker was open.
  if (!textElement()) return;
  const std::string hex = rgb2hex(r, g, b);
  modifyXML(attribute, hex);
  // The fill is read back from the hex text, so the square shows the colour as it was stored, with
  // the rounding of that form.
  if (square) square->fill = colorOf(hex2rgb(hex));
  redrawItem();
}

// The picker's alpha is dropped here and in changeStrokeColor(): only red, green and blue are
// stored.
void TextWindow::changeColor(double r, double g, double b, double) { writeColor("color", pColorRectangle, r, g, b); }

void TextWindow::changeStrokeColor(double r, double g, double b, double) {
  writeColor("strokecolor", pStrokeColorRectangle, r, g, b);
}

void TextWindow::destroy() {
  // Nothing more is written: the items may be gone already when the scene ends.
  scope.clear();
  pSelectedItem = nullptr;
  // With the listeners gone and no item selected, this only gives up the focus. Text still being
  // typed is not stored, so an owner that wants it kept must end the edit before calling
  // destroy().
  endEditing();
  // The picker lies over every screen: it goes with the window that opened it.
  if (pickerOpen_ && ColorPicker::open()) ColorPicker::dismiss();
  pickerOpen_ = false;
}

}  // namespace nolu
