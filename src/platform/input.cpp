// Touches, taps, keys, the accelerometer and application-wide events.
#include "platform/engineimpl.h"

#include <algorithm>
#include <cmath>

#include "platform/textfield.h"

namespace pf {

namespace {

std::uint64_t g_nextRuntimeListener = 1ull << 40;  // apart from object listener ids

}  // namespace

// ---------------------------------------------------------------- runtime events

ListenerId Engine::addRuntimeListener(const std::string& event, Listener fn) {
  if (!fn) return 0;
  ListenerId id = g_nextRuntimeListener++;
  // Held by shared pointer so that a listener removing itself during dispatch does not destroy the
  // function being run.
  impl_->runtime.push_back({id, event, std::make_shared<Listener>(std::move(fn))});
  return id;
}

void Engine::removeRuntimeListener(ListenerId id) {
  std::erase_if(impl_->runtime, [id](const detail::ListenerSlot& s) { return s.id == id; });
}

// Works on a snapshot of the matching listeners, so handlers may add or remove listeners freely.
// One added meanwhile waits for the next event, one removed meanwhile is skipped by the presence
// check, and the first to return true ends the dispatch.
bool Engine::dispatchRuntimeEvent(Event& e) {
  std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> run;
  for (auto& s : impl_->runtime)
    if (s.event == e.name) run.emplace_back(s.id, s.fn);
  for (auto& [id, fn] : run) {
    const bool present = std::any_of(impl_->runtime.begin(), impl_->runtime.end(),
                                     [id = id](const detail::ListenerSlot& s) { return s.id == id; });
    if (!present) continue;
    if ((*fn)(e)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- input

namespace {

bool takesHits(const DisplayObject& o) { return (o.isVisible && o.alpha > 0) || o.isHitTestable; }

// Returns whether anything in o's subtree was hit.
bool collectHits(const ObjectPtr& o, const Affine& parentM, double x, double y, std::vector<ObjectPtr>& out) {
  if (o->isDestroyed() || !takesHits(*o)) return false;
  const Affine m = parentM * o->localTransform();
  if (o->kind() == ObjectKind::Group) {
    auto* g = static_cast<Group*>(o.get());
    if (g->clip) {
      // The clip is tested in the group's own coordinates, before the child offset is applied, so
      // it stays put when the children are shifted.
      const Point l = m.inverse().apply(x, y);
      if (!g->clip->contains(l.x, l.y)) return false;
    }
    const Point off = g->childOffset();
    const Affine cm = m * Affine{1, 0, 0, 1, off.x, off.y};
    bool any = false;
    const auto kids = g->children();
    // Later children are tried first. The recursive call stands left of the || so that it runs
    // even after a hit; swapped, the remaining siblings would be left out of the list.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) any = collectHits(*it, cm, x, y, out) || any;
    // Added after its children, so an object always precedes the groups that contain it.
    if (any) out.push_back(o);
    return any;
  }
  const Point l = m.inverse().apply(x, y);
  if (o->hitTestLocal(l.x, l.y) && (!o->mask || o->mask->letsThrough(l.x, l.y))) {
    out.push_back(o);
    return true;
  }
  return false;
}

}  // namespace

std::vector<ObjectPtr> Engine::hitObjects(double x, double y) const {
  std::vector<ObjectPtr> out;
  const auto kids = stage_->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, stage_->localTransform(), x, y, out);
  return out;
}

// A touch goes to the object holding this finger's focus, or otherwise to whatever lies under the
// point unless a scene transition is running. A lift then sends touchLifted, clears the finger's
// state and may produce a tap.
void Engine::injectTouch(const std::string& phase, double x, double y, int id) {
  if (phase == pf::phase::began) {
    impl_->press[id] = {x, y};
    touchOutsideEdit(x, y);
  }
  const auto pressIt = impl_->press.find(id);
  const bool hadPress = pressIt != impl_->press.end();
  // Copied by value, because the press entry is erased before the tap distance is measured. A
  // touch without a recorded press starts at its current point and cannot become a tap.
  const Point start = hadPress ? pressIt->second : Point{x, y};
  const bool ending = phase == pf::phase::ended || phase == pf::phase::cancelled;

  Event e;
  e.name = "touch";
  e.phase = phase;
  e.x = x, e.y = y;
  e.xStart = start.x, e.yStart = start.y;
  e.id = id;

  ObjectPtr focused;
  if (auto f = impl_->focus.find(id); f != impl_->focus.end()) {
    focused = f->second.lock();
    // A focus whose object has died is dropped, and this touch falls through to ordinary hit
    // testing.
    if (!focused || focused->isDestroyed()) {
      impl_->focus.erase(f);
      focused = nullptr;
    }
  }

  if (focused) {
    // The finger belongs to the focused object wherever it goes (also during a fade).
    e.target = focused;
    focused->dispatchEvent(e);
  } else if (scenes_->inTransition()) {
    impl_->press.erase(id);  // a press during a fade makes no tap later
  } else {
    Impl::dispatchToHits(*this, e);
  }

  if (ending) {
    // Whoever follows a finger learns of its lift even when it ends over nothing.
    Event lifted;
    lifted.name = "touchLifted";
    lifted.phase = phase;
    lifted.x = x, lifted.y = y;
    lifted.id = id;
    dispatchRuntimeEvent(lifted);
    // A focus left behind would steal the next finger with this id.
    impl_->focus.erase(id);
    impl_->press.erase(id);
    const double dx = x - start.x, dy = y - start.y;
    // A cancelled touch never taps. Only the end point counts, not the path: from (10, 10) to (13,
    // 14) is a distance of 5, a tap if tapRadius is at least 5. The transition is tested again
    // because the handlers above may have started one.
    if (phase == pf::phase::ended && hadPress && !scenes_->inTransition() && std::sqrt(dx * dx + dy * dy) <= tapRadius) {
      Event t;
      t.name = "tap";
      t.x = x, t.y = y;
      t.xStart = start.x, t.yStart = start.y;
      t.id = id;
      t.numTaps = 1;
      Impl::dispatchToHits(*this, t);
    }
  }
  // Outside a frame, objects removed by the handlers are flushed at once; inside one, the flush is
  // not done here.
  if (!impl_->inFrame) scenes_->flushRemoved();
}

// Climbs the parents, so the two layers themselves count as reachable, while a null or detached
// object does not.
bool Engine::isModalReachable(const DisplayObject* o) const {
  for (const DisplayObject* p = o; p; p = p->parent())
    if (p == scenes_->overlayLayer() || p == scenes_->topLayer()) return true;
  return false;
}

// Uses finger 0, so it replaces any press already recorded under that id.
void Engine::tap(double x, double y) {
  injectTouch(pf::phase::began, x, y, 0);
  injectTouch(pf::phase::ended, x, y, 0);
}

void Engine::setFocus(const ObjectPtr& obj, int touchId) {
  if (!obj || obj->isDestroyed()) {
    impl_->focus.erase(touchId);
    return;
  }
  // The map holds a weak reference: focus does not keep an object alive.
  impl_->focus[touchId] = obj;
}

DisplayObject* Engine::focus(int touchId) const {
  auto f = impl_->focus.find(touchId);
  if (f == impl_->focus.end()) return nullptr;
  auto o = f->second.lock();
  // The local owner ends with this call, so the raw pointer is good only while something else
  // keeps the object.
  return o && !o->isDestroyed() ? o.get() : nullptr;
}

void Engine::injectKey(const std::string& keyName, const std::string& phase) {
  Event e;
  e.name = "key";
  e.phase = phase;
  // The phase goes both into the event's own member and into the fields, so listeners can read
  // either.
  e.fields["keyName"] = keyName;
  e.fields["phase"] = phase;
  dispatchRuntimeEvent(e);
  if (!impl_->inFrame) scenes_->flushRemoved();
}

void Engine::injectAccelerometer(double gx, double gy, double gz, double ix, double iy, double iz) {
  Event e;
  e.name = "accelerometer";
  e.fields["xGravity"] = gx;
  e.fields["yGravity"] = gy;
  e.fields["zGravity"] = gz;
  e.fields["xInstant"] = ix;
  e.fields["yInstant"] = iy;
  e.fields["zInstant"] = iz;
  dispatchRuntimeEvent(e);
  if (!impl_->inFrame) scenes_->flushRemoved();
}

void Engine::injectSystem(const std::string& type) {
  Event e;
  e.name = "system";
  // The type doubles as the phase, so listeners may look at either one.
  e.phase = type;
  e.fields["type"] = type;
  dispatchRuntimeEvent(e);
  if (!impl_->inFrame) scenes_->flushRemoved();
}

}  // namespace pf
