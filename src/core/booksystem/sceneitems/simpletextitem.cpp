/*
 * Builds one text block as a stack of text objects: the shadow at the bottom, then the outline
 * copies, then the text itself. All are made from the same pOptions, which is what makes them wrap
 * alike, so pOptions has to be filled before any is created. Attributes are read into fields that
 * outlast a build, and later changes go through those fields to the drawn objects.
 */
#include "core/booksystem/sceneitems/simpletextitem.h"

#include <cmath>
#include <numbers>

#include "core/booksystem/sceneitems/itemtext.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {

pf::TextAlign alignOf(const std::string& a) {
  if (a == "left") return pf::TextAlign::Left;
  if (a == "right") return pf::TextAlign::Right;
  return pf::TextAlign::Center;
}

pf::Color colorOf(const std::array<double, 3>& c) {
  return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1.f};
}

}  // namespace

SimpleTextItem::SimpleTextItem() : SceneItem("simpletext") {}

SimpleTextItem::~SimpleTextItem() { destroy(); }

// An attribute that is missing, or a number that can't be read, mostly leaves its field as it was,
// so a value from an earlier build carries over. The stroke and its colour are the exceptions and
// fall back to their defaults.
void SimpleTextItem::readAttributes(const XmlNode& el) {
  if (auto* v = el.attr("align")) pAlign = *v;
  if (auto n = readNumber(el.attr("fontsize"))) pFontSize = *n;
  if (auto* v = el.attr("font")) pFont = *v;
  if (auto* v = el.attr("color")) {
    const Rgb c = hex2rgb(v);
    pColor = {c.r, c.g, c.b};
  }
  if (auto n = readNumber(el.attr("width"))) pWidth = *n;
  if (auto* v = el.attr("shadow")) pShadow = readNumber(v) == 1.0 ? 1 : 0;
  if (auto n = readNumber(el.attr("shadowdistance"))) pShadowDistance = *n;
  if (auto n = readNumber(el.attr("shadowangle"))) pShadowAngle = *n;
  // The outline follows the element as it is now: no number, or 0, means none.
  pStroke = readNumber(el.attr("stroke")).value_or(0);
  if (auto* v = el.attr("strokecolor")) strokeColor = hex2rgb(v).color();
  else strokeColor = {0, 0, 0, 1};
  if (auto* v = el.attr("verticalalign")) pVerticalAlign = *v;
  // Kept as the space beyond the font size, so fontsize must be read first: a lineheight of 30 at
  // size 24 gives 6.
  if (auto n = readNumber(el.attr("lineheight"))) pLineHeight = *n - pFontSize;
  if (auto n = readNumber(el.attr("rotation"))) pRotation = *n;
}

std::shared_ptr<pf::Text> SimpleTextItem::makeText() const { return pf::newText(pOptions); }

pf::GroupPtr SimpleTextItem::build(const std::string& id, const XmlNodePtr& xml, const std::string&, pf::BaseDir,
                                   SceneItem* parent) {
  pId = id;
  pItemXML = xml;
  if (parent) pParentItem = parent;
  // An existing group is kept, which is how rebuild() preserves it.
  if (!pDisplayGroup) pDisplayGroup = pf::newGroup();
  pDisplayGroup->anchorChildren = true;
  if (xml) readAttributes(*xml);
  std::optional<std::string> text;
  if (xml) text = itemTranslation(*xml);
  // Without an element or a translation the block shows "0".
  pTextAsString = text.value_or("0");

  pOptions = {};
  pOptions.text = pTextAsString;
  pOptions.width = pWidth;
  pOptions.font = pFont;
  pOptions.fontSize = pFontSize;
  pOptions.align = alignOf(pAlign);
  pMultiLineText = makeText();
  pMultiLineText->fill = colorOf(pColor);

  if (pShadow == 1) {
    pMultiLineTextShadow = makeText();
    pMultiLineTextShadow->fill = {0, 0, 0, 1};
    // The angle is in degrees: a distance of 5 at 90 gives an offset of about (0, 5), straight
    // down.
    const double a = pShadowAngle * std::numbers::pi / 180;
    pMultiLineTextShadow->x = pShadowDistance * std::cos(a);
    pMultiLineTextShadow->y = pShadowDistance * std::sin(a);
    pMultiLineTextShadow->alpha = kShadowAlpha;
    pDisplayGroup->insert(pMultiLineTextShadow);
  }
  createStroke();
  // Inserted last, so that it lies over the shadow and the outline.
  pDisplayGroup->insert(pMultiLineText);
  return pDisplayGroup;
}

void SimpleTextItem::createStroke() {
  if (pStroke == 0 || !pDisplayGroup) return;
  removeDisplayObject(pBorderGroup);
  pBorderGroup = pf::newGroup();
  pBorderGroup->anchorChildren = true;
  const double s = pStroke;
  // One copy to each side: a stroke of 2 puts them at (2, 0), (-2, 0), (0, 2) and (0, -2).
  const double offsets[4][2] = {{s, 0}, {-s, 0}, {0, s}, {0, -s}};
  for (const auto& o : offsets) {
    auto copy = makeText();
    copy->fill = strokeColor;
    copy->x = o[0];
    copy->y = o[1];
    pBorderGroup->insert(copy);
  }
  pDisplayGroup->insert(pBorderGroup);
}

void SimpleTextItem::changeText(const std::string& text) {
  pTextAsString = text;
  // Must come before createStroke(), whose copies take their text from pOptions.
  pOptions.text = text;
  if (pStroke != 0 && pBorderGroup) {
    createStroke();
    // The new outline was inserted on top and would cover the text.
    if (pMultiLineText) pDisplayGroup->toFront(pMultiLineText.get());
  }
  if (pMultiLineText) pMultiLineText->setText(text);
  if (pMultiLineTextShadow) pMultiLineTextShadow->setText(text);
}

void SimpleTextItem::setTextColor(double r, double g, double b) {
  pColor = {r, g, b};
  if (pMultiLineText) pMultiLineText->fill = colorOf(pColor);
  if (pMultiLineTextShadow) pMultiLineTextShadow->fill = colorOf(pColor);
}

void SimpleTextItem::rebuild() {
  removeDisplayObject(pMultiLineText);
  removeDisplayObject(pMultiLineTextShadow);
  removeDisplayObject(pBorderGroup);
  // Cleared because reading the element leaves an absent shadow attribute alone, and the old
  // shadow would return.
  pShadow = 0;
  pShadowDistance = 0;
  const std::string id = pId.value_or("");
  // build() always stores an id, so an item that had none gets that state back afterwards.
  const bool hadId = pId.has_value();
  build(id, pItemXML, "", pf::BaseDir::Resource, pParentItem);
  if (!hadId) pId.reset();
}

void SimpleTextItem::destroy() {
  removeDisplayObject(pMultiLineText);
  removeDisplayObject(pMultiLineTextShadow);
  pBorderGroup.reset();  // goes with the group
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
