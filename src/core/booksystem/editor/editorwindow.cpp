#include "core/booksystem/editor/editorwindow.h"

#include "platform/display.h"

namespace nolu {

void EditorWindow::toggleVisibility(bool visible) {
  if (!pDisplayGroup) return;
  pDisplayGroup->isVisible = visible;
  if (visible && pDisplayGroup->parent()) pDisplayGroup->parent()->toFront(pDisplayGroup.get());
  toggleTextFields(visible);
}

}  // namespace nolu
