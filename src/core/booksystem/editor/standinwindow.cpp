/*
 * Builds a labelled grey panel, 240 by 120, at the position passed to the constructor. It has no
 * controls of its own: the panel behind the label serves as the handle by which the window is
 * dragged.
 */
#include "core/booksystem/editor/standinwindow.h"

#include "platform/display.h"

namespace nolu {

StandInWindow::StandInWindow(EditorHost* host, std::string name, double x, double y)
    : EditorWindow(host), name_(std::move(name)), x_(x), y_(y) {}

void StandInWindow::build() {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = name_;
  pDisplayGroup->x = x_;
  pDisplayGroup->y = y_;
  auto panel = pf::newRect(pDisplayGroup.get(), 0, 0, 240, 120);
  panel->fill = {0.85f, 0.85f, 0.85f, 0.9f};
  panel->stroke = {0.56f, 0.56f, 0.56f, 1};
  panel->strokeWidth = 1;
  pf::TextOptions label;
  label.text = name_;
  label.fontSize = 11;
  label.parent = pDisplayGroup.get();
  auto text = pf::newText(label);
  text->fill = {0, 0, 0, 1};
  dragByBackground(panel);
}

}  // namespace nolu
