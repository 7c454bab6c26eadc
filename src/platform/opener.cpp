/*
 * Checks a link or a file path and passes it to the system's opener or to a replacement. openURL
 * and openFile each do their own check first, then use the function held by opener() if one is
 * set, else systemOpen. recordOpenedLinks installs such a replacement, so recorded entries have
 * passed the same checks, and files appear among them as absolute paths.
 */
#include "platform/opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace pf {

namespace {

std::vector<std::string>& recorded() {
  static std::vector<std::string> links;
  return links;
}

// xdg-open with the link as its only argument. The child is reaped on a side thread so that
// no zombie stays behind and the engine thread never waits for the browser.
bool systemOpen(const std::string& url) {
  // Local copies, because argv needs writable character pointers. True means only that the program
  // was started, not that it opened anything.
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    print("[Opener] Could not start xdg-open for", url);
    return false;
  }
  // pid is captured by value, since the detached thread can outlive this call.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

LinkOpener& opener() {
  static LinkOpener o;
  return o;
}

}  // namespace

bool isSystemLink(const std::string& url) {
  static const char* kSchemes[] = {"https://", "http://", "mailto:", "market://", "itms-apps://", "itms://", "amzn://"};
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F || c == ' ') return false;
  std::string lower;
  for (unsigned char c : url.substr(0, 16)) lower += static_cast<char>(std::tolower(c));
  for (const char* s : kSchemes) {
    const std::string scheme(s);
    if (lower.rfind(scheme, 0) == 0 && url.size() > scheme.size()) return true;
  }
  return false;
}

bool openURL(const std::string& url) {
  if (!isSystemLink(url)) {
    print("[Opener] Link refused:", url);
    return false;
  }
  if (opener()) return opener()(url);
  return systemOpen(url);
}

std::string fileOpenerArgument(const std::string& path) {
  if (path.empty()) return "";
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F) return "";
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(path, ec);
  if (ec || abs.empty() || abs.native()[0] != '/') return "";
  // Tidied by text alone, without resolving links: "-x.eml" in /tmp becomes "/tmp/-x.eml".
  return abs.lexically_normal().string();
}

bool openFile(const std::string& path) {
  const std::string arg = fileOpenerArgument(path);
  std::error_code ec;
  if (arg.empty() || !std::filesystem::is_regular_file(arg, ec)) {
    print("[Opener] File refused:", path);
    return false;
  }
  if (opener()) return opener()(arg);
  return systemOpen(arg);
}

void setLinkOpener(LinkOpener o) { opener() = std::move(o); }

void recordOpenedLinks() {
  recorded().clear();
  setLinkOpener([](const std::string& url) {
    recorded().push_back(url);
    return true;
  });
}

std::vector<std::string> takeOpenedLinks() {
  std::vector<std::string> out;
  out.swap(recorded());
  return out;
}

}  // namespace pf
