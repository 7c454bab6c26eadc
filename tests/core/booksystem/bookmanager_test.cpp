// The book file, the failed load, the editor's save with its dated backups, and the moves
// between scenes at either end of the book.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "bookfixture.h"
#include "core/booksystem/bookmanager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/tempfolders.h"

namespace {

namespace fs = std::filesystem;
using nolu::BookManager;

// Binary mode keeps line endings as they are, so two saves can be compared byte for byte. A file
// that does not open gives empty text, which makes a comparison with a real save fail instead of
// throwing.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A BookManager on its own over temporary folders, with no app started: the book is read from the
// resource folder and saved under the documents. `env` is declared first and so destroyed last,
// after the manager that uses its folders.
class BookFile : public ::testing::Test {
 protected:
  void SetUp() override {
    booktest::writeFile(env.dir("resource") / "book1" / "scenes.xml", booktest::kBook);
    // The engine's clock is fixed before any test saves, so a backup's name is known beforehand:
    // 9:05:03 on 4 March 2026 gives 20260304_09h05m03s.
    auto clock = std::make_unique<pf::FixedWallClock>();
    clock->year = 2026, clock->month = 3, clock->day = 4, clock->hour = 9, clock->minute = 5, clock->second = 3;
    pf::engine().setWallClock(std::move(clock));
    books.loadFromFile("scenes.xml", "book1/", pf::BaseDir::Resource);
  }
  // With no name this is the book's folder itself, which the file count below walks through.
  fs::path docs(const std::string& name = "") const { return env.dir("documents") / "book1" / name; }

  nolu::testing::TempEngine env;
  pf::PrintCapture capture;
  BookManager books;
};

TEST_F(BookFile, ReadsTheBookAndItsScenesInOrder) {
  EXPECT_EQ(books.pId, "book1");
  EXPECT_EQ(books.getAuthor(), "Ann Writer");
  EXPECT_EQ(books.getScenesId(), (std::vector<std::string>{"s1", "s2", "sx", "s3"}));
  // A scene keeps its place in the list even when its type is unknown.
  EXPECT_EQ(books.pScenes[2].type, "nosuch");
  EXPECT_EQ(books.pResourcesPath, "book1/");
  EXPECT_EQ(books.pBasePath, pf::BaseDir::Resource);
  auto found = books.getSceneById("s3");
  ASSERT_TRUE(found);
  // Positions count from 1 here, while `pScenes` is indexed from 0: s3 is element 3 and position
  // 4.
  EXPECT_EQ(found->second, 4);
  EXPECT_FALSE(books.getSceneById("nope"));
  // Loading opens no scene, so there is no current name yet.
  EXPECT_FALSE(books.getCurrentSceneName());
}

TEST_F(BookFile, AFailedLoadLeavesNoBookBehind) {
  // A scene is marked as current first, so that the 0 checked below has to come from the failed
  // load.
  books.pCurrentScene = 2;
  books.loadFromFile("scenes.xml", "missing/", pf::BaseDir::Resource);
  EXPECT_TRUE(capture.contains("[Book Manager] - Error: Book file doesn't exist: scenes.xml"));
  EXPECT_TRUE(books.pScenes.empty());
  EXPECT_EQ(books.pId, "");
  EXPECT_EQ(books.pBookXML, nullptr);
  EXPECT_EQ(books.getAuthor(), "");
  EXPECT_EQ(books.pCurrentScene, 0);
  EXPECT_FALSE(books.saveBookToFile());  // nothing of the old book is written as the new one
  EXPECT_FALSE(fs::exists(env.dir("documents") / "book1"));

  // Unreadable, and readable but not a book: each forgets the book read before.
  booktest::writeFile(env.dir("resource") / "bad" / "scenes.xml", "<book id='bad'><scenes>");
  // This one is well-formed XML with an author and a scene under the wrong root, so a loader that
  // looked only at the inner elements would fill in the fields.
  booktest::writeFile(env.dir("resource") / "notbook" / "scenes.xml",
                      "<library id='other'><author>Someone</author><scenes><scene id='s1'/></scenes></library>");
  for (const char* folder : {"bad/", "notbook/"}) {
    // The good book is read again each round; otherwise the empty fields could be left over from
    // the round before.
    books.loadFromFile("scenes.xml", "book1/", pf::BaseDir::Resource);
    ASSERT_EQ(books.pId, "book1");
    books.pCurrentScene = 1;
    // Drops the lines of earlier loads, so the check for a reason sees only what the bad file
    // caused.
    capture.clear();
    books.loadFromFile("scenes.xml", folder, pf::BaseDir::Resource);
    EXPECT_EQ(books.pId, "") << folder;
    EXPECT_EQ(books.getAuthor(), "") << folder;
    EXPECT_EQ(books.pBookXML, nullptr) << folder;
    EXPECT_EQ(books.pCurrentScene, 0) << folder;
    EXPECT_TRUE(books.pScenes.empty()) << folder;
    EXPECT_FALSE(capture.lines().empty()) << folder;  // says why
  }
  // The log was last cleared before the "notbook/" load, so its lines are still there after the
  // loop.
  EXPECT_TRUE(capture.contains("[Book Manager] - Error: Not a book file: scenes.xml"));
}

TEST_F(BookFile, SavesIntoTheDocumentsWithDatedBackups) {
  // The first save of a book read from the resource folder makes its folder in the documents.
  ASSERT_TRUE(books.saveBookToFile());
  // There is no earlier file to back up: that is reported, yet the save still succeeds.
  EXPECT_TRUE(capture.contains("Impossible to make backup \t"));
  const std::string first = slurp(docs("scenes.xml"));
  EXPECT_NE(first.find("<book id=\"book1\">"), std::string::npos);
  EXPECT_NE(first.find("Ann Writer"), std::string::npos);
  // The book in the resource folder keeps its size, since saving goes to the documents.
  EXPECT_EQ(fs::file_size(env.dir("resource") / "book1" / "scenes.xml"), std::string(booktest::kBook).size());

  // `pAuthor` is a node of the loaded document, so a value set on it appears in the next saved
  // text.
  books.pAuthor->setValue("Second");
  ASSERT_TRUE(books.saveBookToFile());
  EXPECT_EQ(slurp(docs("backup_20260304_09h05m03s.xml")), first);
  const std::string second = slurp(docs("scenes.xml"));
  EXPECT_NE(second.find("Second"), std::string::npos);

  // A second save in the same second keeps the first backup.
  books.pAuthor->setValue("Third");
  ASSERT_TRUE(books.saveBookToFile());
  EXPECT_EQ(slurp(docs("backup_20260304_09h05m03s.xml")), first);
  // Each backup holds the text that its save replaced: the plain name has the first text, `_2` the
  // second, and scenes.xml the third.
  EXPECT_EQ(slurp(docs("backup_20260304_09h05m03s_2.xml")), second);
  EXPECT_NE(slurp(docs("scenes.xml")).find("Third"), std::string::npos);
  // The three files are scenes.xml and its two backups.
  std::size_t files = 0;
  for (auto& e : fs::directory_iterator(docs())) files += e.is_regular_file();
  EXPECT_EQ(files, 3u);  // no temporary left behind
}

TEST_F(BookFile, ASaveThatCannotBeWrittenReportsAndLeavesTheOldFile) {
  // The book's folder is a regular file: no folder can be made there.
  booktest::writeFile(env.dir("documents") / "book1", "not a folder");
  capture.clear();
  EXPECT_FALSE(books.saveBookToFile());
  EXPECT_FALSE(capture.lines().empty());
  EXPECT_EQ(slurp(env.dir("documents") / "book1"), "not a folder");

  // An earlier save exists, and the new text cannot be put down beside it.
  fs::remove(env.dir("documents") / "book1");
  ASSERT_TRUE(books.saveBookToFile());
  const std::string old = slurp(docs("scenes.xml"));
  // A folder with something in it takes the name of the file the new text is written to, so that
  // write cannot succeed.
  fs::create_directories(docs("scenes.xml.new") / "x");
  books.pAuthor->setValue("Lost?");
  EXPECT_FALSE(books.saveBookToFile());
  EXPECT_EQ(slurp(docs("scenes.xml")), old);
  // The failed save leaves no backup either, and the save before it had no earlier file to copy.
  EXPECT_FALSE(fs::exists(docs("backup_20260304_09h05m03s.xml")));
}

TEST(BookBackup, NameFromTheLocalTime) {
  // Single digits are padded to two, so month 3 becomes 03; the second date has nothing to pad.
  EXPECT_EQ(BookManager::backupName(2026, 3, 4, 9, 5, 3), "backup_20260304_09h05m03s.xml");
  EXPECT_EQ(BookManager::backupName(1999, 12, 31, 23, 59, 59), "backup_19991231_23h59m59s.xml");
}

TEST_F(BookFile, OnlyAPlainIdNamesAFolder) {
  struct Case {
    const char* id;
    // Separators, a space and an empty id are refused; letters, digits, underscore and hyphen
    // pass.
    bool saved;
  } cases[] = {{"../escape", false}, {"a/b", false}, {"", false}, {"a b", false}, {"Book_1-b", true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Only the id changes, not the loaded document, and the target folder follows the id: the last
    // case is saved under Book_1-b, not book1.
    books.pId = c.id;
    capture.clear();
    EXPECT_EQ(books.saveBookToFile(), c.saved);
    if (!c.saved) {
      EXPECT_TRUE(capture.contains("Book id is not a valid folder name"));
    }
  }
  // "../escape" taken from the documents folder would land here.
  EXPECT_FALSE(fs::exists(env.dir("escape")));
  EXPECT_TRUE(fs::exists(env.dir("documents") / "Book_1-b" / "scenes.xml"));
}

// With the app running: ends of the book, duplicates and unknown ids.
using booktest::BookFixture;

TEST_F(BookFixture, MovesStopAtEitherEndAndUnknownIdsChangeNothing) {
  auto& bm = *nolu::gBookManager;
  open("s1");
  // At the first scene the call still returns true, but no transition starts.
  EXPECT_TRUE(bm.gotoPreviousScene());
  EXPECT_FALSE(sm().inTransition());
  capture.clear();
  bm.gotoScene("nope");
  EXPECT_TRUE(capture.contains("[Book Manager] - Error: Scene not found: nope"));
  EXPECT_EQ(bm.getCurrentSceneName().value_or(""), "s1");
  EXPECT_FALSE(sm().inTransition());
  // s1 has browse="1" in the book; s3, checked below, has no such attribute.
  EXPECT_TRUE(bm.isCurrentSceneBrowsable());
  open("s3");
  EXPECT_FALSE(bm.isCurrentSceneBrowsable());
  EXPECT_TRUE(bm.gotoNextScene());
  EXPECT_FALSE(sm().inTransition());
  // s3 is the fourth and last scene, counted from 1, and the move past it left the position alone.
  EXPECT_EQ(bm.pCurrentScene, 4);
}

}  // namespace
