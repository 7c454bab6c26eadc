/*
 * Checks unpacking of zip archives into a named folder under a parent folder. Archives are built
 * in memory, written to a private temporary directory and unpacked, and the tests then look at the
 * folder names and file contents left on disk. The rule throughout is all or nothing: a refused
 * archive leaves any installed folder as it was and no side folder behind, while an accepted one
 * replaces the folder whole.
 */
#include "platform/zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/loopback.h"

namespace {

namespace fs = std::filesystem;
using nolu::testing::makeZip;
using nolu::testing::ZipEntry;

class ZipTest : public ::testing::Test {
 protected:
  ZipTest() {
    // A random suffix keeps test processes running at the same time out of each other's folders.
    std::random_device rd;
    dir = fs::temp_directory_path() / ("nolu-ziptest-" + std::to_string(rd()));
    fs::create_directories(dir / "parent");
  }
  ~ZipTest() override {
    // The error_code form does not report file system errors by throwing, which matters because an
    // exception leaving a destructor ends the program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Every call overwrites the same a.zip, so a returned path is good only until the next call. The
  // temporary stream closes at the end of its statement, so the archive is complete before the
  // path is returned.
  std::string archive(const std::vector<ZipEntry>& entries) {
    const auto p = dir / "a.zip";
    std::ofstream(p, std::ios::binary) << makeZip(entries);
    return p.string();
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Hidden names are included, so leftover .unpack- and .old- folders show up. Directory order is
  // unspecified, hence the sort before comparing.
  std::vector<std::string> parentNames() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir / "parent")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(ZipTest, EntryPathsThatLeaveTheFolderAreRefused) {
  // Not all of these climb out: "./a", "a//b" and the empty name are refused as well, so a path
  // must consist of plain, non-empty parts, with one trailing slash allowed for a folder.
  for (const char* bad : {"/abs", "../up", "a/../../up", "a\\b", "C:/x", "./a", "a//b", "", ".."})
    EXPECT_FALSE(pf::isSafeEntryPath(bad)) << bad;
  for (const char* good : {"scenes.xml", "a/b/c.png", "folder/", "a..b", ".hidden"})
    EXPECT_TRUE(pf::isSafeEntryPath(good)) << good;
  EXPECT_TRUE(pf::isSafeEntryPath(std::string(255, 'n')));
  EXPECT_FALSE(pf::isSafeEntryPath(std::string(256, 'n')));  // no file system takes it: refused, not thrown
  // The length limit holds for each part, wherever it stands in the path, not just for the last
  // one.
  EXPECT_FALSE(pf::isSafeEntryPath("a/" + std::string(300, 'n') + "/b.png"));
  EXPECT_FALSE(pf::isSafeEntryPath(std::string(600, 'a') + "/" + std::string(600, 'b')));
}

TEST_F(ZipTest, WhatACrashLeftBehindIsClearedAndAPackThatSteppedAsideComesBack) {
  const fs::path parent = dir / "parent";
  fs::create_directories(parent / ".unpack-pack-123" / "sub");
  std::ofstream(parent / ".unpack-pack-123" / "sub" / "x") << "half";
  // Cut between the swap's two renames: the installed pack waits under its side name.
  fs::create_directories(parent / ".old-tale-77");
  std::ofstream(parent / ".old-tale-77" / "scenes.xml") << "installed";
  // Cut after both renames: the new pack is in place, the old one only needs to go.
  fs::create_directories(parent / "book");
  fs::create_directories(parent / ".old-book-5");
  fs::create_directories(parent / "kept");
  // The side folder's name tells what to restore: .old-tale-77 becomes tale because no tale
  // exists, whereas .old-book-5 is deleted because book is there. An .unpack- folder is always
  // dropped, being possibly half written.
  pf::removeStaleSideFolders(parent.string());
  EXPECT_EQ(parentNames(), (std::vector<std::string>{"book", "kept", "tale"}));
  EXPECT_EQ(read(parent / "tale" / "scenes.xml"), "installed");
  pf::removeStaleSideFolders((dir / "no-such-folder").string());  // nothing there: nothing thrown
}

TEST_F(ZipTest, AnArchiveWithOneEscapingEntryWritesNothing) {
  // An older pack is in place: a refused archive must leave it as it was.
  fs::create_directories(dir / "parent" / "pack");
  std::ofstream(dir / "parent" / "pack" / "scenes.xml") << "old";
  // In most cases a good entry comes before the bad one, so the refusal has to cover the entire
  // archive and not just the entries from the bad one on. The third field of an entry, set to
  // true, makes it a link to the given target.
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
  } cases[] = {
      {"dot-dot", {{"scenes.xml", "new"}, {"../evil.txt", "x"}}},
      {"absolute", {{"scenes.xml", "new"}, {"/tmp/nolu-evil.txt", "x"}}},
      {"nested dot-dot", {{"a/../../evil.txt", "x"}, {"scenes.xml", "new"}}},
      {"link", {{"scenes.xml", "new"}, {"out", "/etc", true}}},
      {"backslash", {{"..\\evil.txt", "x"}}},
  };
  for (auto& c : cases) {
    auto r = pf::unpackZipFolder(archive(c.entries), (dir / "parent").string(), "pack");
    EXPECT_TRUE(r.isError) << c.what;
    EXPECT_EQ(read(dir / "parent" / "pack" / "scenes.xml"), "old") << c.what;
    EXPECT_EQ(parentNames(), std::vector<std::string>{"pack"}) << c.what << ": no side folder or stray file";
    // Where ../evil.txt would land depends on the starting folder: from one inside parent it shows
    // in parentNames, from parent itself it shows here.
    EXPECT_FALSE(fs::exists(dir / "evil.txt")) << c.what;
  }
  EXPECT_FALSE(fs::exists("/tmp/nolu-evil.txt"));
}

// The limits are inclusive: 100 bytes pass and 101 fail. Two entries of 80 bytes each pass the
// entry limit, but their 160 bytes together exceed the total of 150.
TEST_F(ZipTest, SizesAreBoundedByTheLimitsAndByTheBytesRead) {
  pf::ZipLimits limits;
  limits.maxEntryBytes = 100;
  limits.maxTotalBytes = 150;
  struct Case {
    std::vector<ZipEntry> entries;
    bool ok;
  } cases[] = {
      {{{"a", std::string(100, 'a')}}, true},
      {{{"a", std::string(101, 'a')}}, false},
      {{{"a", std::string(80, 'a')}, {"b", std::string(80, 'b')}}, false},
  };
  for (auto& c : cases) {
    auto r = pf::unpackZipFolder(archive(c.entries), (dir / "parent").string(), "pack", limits);
    EXPECT_EQ(r.isError, !c.ok) << c.entries.size();
  }
  // Three one-byte entries are far below both size limits, so only the entry count can refuse
  // them.
  limits.maxEntries = 2;
  EXPECT_TRUE(pf::unpackZipFolder(archive({{"a", "1"}, {"b", "2"}, {"c", "3"}}), (dir / "parent").string(), "p2", limits)
                  .isError);
  std::ofstream(dir / "garbage.zip") << "this is not a zip archive";
  EXPECT_TRUE(pf::unpackZipFolder((dir / "garbage.zip").string(), (dir / "parent").string(), "p3").isError);
  EXPECT_FALSE(fs::exists(dir / "parent" / "p3"));
}

TEST_F(ZipTest, AGoodArchiveReplacesTheFolderWholeAndCanDropItsTopFolder) {
  fs::create_directories(dir / "parent" / "pack");
  std::ofstream(dir / "parent" / "pack" / "stale.png") << "stale";
  // The second "pack" names the top folder to strip from entry paths, and the last argument adds
  // an empty file.exists that is not in the archive.
  auto r = pf::unpackZipFolder(archive({{"pack/", ""}, {"pack/scenes.xml", "<book/>"}, {"pack/img/a.png", "png"}}),
                               (dir / "parent").string(), "pack", {}, "pack", {{"file.exists", ""}});
  ASSERT_FALSE(r.isError) << r.error;
  EXPECT_EQ(read(dir / "parent" / "pack" / "scenes.xml"), "<book/>");
  EXPECT_EQ(read(dir / "parent" / "pack" / "img" / "a.png"), "png");
  EXPECT_TRUE(fs::exists(dir / "parent" / "pack" / "file.exists"));
  // The old folder is replaced, not merged into, so files absent from the new archive disappear.
  EXPECT_FALSE(fs::exists(dir / "parent" / "pack" / "stale.png"));
  EXPECT_EQ(parentNames(), std::vector<std::string>{"pack"});
  // Paths are listed without the stripped folder and in archive order, with the added file last.
  // The bare folder entry is not listed.
  EXPECT_EQ(r.files, (std::vector<std::string>{"scenes.xml", "img/a.png", "file.exists"}));
}

}  // namespace
