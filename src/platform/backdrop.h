#pragma once
// Touches that end where they land: the full-screen backdrop under a popup or an alert, and any
// object that keeps the touches and taps on it from what lies beneath.
#include <functional>
#include <memory>

#include "platform/displayobject.h"

namespace pf {

class Scope;

// obj takes every touch and tap that lands on it, so nothing under it hears them; onTap, when
// given, runs on a tap. With a scope the listeners are the owner's (onTap may call it);
// without one they are the object's own.
void swallowTouches(const ObjectPtr& obj, std::function<void()> onTap = {});
void swallowTouches(Scope& scope, const ObjectPtr& obj, std::function<void()> onTap = {});

// A black rectangle over the whole screen and beyond (the side bars and letterbox margins too)
// at that opacity, at the bottom of parent. It takes every touch and tap, even when fully
// transparent; onTap, when given, runs on a tap.
std::shared_ptr<Rect> newBackdrop(Group& parent, double alpha, std::function<void()> onTap = {});

}  // namespace pf
