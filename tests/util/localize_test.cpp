/*
 * Checks how Localize loads a translation table, picks the text for a key and keeps the chosen
 * language between runs. Tests put their input into the temporary folders of an engine, set the
 * language and call init before looking texts up with t, so a strings file has to be written
 * before init. Localisers made one after another in a test share those folders, which is how a
 * language saved by one reaches the next. The last test loads the shipped strings file in place of
 * a small one.
 */
#include "util/localize.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/tempfolders.h"

namespace nolu {
namespace {

// The two "de" texts within the first entry show that the later one wins there, whereas the whole
// second "Hello" entry has to be ignored. The entry without an original has no key to be stored
// under.
const char* kStrings = R"(<?xml version="1.0"?>
<strings>
  <string>
    <original>Hello</original>
    <translations>
      <translation lang="es">Hola</translation>
      <translation lang="de">Hallo</translation>
      <translation lang="de">Servus</translation>
      <translation lang="it"></translation>
    </translations>
  </string>
  <string>
    <original>Hello</original>
    <translations><translation lang="es">Buenas</translation></translations>
  </string>
  <string>
    <original>Only</original>
    <translations><translation lang="es">Solo</translation></translations>
  </string>
  <string><translations><translation lang="es">Sin clave</translation></translations></string>
  <string><original>Bare</original></string>
  <string>
    <original>Colour</original>
    <translations><translation lang="en">Color</translation></translations>
  </string>
</strings>)";

class LocalizeTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each gets its own engine. As a member it
  // also outlives the localisers made in the test body.
  testing::TempEngine env;
  void resource(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before init reads it.
    std::ofstream(env.dir("resource") / name, std::ios::binary) << text;
  }
};

TEST_F(LocalizeTest, TranslatesKeysWithFallbacks) {
  resource("strings.lan", kStrings);
  Localize l;
  l.setLanguage("es");
  l.init();
  // No language file has been saved in these folders yet, so this counts as a first run.
  EXPECT_TRUE(l.pIsFirst);
  EXPECT_EQ(l.t("Hello"), "Hola");  // the first entry of a key wins
  EXPECT_EQ(l.t("Hello", "de"), "Servus");
  EXPECT_EQ(l.t("Hello", "it"), "Hello");  // empty translation adds nothing: default language
  // "Only" has just a Spanish text. A request for "de" falls back to the default language, here
  // the key itself, and not to the current language "es", which would give "Solo".
  EXPECT_EQ(l.t("Only", "de"), "Only");
  EXPECT_EQ(l.t("Bare", "es"), "Bare");
  EXPECT_EQ(l.t("Colour", "en"), "Color");  // a key-language translation replaces the key
  EXPECT_EQ(l.pStrings.count("Sin clave"), 0u);

  // Capturing starts after the lookups above, so the single line counted below belongs to "Nope".
  pf::PrintCapture cap;
  EXPECT_EQ(l.t("Nope", "xx"), "Nope");
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0], "[LOCALIZATION WARNING] TRANSLATION NOT FOUND FOR KEY\tNope\txx");
}

TEST_F(LocalizeTest, SingleStringFileAndOriginalLanguage) {
  // The keys of this file are Spanish, so "Uno" asked for in "es" is the key itself. One lone
  // string element is also a different shape for the loader than a list of them.
  resource("one.lan",
           "<strings originallanguage=\"es\"><string><original>Uno</original><translations>"
           "<translation lang=\"en\">One</translation></translations></string></strings>");
  Localize l;
  l.setPath(pf::BaseDir::Resource, "one.lan");
  l.setLanguage("de");
  l.init();
  EXPECT_EQ(l.t("Uno", "es"), "Uno");
  EXPECT_EQ(l.t("Uno"), "One");  // "de" missing: the default language
}

TEST_F(LocalizeTest, MissingFileLeavesTheTableEmpty) {
  Localize l;
  l.init();
  EXPECT_TRUE(l.pStrings.empty());
  pf::PrintCapture cap;
  EXPECT_EQ(l.t("NEW"), "NEW");
  EXPECT_TRUE(cap.contains("TRANSLATION NOT FOUND"));
}

TEST_F(LocalizeTest, LegacyLanguageFile) {
  Localize l;
  l.setLanguage("ca");
  l.init();
  EXPECT_EQ(l.pCurrentLanguage, "es");
  EXPECT_TRUE(l.pIsFirst);
  // init has replaced "ca" by "es", so "ca" has to be set again for save to write it.
  l.setLanguage("ca");
  EXPECT_TRUE(l.save());
  EXPECT_FALSE(l.pIsFirst);
  EXPECT_EQ(pf::engine().storage().read("config.cfg", pf::BaseDir::Documents),
            "<?xml version=\"1.0\"?>\n<config>\n  <language>ca</language>\n</config>");
  // The saved language wins over the one set before init.
  Localize again;
  again.setLanguage("en");
  again.init();
  EXPECT_EQ(again.pCurrentLanguage, "ca");  // taken as it stands
  EXPECT_FALSE(again.pIsFirst);

  // A code that is no plain language code, or not offered, is not taken.
  pf::engine().storage().writeAtomic("config.cfg", "<config><language>../x</language></config>",
                                     pf::BaseDir::Documents);
  Localize bad;
  bad.setLanguage("en");
  bad.init();
  EXPECT_EQ(bad.pCurrentLanguage, "en");
  Localize limited;
  // "fr" is a well-formed code, but it is not in this list, so the language set in code stays.
  limited.setAcceptedLanguages({"en", "es"});
  pf::engine().storage().writeAtomic("config.cfg", "<config><language>fr</language></config>",
                                     pf::BaseDir::Documents);
  limited.setLanguage("en");
  limited.init();
  EXPECT_EQ(limited.pCurrentLanguage, "en");
}

TEST_F(LocalizeTest, TranslationFromXml) {
  resource("strings.lan", kStrings);
  Localize l;
  l.setLanguage("en");
  l.init();
  XmlParser p;
  // The root handle is dropped here; the returned element keeps its document alive by itself.
  auto node = [&](const char* xml) { return p.ParseXmlText(xml)->children()[0]; };

  EXPECT_FALSE(l.getTranslationFromXML(*node("<title/>")));
  // A lone translation is taken whatever its language: the current one is "en", the text is "es".
  EXPECT_EQ(l.getTranslationFromXML(*node("<title><translation lang=\"es\">Gato</translation></title>")), "Gato");
  EXPECT_FALSE(l.getTranslationFromXML(*node("<title><translation lang=\"es\"/></title>")));

  auto two = node("<title><translation lang=\"en\">Hello</translation>"
                  "<translation lang=\"es\">Hola amigo</translation></title>");
  EXPECT_EQ(l.getTranslationFromXML(*two, std::string("es")), "Hola amigo");
  EXPECT_EQ(l.getTranslationFromXML(*two), "Hello");
  l.setLanguage("de");
  EXPECT_EQ(l.getTranslationFromXML(*two), "Servus");  // the "en" text is a key: translated
  // Neither the node nor the table has a "pt" text, and the result is the one for the current
  // language, "de".
  EXPECT_EQ(l.getTranslationFromXML(*two, std::string("pt")), "Servus");
  auto other = node("<title><translation lang=\"es\">a</translation><translation lang=\"it\">b</translation></title>");
  // With neither the current nor the default language present, the result is an empty text, unlike
  // the missing result for a node without translations.
  EXPECT_EQ(l.getTranslationFromXML(*other), "");

  auto list = node("<l><r id=\"en\">Eng</r><r id=\"de\">Deu</r><r>none</r></l>")->childList("r");
  EXPECT_EQ(l.getLangFromXML(list), "Deu");
  l.setLanguage("ru");
  EXPECT_EQ(l.getLangFromXML(list), "Eng");
  // Neither "ru" nor the default "xx" matches an id now, and the entry without an id is no
  // substitute.
  l.setDefaultLanguage("xx");
  EXPECT_EQ(l.getLangFromXML(list), "");
}

TEST_F(LocalizeTest, FontSubstitutionFollowsTheCurrentLanguage) {
  {
    // The block ends this localiser's life before the last check, which needs it gone.
    Localize l;
    l.setLanguage("ru");
    l.fontSubstitution({{"ru", "CoopBlack", "Molot"}, {"ru", "Questrian", "Molot"}});
    pf::TextOptions o;
    o.text = "x";
    o.font = "CoopBlack";
    EXPECT_EQ(pf::newText(o)->font(), "Molot");
    o.font = "Questrian";
    EXPECT_EQ(pf::newText(o)->font(), "Molot");
    o.font = "Other";
    EXPECT_EQ(pf::newText(o)->font(), "Other");
    l.setLanguage("en");
    o.font = "CoopBlack";
    EXPECT_EQ(pf::newText(o)->font(), "CoopBlack");
  }
  pf::TextOptions o;
  o.font = "CoopBlack";
  EXPECT_EQ(pf::newText(o)->font(), "CoopBlack");  // the hook left with its localiser
}

}  // namespace
}  // namespace nolu

namespace nolu {
namespace {

// The shipped translation file: every key in each of the six languages, none empty.
TEST(StringsFile, EveryKeyHasTheSixLanguages) {
  testing::TempEngine env;
  std::ifstream in(std::string(NOLU_SOURCE_DIR) + "/resource/strings.lan", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A wrong path would read as an empty text; stopping here shows that cause instead of a failure
  // for every key.
  ASSERT_FALSE(text.empty());
  std::ofstream(env.dir("resource") / "strings.lan", std::ios::binary) << text;
  Localize l;
  l.setLanguage("ru");
  l.init();
  // The loop further down only visits keys that were loaded, so it cannot notice a missing one.
  // These are therefore asked for by name.
  for (const char* key : {"Loading...", "NEW", "one", "five", "nine", "FREE", "YOU LOST!", "No more movements",
                          "Yes", "No", "Ok"})
    EXPECT_TRUE(l.pStrings.count(key)) << key;
  for (const auto& [key, texts] : l.pStrings) {
    for (const char* lang : {"en", "es", "pt", "it", "de", "ru"}) {
      auto it = texts.find(lang);
      // This must stop the test, because the next check reads through the iterator.
      ASSERT_NE(it, texts.end()) << key << " " << lang;
      EXPECT_FALSE(it->second.empty()) << key << " " << lang;
    }
  }
  EXPECT_EQ(l.t("seven"), "семь");
  EXPECT_EQ(l.t("YOU LOST!", "es"), "¡HAS PERDIDO!");
}

}  // namespace
}  // namespace nolu
