/*
 * Checks how Config chooses, reads and saves its settings file, with each test working on a
 * temporary engine. A test builds a Config from flags and a device locale, usually calls init(),
 * which reads the stored file or writes a new one, then compares the getters with the file's text.
 * The file outlives the Config that wrote it, so a test that wants another first run has to remove
 * it, and one that checks saving builds a second Config.
 */
#include "core/booksystem/config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "support/tempfolders.h"

namespace nolu {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  testing::TempEngine env;
  std::optional<std::string> file() const {
    return pf::engine().storage().read("options.cfg", pf::BaseDir::Documents);
  }
  void writeFile(const std::string& text) {
    ASSERT_TRUE(pf::engine().storage().writeAtomic("options.cfg", text, pf::BaseDir::Documents));
  }
  static std::string fileWith(const std::string& inner) {
    return "<?xml version=\"1.0\"?>\n<config>\n" + inner + "</config>";
  }
};

TEST_F(ConfigTest, FirstRunMapsTheDeviceLanguageAndWritesTheFile) {
  // Catalan becomes Spanish although "ca" is not an offered language; French has no such mapping
  // and falls back to English.
  struct Case {
    DeviceLocale locale;
    const char* expected;
  } cases[] = {
      {{"ca", "ES"}, "es"}, {{"fr", "FR"}, "en"}, {{"de", "DE"}, "de"}, {{"en", "GB"}, "en"},
  };
  for (const auto& c : cases) {
    // Without this the second case would read the "es" stored by the first and no longer be a
    // first run.
    pf::engine().storage().remove("options.cfg", pf::BaseDir::Documents);
    Config cfg({}, c.locale);
    cfg.init();
    EXPECT_TRUE(cfg.pIsFirst);
    EXPECT_EQ(cfg.getLanguage(), c.expected);
    EXPECT_EQ(cfg.getTextLanguage(), c.expected);
    EXPECT_EQ(cfg.getVoiceLanguage(), c.expected);
    std::string l = c.expected;
    EXPECT_EQ(file(), "<?xml version=\"1.0\"?>\n<config>\n  <language>" + l + "</language>\n  <textlanguage>" +
                          l + "</textlanguage>\n  <voicelanguage>" + l +
                          "</voicelanguage>\n  <music>true</music>\n  <voice>true</voice>\n  <text>true</text>\n"
                          "</config>");
  }
}

// "uk" is the language code of Ukrainian, while GB is a country: the choice has to follow the
// language half of the locale.
TEST_F(ConfigTest, BritishLocaleNeverSelectsUkrainian) {
  ConfigFlags flags;
  flags.availableLanguages = {"en", "uk", "es"};
  Config cfg(flags, {"en", "GB"});
  cfg.init();
  EXPECT_EQ(cfg.getLanguage(), "en");
  // The first Config stored "en", which would outrank the Spanish locale.
  pf::engine().storage().remove("options.cfg", pf::BaseDir::Documents);
  Config es(flags, {"es", "GB"});
  EXPECT_EQ((es.init(), es.getLanguage()), "es");
}

TEST_F(ConfigTest, StoredValuesRuleAndUnknownLanguagesFallBack) {
  writeFile(fileWith("  <language>ru</language>\n  <textlanguage>fr</textlanguage>\n"
                     "  <voicelanguage>../../x</voicelanguage>\n  <music>TRUE</music>\n  <text>1</text>\n"));
  Config cfg({}, {"de", "DE"});
  cfg.init();
  EXPECT_FALSE(cfg.pIsFirst);
  EXPECT_EQ(cfg.getLanguage(), "ru");
  EXPECT_EQ(cfg.getTextLanguage(), "de");   // "fr" is not offered: as if missing
  EXPECT_EQ(cfg.getVoiceLanguage(), "de");  // never a path
  // A switch that is present but not spelled "true" reads as off, here "TRUE" and the "1" of the
  // text element; a missing one reads as on.
  EXPECT_FALSE(cfg.getMusicOn());
  EXPECT_TRUE(cfg.getVoiceOn());  // absent element
  EXPECT_FALSE(cfg.getTextOn());
  EXPECT_NE(file()->find("TRUE"), std::string::npos);  // init does not rewrite a read file
}

TEST_F(ConfigTest, MalformedOrForeignFileIsTreatedAsAbsent) {
  // The first text lacks its closing tag; the second is well formed but has another root element.
  // Both lead to a first run that replaces the file.
  for (const char* text : {"<config><language>es</language>", "<other/>"}) {
    writeFile(text);
    pf::PrintCapture cap;
    Config cfg({}, {"it", ""});
    cfg.init();
    EXPECT_TRUE(cfg.pIsFirst) << text;
    EXPECT_EQ(cfg.getLanguage(), "it");
    EXPECT_EQ(file(), cfg.fileText());
  }
}

TEST_F(ConfigTest, EverySetterSavesAtOnce) {
  Config cfg({}, {"en", ""});
  cfg.init();
  cfg.setVoiceOn(false);
  auto text = *file();
  EXPECT_NE(text.find("\n  <voice>false</voice>\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("</config>"));
  cfg.setLanguage("pt");
  cfg.setTextLanguage("it");
  cfg.setVoiceLanguage("de");
  cfg.setMusicOn(false);
  cfg.setTextOn(false);
  // This locale alone would give "en" and switches that are on, so the values below can come only
  // from the file.
  Config again({}, {"en", ""});
  again.init();
  EXPECT_EQ(again.getLanguage(), "pt");
  EXPECT_EQ(again.getTextLanguage(), "it");
  EXPECT_EQ(again.getVoiceLanguage(), "de");
  EXPECT_FALSE(again.getMusicOn());
  EXPECT_FALSE(again.getVoiceOn());
  EXPECT_FALSE(again.getTextOn());
}

TEST_F(ConfigTest, FailedWriteIsReportedAndFieldsStay) {
  Config cfg({}, {"en", ""});
  cfg.setFileName("blocked.cfg");
  // A non-empty folder stands where the file should go, so the write cannot put a file in its
  // place. The setter still changes its field.
  std::filesystem::create_directories(env.dir("documents") / "blocked.cfg" / "x");
  pf::PrintCapture cap;
  cfg.setMusicOn(false);
  EXPECT_FALSE(cfg.getMusicOn());
  EXPECT_TRUE(cap.contains("blocked.cfg"));
  EXPECT_FALSE(cfg.save());
}

TEST_F(ConfigTest, FlagsAndDefaults) {
  Config def;
  EXPECT_EQ(def.pPlatform, "Android");
  EXPECT_EQ(def.getAvailableLanguages(), (std::vector<std::string>{"en", "es", "pt", "it", "de", "ru"}));
  EXPECT_FALSE(def.pDebugMode || def.pEditingMode || def.pAnalyticsEnabled || def.pCameraEnabled ||
               def.pDisableAds || def.pBackButtonExits);
  EXPECT_EQ(def.pReadingMode, "iread");
  EXPECT_EQ(def.pFileName, "options.cfg");
  ConfigFlags f;
  f.platform = "OEM";
  f.disableAds = true;
  Config oem(f);
  EXPECT_EQ(oem.pPlatform, "OEM");
  EXPECT_TRUE(oem.pDisableAds);
}

}  // namespace
}  // namespace nolu
