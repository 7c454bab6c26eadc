#pragma once
// How a window opens the action editor overlay on one action record, and what the overlay
// calls back on it (the parent-window contract). The callbacks are the window's, guarded by its
// scope: an overlay outliving the window calls nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nolu {

class EditorHost;
class SceneLayer;
struct ActionRecord;

inline constexpr const char* kActionsCreatorOverlay = "editor.actionscreatoroverlay";

struct ActionsParent {
  std::function<void()> beforeSavingActions;  // on OK and on cancel, first
  std::function<void()> modifyActionsXML;     // on OK
  std::function<void()> afterSavingActions;   // on OK, last
};

// Shows the overlay with the params {layers, editorScene, action, parentwindow}.
void openActionsCreator(EditorHost* host, const std::shared_ptr<ActionRecord>& action, ActionsParent parent);

}  // namespace nolu
