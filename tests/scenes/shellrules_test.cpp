/*
 * Checks the shell's decisions without opening a screen: plain inputs such as a date, a screen
 * name or a return target go in, and a plain answer such as a BackKind, a scene name or a list of
 * buttons comes out. Tables of rows hold the inputs beside the expected answers, and the failure
 * message names the row. Only the language choice needs an engine, because it saves options.cfg
 * through the engine's storage.
 */
#include "scenes/shellrules.h"

#include <gtest/gtest.h>

#include "core/booksystem/config.h"
#include "core/booksystem/navigation.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "support/tempfolders.h"

namespace nolu {
namespace {

TEST(ShellRules, RibbonShowsUntilTheEndOfFebruary2019) {
  struct Case {
    // Months count from 1. The rows catch a rule that looks at the month alone: December 2018 must
    // show although 12 is past 2, and January 2020 must not although 1 is before it.
    int year, month;
    bool shown;
  } cases[] = {
      {2017, 12, true}, {2018, 1, true},  {2018, 3, true},  {2018, 12, true}, {2019, 1, true},
      {2019, 2, true},  {2019, 3, false}, {2019, 12, false}, {2020, 1, false}, {2020, 2, false},
      {2026, 2, false}, {2026, 7, false},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::showNewRibbon(c.year, c.month), c.shown) << c.year << "-" << c.month;

  pf::FixedWallClock clock;
  // The overload taking a clock is tried on both sides of the edge, one hour apart: 23:00 on 28
  // February and 0:00 on 1 March.
  clock.year = 2019, clock.month = 2, clock.day = 28, clock.hour = 23;
  EXPECT_TRUE(shell::showNewRibbon(clock));
  clock.month = 3, clock.day = 1, clock.hour = 0;
  EXPECT_FALSE(shell::showNewRibbon(clock));
}

TEST(ShellRules, BackKeyLeadsWhereEachScreensOwnWayBackGoes) {
  // A return target without a book id, which sends scenes of the book to the cover.
  BackTo tale{"book", pf::Value()};
  struct Case {
    const char* screen;
    shell::BackKind kind;
    // Empty when the key opens no other screen.
    const char* scene;
    // Milliseconds: 300 between screens of the shell, 200 out of a scene of the book, 0 when no
    // screen is opened.
    double fade;
  } cases[] = {
      {"scenes.licensesplash", shell::BackKind::Quit, "", 0},
      {"scenes.mainmenu", shell::BackKind::Goto, "scenes.licensesplash", 300},
      {"scenes.bookactivities", shell::BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.bookcover", shell::BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.paintgame.paint", shell::BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.parentsarea", shell::BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.puzzlegame.choosepuzzle", shell::BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.puzzlegame.puzzle", shell::BackKind::Goto, "scenes.puzzlegame.choosepuzzle", 300},
      {"scenes.puzzlegame.puzzlecreator", shell::BackKind::Goto, "scenes.puzzlegame.choosepuzzle", 300},
      // screens with a home button of their own, no longer stuck
      {"scenes.boardgamesmenu", shell::BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.memorygame.memory", shell::BackKind::Goto, "scenes.mainmenu", 300},
      // a scene of the book, not a jigsaw screen, although its name contains "puzzle"
      {"core.booksystem.scenes.onebyonepuzzle", shell::BackKind::Goto, "scenes.bookcover", 200},
      {"core.booksystem.scenes.bookscene", shell::BackKind::Goto, "scenes.bookcover", 200},
      {"scenes.buildinitems", shell::BackKind::Nothing, "", 0},
      {"scenes.vrksplash", shell::BackKind::Nothing, "", 0},
      {"scenes.languagereload", shell::BackKind::Nothing, "", 0},
      {"core.booksystem.scenes.loading", shell::BackKind::Nothing, "", 0},
      {"core.booksystem.scenes.editorscene", shell::BackKind::Nothing, "", 0},
      // names are matched whole: a fragment is not enough
      {"scenes.mainmenuextra", shell::BackKind::Nothing, "", 0},
      {"mypaintscreen", shell::BackKind::Nothing, "", 0},
      {"", shell::BackKind::Nothing, "", 0},
  };
  for (const auto& c : cases) {
    const auto a = shell::backKeyAction(c.screen, false, tale);
    EXPECT_EQ(a.kind, c.kind) << c.screen;
    EXPECT_EQ(a.scene, c.scene) << c.screen;
    EXPECT_EQ(a.fadeMs, c.fade) << c.screen;
    // With the second argument true the answer is Quit for every name in the table, even for those
    // that otherwise do nothing, so this argument outweighs the name.
    EXPECT_EQ(shell::backKeyAction(c.screen, true, tale).kind, shell::BackKind::Quit) << c.screen;
  }
}

TEST(ShellRules, BookScenesFollowTheReturnTarget) {
  struct Case {
    // The target's scene is looked at first and its value second: "bookactivities" with
    // "boardgames" leads to the board games menu, with any other id here to the activities of that
    // book. "activities" is taken the same way as "bookactivities".
    BackTo target;
    const char* scene;
    pf::Value bookId;  // nil: no parameters
  } cases[] = {
      {{"book", pf::Value()}, "scenes.bookcover", pf::Value()},
      {{"book", "boardgames"}, "scenes.bookcover", pf::Value()},  // the scene decides first
      {{"bookactivities", "boardgames"}, "scenes.boardgamesmenu", "boardgames"},
      {{"bookactivities", "1b"}, "scenes.bookactivities", "1b"},
      {{"bookactivities", 2}, "scenes.bookactivities", 2},
      {{"activities", 1}, "scenes.bookactivities", 1},
  };
  for (const char* screen : {"core.booksystem.scenes.bookscene", "core.booksystem.scenes.memory",
                             "core.booksystem.scenes.simplebuckets", "core.booksystem.scenes.onebyonepuzzle"}) {
    // Four screens times six targets: the answer depends on the target alone once the screen
    // counts as a scene of the book.
    for (const auto& c : cases) {
      const auto a = shell::backKeyAction(screen, false, c.target);
      EXPECT_EQ(a.kind, shell::BackKind::Goto);
      EXPECT_EQ(a.scene, c.scene) << screen << " " << c.target.scene;
      EXPECT_EQ(a.fadeMs, 200);
      // The way to the cover must carry no parameters at all, not a record with a nil bookId.
      if (c.bookId.isNil()) {
        EXPECT_TRUE(a.params.isNil());
      } else {
        ASSERT_TRUE(a.params.isRecord()) << c.scene;
        ASSERT_TRUE(a.params.has("bookId"));
        const pf::Value& got = a.params["bookId"];
        // The kind is compared as well as the value, so that the number 2 cannot turn into the
        // text "2" on the way.
        EXPECT_EQ(got.isString(), c.bookId.isString());
        EXPECT_EQ(got.asString(), c.bookId.asString());
        EXPECT_EQ(got.asNumber(), c.bookId.asNumber());
      }
    }
  }
}

TEST(ShellRules, LanguageButtonsFollowTheSettingsOrder) {
  // The second argument is the height of a row. Each button sits 5 below the top of its row, so
  // the third one is at 2 * 64 + 5 = 133.
  const auto buttons = shell::languageButtons({"en", "es", "pt", "it", "de", "ru"}, 64);
  const char* names[] = {"English", "Español", "Português", "Italiano", "Deutsch", "русский"};
  ASSERT_EQ(buttons.size(), 6u);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i].label, names[i]);
    EXPECT_EQ(buttons[i].y, static_cast<double>(i) * 64 + 5);
  }
  // A code without a name keeps its place, so the buttons still line up with the codes given. Note
  // that "uk" means British English here, not Ukrainian.
  const auto other = shell::languageButtons({"fr", "xx", "uk", "ca"}, 10);
  EXPECT_EQ(other[0].label, "Français");
  EXPECT_EQ(other[1].label, "");  // no name: a button without a label
  EXPECT_EQ(other[2].label, "English (GB)");
  EXPECT_EQ(other[3].label, "Català");
}

TEST(ShellRules, ChoosingALanguageSetsAllThreeAndSaves) {
  testing::TempEngine env;
  Config cfg({}, {"en", "US"});
  cfg.init();
  // Reads the file anew at each call; a file that does not exist counts as empty text.
  auto file = [] { return pf::engine().storage().read("options.cfg", pf::BaseDir::Documents).value_or(""); };
  const std::string before = file();

  // False tells the caller that there is nothing to do. The current language is "en" here, taken
  // from the device.
  EXPECT_FALSE(shell::chooseLanguage(cfg, "en"));  // the current one: nothing changes
  EXPECT_EQ(file(), before);

  EXPECT_TRUE(shell::chooseLanguage(cfg, "de"));
  EXPECT_EQ(cfg.getLanguage(), "de");
  EXPECT_EQ(cfg.getTextLanguage(), "de");
  EXPECT_EQ(cfg.getVoiceLanguage(), "de");
  // The file is searched as raw text, because the getters above would also be right if nothing had
  // been saved.
  for (const char* tag : {"<language>de</language>", "<textlanguage>de</textlanguage>",
                          "<voicelanguage>de</voicelanguage>"})
    EXPECT_NE(file().find(tag), std::string::npos) << tag;
  // The device still says English, so "de" can only come from the saved file, which outweighs the
  // device.
  Config reread({}, {"en", "US"});
  reread.init();
  EXPECT_EQ(reread.getLanguage(), "de");
}

}  // namespace
}  // namespace nolu
