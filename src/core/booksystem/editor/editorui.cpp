/*
 * Makes the labels, boxes, lines and image buttons of the editor's windows, and writes an action
 * record as the two texts of its row. Shapes are placed by their centre, and nothing is kept here:
 * the caller owns the returned objects, and a button's listener belongs to the caller's scope.
 */
#include "core/booksystem/editor/editorui.h"

#include "core/booksystem/triggersmanager.h"
#include "platform/displayobject.h"
#include "platform/event.h"
#include "platform/pushbutton.h"
#include "platform/scope.h"

namespace nolu::editorui {

std::shared_ptr<pf::Text> label(pf::Group* parent, const std::string& text, double x, double y, double width,
                                double fontSize, pf::TextAlign align, const std::string& font) {
  pf::TextOptions o;
  o.text = text;
  o.font = font;
  o.fontSize = fontSize;
  o.width = width;
  o.align = align;
  o.x = x;
  o.y = y;
  o.parent = parent;
  auto t = pf::newText(o);
  // One line: a long id wraps out of sight instead of over the next row.
  t->setBoxHeight(fontSize * 1.35);
  t->fill = kBlack;
  return t;
}

std::shared_ptr<pf::Rect> box(pf::Group* parent, double x, double y, double w, double h, pf::Color color) {
  auto r = pf::newRect(parent, x, y, w, h);
  r->fill = color;
  return r;
}

// box() wants a centre and a width: a line from 10 to 50 becomes centre 30, width 40. x1 must not
// exceed x2, or the width turns negative.
void rule(pf::Group* parent, double x1, double x2, double y, double width, pf::Color color) {
  box(parent, (x1 + x2) / 2, y, x2 - x1, width, color);
}

std::shared_ptr<pf::PushButton> button(pf::Scope& scope, pf::Group* parent, const std::string& name,
                                       const std::string& file, const std::string& pressedFile, double x,
                                       double y, double w, double h, std::function<void()> onTap) {
  pf::PushButtonOptions o;
  o.id = name;
  // The button is placed by its top left corner, so the centre is moved by half the size: x 100
  // with width 40 gives left 80.
  o.left = x - w / 2;
  o.top = y - h / 2;
  o.width = w;
  o.height = h;
  o.defaultFile = file;
  o.overFile = pressedFile;
  auto b = pf::newPushButton(parent, o);
  b->name = name;
  scope.addEventListener(b, "tap", [fn = std::move(onTap)](pf::Event&) {
    // A button without a handler still takes the tap.
    if (fn) fn();
    return true;
  });
  return b;
}

std::string affectedLine(const ActionRecord& record) {
  std::string out;
  for (std::size_t i = 0; i < record.affected.size(); ++i) {
    if (i) out += ',';
    out += record.affected[i];
  }
  return out;
}

std::string callLine(const ActionRecord& record) {
  std::string out = record.callback + "(";
  for (std::size_t i = 0; i < record.params.size(); ++i) {
    if (i) out += ", ";
    out += record.params[i];
  }
  return out + ")";
}

}  // namespace nolu::editorui
