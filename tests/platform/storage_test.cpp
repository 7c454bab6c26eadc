/*
 * Exercises file storage against real folders in a temporary directory, then the random source and
 * the captured print output. Each storage test gets its own Storage with three roots, so writes,
 * listings and refusals can be checked both through its own methods and directly on disk. Random
 * and print settings are shared by the whole process, so those tests put them back before they
 * end.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/storage.h"
#include "support/tempfolders.h"

namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
 protected:
  // Only the resource folder is made by hand, after the roots are set. The first test expects the
  // documents folder to exist without that help, so setting its root has to create it.
  void SetUp() override {
    s.setRoot(pf::BaseDir::Resource, (base / "res").string());
    s.setRoot(pf::BaseDir::Documents, (base / "doc").string());
    s.setRoot(pf::BaseDir::Temporary, (base / "tmp").string());
    fs::create_directories(base / "res");
  }
  // Must stay above base: members are initialised in declaration order, and base is computed from
  // dir.path().
  nolu::testing::TempDir dir;
  const fs::path base = dir.path();
  pf::Storage s;
  // Collects printed messages, so tests of refused names and failed writes can check what was
  // reported.
  pf::PrintCapture quiet;
};

// Follows one file through its life, each step relying on the one before: after the rename only
// two.xml may be listed, and the copy goes to another root, so removing it leaves the original
// alone. Missing things are ordinary results here: a second remove gives false, a missing folder
// lists as empty and a missing file reads as no value.
TEST_F(StorageTest, WriteReadListRenameCopyRemove) {
  EXPECT_TRUE(fs::is_directory(base / "doc"));
  EXPECT_TRUE(s.writeAtomic("books/one.xml", "<book/>", pf::BaseDir::Documents));
  EXPECT_EQ(s.read("books/one.xml", pf::BaseDir::Documents).value(), "<book/>");
  EXPECT_TRUE(s.writeAtomic("books/one.xml", "<book v='2'/>", pf::BaseDir::Documents));
  EXPECT_EQ(*s.read("books/one.xml", pf::BaseDir::Documents), "<book v='2'/>");
  EXPECT_TRUE(s.isDirectory("books", pf::BaseDir::Documents));
  EXPECT_TRUE(s.rename("books/one.xml", "books/two.xml", pf::BaseDir::Documents));
  EXPECT_TRUE(s.copy("books/two.xml", pf::BaseDir::Documents, "copy.xml", pf::BaseDir::Temporary));
  EXPECT_EQ(s.list("books", pf::BaseDir::Documents), (std::vector<std::string>{"two.xml"}));
  EXPECT_TRUE(s.exists("copy.xml", pf::BaseDir::Temporary));
  EXPECT_TRUE(s.remove("copy.xml", pf::BaseDir::Temporary));
  EXPECT_FALSE(s.exists("copy.xml", pf::BaseDir::Temporary));
  EXPECT_FALSE(s.remove("copy.xml", pf::BaseDir::Temporary));
  EXPECT_TRUE(s.list("none", pf::BaseDir::Documents).empty());
  EXPECT_FALSE(s.read("none.txt", pf::BaseDir::Documents).has_value());
  EXPECT_TRUE(s.makeDirectory("a/b/c", pf::BaseDir::Documents));
  EXPECT_EQ(s.pathFor("x.png", pf::BaseDir::Resource), (base / "res" / "x.png").string());
}

TEST_F(StorageTest, RefusesTheResourceFolderAndEscapingNames) {
  // Written with a plain stream because Storage refuses to write under the resource root.
  std::ofstream(base / "res" / "keep.txt") << "original";
  EXPECT_FALSE(s.writeAtomic("keep.txt", "new", pf::BaseDir::Resource));
  EXPECT_FALSE(s.remove("keep.txt", pf::BaseDir::Resource));
  EXPECT_EQ(*s.read("keep.txt", pf::BaseDir::Resource), "original");
  // From the documents root this name resolves to the real keep.txt in the resource folder, so a
  // write that got through would show in the last read below.
  EXPECT_FALSE(s.writeAtomic("../res/keep.txt", "new", pf::BaseDir::Documents));
  // Joining an absolute path to a root with std::filesystem drops the root, so absolute names need
  // a refusal of their own.
  EXPECT_FALSE(s.writeAtomic((base / "res" / "keep.txt").string(), "new", pf::BaseDir::Documents));
  EXPECT_FALSE(s.read("../res/keep.txt", pf::BaseDir::Documents).has_value());
  EXPECT_EQ(*s.read("keep.txt", pf::BaseDir::Resource), "original");
}

// Two dots inside a file name, as in a..b.png, are harmless; only a whole ".." part can climb. The
// name book/../../doc/x.png would end in the documents folder, a valid root but not the one asked
// for.
TEST_F(StorageTest, SafePathKeepsDataNamedFilesInTheirFolder) {
  EXPECT_EQ(s.safePath("book/x.png", pf::BaseDir::Resource), (base / "res" / "book" / "x.png").string());
  EXPECT_EQ(s.safePath("book/a..b.png", pf::BaseDir::Documents), (base / "doc" / "book" / "a..b.png").string());
  for (const char* bad : {"../x.png", "book/../../x.png", "book/../../doc/x.png", "/etc/passwd"}) {
    // Cleared on each round, so the message found must come from this name.
    quiet.clear();
    EXPECT_FALSE(s.safePath(bad, pf::BaseDir::Resource)) << bad;
    EXPECT_TRUE(quiet.contains("outside its folder")) << bad;
  }
}

// Covers two obstacles: a parent that is a plain file, so no folder can be made there, and a
// target name already taken by a folder, which a file cannot replace.
TEST_F(StorageTest, WriteIntoAFolderThatCannotExistFails) {
  std::ofstream(base / "doc" / "plain") << "a file, not a folder";
  EXPECT_FALSE(s.writeAtomic("plain/settings.json", "{}", pf::BaseDir::Documents));
  EXPECT_EQ(*s.read("plain", pf::BaseDir::Documents), "a file, not a folder");
  fs::create_directories(base / "doc" / "dir.json");
  EXPECT_FALSE(s.writeAtomic("dir.json", "{}", pf::BaseDir::Documents));
  EXPECT_TRUE(quiet.contains("cannot write"));
}

// A write that fails half way (the file-size limit stops it, also for root) leaves the old
// file whole and no temporary file behind.
TEST_F(StorageTest, FailedWriteLeavesTheOldFileWhole) {
  ASSERT_TRUE(s.writeAtomic("usersdata.json", "{\"old\":true}", pf::BaseDir::Documents));
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // The default action of SIGXFSZ ends the process. Ignored, the oversized write returns an error
  // that the storage code can handle.
  auto prevHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
  // limit again. The 4096 bytes written below go well past 64.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, so the limit and the signal handler are restored before
  // any expectation can fail and print.
  const bool ok = s.writeAtomic("usersdata.json", std::string(4096, 'x'), pf::BaseDir::Documents);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, prevHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(*s.read("usersdata.json", pf::BaseDir::Documents), "{\"old\":true}");
  EXPECT_EQ(s.list("", pf::BaseDir::Documents), (std::vector<std::string>{"usersdata.json"}));
}

TEST_F(StorageTest, JsonRecords) {
  // The byte ff is not valid UTF-8, and nlohmann's dump throws on it by default, so saving must
  // cope with bad text without losing the other fields.
  nlohmann::json j = {{"books", {{"1", 3}}}, {"name", "Nolu"}, {"bad", std::string("\xff")}};
  ASSERT_TRUE(s.saveJson(j, "usersdata.json", pf::BaseDir::Documents));
  auto back = s.loadJson("usersdata.json", pf::BaseDir::Documents);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ((*back)["books"]["1"], 3);
  EXPECT_EQ((*back)["name"], "Nolu");
  // Cut off after the colon: unparsable text gives no value, just as an absent file does.
  s.writeAtomic("broken.json", "{\"a\":", pf::BaseDir::Documents);
  EXPECT_FALSE(s.loadJson("broken.json", pf::BaseDir::Documents).has_value());
  EXPECT_FALSE(s.loadJson("absent.json", pf::BaseDir::Documents).has_value());
}

// The same seed must give the same fifty numbers, and both ends of integer(3, 5) are allowed
// results, while uniform() stays below 1.
TEST(Random, SeededRangesAndScripted) {
  pf::setRandom(nullptr);
  pf::random().seed(42);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(pf::random().integer(3, 5));
  pf::random().seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(pf::random().integer(3, 5), a[i]);
  for (int v : a) EXPECT_TRUE(v >= 3 && v <= 5);
  for (int i = 0; i < 1000; ++i) {
    double u = pf::random().uniform();
    ASSERT_TRUE(u >= 0 && u < 1);
  }
  // Values are handed out in order: 2 fits 1 to 4, 9 is cut to 4, 0.5 goes to uniform(), and the
  // fourth call starts again at 2.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{2, 9, 0.5}));
  EXPECT_EQ(pf::random().integer(1, 4), 2);
  EXPECT_EQ(pf::random().integer(1, 4), 4);  // clamped
  EXPECT_DOUBLE_EQ(pf::random().uniform(), 0.5);
  EXPECT_EQ(pf::random().integer(6), 2);  // repeats
  pf::setRandom(nullptr);
}

// Arguments are joined by tabs and true prints as 1. Printing has to be on again before the
// registry part, because the unknown name is reported through the same capture.
TEST(Print, CaptureAndSilence) {
  pf::PrintCapture cap;
  pf::print("a", 1, true);
  EXPECT_EQ(cap.lines(), (std::vector<std::string>{"a\t1\t1"}));
  pf::setPrintEnabled(false);
  pf::print("hidden");
  pf::setPrintEnabled(true);
  EXPECT_EQ(cap.lines().size(), 1u);
  pf::Registry<int> reg("Module");
  reg.add("scenes.mainmenu", [] { return std::make_unique<int>(7); });
  EXPECT_EQ(*reg.create("scenes.mainmenu"), 7);
  EXPECT_EQ(reg.create("scenes.mainmenu2"), nullptr);
  EXPECT_TRUE(cap.contains("scenes.mainmenu2"));
}

}  // namespace
