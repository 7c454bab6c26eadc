/*
 * Decides what the back key, the language list and the menu ribbon do, without carrying any of it
 * out. A back key press is looked up by screen name in a fixed table, and rows for book scenes are
 * resolved further from the book's return target. The caller receives a plain action and has to
 * perform it. Only chooseLanguage changes anything, through the settings passed to it.
 */
#include "scenes/shellrules.h"

#include <map>

#include "core/booksystem/config.h"
#include "core/booksystem/navigation.h"
#include "platform/engine.h"

namespace nolu::shell {

// Packing year and month into one number keeps calendar order: February 2019 gives 201902, below
// 201903, while January 2020 gives 202001 and is not.
bool showNewRibbon(int year, int month) { return year * 100 + month < 2019 * 100 + 3; }

bool showNewRibbon(const pf::WallClock& clock) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  clock.localTime(y, mo, d, h, mi, s);
  return showNewRibbon(y, mo);
}

const std::vector<BackRow>& backKeyTable() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<BackRow> rows = {
      {"scenes.licensesplash", BackKind::Quit, "", 0},
      {"scenes.mainmenu", BackKind::Goto, "scenes.licensesplash", 300},
      {"scenes.bookactivities", BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.bookcover", BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.boardgamesmenu", BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.paintgame.paint", BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.memorygame.memory", BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.puzzlegame.choosepuzzle", BackKind::Goto, "scenes.mainmenu", 300},
      {"scenes.puzzlegame.puzzle", BackKind::Goto, "scenes.puzzlegame.choosepuzzle", 300},
      {"scenes.puzzlegame.puzzlecreator", BackKind::Goto, "scenes.puzzlegame.choosepuzzle", 300},
      {"scenes.parentsarea", BackKind::Goto, "scenes.mainmenu", 300},
      // Every scene of a book, the scene-type games included, goes back the book's way.
      {"core.booksystem.scenes.bookscene", BackKind::FollowReturnTarget, "", 200},
      {"core.booksystem.scenes.memory", BackKind::FollowReturnTarget, "", 200},
      {"core.booksystem.scenes.onebyonepuzzle", BackKind::FollowReturnTarget, "", 200},
      {"core.booksystem.scenes.simplebuckets", BackKind::FollowReturnTarget, "", 200},
      {"scenes.buildinitems", BackKind::Nothing, "", 0},
      {"scenes.vrksplash", BackKind::Nothing, "", 0},
      {"scenes.languagereload", BackKind::Nothing, "", 0},
      {"core.booksystem.scenes.loading", BackKind::Nothing, "", 0},
      {"core.booksystem.scenes.editorscene", BackKind::Nothing, "", 0},
  };
  return rows;
}

BackAction returnTargetAction(const BackTo& backTo, double fadeMs) {
  BackAction a;
  a.kind = BackKind::Goto;
  a.fadeMs = fadeMs;
  // The cover is opened without parameters; the two menus below are told their book through
  // "bookId".
  if (backTo.scene == "book") {
    a.scene = "scenes.bookcover";
    return a;
  }
  pf::Record params;
  // The type is tested before the text is read, because bookId may hold another kind of value.
  // Such a value goes on unchanged to the activity menu.
  if (backTo.bookId.isString() && backTo.bookId.asString() == "boardgames") {
    a.scene = "scenes.boardgamesmenu";
    params["bookId"] = std::string("boardgames");
  } else {
    a.scene = "scenes.bookactivities";
    params["bookId"] = backTo.bookId;
  }
  a.params = pf::Value(std::move(params));
  return a;
}

BackAction backKeyAction(const std::string& screenName, bool backButtonExits, const BackTo& backTo) {
  BackAction a;
  // Tested before the table, so it also overrides rows whose kind is Nothing.
  if (backButtonExits) {
    a.kind = BackKind::Quit;
    return a;
  }
  for (const auto& row : backKeyTable()) {
    if (row.screen != screenName) continue;
    // The row gives only the fade here, 200 ms for book scenes; the target scene and its
    // parameters come from backTo.
    if (row.kind == BackKind::FollowReturnTarget) return returnTargetAction(backTo, row.fadeMs);
    a.kind = row.kind;
    a.scene = row.scene;
    a.fadeMs = row.fadeMs;
    return a;
  }
  return a;  // an unknown screen: nothing
}

std::optional<std::string> languageName(const std::string& code) {
  static const std::map<std::string, std::string> names = {
      {"es", "Español"},  {"ca", "Català"},   {"it", "Italiano"}, {"de", "Deutsch"},   {"en", "English"},
      {"uk", "English (GB)"}, {"fr", "Français"}, {"ru", "русский"}, {"pt", "Português"},
  };
  auto it = names.find(code);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

std::vector<LanguageButton> languageButtons(const std::vector<std::string>& codes, double buttonHeight) {
  std::vector<LanguageButton> out;
  out.reserve(codes.size());
  // Tops are one button height apart after a margin of 5: with a height of 60 they lie at 5, 65
  // and 125. A code without a name still gets its place, with an empty label.
  for (std::size_t i = 0; i < codes.size(); ++i)
    out.push_back({codes[i], languageName(codes[i]).value_or(""), static_cast<double>(i) * buttonHeight + 5});
  return out;
}

bool chooseLanguage(Config& config, const std::string& code) {
  // Only the interface language is compared. If the text or voice language differs from it,
  // tapping the current language leaves them as they are.
  if (code == config.getLanguage()) return false;
  config.setLanguage(code);
  config.setTextLanguage(code);
  config.setVoiceLanguage(code);
  return true;
}

}  // namespace nolu::shell
