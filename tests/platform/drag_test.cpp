/*
 * Plays scripted finger touches against a draggable rectangle and checks the order of the owner's
 * callbacks, where the piece comes to rest, and that the engine holds no focus afterwards. World
 * builds a fresh engine, a shifted group, two rectangles and one drag registered through a scope;
 * its callbacks append to a log string. The first test runs a table of ways a drag can end, and
 * the second registers further drags to try the options an owner may pass. Touches are given in
 * screen coordinates, while rests and reported points are in the parent's.
 */
#include "platform/drag.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/scope.h"

namespace {

// A piece in a group that sits at (100, 50): the drag works in the piece's parent's coordinates.
// The finger goes down 10 units right of and below the piece's centre (200, 200).
constexpr double kDownX = 310, kDownY = 260;

// The engine is global, so it is reset before the objects are built and again in the destructor
// body, while the scope, the drag and the log its callbacks write to still exist.
struct World {
  std::unique_ptr<pf::Scope> scope = std::make_unique<pf::Scope>();
  pf::GroupPtr parent;
  std::shared_ptr<pf::Rect> piece, other;
  pf::DragPtr drag;
  std::string log;

  World() {
    pf::resetEngine();
    parent = pf::newGroup(pf::engine().stage());
    parent->x = 100;
    parent->y = 50;
    piece = pf::newRect(parent.get(), 200, 200, 100, 100);
    other = pf::newRect(parent.get(), 600, 200, 100, 100);  // over the piece until it is taken
    pf::DragSpec spec;
    spec.toFront = true;
    spec.began = [this](const pf::Event&) { log += "began "; };
    spec.moved = [this](const pf::Event&, pf::Point to) {
      // The casts drop any fraction, so the table uses finger positions that put the piece on
      // whole units.
      log += "moved(" + std::to_string(static_cast<int>(to.x)) + "," + std::to_string(static_cast<int>(to.y)) + ") ";
    };
    spec.ended = [this](const pf::Event& e) { log += std::string("ended:") + e.phase.c_str() + " "; };
    spec.cancelled = [this] { log += "cancelled "; };
    drag = scope->drag(piece, std::move(spec));
  }
  ~World() { pf::resetEngine(); }
  void touch(const char* phase, double x, double y, int id = 0) { pf::engine().injectTouch(phase, x, y, id); }
  // The last child is drawn on top. The other rectangle is created after the piece, so this turns
  // true only through the drag's toFront.
  bool pieceOnTop() const { return parent->childAt(parent->numChildren() - 1).get() == piece.get(); }
};

struct Case {
  const char* name;
  std::function<void(World&)> play;
  std::string callbacks;  // in order
  pf::Point at;           // where the piece rests
};

TEST(Drag, EachWayADragEndsCallsItsOwnerAsExpectedAndLeavesNoFingerHeld) {
  using pf::phase::began, pf::phase::moved, pf::phase::ended, pf::phase::cancelled;
  const Case cases[] = {
      {"lifted",
       [](World& w) {
         w.touch(began, kDownX, kDownY);
         // The group's offset and the 10 units of grip come off: 410 - 100 - 10 = 300 and 360 - 50
         // - 10 = 300.
         w.touch(moved, 410, 360);  // far off the piece: the focus brings it along
         w.touch(ended, 410, 360);
       },
       "began moved(300,300) ended:ended ", {300, 300}},
      {"cancelled by the system",
       [](World& w) {
         w.touch(began, kDownX, kDownY);
         w.touch(moved, 360, 260);
         w.touch(cancelled, 360, 260);
       },
       "began moved(250,200) ended:cancelled ", {250, 200}},
      {"object destroyed mid-drag",
       [](World& w) {
         w.touch(began, kDownX, kDownY);
         w.touch(moved, 360, 260);
         // The World's own pointer keeps the removed piece readable, so its last position can
         // still be checked. The owner hears cancelled at the removal, and the two touches after
         // it add nothing to the log.
         w.piece->removeSelf();
         w.touch(moved, 500, 500);
         w.touch(ended, 500, 500);
       },
       "began moved(250,200) cancelled ", {250, 200}},
      {"owner's scope cleared mid-drag",
       [](World& w) {
         w.touch(began, kDownX, kDownY);
         w.touch(moved, 360, 260);
         // Clearing the scope drops the drag without calling ended or cancelled: an owner that is
         // tidying up gets no more callbacks.
         w.scope->clear();
         EXPECT_EQ(pf::engine().focus(0), nullptr);  // let go at once, not at the lift
         w.touch(moved, 500, 500);
         w.touch(ended, 500, 500);
         w.touch(began, 360, 260);  // nor taken again
       },
       "began moved(250,200) ", {250, 200}},
      {"owner gone mid-drag",
       [](World& w) {
         w.touch(began, kDownX, kDownY);
         // The World still holds its own pointer to the drag here, so this shows that the scope's
         // end stops the drag even when the drag object lives on.
         w.scope.reset();
         w.touch(moved, 500, 500);
         w.touch(ended, 500, 500);
       },
       "began ", {200, 200}},
      {"second finger while one drags",
       [](World& w) {
         w.touch(began, kDownX, kDownY, 0);
         // This finger also lands on the piece, whose right edge is at 350 on screen, but the drag
         // keeps to the finger it has. The piece ends at 320 - 100 - 10 = 210, from finger 0
         // alone.
         w.touch(began, kDownX + 20, kDownY, 1);
         EXPECT_EQ(pf::engine().focus(1), nullptr);
         w.touch(moved, 700, 700, 1);
         w.touch(ended, 700, 700, 1);
         w.touch(moved, 320, 270, 0);
         w.touch(ended, 320, 270, 0);
       },
       "began moved(210,210) ended:ended ", {210, 210}},
      {"taken again after a lift",
       [](World& w) {
         w.touch(began, kDownX, kDownY);
         w.touch(ended, kDownX, kDownY);
         w.touch(began, kDownX, kDownY, 3);
         w.touch(moved, kDownX + 5, kDownY, 3);
         w.touch(ended, kDownX + 5, kDownY, 3);
       },
       "began ended:ended began moved(205,200) ended:ended ", {205, 200}},
      {"started by a finger that went down elsewhere",
       [](World& w) {
         pf::Event e;
         e.name = "touch";
         e.phase = began;
         e.x = 290, e.y = 240;  // 10 units left of and above the centre
         e.id = 2;
         // The grip is measured from the event passed in: 290 is 190 in the group, 10 left of the
         // centre. The move to 400 therefore gives 400 - 100 + 10 = 310, and 400 - 50 + 10 = 360
         // down.
         EXPECT_TRUE(w.drag->start(e));
         EXPECT_FALSE(w.drag->start(e));  // holds a finger already
         w.touch(moved, 400, 400, 2);
         w.touch(ended, 400, 400, 2);
       },
       "began moved(310,360) ended:ended ", {310, 360}},
      {"let go by its owner",
       [](World& w) {
         w.touch(began, kDownX, kDownY);
         w.drag->release();
         EXPECT_EQ(pf::engine().focus(0), nullptr);
         w.touch(moved, 500, 500);
         w.touch(ended, 500, 500);
       },
       "began ", {200, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    c.play(w);
    EXPECT_EQ(w.log, c.callbacks);
    EXPECT_DOUBLE_EQ(w.piece->x, c.at.x);
    EXPECT_DOUBLE_EQ(w.piece->y, c.at.y);
    // The cases use finger ids 0 to 3, so this loop covers each finger that could have been left
    // held.
    for (int id = 0; id < 4; ++id) EXPECT_EQ(pf::engine().focus(id), nullptr) << "finger " << id;
    if (w.drag) EXPECT_FALSE(w.drag->dragging());
    // A destroyed piece is no longer among the group's children, so its order is checked only
    // while it lives.
    if (!w.piece->isDestroyed()) EXPECT_TRUE(w.pieceOnTop());
  }
}

// What the owner decides: whether a finger may take the piece, what follows it, and whether the
// touches that are not the drag's reach what lies beneath.
TEST(Drag, TheOwnersChoicesShapeWhatTheFingerDoes) {
  using pf::phase::began, pf::phase::moved, pf::phase::ended;
  {
    SCOPED_TRACE("refused, and passing its touches on");
    World w;
    int beneath = 0;
    w.other->x = 200;  // under the piece now
    w.parent->toFront(w.piece.get());
    w.other->addEventListener("touch", [&](pf::Event&) { return ++beneath, true; });
    bool allowed = false;
    pf::DragSpec spec;
    spec.canBegin = [&] { return allowed; };
    spec.passThrough = true;
    spec.began = [&](const pf::Event&) { w.log += "began "; };
    // The World's own drag on the piece must go first, or it would take the finger that this one
    // is meant to refuse.
    w.scope->clear();
    w.drag = w.scope->drag(w.piece, std::move(spec));
    w.touch(began, kDownX, kDownY);
    w.touch(ended, kDownX, kDownY);
    // Both the began and the ended reach the rectangle below. Once the drag accepts a finger, its
    // began stops at the piece and the count stays at 2.
    EXPECT_EQ(beneath, 2);
    EXPECT_EQ(w.log, "");
    allowed = true;
    w.touch(began, kDownX, kDownY);
    EXPECT_EQ(w.log, "began ");
    EXPECT_EQ(beneath, 2);
    w.touch(ended, kDownX, kDownY);
  }
  {
    SCOPED_TRACE("a handle that moves its piece, and a press that does not follow");
    World w;
    auto piece = pf::newGroup(w.parent.get());
    piece->x = 400;
    piece->y = 100;
    auto handle = pf::newRect(piece.get(), 0, 0, 50, 50);
    pf::DragSpec byHandle;
    // The finger is caught by the handle, but the group is what moves, so the handle keeps its
    // place at 0 inside it.
    byHandle.moves = piece;
    auto d = w.scope->drag(handle, std::move(byHandle));
    w.touch(began, 500, 150);  // the handle's centre: offset 0
    EXPECT_EQ(pf::engine().focus(0), handle.get());
    w.touch(moved, 520, 170);
    EXPECT_DOUBLE_EQ(piece->x, 420);
    EXPECT_DOUBLE_EQ(handle->x, 0);
    w.touch(ended, 520, 170);
    EXPECT_EQ(pf::engine().focus(0), nullptr);

    pf::DragSpec press;
    press.follow = false;
    int moves = 0;
    press.moved = [&](const pf::Event&, pf::Point) { ++moves; };
    w.scope->clear();
    // The returned pointer is dropped; the scope is what keeps this drag working.
    w.scope->drag(w.other, std::move(press));
    w.touch(began, 700, 250);
    w.touch(moved, 900, 400);
    w.touch(ended, 900, 400);
    // The move is still reported to the owner even though the rectangle stays at 600.
    EXPECT_EQ(moves, 1);
    EXPECT_DOUBLE_EQ(w.other->x, 600);
  }
  {
    SCOPED_TRACE("switched off mid-drag and on again");
    World w;
    w.touch(began, kDownX, kDownY);
    // Switching off lets the finger go without a callback, which is why the log has two began
    // entries but a single ended.
    w.drag->setEnabled(false);
    EXPECT_EQ(pf::engine().focus(0), nullptr);
    w.touch(moved, 500, 500);
    w.touch(ended, 500, 500);
    w.drag->setEnabled(true);
    w.touch(began, kDownX, kDownY);
    w.touch(ended, kDownX, kDownY);
    EXPECT_EQ(w.log, "began began ended:ended ");
  }
}

}  // namespace
