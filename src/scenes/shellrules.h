#pragma once
// The rules of the start screens, the main menu, the language choice and the back key that
// hold no display code, kept apart so each can be checked on its own.
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

namespace pf {
struct WallClock;
}

namespace nolu {

class Config;
struct BackTo;

namespace shell {

// --- main menu: the "NEW" ribbon on the board-games button -----------------------------
// Shown up to the end of February 2019, hidden from March 2019 on: the whole date is
// compared at once, so later Januaries and Februaries do not bring it back.
bool showNewRibbon(int year, int month);
bool showNewRibbon(const pf::WallClock& clock);  // the device's local date

// --- back key ------------------------------------------------------------------------
enum class BackKind {
  Quit,                // the app ends
  Goto,                // to `scene`
  FollowReturnTarget,  // where the book's return target (gBackTo) leads
  Nothing,             // the key is consumed and nothing happens
};

struct BackRow {
  std::string screen;  // the screen's registered name, matched exactly
  BackKind kind;
  std::string scene;   // Goto only
  double fadeMs;
};

// Screen name -> action. Screens with a home or back button of their own send the key where
// that button goes; screens without one (splashes, reloads, the editor) keep it.
const std::vector<BackRow>& backKeyTable();

struct BackAction {
  BackKind kind = BackKind::Nothing;
  std::string scene;
  double fadeMs = 0;
  pf::Value params;  // the parameters of the screen gone to (FollowReturnTarget)
};

// The action for the current screen; backButtonExits makes every screen quit. A
// FollowReturnTarget row is resolved against backTo into a Goto.
BackAction backKeyAction(const std::string& screenName, bool backButtonExits, const BackTo& backTo);
// Where a book scene's way back leads: the tale's cover, the board-games menu or the
// activity menu of the return target's book.
BackAction returnTargetAction(const BackTo& backTo, double fadeMs);

// --- language choice --------------------------------------------------------------------
// The name shown on a language's button; none for a code the app has no name for.
std::optional<std::string> languageName(const std::string& code);

struct LanguageButton {
  std::string code;
  std::string label;  // empty for a code without a name
  double y = 0;       // top of the button within the column
};
// One button per offered language, in the settings' order, one under the other.
std::vector<LanguageButton> languageButtons(const std::vector<std::string>& codes, double buttonHeight);

// A tap on a language: false when it is the current one (the overlay just closes);
// otherwise interface, text and voice language all take the code (each setter saves) and
// the menu must be rebuilt.
bool chooseLanguage(Config& config, const std::string& code);

}  // namespace shell
}  // namespace nolu
