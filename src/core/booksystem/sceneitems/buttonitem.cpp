/*
 * Builds a platform push button inside the item's group from the element's size, pictures and
 * label. build fills one options record, has readLabel add the text settings, and keeps the
 * resulting button in pMainObj. setEnabled and setLabel then act on that button, and destroy
 * removes it before the group that holds it.
 */
#include "core/booksystem/sceneitems/buttonitem.h"

#include "core/booksystem/sceneitems/itemtext.h"
#include "util/globalhelpers.h"

namespace nolu {

ButtonItem::ButtonItem() : SceneItem("button") {}

ButtonItem::~ButtonItem() { destroy(); }

// Only attributes that are present replace the defaults already in the options, and a null label
// leaves them all as they were. An alignment other than "left" or "right" counts as centred.
void ButtonItem::readLabel(const XmlNode* label, pf::PushButtonOptions& o) {
  if (!label) return;
  const std::string align = label->attrOr("align", "center");
  o.labelAlign = align == "left" ? pf::TextAlign::Left : align == "right" ? pf::TextAlign::Right : pf::TextAlign::Center;
  if (auto* f = label->attr("font")) o.font = *f;
  if (auto n = readNumber(label->attr("fontsize"))) o.fontSize = *n;
  if (auto* c = label->attr("color")) o.labelColor = hex2rgb(c).color();
  if (auto* c = label->attr("colorover")) o.labelOverColor = hex2rgb(c).color();
  // `emboss` is read by the XML only: the label is never embossed.
  o.label = itemTranslation(*label).value_or("");
}

pf::GroupPtr ButtonItem::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                               pf::BaseDir baseDir, SceneItem* parent) {
  beginBuild(id, xml, parent);
  if (!xml) return pDisplayGroup;
  const auto w = readNumber(xml->attr("width")), h = readNumber(xml->attr("height"));
  if (!w || !h) return pDisplayGroup;
  pf::PushButtonOptions o;
  o.id = id;
  // The origin is the button's middle: a width of 200 gives a left edge of -100.
  o.left = -*w / 2;
  o.top = -*h / 2;
  o.width = *w;
  o.height = *h;
  o.baseDir = baseDir;
  const std::string_view* normal = xml->childValue("btnimage");
  const std::string_view* over = xml->childValue("btnimageover");
  // Without a normal picture the button is text only, and a pressed picture given alone is
  // ignored.
  o.textOnly = !normal || normal->empty();
  if (!o.textOnly) {
    o.defaultFile = resourcesPath + std::string(*normal);
    if (over && !over->empty()) o.overFile = resourcesPath + std::string(*over);
  }
  readLabel(xml->child("btnlabel").get(), o);
  pMainObj = pf::newPushButton(pDisplayGroup.get(), o);
  // setEnabled may have run before the build, when it could only store the flag, so the flag is
  // applied here.
  pMainObj->setEnabled(pEnabled);
  return pDisplayGroup;
}

void ButtonItem::setEnabled(bool enabled) {
  pEnabled = enabled;
  if (pMainObj) pMainObj->setEnabled(enabled);
}

void ButtonItem::setLabel(const std::string& text) {
  if (pMainObj) pMainObj->setLabel(text);
}

void ButtonItem::destroy() {
  removeDisplayObject(pMainObj);
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
