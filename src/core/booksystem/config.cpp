/*
 * Keeps the settings in memory and mirrors the user's part of them in an XML file. The constructor
 * just copies the flags and the raw device locale, so init has to run before the languages can be
 * relied on: it picks an offered language and then lays the stored values over it. After that a
 * setter changes its field and rewrites the whole file through save. The start-up flags are not
 * written, so they come from the caller again on the next run.
 */
#include "core/booksystem/config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/storage.h"
#include "util/xmlparser.h"

namespace nolu {

Config* gConfig = nullptr;

Config::Config(const ConfigFlags& flags, DeviceLocale locale)
    : pAvailableLanguages(flags.availableLanguages),
      pPlatform(flags.platform),
      pDebugMode(flags.debugMode),
      pEditingMode(flags.editingMode),
      pAnalyticsEnabled(flags.analyticsEnabled),
      pCameraEnabled(flags.cameraEnabled),
      pDisableAds(flags.disableAds),
      pBackButtonExits(flags.backButtonExits),
      pLanguage(locale.language),
      pTextLanguage(locale.language),
      pVoiceLanguage(locale.language),
      locale_(std::move(locale)) {}

bool Config::isAvailableLanguage(const std::string& code) const {
  return std::find(pAvailableLanguages.begin(), pAvailableLanguages.end(), code) !=
         pAvailableLanguages.end();
}

void Config::init() {
  // The locale country is not consulted: "uk" is the code of Ukrainian, not of British English,
  // so a British device keeps its own language.
  std::string lang = locale_.language;
  // Catalan falls back to Spanish, and the check below still applies to the result: with just "en"
  // and "de" offered, "ca" becomes "es" and then "en".
  if (lang == "ca") lang = "es";
  if (!isAvailableLanguage(lang)) lang = "en";
  pLanguage = pTextLanguage = pVoiceLanguage = lang;

  XmlParser parser;
  auto root = parser.loadFile(pFileName, pf::BaseDir::Documents);
  XmlNodePtr config = root ? root->child("config") : nullptr;
  // A file without a config element is treated like an absent one: the defaults and the mapped
  // language are written out and pIsFirst marks the run as the first.
  if (!config) {
    pIsFirst = true;
    save();
    return;
  }
  // A stored language names folders and files; one the app does not offer is not used.
  auto language = [&](const char* name, std::string& field) {
    const std::string_view* v = config->childValue(name);
    if (v && isAvailableLanguage(std::string(*v))) field = *v;
  };
  language("language", pLanguage);
  language("textlanguage", pTextLanguage);
  language("voicelanguage", pVoiceLanguage);
  auto flag = [&](const char* name, bool& field) {
    // Any text other than exactly "true" turns the switch off, while an absent element leaves it
    // at its default, which is on.
    if (const std::string_view* v = config->childValue(name)) field = *v == "true";
  };
  flag("music", pMusicOn);
  flag("voice", pVoiceOn);
  flag("text", pTextOn);
}

// The element names and the words "true" and "false" must stay in step with what init looks for,
// or a saved choice is lost on the next load.
std::string Config::fileText() const {
  auto b = [](bool on) { return on ? "true" : "false"; };
  std::string s;
  s.reserve(256);
  s += "<?xml version=\"1.0\"?>\n<config>\n";
  s += "  <language>" + pLanguage + "</language>\n";
  s += "  <textlanguage>" + pTextLanguage + "</textlanguage>\n";
  s += "  <voicelanguage>" + pVoiceLanguage + "</voicelanguage>\n";
  s += std::string("  <music>") + b(pMusicOn) + "</music>\n";
  s += std::string("  <voice>") + b(pVoiceOn) + "</voice>\n";
  s += std::string("  <text>") + b(pTextOn) + "</text>\n";
  s += "</config>";
  return s;
}

bool Config::save() { return XmlParser{}.saveFile(fileText(), pFileName, pf::BaseDir::Documents); }

// The code is stored as given, while init ignores a stored code that is not offered, so callers
// should pass one from pAvailableLanguages.
void Config::setLanguage(const std::string& code) {
  pLanguage = code;
  save();
}
void Config::setTextLanguage(const std::string& code) {
  pTextLanguage = code;
  save();
}
void Config::setVoiceLanguage(const std::string& code) {
  pVoiceLanguage = code;
  save();
}
void Config::setMusicOn(bool on) {
  pMusicOn = on;
  save();
}
void Config::setVoiceOn(bool on) {
  pVoiceOn = on;
  save();
}
void Config::setTextOn(bool on) {
  pTextOn = on;
  save();
}

}  // namespace nolu
