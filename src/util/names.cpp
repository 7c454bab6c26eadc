#include "util/names.h"

#include <cctype>

namespace nolu {

bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.' || name[0] == '-') return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

bool isOpenableLink(const std::string& url) {
  static const char* kSchemes[] = {"https://", "http://", "market://", "itms-apps://", "itms://", "amzn://"};
  std::string lower;
  for (unsigned char c : url.substr(0, 16)) lower += static_cast<char>(std::tolower(c));
  for (const char* s : kSchemes) {
    const std::string scheme(s);
    if (lower.rfind(scheme, 0) == 0 && url.size() > scheme.size()) return true;
  }
  return false;
}

}  // namespace nolu
