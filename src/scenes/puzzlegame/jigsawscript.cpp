/*
 * Plays the jigsaw for the script runner by injecting the touches of one finger and advancing the
 * engine's clock between them. Both commands need a puzzle screen with no overlay above it and
 * with its input on; place() then moves one piece, and jigsaw-solve calls it for piece 1 onwards.
 * The screen's own drag handlers change the piece while a touch is injected, so its flag and
 * position are read again after the pull.
 */
#include "scenes/puzzlegame/jigsawscript.h"

#include <cmath>
#include <string>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "platform/scriptrunner.h"
#include "scenes/puzzlegame/puzzlescreen.h"

namespace nolu {

namespace {

constexpr int kFinger = 7;
constexpr int kSteps = 10;
// 12 across and 0 down is longer than 7 and has b == 0, so pullOutDecision answers Horizontal at
// the first move.
constexpr double kPullOut = 12;  // sideways, past the box's decision

PuzzleScreen* jigsawShown() {
  auto& sm = pf::engine().scenes();
  if (sm.overlay()) return nullptr;
  return dynamic_cast<PuzzleScreen*>(sm.currentScene());
}

pf::ScriptStatus place(pf::ScriptCommand& c, PuzzleScreen& screen, int k, double ms) {
  auto& pieces = screen.pieces();
  if (k < 1 || k > static_cast<int>(pieces.size())) return c.fail("no piece " + std::to_string(k) + " on the board");
  jigsaw::Piece& p = pieces[static_cast<std::size_t>(k - 1)];
  // A fixed piece counts as done, so jigsaw-solve can also finish a board that is partly laid.
  if (p.pPlaced) return pf::ScriptStatus::Continue;
  if (!p.image || !p.image->parent()) return c.fail("piece " + std::to_string(k) + " is not on the screen");
  auto* box = screen.box();
  if (p.pInScroll && box) {
    // Brought into the box's window first, as a finger scrolling it would.
    auto& view = box->view();
    const double h = box->geometry().height;
    // Shifts the content so that the piece's centre lies at half the window's height: with h 750
    // and y 900 the position is 375 - 900 = -525.
    view.scrollToPosition(std::nullopt, h / 2 - p.image->y, 0);
    pf::engine().advance(50);
  }
  const pf::Point from = p.image->parent()->localToContent(p.image->x, p.image->y);
  const auto& point = screen.snapPoints()[static_cast<std::size_t>(k - 1)];
  const pf::Point target = screen.board()->localToContent(point.x, point.y);
  auto& eng = pf::engine();
  eng.injectTouch(pf::phase::began, from.x, from.y, kFinger);
  double fx = from.x, fy = from.y;
  if (p.pInScroll) {
    fx += kPullOut;
    eng.injectTouch(pf::phase::moved, fx, fy, kFinger);
    // The injected move has run pieceMoved by now, so the flag tells whether the piece came out.
    // On failure the finger is lifted first, so that no touch stays down for the next command.
    if (p.pInScroll) {
      eng.injectTouch(pf::phase::ended, fx, fy, kFinger);
      return c.fail("piece " + std::to_string(k) + " did not leave the box");
    }
  }
  // The finger keeps its offset from the piece: it ends that far from the point.
  const pf::Point at = screen.board()->localToContent(p.image->x, p.image->y);
  // Measured after the pull, when the piece's x and y are in the board's frame.
  const double dx = fx - at.x, dy = fy - at.y;
  const double sx = fx, sy = fy, ex = target.x + dx, ey = target.y + dy;
  for (int i = 1; i <= kSteps; ++i) {
    // With ms 500 each of the ten moves comes after 50 ms, and t runs 0.1, 0.2 and so on to 1, so
    // the last move is already at the end point.
    eng.advance(ms / kSteps);
    const double t = static_cast<double>(i) / kSteps;
    eng.injectTouch(pf::phase::moved, sx + (ex - sx) * t, sy + (ey - sy) * t, kFinger);
  }
  eng.injectTouch(pf::phase::ended, ex, ey, kFinger);
  return pf::ScriptStatus::Continue;
}

}  // namespace

void registerJigsawScriptCommands() {
  pf::addScriptCommand("jigsaw-place", [](pf::ScriptCommand& c) {
    double k, ms;
    if (c.args.size() != 2 || !c.number(0, k) || !c.number(1, ms)) return c.fail("jigsaw-place needs K MS");
    auto* screen = jigsawShown();
    if (!screen || !screen->inputOn()) return c.fail("no jigsaw puzzle is being played");
    return place(c, *screen, static_cast<int>(k), ms);
  });
  pf::addScriptCommand("jigsaw-solve", [](pf::ScriptCommand& c) {
    double ms;
    if (c.args.size() != 1 || !c.number(0, ms)) return c.fail("jigsaw-solve needs MS");
    auto* screen = jigsawShown();
    if (!screen || !screen->inputOn()) return c.fail("no jigsaw puzzle is being played");
    const int n = static_cast<int>(screen->pieces().size());
    for (int k = 1; k <= n; ++k) {
      // The first piece that cannot be laid ends the command; place() has already given the
      // reason.
      if (place(c, *screen, k, ms) != pf::ScriptStatus::Continue) return pf::ScriptStatus::Fail;
      pf::engine().advance(ms);
      // A button or the popup may have taken the screen away.
      if (jigsawShown() != screen) return pf::ScriptStatus::Continue;
    }
    // A piece is fixed when the finger lets go, but the screen tests for completion when a glide
    // ends, so the last glide gets its full time and 50 ms more.
    pf::engine().advance(PuzzleScreen::kGlideMs + 50);
    for (const auto& p : screen->pieces())
      if (!p.pPlaced) return c.fail("piece " + std::to_string(p.pId) + " of the jigsaw is not in its place");
    return pf::ScriptStatus::Continue;
  });
}

}  // namespace nolu
