#include "scenes/bookcover.h"

#include "core/booksystem/bookmanager.h"
#include "scenes/screentestkit.h"

namespace nolu {
namespace {

class BookCover : public testing::ScreenFixture {
 protected:
  BookCoverScene* cover() { return dynamic_cast<BookCoverScene*>(sm().getScene(BookCoverScene::kName)); }
  // Which of the four pictures show, in the order iread, iread_sel, readtome, readtome_sel.
  std::string pairs() {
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
  open("scenes.mainmenu");
  open("scenes.bookcover");
  EXPECT_EQ(config->pReadingMode, "readtome");
  EXPECT_EQ(pairs(), "1001");
}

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

TEST_F(BookCover, PlaySetsTheReturnTargetAndStopsTheTheme) {
  BookManager books;
  gBookManager = &books;
  open("scenes.bookcover", 1500);
  EXPECT_TRUE(env.audio().isPlaying(1));
  tapItem("playbutton");
  pf::engine().advance(400);
  gBookManager = nullptr;
  EXPECT_EQ(gBackTo.scene, "book");
  EXPECT_TRUE(gBackTo.bookId.isNil());
  EXPECT_FALSE(env.audio().isPlaying(1));
  EXPECT_EQ(sm().currentName(), "scenes.bookcover");  // no tale in this folder: the cover stays
}

TEST_F(BookCover, HomeLeadsToTheMainMenu) {
  open("scenes.bookcover", 1500);
  tapItem("homebutton");
  pf::engine().advance(700);
  EXPECT_EQ(sm().currentName(), "scenes.mainmenu");
}

}  // namespace
}  // namespace nolu
