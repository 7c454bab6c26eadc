/*
 * Listens for key events at runtime level and turns the release of "back" into the action that
 * shell::backKeyAction picks from the current scene's name, the exit setting and gBackTo. The
 * decision is made there; this code only carries it out.
 */
#include "scenes/devicenavigation.h"

#include "core/booksystem/config.h"
#include "core/booksystem/navigation.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/scenemanager.h"
#include "scenes/shellrules.h"
#include "platform/names.h"

namespace nolu {

DeviceNavigationButtonsManager* gDeviceNavigationButtonsManager = nullptr;

DeviceNavigationButtonsManager::DeviceNavigationButtonsManager() {
  // The key acts on its release; the press is left to anyone else listening.
  scope.addRuntimeListener("key", [this](pf::Event& e) {
    // Returning false passes on other keys and other phases; the handled release returns true.
    if (e.field("keyName").asString() != "back" || e.phase != pf::phase::up) return false;
    navigationActions();
    return true;
  });
}

DeviceNavigationButtonsManager::~DeviceNavigationButtonsManager() { destroy(); }

void DeviceNavigationButtonsManager::destroy() { scope.clear(); }

void DeviceNavigationButtonsManager::navigationActions() {
  auto& en = pf::engine();
  // Without a settings object the key does not count as an exit key.
  const bool exits = gConfig && gConfig->pBackButtonExits;
  const shell::BackAction a = shell::backKeyAction(en.scenes().currentName(), exits, gBackTo);
  switch (a.kind) {
    case shell::BackKind::Quit: en.requestQuit(); break;
    case shell::BackKind::Goto: {
      pf::SceneOptions opts;
      // A fade time of 0 means a change with no effect at all.
      opts.effect = a.fadeMs > 0 ? "fade" : "";
      opts.time = a.fadeMs;
      opts.params = a.params;
      en.scenes().gotoScene(a.scene, opts);
      break;
    }
    case shell::BackKind::FollowReturnTarget:  // resolved by backKeyAction
    case shell::BackKind::Nothing: break;
  }
}

}  // namespace nolu
