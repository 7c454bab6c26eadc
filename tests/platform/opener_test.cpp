// Links handed to the system: only web, mail and store links get through, and the opener gets
// the address exactly as given.
#include "platform/opener.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/tempfolders.h"

namespace {

TEST(Opener, OnlyWebMailAndStoreLinksReachTheOpener) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://www.quillbrook.example", true},
      {"HTTP://www.quillbrook.example/privacy-policy", true},
      {"mailto:support@quillbrook.example?subject=%5BNolu%5D", true},
      {"market://details?id=com.nolu.books", true},
      {"itms-apps://apps.apple.com/app/id1", true},
      {"amzn://apps/android?p=com.nolu.books", true},
      {"https://", false},                      // nothing after the scheme
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"--help", false},                        // the opener would read an option
      {"https://a.example/ x", false},          // a blank would split on the way
      {"https://a.example/\nrm -rf", false},    // a control character
      {"", false},
  };
  std::vector<std::string> opened;
  pf::setLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  pf::PrintCapture capture;
  for (const auto& c : cases) {
    opened.clear();
    EXPECT_EQ(pf::openURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
  }
  EXPECT_TRUE(capture.contains("[Opener] Link refused:"));
  pf::setLinkOpener(nullptr);
}

TEST(Opener, RecordedLinksAreTakenOnce) {
  pf::recordOpenedLinks();
  pf::openURL("https://a.example/1");
  pf::openURL("ftp://a.example/2");  // refused: not recorded
  pf::openURL("mailto:b@a.example");
  EXPECT_EQ(pf::takeOpenedLinks(), (std::vector<std::string>{"https://a.example/1", "mailto:b@a.example"}));
  EXPECT_TRUE(pf::takeOpenedLinks().empty());
  pf::setLinkOpener(nullptr);
}

// A local file goes to the opener by its absolute path: neither a leading "-" (an option) nor a
// "scheme:" (a link) can be read from it; a missing file or a control character is refused.
TEST(Opener, FilesGoByTheirAbsolutePath) {
  nolu::testing::TempDir dir;
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::string path;
    std::string argument;  // "" refused
  };
  const Case cases[] = {
      {"-x.eml", cwd + "/-x.eml"},
      {"https://a.example/x", cwd + "/https:/a.example/x"},
      {"outbox/../m.eml", cwd + "/m.eml"},
      {dir.file("m.eml"), dir.file("m.eml")},
      {"", ""},
      {"a\nb.eml", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pf::fileOpenerArgument(c.path), c.argument) << c.path;

  std::vector<std::string> opened;
  pf::setLinkOpener([&](const std::string& arg) {
    opened.push_back(arg);
    return true;
  });
  pf::PrintCapture capture;
  EXPECT_FALSE(pf::openFile(dir.file("none.eml")));
  EXPECT_FALSE(pf::openFile(dir.path().string()));  // a folder is no file to open
  EXPECT_TRUE(capture.contains("[Opener] File refused:"));
  dir.write("m.eml", "x");
  EXPECT_TRUE(pf::openFile(dir.file("m.eml")));
  EXPECT_EQ(opened, std::vector<std::string>{dir.file("m.eml")});
  pf::setLinkOpener(nullptr);
}

}  // namespace
