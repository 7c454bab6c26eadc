/*
 * Raises events on a game's display group, showing each to an optional log hook first, and writes
 * an event out as one line of text.
 */
#include "core/booksystem/gameitem.h"

#include <cmath>
#include <cstdio>

namespace nolu {

namespace {

GameEventLog& eventLog() {
  static GameEventLog log;
  return log;
}

std::string fieldText(const pf::Value& v) {
  if (v.isString()) return v.asString();
  if (v.isBool()) return v.asBool() ? "true" : "false";
  if (v.isNumber()) {
    const double n = v.asNumber();
    char buf[32];
    // Whole numbers below 1e15 print without point or exponent: 5.0 gives "5", 2.5 gives "2.5".
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15)
      std::snprintf(buf, sizeof buf, "%.0f", n);
    else
      std::snprintf(buf, sizeof buf, "%.14g", n);
    return buf;
  }
  if (v.isNil()) return "nil";
  return "(table)";
}

}  // namespace

void setGameEventLog(GameEventLog log) { eventLog() = std::move(log); }

bool dispatchGameEvent(GameItem& game, pf::Event& event) {
  auto group = game.pDisplayGroup;  // a listener may destroy the game
  if (!group || group->isDestroyed()) return false;
  event.target = group;
  // Logged before dispatch, so events raised by listeners follow this one in the log.
  if (auto& log = eventLog()) log(game, event);
  return group->dispatchEvent(event);
}

std::string gameEventText(const pf::Event& event) {
  std::string out = event.name;
  for (const auto& [key, value] : event.fields) out += " " + key + "=" + fieldText(value);
  return out;
}

}  // namespace nolu
