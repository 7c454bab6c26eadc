/*
 * Two stateless filters: one accepts a name by its length, first character and character set, the
 * other narrows the platform's own link test by scheme.
 */
#include "util/names.h"

#include <cctype>

#include "platform/opener.h"

namespace nolu {

bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.' || name[0] == '-') return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

bool isOpenableLink(const std::string& url) {
  if (!pf::isSystemLink(url)) return false;
  std::string lower;
  // Seven characters cover "mailto:", lowered so that "MailTo:" is refused too.
  for (unsigned char c : url.substr(0, 7)) lower += static_cast<char>(std::tolower(c));
  return lower != "mailto:";  // remote lists link to web and store pages only
}

}  // namespace nolu
