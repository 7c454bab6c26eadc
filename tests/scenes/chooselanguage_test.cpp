/*
 * Tests the language overlay that opens over the main menu. The fixture opens the menu and taps
 * its language button, so each test starts with the overlay up. Choosing the current language or
 * tapping beside the buttons only closes it; choosing another saves the setting and rebuilds the
 * menu by way of a short-lived reload scene.
 */
#include "scenes/lib/chooselanguage.h"

#include "platform/text.h"
#include "scenes/mainmenu.h"
#include "support/screenfixture.h"
#include "util/localize.h"

namespace nolu {
namespace {

class ChooseLanguage : public testing::ShellScreenFixture {
 protected:
  void SetUp() override {
    ShellScreenFixture::SetUp();
    open("scenes.mainmenu", 1500);
    tapItem("languagebutton");
    pf::engine().advance(700);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use overlay()
    // without checking it for null.
    ASSERT_EQ(sm().overlayName(), ChooseLanguageOverlay::kName);
  }
  ChooseLanguageOverlay* overlay() { return dynamic_cast<ChooseLanguageOverlay*>(sm().overlay()); }
  // Gives the text of the first text child, or an empty string when the button has none.
  std::string label(const pf::GroupPtr& button) {
    for (auto& child : button->children())
      if (auto* t = dynamic_cast<pf::Text*>(child.get())) return t->text();
    return "";
  }
};

TEST_F(ChooseLanguage, OneButtonPerOfferedLanguageInTheSettingsOrder) {
  // Must stay in the order of config->pAvailableLanguages, since both lists are read with the same
  // index.
  const char* names[] = {"English", "Español", "Português", "Italiano", "Deutsch", "русский"};
  const auto& buttons = overlay()->buttons();
  ASSERT_EQ(buttons.size(), 6u);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(label(buttons[i]), names[i]);
    EXPECT_EQ(buttons[i]->name, "language_" + config->pAvailableLanguages[i]);
    if (i) EXPECT_DOUBLE_EQ(buttons[i]->y - buttons[i - 1]->y, ChooseLanguageOverlay::kButtonHeight);
  }
  // The column is centred on the screen.
  const auto& d = pf::engine().display();
  // The midpoint between the first and last button is 5 units more than half the screen height, so
  // the 5 is taken off before comparing.
  EXPECT_NEAR((buttons.front()->y + buttons.back()->y) / 2 - 5, d.contentHeight / 2, 1e-9);
  EXPECT_DOUBLE_EQ(buttons[0]->x, d.contentWidth / 2);
}

TEST_F(ChooseLanguage, TheCurrentLanguageOrTheBackdropJustCloses) {
  const std::string before = optionsFile();
  tapItem("language_en");
  // The overlay's name is gone right after the tap, before the clock moves.
  EXPECT_EQ(sm().overlayName(), "");
  pf::engine().advance(700);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
  EXPECT_EQ(optionsFile(), before);
  tapItem("languagebutton");
  pf::engine().advance(700);
  pf::engine().tap(60, 60);  // beside the buttons
  EXPECT_EQ(sm().overlayName(), "");
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
}

TEST_F(ChooseLanguage, ANewLanguageIsSavedAndTheMenuRebuiltInIt) {
  // Kept only to compare addresses later; the old scene may be gone by then, so it must not be
  // dereferenced.
  auto* oldMenu = sm().currentScene();
  tapItem("language_de");
  // Index 4 is Deutsch, the tapped button, which grows as feedback.
  EXPECT_DOUBLE_EQ(overlay()->buttons()[4]->xScale, 1.1);
  EXPECT_EQ(config->getLanguage(), "de");
  EXPECT_EQ(config->getTextLanguage(), "de");
  EXPECT_EQ(config->getVoiceLanguage(), "de");
  for (const char* tag : {"<language>de</language>", "<textlanguage>de</textlanguage>",
                          "<voicelanguage>de</voicelanguage>"})
    EXPECT_NE(optionsFile().find(tag), std::string::npos) << tag;
  pf::engine().advance(150);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");  // the reload waits 200 ms
  // 250 ms have now passed since the tap, which is beyond the delay.
  pf::engine().advance(100);
  EXPECT_EQ(sm().currentName(), "scenes.languagereload");
  pf::engine().advance(600);
  ASSERT_EQ(sm().currentName(), "scenes.mainmenu");
  EXPECT_NE(sm().currentScene(), oldMenu);
  // The reload scene must not stay registered once the new menu is up.
  EXPECT_EQ(sm().getScene("scenes.languagereload"), nullptr);
  auto title = std::dynamic_pointer_cast<pf::Image>(find("title"));
  ASSERT_TRUE(title);
  EXPECT_NE(title->file.find("title_de.png"), std::string::npos) << title->file;
}

}  // namespace
}  // namespace nolu
