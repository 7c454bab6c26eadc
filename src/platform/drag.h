#pragma once
// A drag: one finger moving one object, made by its owner's scope (`scope.drag(obj, spec)`).
//
// A finger going down on the object takes the finger's focus (the object then gets every later
// phase of it, wherever it goes), keeps the offset between finger and object, may bring the
// object to the front, and the owner hears each step. A second finger while one drags is
// ignored. The drag ends with the lift; it is broken off when its object is destroyed, and when
// the owner's scope is cleared. Either way the focus is let go, so no finger stays held by a
// piece or an owner that is gone.
//
// A press that owns its finger (a button that shrinks while held) is a drag that does not follow.
#include <functional>
#include <memory>
#include <optional>

#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/tween.h"

namespace pf {

class Scope;

struct DragSpec {
  // Whether a finger going down on the object may take it (null: always).
  std::function<bool()> canBegin;
  // The finger took the object: its focus, the offset and the front are taken already.
  std::function<void(const Event&)> began;
  // The finger moved; `to` is where it puts the object, in the moved object's parent's
  // coordinates (the finger less the offset it was taken at). With `follow` the object is
  // there already.
  std::function<void(const Event&, Point to)> moved;
  // The finger let go, or the system cancelled its touch (e.phase says which): the object is let
  // go where it is. The focus is released already.
  std::function<void(const Event&)> ended;
  // The drag was broken off under the finger: its object was destroyed. A cleared scope calls
  // nothing (its owner is going, or starting anew).
  std::function<void()> cancelled;

  // The object that moves, when it is not the one touched (a piece held by its handle).
  std::shared_ptr<DisplayObject> moves;
  bool follow = true;    // the moved object follows the finger; false: `moved` does the moving
  bool toFront = false;  // the moved object comes to the front of its parent when taken
  // The touches that are not the drag's (a refused finger, a finger that never took the object)
  // go on to whatever lies beneath; without it the object takes them all.
  bool passThrough = false;
  // false: the drag does not listen on the object itself; its owner hands it the object's
  // touches through `touch` (an owner that does more with them).
  bool listens = true;
};

class Drag : public std::enable_shared_from_this<Drag> {
 public:
  // Made by Scope::drag.
  Drag(const std::shared_ptr<DisplayObject>& obj, DragSpec spec);
  Drag(const Drag&) = delete;
  Drag& operator=(const Drag&) = delete;

  // One touch event on the object; whether it is consumed.
  bool touch(const Event& e);
  // Takes the finger of a "began" that landed elsewhere, as if it had gone down on the object
  // (a piece made under the finger from its source goes on with that finger); canBegin is not
  // asked. False when the drag holds a finger already, is off, or its object is gone.
  bool start(const Event& began);
  // Lets go of the finger, calling nothing (the owner takes the piece away itself).
  void release();
  // Off: lets go of the finger and takes no touches (they pass on as if it were not there),
  // until it is on again.
  void setEnabled(bool on);
  bool dragging() const { return finger_.has_value(); }
  std::optional<int> finger() const { return finger_; }

 private:
  friend class Scope;
  std::shared_ptr<DisplayObject> moving() const;
  bool take(const Event& e);
  void objectGone();
  void retire();  // the owner's scope is cleared: let go, for good

  std::weak_ptr<DisplayObject> obj_;
  std::weak_ptr<DisplayObject> moves_;
  DragSpec spec_;
  std::optional<int> finger_;
  Point offset_;
  bool enabled_ = true;
  bool retired_ = false;
};

using DragPtr = std::shared_ptr<Drag>;

// The glide a let-go object ends with, onto its place or back home: to a point and a scale,
// opaque again (a lift's alpha undone), easing out; done runs once it is there.
TweenId glideTo(Scope& scope, const ObjectPtr& obj, Point to, double scale, double ms,
                std::function<void()> done = nullptr);

}  // namespace pf
