#pragma once
// Links handed to the system: a web page, a mail to write, a store page. On the desktop the
// system's opener (xdg-open) gets the address as its one argument, never through a shell. The
// headless runner records the links instead of opening them.
#include <functional>
#include <string>
#include <vector>

namespace pf {

// http(s), mailto and the stores' own schemes, with something after the scheme, no control
// characters and no leading "-" (the opener would read it as an option).
bool isSystemLink(const std::string& url);

// Hands the link to the opener; false (with a diagnostic) when it is no system link or the
// opener could not be started.
bool openURL(const std::string& url);

// Hands a local file (a composed mail) to the opener as a file, never as a link: the path is made
// absolute (so neither a leading "-" nor a "scheme:" can be read as anything else). False (with a
// diagnostic) when there is no such file, the path holds a control character or the opener
// could not be started.
bool openFile(const std::string& path);
// The argument openFile gives the opener for that path; empty when it refuses the path.
std::string fileOpenerArgument(const std::string& path);

// Replaces the opener of links and files; null gives back the system's.
using LinkOpener = std::function<bool(const std::string& url)>;
void setLinkOpener(LinkOpener opener);

// From now on links are recorded, not opened (the runner). takeOpenedLinks gives the links
// recorded since the last call and forgets them.
void recordOpenedLinks();
std::vector<std::string> takeOpenedLinks();

}  // namespace pf
