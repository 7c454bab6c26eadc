#pragma once
// What the shell's popups share: the full-screen backdrop behind their layout
// (`pf::newBackdrop`), closing the overlay, and where a finished or abandoned game leads back to
// by the return target.
#include <functional>
#include <optional>
#include <string>

#include "platform/backdrop.h"
#include "platform/engine.h"
#include "platform/particles.h"

namespace nolu {

struct BackTo;

namespace screens {

// Moves a medal to the screen's centre, 20 times its size and unseen, and gives the tween that
// lands it on rest (in view's coordinates) after delayMs; landed runs when it is there.
pf::TweenSpec medalLanding(pf::DisplayObject& medal, pf::Group& view, pf::Point rest, double delayMs,
                           double timeMs, std::function<void()> landed);
// The star burst of a landing medal, loaded from `file` into view at `at`, stopped until the
// medal lands, the medal (when there is one) in front of it; null when the file is missing or
// broken.
pf::EmitterPtr waitingStars(pf::Group& view, const std::string& file, pf::Point at, pf::DisplayObject* medal);

// Hides the overlay shown, without a transition.
void closeOverlay();

// A move out of a game: to a scene of the open book, or to a screen.
struct GameExit {
  enum class Kind { BookScene, Screen } kind = Kind::Screen;
  std::string target;  // the scene id, or the screen's registered name
  double fadeMs = 200;
  pf::Value params;    // the screen's parameters
  bool operator==(const GameExit&) const = default;
};

// The game-completed popup's previous button. A game of the tale goes to its scene's
// `relatedscene` (when the scene names one) or to the main menu; a board game to the
// board-games menu; a game of an activity book to that book's menu. Any other return target
// (start-up's, before a menu set one) leads to the main menu rather than leaving the child on
// a button that does nothing.
GameExit gameCompletedExit(const BackTo& backTo, const std::optional<std::string>& relatedScene);
// The way out of a level choice that has no buttons: the menu the game was opened from (the
// tale's cover for the tale's games), the main menu when no menu set the return target.
GameExit levelChoiceExit(const BackTo& backTo);
// Performs the move; a scene the book does not hold is reported by the book manager.
void leaveGame(const GameExit& exit);

}  // namespace screens
}  // namespace nolu
