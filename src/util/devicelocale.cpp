/*
 * Takes the first non-empty of three environment variables, cuts off its encoding or modifier and
 * splits the rest into language and country. The struct's defaults stand when nothing usable is
 * found.
 */
#include "util/devicelocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace nolu {

DeviceLocale deviceLocale() {
  DeviceLocale loc;
  const char* env = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    env = std::getenv(name);
    if (env && *env) break;
    env = nullptr;
  }
  if (!env) return loc;
  std::string s(env);  // e.g. "en_GB.UTF-8"
  // "sr_RS@latin" becomes "sr_RS", later split into "sr" and "RS"; with neither mark present the
  // whole string is kept.
  s = s.substr(0, s.find_first_of(".@"));
  std::string lang = s.substr(0, s.find_first_of("_-"));
  if (lang.empty() || lang == "C" || lang == "POSIX") return loc;
  std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
  loc.language = lang;
  auto sep = s.find_first_of("_-");
  if (sep != std::string::npos) {
    loc.country = s.substr(sep + 1);
    std::transform(loc.country.begin(), loc.country.end(), loc.country.begin(),
                   [](unsigned char c) { return std::toupper(c); });
  }
  return loc;
}

}  // namespace nolu
