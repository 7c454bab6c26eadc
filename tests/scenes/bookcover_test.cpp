/*
 * Drives the book cover screen through taps and the engine clock: choosing the reading mode,
 * starting the tale and going home. The tale is a scenes.xml written into the test's resource
 * folder, and pressing play makes the global book manager open it. A good file leads to its first
 * scene and changes the return target, while a bad one must leave the cover, the theme and the
 * target as they were.
 */
#include "scenes/bookcover.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/scenes/bookscene.h"
#include "platform/scriptrunner.h"
#include "support/screenfixture.h"

namespace nolu {
namespace {

class BookCover : public testing::ShellScreenFixture {
 protected:
  // The global points at the books member, which is destroyed with the test object, so it is
  // cleared first and the shell never closes down with a pointer about to dangle.
  void TearDown() override {
    gBookManager = nullptr;
    ShellScreenFixture::TearDown();
  }
  // Replaces any earlier text, which lets a test mend a broken tale while the cover is up.
  void writeTale(const std::string& text) {
    const auto path = env.dir("resource") / BookCoverScene::kTale / "scenes.xml";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // The text of the smallest tale that opens. BookCoverScene::kTale is something else: the folder
  // the file goes into.
  static constexpr const char* kTale =
      "<book id='nolutale'><scenes><scene id='scene0' type='bookscene'/></scenes></book>";
  BookCoverScene* cover() { return dynamic_cast<BookCoverScene*>(sm().getScene(BookCoverScene::kName)); }
  BookManager books;
  // Which of the four pictures show, in the order iread, iread_sel, readtome, readtome_sel.
  std::string pairs() {
    // For example, "1001" means the plain iread picture and the selected readtome picture show, so
    // readtome is chosen. A correct state has exactly one picture of each pair.
    std::string s;
    for (const char* id : {"ireadbutton", "ireadbutton_sel", "readtomebutton", "readtomebutton_sel"})
      s += pf::shownOnStage(*find(id)) ? "1" : "0";
    return s;
  }
};

TEST_F(BookCover, EveryVisitStartsReadingAloudAndATapPicksTheOtherMode) {
  open("scenes.bookcover", 1500);
  EXPECT_EQ(config->pReadingMode, "readtome");
  EXPECT_EQ(pairs(), "1001");
  tapItem("ireadmode");
  EXPECT_EQ(config->pReadingMode, "iread");
  EXPECT_EQ(pairs(), "0110");
  // Leaving with iread chosen and coming back must give readtome again: the choice does not
  // outlast the visit.
  open("scenes.mainmenu");
  open("scenes.bookcover");
  EXPECT_EQ(config->pReadingMode, "readtome");
  EXPECT_EQ(pairs(), "1001");
}

// The first tap is on the mode already selected, so the jump must not depend on a change of mode.
// Each later tap comes 300 ms into the previous jump and must start again from 0.7 by 0.5, not
// from the scale reached by then.
TEST_F(BookCover, EveryModeTapRestartsThePlayButtonsJump) {
  open("scenes.bookcover", 1500);
  auto play = find("playbutton");
  ASSERT_TRUE(pf::shownOnStage(*play));  // shown on entry
  EXPECT_DOUBLE_EQ(play->xScale, 1);
  for (const char* mode : {"readtomemode", "readtomemode", "ireadmode"}) {
    tapItem(mode);
    EXPECT_DOUBLE_EQ(play->xScale, 0.7) << mode;
    EXPECT_DOUBLE_EQ(play->yScale, 0.5) << mode;
    pf::engine().advance(300);  // in the middle of the jump
  }
  pf::engine().advance(1100);
  EXPECT_DOUBLE_EQ(play->xScale, 1);
}

TEST_F(BookCover, PlayOpensTheTalesFirstSceneSetsTheReturnTargetAndStopsTheTheme) {
  writeTale(kTale);
  // Set before play is tapped, since the cover opens the tale through this global.
  gBookManager = &books;
  open("scenes.bookcover", 1500);
  EXPECT_TRUE(env.audio().isPlaying(1));
  tapItem("playbutton");
  pf::engine().advance(1000);
  EXPECT_EQ(gBackTo.scene, "book");
  EXPECT_TRUE(gBackTo.bookId.isNil());  // no caller gives the cover a book id
  EXPECT_FALSE(env.audio().isPlaying(1));
  auto* book = dynamic_cast<BookScene*>(sm().currentScene());
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->pId.value_or(""), "scene0");
}

// A tale that cannot be opened leaves the cover up, usable, and play reads the file again.
struct BrokenTale {
  const char* name;
  const char* text;
  const char* printed;  // what the reader or the book manager says
};

// Adds only the parameter interface, because BookCover already derives from the googletest Test
// class and TestWithParam would bring in a second copy.
class BrokenTales : public BookCover, public ::testing::WithParamInterface<BrokenTale> {};

TEST_P(BrokenTales, PlayStaysOnTheCoverAndTriesAgainOnTheNextTap) {
  const auto c = GetParam();
  writeTale(c.text);
  gBookManager = &books;
  pf::PrintCapture capture;
  // Text printed while printing is off never reaches the capture.
  pf::setPrintEnabled(true);
  open("scenes.bookcover", 1500);
  tapItem("playbutton");
  pf::engine().advance(1000);
  EXPECT_EQ(sm().currentName(), BookCoverScene::kName);
  EXPECT_TRUE(capture.contains(c.printed)) << c.name;
  EXPECT_TRUE(env.audio().isPlaying(1));  // the theme goes on
  EXPECT_EQ(gBackTo.scene, "activities");  // unchanged

  // The retry uses the same manager and the same cover, so nothing from the failed attempt may be
  // kept in place of reading the file again.
  writeTale(kTale);  // mended meanwhile
  tapItem("playbutton");
  pf::engine().advance(1000);
  auto* book = dynamic_cast<BookScene*>(sm().currentScene());
  ASSERT_NE(book, nullptr) << c.name;
  EXPECT_EQ(book->pId.value_or(""), "scene0");
  EXPECT_EQ(gBackTo.scene, "book");
}

// The cases fail at successive stages: no usable root element, broken XML, a wrong root, a book
// with no scenes, and finally a book that loads but whose only scene lacks the id that is asked
// for.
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

TEST_F(BookCover, HomeLeadsToTheMainMenu) {
  open("scenes.bookcover", 1500);
  tapItem("homebutton");
  pf::engine().advance(700);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
}

}  // namespace
}  // namespace nolu
