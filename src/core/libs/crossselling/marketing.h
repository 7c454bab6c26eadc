#pragma once
// What the marketing parts share: the addresses and platform they work for, the reading of the
// marketing host's lists, and pictures kept in the temporary storage across runs.
#include <functional>
#include <string>
#include <string_view>

#include "platform/http.h"
#include "util/xmlparser.h"

namespace nolu {

struct MarketingSettings {
  std::string makerURL;  // the maker's shared marketing folder (shared lists, version file)
  std::string appURL;    // this app's own marketing folder (per-platform lists)
  std::string platform = "OEM";
  std::string bundleId;
  bool adsDisabled = true;
  // No promotion at all: on "OEM" and whenever ads are off.
  bool dormant() const { return platform == "OEM" || adsDisabled; }
};

extern MarketingSettings gMarketingSettings;  // set by start-up

// The document element of a list answer, or null when the answer is of no use: no answer, a
// status other than 200, no body, a text that does not parse, no docElement or no child in it.
XmlNodePtr readRemoteList(const pf::HttpResponse& answer, std::string_view docElement, std::string_view child);

// A picture from the marketing host kept in the temporary storage under fileName (a plain
// name). When the file is there, done(true) runs at once and nothing is fetched; otherwise it
// is downloaded and done(ok) runs when the download ends. Nothing runs once the requests'
// owner is gone.
// With reuse false the picture is fetched anew, replacing an older copy only when it came whole.
void fetchPicture(pf::HttpRequests& requests, const std::string& url, const std::string& fileName,
                  std::function<void(bool ok)> done, bool reuse = true);

// Opens a link handed out by the marketing host: only http(s) and store links go to the
// system; anything else is refused with a diagnostic. The opener is the platform's (tests
// record instead).
bool openMarketingLink(const std::string& url);
extern std::function<void(const std::string&)> gOpenLink;

}  // namespace nolu
