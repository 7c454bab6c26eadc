// The first screen opens the tale; a tale that cannot be opened leaves it up with a message.
#include "scenes/buildinitems.h"

#include <gtest/gtest.h>

#include "core/booksystem/bookfixture.h"
#include "core/booksystem/scenes/bookscene.h"

namespace {

using nolu::BuildInItemsScene;

// One unreadable tale: name becomes the test's suffix, text is the whole scenes.xml, and printed
// is a part of the message expected in the capture.
struct BrokenTale {
  const char* name;
  const char* text;
  const char* printed;  // what the reader or the book manager says
};

// Starts and stops the entire app for each case, since the screen under test is the one the app
// comes up with.
class BrokenTales : public ::testing::TestWithParam<BrokenTale> {
 protected:
  void TearDown() override { nolu::stopApp(); }
  // The tale must be on disk before startApp, because the first screen opens it without waiting
  // for a tap. The clock is then advanced by a second so that the attempt is over when the test
  // looks.
  void start(const std::string& book) {
    booktest::writeFile(env.dir("resource") / BuildInItemsScene::kTale / "scenes.xml", book);
    pf::LaunchOptions o;
    o.debug = true;
    nolu::startApp(o);
    pf::engine().advance(1000);
  }
  // Declared before env, so it is built first and destroyed last, and covers everything printed in
  // between.
  pf::PrintCapture capture;
  nolu::testing::AudioEngine env;
};

// Two things must hold after a failure: the message is visible on a screen that is still current,
// and that screen still takes taps. The second half replaces the file and taps once, so the tale
// has to be read anew.
TEST_P(BrokenTales, StayOnTheFirstScreenWithAMessageAndATapTriesAgain) {
  const auto c = GetParam();
  start(c.text);
  auto& sm = pf::engine().scenes();
  EXPECT_EQ(sm.currentName(), BuildInItemsScene::kName);
  auto* screen = dynamic_cast<BuildInItemsScene*>(sm.currentScene());
  ASSERT_NE(screen, nullptr);
  // Fatal, because the next line dereferences the message.
  ASSERT_TRUE(screen->message());
  EXPECT_TRUE(screen->message()->isVisible);
  EXPECT_TRUE(capture.contains(c.printed)) << c.name;

  // Mended meanwhile: a tap opens it.
  booktest::writeFile(env.dir("resource") / BuildInItemsScene::kTale / "scenes.xml",
                      "<book id='nolutale'><scenes><scene id='scene0' type='bookscene'/></scenes></book>");
  pf::engine().tap(600, 400);
  pf::engine().advance(1000);
  auto* book = dynamic_cast<nolu::BookScene*>(sm.currentScene());
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->pId.value_or(""), "scene0");
}

// The first four texts are rejected as files or books. The last one is a proper book whose scene
// has no id, so the failure comes only when scene0 is looked up.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenTales,
    ::testing::Values(BrokenTale{"empty", "", "Not a book file"},
                      BrokenTale{"truncated", "<book id='nolutale'><scenes><scene id='sc", "XmlParser:"},
                      BrokenTale{"wrongroot", "<library><scenes><scene id='scene0' type='bookscene'/></scenes></library>",
                                 "Not a book file"},
                      BrokenTale{"noscenes", "<book id='nolutale'><scenes/></book>", "Book without scenes"},
                      BrokenTale{"firstwithoutid", "<book id='nolutale'><scenes><scene type='bookscene'/></scenes></book>",
                                 "Scene not found: scene0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the broken cases: no tap is sent, so the first screen must move on to the
// tale by itself. It runs without the fixture and therefore stops the app itself.
TEST(BuildInItems, AReadableTaleOpensAtItsFirstScene) {
  nolu::testing::AudioEngine env;
  pf::PrintCapture capture;
  booktest::writeFile(env.dir("resource") / BuildInItemsScene::kTale / "scenes.xml",
                      "<book id='nolutale'><scenes><scene id='scene0' type='bookscene'/></scenes></book>");
  nolu::startApp({});
  pf::engine().advance(1000);
  auto* book = dynamic_cast<nolu::BookScene*>(pf::engine().scenes().currentScene());
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->pId.value_or(""), "scene0");
  nolu::stopApp();
}

}  // namespace
