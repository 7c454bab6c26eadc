#pragma once
// The mail a finished picture is sent with: its links and its HTML body, in the interface
// language. The paint game sends its drawing with it; start-up sets the links.
#include <string>

namespace nolu {

// The platform variant's links, set by start-up (gAppLink, gDeveloperLink, gWebsiteLink and the
// domain name the mail shows for the web site).
struct ShareMailSettings {
  std::string appLink;        // the app's page in the store
  std::string developerLink;  // the maker's page in the store
  std::string websiteLink;    // the maker's web site
  std::string websiteDomain;  // its name as the mail shows it
};
extern ShareMailSettings gShareMailSettings;

// An HTML anchor; the address and the text are escaped.
std::string htmlLink(const std::string& href, const std::string& text);
std::string htmlEscape(const std::string& text);

// The body: the translation of `opening` ("Do you like my drawing? I have done it with the
// Application"), the app's store link, "from" the maker's site, then where more apps are found.
std::string shareMailBody(const std::string& opening, const ShareMailSettings& links = gShareMailSettings);

}  // namespace nolu
