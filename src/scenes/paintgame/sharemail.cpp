/*
 * Assembles the HTML body of the mail, translating each phrase first and escaping it afterwards,
 * so that markup characters in a translation show as text.
 */
#include "scenes/paintgame/sharemail.h"

#include "util/localize.h"

namespace nolu {

ShareMailSettings gShareMailSettings;

// One pass over the input, so an ampersand it writes is not escaped again. Single quotes stay as
// they are; an attribute filled with the result must therefore stand in double quotes, as in
// htmlLink.
std::string htmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string htmlLink(const std::string& href, const std::string& text) {
  return "<a href=\"" + htmlEscape(href) + "\">" + htmlEscape(text) + "</a>";
}

std::string shareMailBody(const std::string& opening, const ShareMailSettings& links) {
  const Localize& l = _();
  return htmlEscape(l.t(opening)) + " " + htmlLink(links.appLink, l.t("Nolu")) + " " + htmlEscape(l.t("from")) + " " +
         htmlLink(links.websiteLink, "Quillbrook") + "<br />" +
         htmlEscape(l.t("You will find more applications of Quillbrook")) + " " +
         htmlLink(links.developerLink, l.t("here")) + " " + htmlEscape(l.t("or on our webpage")) + " " +
         htmlLink(links.websiteLink, links.websiteDomain);
}

}  // namespace nolu
