#pragma once
// The engine's alert box, standing in for a device's native alert: a title, a message and one
// or more buttons above every scene and overlay, keeping every touch from what lies under it
// until a button is pressed. One alert at a time: a new one replaces the one shown (which
// calls back nothing). It belongs to the engine it was shown on and goes with it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pf {

struct AlertInfo {
  std::string title, message;
  std::vector<std::string> buttons;
};

// Shows the alert; onButton runs with the index of the pressed button after the box is gone.
// No buttons: one "OK".
void showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons = {},
               std::function<void(int)> onButton = {});
// The alert on screen, or nothing.
std::optional<AlertInfo> currentAlert();
// Presses button `index` of the alert on screen; false when there is none or no such button.
bool dismissAlert(int index = 0);

}  // namespace pf
