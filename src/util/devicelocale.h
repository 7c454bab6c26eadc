#pragma once
// The language and country of the device's locale.
#include <string>

namespace nolu {

// The device's language code (lower case) and locale country code (upper case, may be empty).
struct DeviceLocale {
  std::string language = "en";
  std::string country;
};
// From the process locale environment (LC_ALL, LC_MESSAGES, LANG); "en" when unset or "C".
DeviceLocale deviceLocale();

}  // namespace nolu
