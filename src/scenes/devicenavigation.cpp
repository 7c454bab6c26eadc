#include "scenes/devicenavigation.h"

#include "platform/engine.h"

namespace nolu {

DeviceNavigationButtonsManager* gDeviceNavigationButtonsManager = nullptr;

// The screens the back key leads between come with the app shell; until then the key is left
// to the system (nothing happens).
DeviceNavigationButtonsManager::DeviceNavigationButtonsManager() {}
DeviceNavigationButtonsManager::~DeviceNavigationButtonsManager() { destroy(); }
void DeviceNavigationButtonsManager::destroy() {
  if (pListener && pf::hasEngine()) pf::engine().removeRuntimeListener(pListener);
  pListener = 0;
}

}  // namespace nolu
