/*
 * Packs the scene's layers, the host, the action record and the caller's callbacks into one
 * parameter record and shows the action editor with it as a modal overlay.
 */
#include "core/booksystem/editor/actionsparent.h"

#include "core/booksystem/editor/editorwindow.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/engine.h"
#include "platform/scenemanager.h"

namespace nolu {

void openActionsCreator(EditorHost* host, const std::shared_ptr<ActionRecord>& action, ActionsParent parent) {
  pf::Record params;
  // Without a host the overlay gets an empty layer list, and editorScene below holds a null
  // EditorHost pointer.
  params["layers"] = pf::Value::fromAny(host ? host->getLayers() : std::vector<SceneLayer*>{});
  params["editorScene"] = pf::Value::fromAny(host);
  params["action"] = pf::Value::fromAny(action);
  params["parentwindow"] = pf::Value::fromAny(std::move(parent));
  pf::SceneOptions o;
  o.isModal = true;
  o.params = pf::Value(std::move(params));
  pf::engine().scenes().showOverlay(kActionsCreatorOverlay, o);
}

}  // namespace nolu
