#pragma once
// The device back key.
namespace nolu {

class DeviceNavigationButtonsManager {
 public:
  DeviceNavigationButtonsManager();
  ~DeviceNavigationButtonsManager();
  void destroy();

 private:
  unsigned long long pListener = 0;
};

extern DeviceNavigationButtonsManager* gDeviceNavigationButtonsManager;

}  // namespace nolu
