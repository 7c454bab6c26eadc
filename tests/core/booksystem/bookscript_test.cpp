// The runner's book commands.
#include <sstream>

#include "bookfixture.h"
#include "core/booksystem/bookscript.h"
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
    for (const char* c : {"scene", "expect-book-scene", "goto-book-scene"}) pf::removeScriptCommand(c);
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

}  // namespace
