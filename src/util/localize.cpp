/*
 * Settles the current language, keeps a table of texts by key, and looks texts up in that table or
 * in XML nodes. init() fixes the language first and then fills pStrings from the string file; t()
 * reads the table, falling back from the asked language to the default one and then to the key.
 * The XML lookups share the same two language fields but take their candidates from the nodes
 * passed in. Both _() and the font hook reach a live object through a bare pointer, so that
 * object's lifetime matters to them.
 */
#include "util/localize.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "util/devicelocale.h"

namespace nolu {

namespace {
Localize* installed = nullptr;
}  // namespace

Localize& _() {
  if (installed) return *installed;
  static Localize* fallback = [] {
    auto* l = new Localize;  // never freed: it may be asked for while statics go
    // The constructor took the device's language; overwriting it keeps the fallback independent of
    // the device.
    l->pCurrentLanguage = l->pDefaultLanguage;
    return l;
  }();
  return *fallback;
}

// Only the pointer is kept, so pass null before the installed object is destroyed.
void setLocalizer(Localize* localizer) { installed = localizer; }

Localize::Localize() : pCurrentLanguage(deviceLocale().language) {}

Localize::~Localize() {
  // The hook captures this object and must not outlive it; an instance that set no hook leaves the
  // engine's alone.
  if (hookInstalled_) pf::setTextOptionsHook(nullptr);
}

bool Localize::acceptable(const std::string& code) const {
  // The code names narration folders: only a plain code, never a path.
  if (code.empty() || code.size() > 8) return false;
  // "pt-BR" passes this loop, while "../en" stops at its first dot.
  for (char c : code)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
  return accepted_.empty() || std::find(accepted_.begin(), accepted_.end(), code) != accepted_.end();
}

void Localize::init() {
  // Runs before the file is read, so an accepted "ca" from the file is not mapped.
  if (pCurrentLanguage == "ca") pCurrentLanguage = "es";
  getLanguageFromFile();
  loadStrings();
}

void Localize::getLanguageFromFile() {
  // Only apps that still have the legacy file take their language from it; its absence is
  // the normal case and is not reported.
  auto& storage = pf::engine().storage();
  XmlNodePtr root;
  if (storage.exists(pConfigFileName, pf::BaseDir::Documents))
    root = XmlParser{}.loadFile(pConfigFileName, pf::BaseDir::Documents);
  XmlNodePtr config = root ? root->child("config") : nullptr;
  const std::string_view* code = config ? config->childValue("language") : nullptr;
  // A missing file, a failed parse and an empty element all end here; a refused code does not, and
  // leaves the language unchanged.
  if (!code) {
    pIsFirst = true;
    return;
  }
  if (acceptable(std::string(*code))) pCurrentLanguage = *code;
}

bool Localize::save() {
  std::string text = "<?xml version=\"1.0\"?>\n<config>\n  <language>" + pCurrentLanguage +
                     "</language>\n</config>";
  pIsFirst = false;
  return XmlParser{}.saveFile(text, pConfigFileName, pf::BaseDir::Documents);
}

void Localize::loadStrings() {
  // Emptied first, so after a failed load t() returns its keys rather than stale texts.
  pStrings.clear();
  XmlNodePtr root = XmlParser{}.loadFile(pFileName, pFilePath);
  XmlNodePtr strings = root ? root->child("strings") : nullptr;
  if (!strings) return;
  const std::string keyLanguage = strings->attrOr("originallanguage", pDefaultLanguage);
  for (const auto& str : strings->childList("string")) {
    XmlNodePtr original = str->child("original");
    const std::string_view* keyText = original ? original->value() : nullptr;
    if (!keyText) continue;
    const std::string key(*keyText);
    if (pStrings.count(key)) continue;  // the first entry of a key wins
    auto& entry = pStrings[key];
    // The key is also the text in its own language, unless a translation for that language
    // replaces it below.
    entry[keyLanguage] = key;
    XmlNodePtr translations = str->child("translations");
    if (!translations) continue;
    for (const auto& tr : translations->childList("translation")) {
      const std::string_view* lang = tr->attr("lang");
      const std::string_view* text = tr->value();
      if (lang && text) entry[std::string(*lang)] = *text;
    }
  }
}

std::string Localize::t(const std::string& key, const std::string& language) const {
  auto it = pStrings.find(key);
  if (it == pStrings.end()) {
    pf::print("[LOCALIZATION WARNING] TRANSLATION NOT FOUND FOR KEY", key, language);
    return key;
  }
  const auto& texts = it->second;
  if (auto l = texts.find(language); l != texts.end()) return l->second;
  if (auto d = texts.find(pDefaultLanguage); d != texts.end()) return d->second;
  return key;
}

std::optional<std::string> Localize::getTranslationFromXML(const XmlNode& node,
                                                           const std::optional<std::string>& language) const {
  auto list = node.childList("translation");
  if (list.empty()) return std::nullopt;
  // A lone translation is returned whatever its language attribute says.
  if (list.size() == 1) {
    const std::string_view* v = list[0]->value();
    return v ? std::optional<std::string>(*v) : std::nullopt;
  }
  std::map<std::string, std::string> byLang;
  for (const auto& tr : list) {
    const std::string_view* lang = tr->attr("lang");
    const std::string_view* text = tr->value();
    if (lang && text) byLang[std::string(*lang)] = *text;
  }
  if (language) {
    if (auto it = byLang.find(*language); it != byLang.end()) return it->second;
  }
  if (auto it = byLang.find(pCurrentLanguage); it != byLang.end()) return it->second;
  // The default text is used as a key in turn: "Play" yields the table's current-language text for
  // "Play", or "Play" itself when the table lacks it.
  if (auto it = byLang.find(pDefaultLanguage); it != byLang.end()) return t(it->second);
  return std::string();
}

std::string Localize::getLangFromXML(const std::vector<XmlNodePtr>& records) const {
  const std::string_view* fallback = nullptr;
  for (const auto& r : records) {
    if (!r) continue;
    const std::string_view* id = r->attr("id");
    if (!id) continue;
    // A current-language record without text is passed over, so the default can still be used.
    if (*id == pCurrentLanguage && r->value()) return std::string(*r->value());
    if (!fallback && *id == pDefaultLanguage) fallback = r->value();
  }
  return fallback ? std::string(*fallback) : std::string();
}

void Localize::fontSubstitution(std::vector<FontSubstitution> entries) {
  fonts_ = std::move(entries);
  pf::setTextOptionsHook([this](pf::TextOptions& opts) {
    // There is no break, so entries chain: with A to B followed by B to C for the same language,
    // font A ends up as C.
    for (const auto& e : fonts_)
      if (pCurrentLanguage == e.language && opts.font == e.originalFont) opts.font = e.replacementFont;
  });
  hookInstalled_ = true;
}

}  // namespace nolu
