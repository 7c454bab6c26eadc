#pragma once
// The device back key (Escape in the window, "key back" in the runner): on its release it leads
// from the current screen to where that screen's own way back goes, by the screen's exact name
// (shell::backKeyTable). An overlay is not a screen: with a popup open the key acts for the
// screen beneath it.
#include "platform/scope.h"

namespace nolu {

class DeviceNavigationButtonsManager {
 public:
  DeviceNavigationButtonsManager();
  ~DeviceNavigationButtonsManager();
  DeviceNavigationButtonsManager(const DeviceNavigationButtonsManager&) = delete;
  DeviceNavigationButtonsManager& operator=(const DeviceNavigationButtonsManager&) = delete;

  // Performs the back action for the current screen: quit, go to a screen, or nothing.
  void navigationActions();
  // The more-apps popups call it when they close.
  void onCloseMoreApps() { pTouches = 0; }
  // Removes the key listener. Safe to call twice.
  void destroy();

  int pTouches = 0;

 private:
  pf::Scope scope;  // the key listener
};

extern DeviceNavigationButtonsManager* gDeviceNavigationButtonsManager;

}  // namespace nolu
