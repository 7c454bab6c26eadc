#pragma once
// The engine clock runs in frames of 1000/30 ms; timers fire on it. Wall time is injectable.
#include <cstdint>

#include "platform/fwd.h"

namespace pf {

constexpr double kFrameMs = 1000.0 / 30.0;

struct TimerEvent {
  TimerId id = 0;
  int count = 0;  // 1-based firing count
};

// Wall time and date, injectable for time stamps and seeds.
struct WallClock {
  virtual ~WallClock() = default;
  virtual std::int64_t secondsSinceEpoch() const;  // real time by default
  // Local broken-down time of secondsSinceEpoch().
  virtual void localTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
};

struct FixedWallClock : WallClock {
  int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::int64_t seconds = 0;
  std::int64_t secondsSinceEpoch() const override { return seconds; }
  void localTime(int& y, int& mo, int& d, int& h, int& mi, int& s) const override {
    y = year, mo = month, d = day, h = hour, mi = minute, s = second;
  }
};

}  // namespace pf
