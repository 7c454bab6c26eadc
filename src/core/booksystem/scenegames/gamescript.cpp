#include "core/booksystem/scenegames/gamescript.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/booksystem/gameitem.h"
#include "platform/backdrop.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"

namespace nolu {

namespace {

// Shown but maybe faded out for a moment (a blinking point).
pf::ObjectPtr findVisible(const pf::ObjectPtr& root, const std::string& name) {
  if (!root || !root->isVisible || root->isDestroyed()) return nullptr;
  if (root->name == name) return root;
  if (auto* g = dynamic_cast<pf::Group*>(root.get()))
    for (const auto& c : g->children())
      if (auto hit = findVisible(c, name)) return hit;
  return nullptr;
}

pf::ObjectPtr findVisible(const std::string& name) {
  auto* s = pf::engine().scenes().currentScene();
  return s ? findVisible(s->view, name) : nullptr;
}

// A coloured button of a stand-in popup; the tap runs fn.
void standInButton(pf::Group* parent, const std::string& name, double x, double y, std::function<void()> fn) {
  auto b = pf::newRect(parent, x, y, 220, 110);
  b->name = name;
  b->fill = pf::Color{0.56, 0.42, 0.79, 1};
  pf::swallowTouches(b, std::move(fn));
}

struct StandInLevelPopup : pf::Scene {
  void create(pf::SceneEvent& e) override {
    pf::Value callback = e.params["callback"];
    pf::newBackdrop(*view, 0.7);
    const char* names[] = {"easybutton", "mediumbutton", "hardbutton"};
    for (int level = 1; level <= 3; ++level)
      standInButton(view.get(), names[level - 1], 366 + 300 * (level - 1), 480, [callback, level] {
        pf::engine().scenes().hideOverlay();
        callback.call(level);
      });
  }
};

struct StandInCompletedPopup : pf::Scene {
  void create(pf::SceneEvent& e) override {
    auto* game = e.params["gameitem"].anyAs<GameItem*>(nullptr);
    pf::newBackdrop(*view, 0);
    standInButton(view.get(), "restartbutton", 666, 600, [game] {
      pf::engine().scenes().hideOverlay();
      if (game) game->startGame();
    });
  }
};

}  // namespace

void registerStandInGamePopups() {
  auto& sm = pf::engine().scenes();
  if (!sm.hasScene("scenes.choosegamelevel"))
    sm.registerScene("scenes.choosegamelevel", [] { return std::make_unique<StandInLevelPopup>(); });
  if (!sm.hasScene("scenes.gamecompleted"))
    sm.registerScene("scenes.gamecompleted", [] { return std::make_unique<StandInCompletedPopup>(); });
}

void registerGameScriptCommands() {
  // The same lookup and finger as the runner's tap-item and drag-item; these name what a game
  // needs: a piece onto its target, a piece by an offset, a piece to a place of its layout.
  pf::addScriptCommand("tap-on", [](pf::ScriptCommand& c) {
    if (c.args.size() != 1) return c.fail("tap-on needs an ID");
    return pf::ScriptRunner::builtin("tap-item")(c);
  });
  pf::addScriptCommand("drag-onto", [](pf::ScriptCommand& c) {
    if (c.args.size() != 3) return c.fail("drag-onto needs ID TARGET MS");
    double ms;
    if (!c.number(2, ms)) return pf::ScriptStatus::Fail;
    pf::Point from, to;
    if (!c.itemCentre(c.args[0], from) || !c.itemCentre(c.args[1], to)) return pf::ScriptStatus::Fail;
    pf::scriptDrag(from, to, ms);
    return pf::ScriptStatus::Continue;
  });
  pf::addScriptCommand("drag-to", [](pf::ScriptCommand& c) {
    if (c.args.size() != 4) return c.fail("drag-to needs ID X Y MS");
    double x, y, ms;
    if (!c.number(1, x) || !c.number(2, y) || !c.number(3, ms)) return pf::ScriptStatus::Fail;
    pf::Point from;
    if (!c.itemCentre(c.args[0], from)) return pf::ScriptStatus::Fail;
    auto obj = pf::findScriptItem(c.args[0]);
    if (!obj->parent()) return c.fail("item " + c.args[0] + " is in no group");
    // The point is where the object's position should land, in the layout's units of its group.
    const pf::Point at = obj->parent()->localToContent(x, y);
    const pf::Point now = obj->parent()->localToContent(obj->x, obj->y);
    pf::scriptDrag(from, {from.x + at.x - now.x, from.y + at.y - now.y}, ms);
    return pf::ScriptStatus::Continue;
  });
  // For games that lay their targets out at random: every target still shown under the name
  // (a game renames a target once it is taken) gets the piece, a few frames apart.
  pf::addScriptCommand("drag-while-shown", [](pf::ScriptCommand& c) {
    if (c.args.size() != 3) return c.fail("drag-while-shown needs ID TARGET MS");
    double ms;
    if (!c.number(2, ms)) return pf::ScriptStatus::Fail;
    auto targetShown = [&] {
      auto t = pf::findScriptItem(c.args[1]);
      return t && pf::reachableOnStage(*t);
    };
    for (int i = 0; i < 100 && targetShown(); ++i) {
      pf::Point from, to;
      if (!c.itemCentre(c.args[0], from) || !c.itemCentre(c.args[1], to)) return pf::ScriptStatus::Fail;
      pf::scriptDrag(from, to, ms);
      pf::engine().advance(300);
    }
    if (targetShown()) return c.fail(c.args[1] + " is still shown after 100 drags");
    return pf::ScriptStatus::Continue;
  });
  // Traces a shape the way a child does: the finger goes down on each path's first point and
  // glides from point to point, each shown in turn, until the path is done.
  pf::addScriptCommand("trace", [](pf::ScriptCommand& c) {
    if (c.args.size() != 3) return c.fail("trace needs START POINT MS-PER-POINT");
    double ms;
    if (!c.number(2, ms)) return pf::ScriptStatus::Fail;
    auto& e = pf::engine();
    const double frame = 1000.0 / 30;
    int strokes = 0;
    for (auto start = findVisible(c.args[0]); start && strokes < 20; start = findVisible(c.args[0]), ++strokes) {
      pf::Point at = pf::contentCentre(*start);
      e.injectTouch("began", at.x, at.y);
      for (int points = 0; points < 200; ++points) {
        auto next = findVisible(c.args[1]);
        if (!next) break;
        const pf::Point to = pf::contentCentre(*next);
        const int steps = std::max(2, static_cast<int>(std::hypot(to.x - at.x, to.y - at.y) / 5));
        for (int i = 1; i <= steps; ++i) {
          if (i % 4 == 0) e.advance(std::max(frame, ms / steps * 4));
          e.injectTouch("moved", at.x + (to.x - at.x) * i / steps, at.y + (to.y - at.y) * i / steps);
        }
        at = to;
      }
      e.injectTouch("ended", at.x, at.y);
      e.advance(frame);
    }
    return pf::ScriptStatus::Continue;
  });
  pf::addScriptCommand("drag-by", [](pf::ScriptCommand& c) {
    if (c.args.size() != 4) return c.fail("drag-by needs ID DX DY MS");
    double dx, dy, ms;
    if (!c.number(1, dx) || !c.number(2, dy) || !c.number(3, ms)) return pf::ScriptStatus::Fail;
    pf::Point from;
    if (!c.itemCentre(c.args[0], from)) return pf::ScriptStatus::Fail;
    pf::scriptDrag(from, {from.x + dx, from.y + dy}, ms);
    return pf::ScriptStatus::Continue;
  });
}

}  // namespace nolu
