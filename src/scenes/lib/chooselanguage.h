#pragma once
// "scenes.lib.chooselanguage": the overlay over the main menu with one button per offered
// language, in the settings' order, over a dark backdrop. A new language is set for the
// interface, the texts and the voice (each saved) and the menu is rebuilt in it through the
// reload screen; the current language, or a tap beside the buttons, just closes the overlay.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace nolu {

class ChooseLanguageOverlay : public pf::Scene {
 public:
  static constexpr const char* kName = "scenes.lib.chooselanguage";
  static constexpr const char* kButtonPicture = "resource/common/genericvrkbutton.png";
  static constexpr double kButtonWidth = 234, kButtonHeight = 64, kReloadDelayMs = 200;

  void create(pf::SceneEvent& e) override;
  // A tap on the button of `code`.
  void changeLanguage(const pf::GroupPtr& button, const std::string& code);

  const std::vector<pf::GroupPtr>& buttons() const { return buttons_; }

 private:
  std::vector<pf::GroupPtr> buttons_;
};

}  // namespace nolu
