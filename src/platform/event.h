#pragma once
// Events handed to object and runtime listeners (touches, taps, keys, frames, game events).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/fwd.h"
#include "platform/names.h"
#include "platform/value.h"

namespace pf {

struct Event {
  std::string name;
  std::string phase;              // touch: "began", "moved", "ended", "cancelled"; others free
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // touch: where the finger went down
  int id = 0;                     // touch id (finger); the mouse is 0
  int numTaps = 1;
  ObjectPtr target;               // object the event is dispatched to
  Record fields;                  // anything else (game events, sprite phases, key names...)
  const Value& field(const std::string& k) const {
    auto it = fields.find(k);
    return it == fields.end() ? nilValue() : it->second;
  }
};

}  // namespace pf
