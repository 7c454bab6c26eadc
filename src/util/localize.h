#pragma once
// The localiser: texts of the app's own screens by key from "strings.lan", translations that
// book files and layouts carry, and the font substitution for languages a font cannot show.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/storage.h"
#include "util/xmlparser.h"

namespace nolu {

struct FontSubstitution {
  std::string language;
  std::string originalFont;
  std::string replacementFont;
};

class Localize {
 public:
  Localize();
  ~Localize();
  Localize(const Localize&) = delete;
  Localize& operator=(const Localize&) = delete;

  void setLanguage(const std::string& code) { pCurrentLanguage = code; }
  void setDefaultLanguage(const std::string& code) { pDefaultLanguage = code; }
  void setPath(pf::BaseDir dir, const std::string& fileName) {
    pFilePath = dir;
    pFileName = fileName;
  }
  // Languages the app offers; a code read from the legacy file outside them is not used.
  // Empty: any plain language code is taken.
  void setAcceptedLanguages(std::vector<std::string> codes) { accepted_ = std::move(codes); }

  // Maps "ca" to "es", takes the legacy file's language when there is one, loads the table.
  void init();
  void getLanguageFromFile();
  // Writes the legacy language file with the current language.
  bool save();

  // The key's text in the language (default: the current one); the key itself when unknown.
  std::string t(const std::string& key) const { return t(key, pCurrentLanguage); }
  std::string t(const std::string& key, const std::string& language) const;

  // The text of the node's "translation" children for the language; nothing without any.
  std::optional<std::string> getTranslationFromXML(const XmlNode& node,
                                                   const std::optional<std::string>& language = {}) const;
  // Of nodes each with an "id" attribute and a text: the current language's, else the
  // default language's, else an empty text.
  std::string getLangFromXML(const std::vector<XmlNodePtr>& records) const;

  // Installs the app-wide substitution through the engine's text-creation hook; it reads the
  // current language at each text made.
  void fontSubstitution(std::vector<FontSubstitution> entries);

  std::string pDefaultLanguage = "en";
  std::string pCurrentLanguage;
  pf::BaseDir pFilePath = pf::BaseDir::Resource;
  std::string pFileName = "strings.lan";
  std::string pConfigFileName = "config.cfg";
  // key -> (language code -> text)
  std::unordered_map<std::string, std::map<std::string, std::string>> pStrings;
  bool pIsFirst = false;

 private:
  void loadStrings();
  bool acceptable(const std::string& code) const;
  std::vector<FontSubstitution> fonts_;
  std::vector<std::string> accepted_;
  bool hookInstalled_ = false;
};

// The localiser start-up makes, in the gettext style: _().t("key"). Before start-up (and
// after it stops) a default one: English, no string table, so a key comes back as itself.
Localize& _();
// Start-up installs its localiser; null puts the default back.
void setLocalizer(Localize* localizer);

}  // namespace nolu
