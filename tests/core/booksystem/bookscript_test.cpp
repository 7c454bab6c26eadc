// The runner's book commands.
#include <sstream>

#include "bookfixture.h"
#include "core/booksystem/bookscript.h"
#include "core/booksystem/navigation.h"
#include "platform/scriptrunner.h"

namespace {

class BookScript : public booktest::BookFixture {
 protected:
  void SetUp() override {
    BookFixture::SetUp();
    nolu::registerBookScriptCommands();
    runner.setStreams(out, err);
  }
  void TearDown() override {
    for (const char* c : {"scene", "expect-book-scene", "goto-book-scene", "open-book"}) pf::removeScriptCommand(c);
    BookFixture::TearDown();
  }
  pf::ScriptRunner runner{nullptr};
  std::ostringstream out, err;
};

TEST_F(BookScript, GoesToChecksAndReportsTheBookScene) {
  EXPECT_EQ(runner.runText("scene\n"), 0);
  EXPECT_EQ(out.str().find("book-scene:"), std::string::npos);  // no scene is current yet
  EXPECT_EQ(runner.runText("goto-book-scene s2\nwait 1000\nscene\nexpect-book-scene s2\n"), 0) << err.str();
  EXPECT_NE(out.str().find("book-scene: book1 s2\n"), std::string::npos) << out.str();
  EXPECT_EQ(scene()->pId.value_or(""), "s2");
  EXPECT_EQ(runner.runText("expect-book-scene s1\n"), 1);
  // Not yet shown while the fades run.
  EXPECT_EQ(runner.runText("goto-book-scene s3\nexpect-book-scene s3\n"), 1);
  EXPECT_EQ(runner.runText("wait 1000\nexpect-book-scene s3\n"), 0) << err.str();
  EXPECT_EQ(runner.runText("goto-book-scene\n"), 1);
}

// The check looks at the screen too: a record that names another scene than the one shown fails.
TEST_F(BookScript, ExpectBookSceneChecksTheSceneShown) {
  ASSERT_EQ(runner.runText("goto-book-scene s2\nwait 1000\nexpect-book-scene s2\n"), 0) << err.str();
  auto& bm = *nolu::gBookManager;
  bm.pCurrentScene = 4;  // the record says s3, the screen still shows s2
  bm.pSceneId = "s3";
  EXPECT_EQ(runner.runText("expect-book-scene s3\n"), 1);
  EXPECT_NE(err.str().find("shown s2"), std::string::npos) << err.str();
  EXPECT_EQ(runner.runText("expect-book-scene s2\n"), 1);
}

// Any book of the library from any screen: its first scene, or the one named.
TEST_F(BookScript, OpenBookLoadsThePackAndOpensAScene) {
  const auto res = env->dir("resource");
  booktest::writeFile(res / "pack2" / "scenes.xml",
                      "<book id='pack2'><scenes><scene id='first' type='bookscene'/>"
                      "<scene id='second' type='bookscene'/></scenes></book>");
  EXPECT_EQ(runner.runText("open-book pack2\nwait 1000\nexpect-book-scene first\n"), 0) << err.str();
  EXPECT_EQ(nolu::gBookManager->pId, "pack2");
  EXPECT_EQ(nolu::gBackTo.scene, "book");
  EXPECT_EQ(nolu::gBackTo.bookId.asString(), "pack2");
  EXPECT_EQ(runner.runText("open-book book1 s3\nwait 1000\nexpect-book-scene s3\n"), 0) << err.str();
  EXPECT_EQ(nolu::gBookManager->pId, "book1");
  for (const char* bad : {"open-book\n", "open-book book1 nosuch\n", "open-book nopack\n", "open-book a b c\n"}) {
    err.str("");
    EXPECT_EQ(runner.runText(bad), 1) << bad;
    EXPECT_NE(err.str().find("open-book"), std::string::npos) << bad << err.str();
  }
}

}  // namespace
