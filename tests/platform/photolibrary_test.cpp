// The photo library folder: a new time-stamped name for every save, never a picture replaced,
// nothing (and one line saying why) when the folder cannot take it, and the default folder from
// the user's settings.
#include "platform/photolibrary.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/capture.h"
#include "platform/clock.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/fakecapturer.h"
#include "support/tempfolders.h"

namespace {

namespace fs = std::filesystem;
using nolu::testing::FakeCapturer;
using nolu::testing::TempDir;
using nolu::testing::TempEngine;
using nolu::testing::writeFile;

// A file that cannot be opened gives an empty string, so a missing picture shows up as a failed
// comparison of contents.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Sorted because a directory is listed in no fixed order. A missing or unreadable folder ends the
// loop through the error code and gives an empty list instead of throwing.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Saves go to a folder inside a temporary one, under a clock that stands still at 2026-03-04
// 05:06:07, so the file names can be foretold.
class PhotoLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto clock = std::make_unique<pf::FixedWallClock>();
    clock->year = 2026, clock->month = 3, clock->day = 4, clock->hour = 5, clock->minute = 6, clock->second = 7;
    // Taken before the move: the engine owns the clock from the next line on, and this plain
    // pointer only lets a test change the second later.
    wall = clock.get();
    pf::engine().setWallClock(std::move(clock));
    pf::setPhotoLibraryFolder(folder.string());
    pf::newRect(canvas.get(), 10, 10, 20, 20);
  }
  // The folder is a setting outside the fixture, so it is cleared here to keep a deleted temporary
  // path from reaching the next test.
  void TearDown() override { pf::setPhotoLibraryFolder(""); }
  TempEngine env;
  TempDir pictures;
  fs::path folder = pictures.path() / "Pictures" / "Nolu";  // made by the first save
  FakeCapturer fake;
  pf::FixedWallClock* wall = nullptr;
  pf::GroupPtr canvas = pf::newGroup();
};

TEST_F(PhotoLibraryTest, EverySaveTakesANewNameAndNoneIsReplaced) {
  // A picture already there under the third name of this second is left alone and skipped.
  struct Step {
    int second;
    const char* name;
  };
  // The first three saves fall in one second: the plain name, then -2, then -4 because -3 is
  // taken. A new second starts without a suffix. The last step turns the clock back to second 7,
  // where the names up to -4 are in use, so it gets -5.
  const Step steps[] = {
      {7, "Nolu-20260304-050607.png"},   {7, "Nolu-20260304-050607-2.png"}, {7, "Nolu-20260304-050607-4.png"},
      {8, "Nolu-20260304-050608.png"},   {7, "Nolu-20260304-050607-5.png"},
  };
  writeFile(folder / "Nolu-20260304-050607-3.png", "the user's own");
  for (const auto& s : steps) {
    wall->second = s.second;
    const auto saved = pf::saveToPhotoLibrary(canvas.get());
    ASSERT_TRUE(saved) << s.name;
    EXPECT_EQ(*saved, (folder / s.name).string());
    EXPECT_EQ(slurp(*saved), "png 2x1\n");
  }
  EXPECT_EQ(slurp(folder / "Nolu-20260304-050607-3.png"), "the user's own");
  // Only the pictures: the file written beside before each rename is gone.
  EXPECT_EQ(names(folder),
            (std::vector<std::string>{"Nolu-20260304-050607-2.png", "Nolu-20260304-050607-3.png",
                                      "Nolu-20260304-050607-4.png", "Nolu-20260304-050607-5.png",
                                      "Nolu-20260304-050607.png", "Nolu-20260304-050608.png"}));
  // One capture for each save: skipping a name in use does not take the picture again.
  EXPECT_EQ(fake.captures, 5);
}

TEST_F(PhotoLibraryTest, AFolderThatCannotTakeThePictureGivesNothing) {
  struct Case {
    const char* name;
    // Called only when its row's turn comes, not when the table is built. The last row switches
    // the fake writer off, which would spoil the rows before it.
    std::function<fs::path()> make;  // the folder to save into
    bool needsNonRoot;
  };
  const Case cases[] = {
      {"under a file", [&] {
         writeFile(pictures.path() / "plain", "x");
         return pictures.path() / "plain" / "Nolu";
       }, false},
      {"read-only", [&] {
         fs::create_directories(pictures.path() / "locked");
         // Without the write permission no file can be made here, but read and execute still let
         // the check below list the folder.
         fs::permissions(pictures.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return pictures.path() / "locked";
       }, true},
      {"the writer fails", [&] {
         fake.pngWorks = false;
         return folder;
       }, false},
  };
  for (const auto& c : cases) {
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // folder permissions do not bind root
    const fs::path target = c.make();
    pf::setPhotoLibraryFolder(target.string());
    pf::PrintCapture cap;
    EXPECT_FALSE(pf::saveToPhotoLibrary(canvas.get())) << c.name;
    // Exactly one line, so a failure is neither silent nor reported twice.
    EXPECT_EQ(cap.lines().size(), 1u) << c.name;
    std::error_code ec;
    // Passes if the folder was never made or holds nothing, so a partly written file would be
    // caught.
    EXPECT_TRUE(!fs::is_directory(target, ec) || fs::is_empty(target, ec)) << c.name << ": nothing left behind";
    // Gives the locked folder its permissions back for the clean-up. For the row under a plain
    // file there is no such path, and the error code takes that failure.
    fs::permissions(target, fs::perms::owner_all, ec);
    fake.pngWorks = true;
  }
  // Nothing captured: nothing saved.
  pf::setPhotoLibraryFolder(folder.string());
  fake.pixels = {};
  pf::PrintCapture cap;
  EXPECT_FALSE(pf::saveToPhotoLibrary(canvas.get()));
  EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
}

// The default folder: the environment's XDG_PICTURES_DIR, else what user-dirs.dirs names, else
// ~/Pictures; "/Nolu" in it.
TEST(PhotoLibraryFolder, FollowsTheUsersPicturesFolder) {
  TempDir home;
  struct Env {
    const char* name;
    std::optional<std::string> value;
  };
  struct Case {
    const char* what;
    std::string xdgPictures;  // "" unset
    std::string userDirs;     // the file's text, "" none
    bool ownConfigHome;       // user-dirs.dirs under XDG_CONFIG_HOME rather than ~/.config
    std::string want;         // below HOME when relative
  };
  const std::string h = home.path().string();
  // An absolute path in the environment wins over the file, while a relative one is skipped. A
  // value of just $HOME/ is how xdg-user-dirs marks a folder as turned off, and a variable other
  // than $HOME is not expanded; both end at ~/Pictures.
  const Case cases[] = {
      {"environment", "/srv/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, "/srv/pics/Nolu"},
      {"relative environment ignored", "pics", "", false, h + "/Pictures/Nolu"},
      {"user dirs under HOME", "", "# xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       false, h + "/Bilder/Nolu"},
      {"user dirs absolute", "", "XDG_PICTURES_DIR=\"/data/Fotos\"\n", false, "/data/Fotos/Nolu"},
      {"user dirs in XDG_CONFIG_HOME", "", "XDG_PICTURES_DIR=\"$HOME/Imagens\"\n", true, h + "/Imagens/Nolu"},
      {"turned off", "", "XDG_PICTURES_DIR=\"$HOME/\"\n", false, h + "/Pictures/Nolu"},
      {"another variable", "", "XDG_PICTURES_DIR=\"$XDG_DATA_HOME/p\"\n", false, h + "/Pictures/Nolu"},
      {"none", "", "", false, h + "/Pictures/Nolu"},
  };
  const char* vars[] = {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"};
  std::vector<Env> saved;
  // The environment belongs to the whole process, so the real values are kept for later. The text
  // is copied because setenv may invalidate what getenv returned, and an empty optional tells
  // unset from set but empty.
  for (const char* v : vars) saved.push_back({v, std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt});
  for (const auto& c : cases) {
    // Both possible places are emptied, or a user-dirs.dirs from an earlier row would answer for a
    // row that has none.
    fs::remove_all(home.path() / ".config");
    fs::remove_all(home.path() / "config");
    setenv("HOME", h.c_str(), 1);
    if (c.xdgPictures.empty()) unsetenv("XDG_PICTURES_DIR");
    else setenv("XDG_PICTURES_DIR", c.xdgPictures.c_str(), 1);
    if (c.ownConfigHome) setenv("XDG_CONFIG_HOME", (h + "/config").c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    if (!c.userDirs.empty()) writeFile(home.path() / (c.ownConfigHome ? "config" : ".config") / "user-dirs.dirs", c.userDirs);
    EXPECT_EQ(pf::defaultPhotoLibraryFolder(), c.want) << c.what;
  }
  // The loop above uses only EXPECT, which does not leave the test, so a failed row still gets
  // here and the environment is restored.
  for (const auto& e : saved) {
    if (e.value) setenv(e.name, e.value->c_str(), 1);
    else unsetenv(e.name);
  }
  // The folder in use is the default until one is set.
  pf::setPhotoLibraryFolder("");
  EXPECT_EQ(pf::photoLibraryFolder(), pf::defaultPhotoLibraryFolder());
  pf::setPhotoLibraryFolder("/somewhere");
  EXPECT_EQ(pf::photoLibraryFolder(), "/somewhere");
  pf::setPhotoLibraryFolder("");
}

}  // namespace
