/*
 * Works out where a game leads back to, carries out that move, and prepares a medal's entrance.
 * The two exit functions only compute a GameExit from the return target; nothing moves until
 * leaveGame is given the result. Both ask menuExit about the menus and fall back to the main menu,
 * but they treat a return target of "book" differently. medalLanding likewise only builds its
 * tween, so the caller has to start it.
 */
#include "scenes/popupkit.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/navigation.h"
#include "platform/names.h"
#include "platform/particleloader.h"
#include "scenes/screenkit.h"

namespace nolu::screens {

void closeOverlay() { pf::engine().scenes().hideOverlay(); }

namespace {

bool isBoardGames(const BackTo& backTo) {
  return backTo.bookId.isString() && backTo.bookId.asString() == "boardgames";
}

GameExit toScreen(const std::string& name, pf::Value params = {}) {
  GameExit e;
  e.kind = GameExit::Kind::Screen;
  e.target = name;
  e.params = std::move(params);
  return e;
}

// The menus' half of the table: a board game's menu or an activity book's; none otherwise.
std::optional<GameExit> menuExit(const BackTo& backTo) {
  // An empty result leaves the fallback to the caller. Board games share the "bookactivities"
  // scene with the activity books, so the bookId test has to come before the general return.
  if (backTo.scene != "bookactivities") return std::nullopt;
  if (isBoardGames(backTo)) return toScreen("scenes.boardgamesmenu", pf::Record{{"bookId", "boardgames"}});
  return toScreen("scenes.bookactivities", pf::Record{{"bookId", backTo.bookId}});
}

}  // namespace

GameExit gameCompletedExit(const BackTo& backTo, const std::optional<std::string>& relatedScene) {
  if (backTo.scene == "book") {
    if (relatedScene && !relatedScene->empty()) {
      GameExit e;
      e.kind = GameExit::Kind::BookScene;
      e.target = *relatedScene;
      return e;
    }
    return toScreen("scenes.mainmenu");
  }
  if (auto menu = menuExit(backTo)) return *menu;
  return toScreen("scenes.mainmenu");
}

GameExit levelChoiceExit(const BackTo& backTo) {
  if (backTo.scene == "book") return toScreen("scenes.bookcover");
  if (auto menu = menuExit(backTo)) return *menu;
  return toScreen("scenes.mainmenu");
}

void leaveGame(const GameExit& exit) {
  // fadeMs and params count for screens alone; a book scene is reached by its id, and without a
  // book manager nothing happens.
  if (exit.kind == GameExit::Kind::BookScene) {
    if (gBookManager) gBookManager->gotoScene(exit.target);
    return;
  }
  goTo(exit.target, exit.fadeMs, exit.params);
}

pf::TweenSpec medalLanding(pf::DisplayObject& medal, pf::Group& view, pf::Point rest, double delayMs,
                           double timeMs, std::function<void()> landed) {
  const auto& d = pf::engine().display();
  const pf::Point centre = view.contentToLocal(d.contentWidth / 2, d.contentHeight / 2);
  // The starting state is set at once, not by the tween, so the medal is already unseen while
  // delayMs runs.
  medal.x = centre.x;
  medal.y = centre.y;
  medal.xScale = medal.yScale = 20;
  medal.alpha = 0;
  pf::TweenSpec land;
  land.set(pf::prop::x, rest.x).set(pf::prop::y, rest.y).set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  land.set(pf::prop::alpha, 1);
  land.time = timeMs;
  land.delay = delayMs;
  land.easing = "easeInCubic";
  land.onComplete = std::move(landed);
  return land;
}

pf::EmitterPtr waitingStars(pf::Group& view, const std::string& file, pf::Point at, pf::DisplayObject* medal) {
  auto stars = pf::loadEmitter(&view, file);
  if (!stars) return nullptr;
  stars->stop();
  stars->x = at.x;
  stars->y = at.y;
  // Raised after the burst has joined the view, otherwise the burst could cover the medal.
  if (medal) view.toFront(medal);
  return stars;
}

}  // namespace nolu::screens
