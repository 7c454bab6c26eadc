/*
 * Lays out a centred column of language buttons and applies the tapped choice. create() turns the
 * configured codes into rows and gives each button a listener that carries its own code to
 * changeLanguage(). That either closes the overlay or, after a short delay, leaves for the reload
 * screen.
 */
#include "scenes/lib/chooselanguage.h"

#include "core/booksystem/config.h"
#include "platform/backdrop.h"
#include "platform/text.h"
#include "scenes/screenkit.h"
#include "scenes/shellrules.h"
#include "util/appsounds.h"
#include "util/globalhelpers.h"

namespace nolu {

void ChooseLanguageOverlay::create(pf::SceneEvent&) {
  const auto& d = pf::engine().display();
  const double cx = d.screenOriginX + d.actualContentWidth / 2, cy = d.screenOriginY + d.actualContentHeight / 2;

  // The backdrop takes every touch; a tap on it closes the overlay.
  auto backdrop = pf::newBackdrop(*view, 0.8, [] { pf::engine().scenes().hideOverlay(); });
  backdrop->name = "backdrop";

  // Without a configuration English is the single choice, and a tap on it just closes the overlay.
  const std::vector<std::string> codes = gConfig ? gConfig->getAvailableLanguages() : std::vector<std::string>{"en"};
  const auto rows = shell::languageButtons(codes, kButtonHeight);
  const double columnHeight = static_cast<double>(rows.size()) * kButtonHeight;
  // Half the column lies above the centre. Three rows are 3 * 64 = 192 high, so with cy at 400 the
  // top is 304, and a row with y 0 has its middle at 304 + 32 = 336.
  const double top = cy - columnHeight / 2;
  const pf::Color labelColour = hex2rgb(std::optional<std::string>("#863362")).color();
  for (const auto& row : rows) {
    auto button = pf::newGroup(view.get());
    button->name = "language_" + row.code;
    button->x = cx;
    button->y = top + row.y + kButtonHeight / 2;
    pf::newImage(button.get(), kButtonPicture, pf::BaseDir::Resource, kButtonWidth, kButtonHeight);
    // A row without a label still gets its picture and its tap.
    if (!row.label.empty()) {
      pf::TextOptions t;
      t.text = row.label;  // names are shown as they stand, in every language
      t.fontSize = 26;
      t.align = pf::TextAlign::Center;
      t.y = -4;
      t.parent = button.get();
      pf::newText(t)->fill = labelColour;
    }
    const std::string code = row.code;
    // The pointer is weak so that a button's own listener does not keep the button alive.
    scope.addEventListener(button, "tap", [this, code, weak = std::weak_ptr<pf::Group>(button)](pf::Event&) {
      if (auto b = weak.lock()) changeLanguage(b, code);
      return true;
    });
    buttons_.push_back(button);
  }
}

void ChooseLanguageOverlay::changeLanguage(const pf::GroupPtr& button, const std::string& code) {
  playAppSound("tap");
  if (button) button->xScale = button->yScale = 1.1;
  if (!gConfig || !shell::chooseLanguage(*gConfig, code)) {
    pf::engine().scenes().hideOverlay();
    return;
  }
  // The delay leaves the enlarged button visible for a moment before the screen changes.
  scope.performWithDelay(kReloadDelayMs, [] { screens::goTo("scenes.languagereload", 200); });
}

}  // namespace nolu
