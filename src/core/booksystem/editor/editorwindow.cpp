/*
 * Shows or hides an editor window together with its text fields and lets it be dragged by its
 * background; without a display group both do nothing.
 */
#include "core/booksystem/editor/editorwindow.h"

#include "platform/backdrop.h"
#include "platform/display.h"
#include "platform/drag.h"

namespace nolu {

void EditorWindow::toggleVisibility(bool visible) {
  if (!pDisplayGroup) return;
  pDisplayGroup->isVisible = visible;
  if (visible && pDisplayGroup->parent()) pDisplayGroup->parent()->toFront(pDisplayGroup.get());
  toggleTextFields(visible);
}

void EditorWindow::dragByBackground(const pf::ObjectPtr& background, std::function<void()> onTap) {
  if (!background || !pDisplayGroup) return;
  pf::DragSpec spec;
  // The background takes the touch, but the whole window moves.
  spec.moves = pDisplayGroup;
  spec.toFront = true;
  scope.drag(background, std::move(spec));
  scope.addEventListener(background, "tap", [onTap = std::move(onTap)](pf::Event&) {
    if (onTap) onTap();
    return true;
  });
}

}  // namespace nolu
