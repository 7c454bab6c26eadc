#include "scenes/devicenavigation.h"

#include "core/booksystem/config.h"
#include "core/booksystem/navigation.h"
#include "platform/engine.h"
#include "scenes/shellrules.h"

namespace nolu {

DeviceNavigationButtonsManager* gDeviceNavigationButtonsManager = nullptr;

DeviceNavigationButtonsManager::DeviceNavigationButtonsManager() {
  // The key acts on its release, by the exact name of the screen shown (backKeyTable).
  pListener = pf::engine().addRuntimeListener("key", [](pf::Event& e) {
    if (e.field("keyName").asString() != "back" || e.phase != "up") return false;
    auto& en = pf::engine();
    const bool exits = gConfig && gConfig->pBackButtonExits;
    const shell::BackAction a = shell::backKeyAction(en.scenes().currentName(), exits, gBackTo);
    // Quitting the app is the system's, not ours; only moves between screens are made here.
    if (a.kind == shell::BackKind::Goto) {
      pf::SceneOptions opts;
      opts.effect = a.fadeMs > 0 ? "fade" : "";
      opts.time = a.fadeMs;
      opts.params = a.params;
      en.scenes().gotoScene(a.scene, opts);
    }
    return true;
  });
}

DeviceNavigationButtonsManager::~DeviceNavigationButtonsManager() { destroy(); }
void DeviceNavigationButtonsManager::destroy() {
  if (pListener && pf::hasEngine()) pf::engine().removeRuntimeListener(pListener);
  pListener = 0;
}

}  // namespace nolu
