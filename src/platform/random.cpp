/*
 * Supplies the app's random numbers from one shared generator, which can be swapped for one that
 * plays back a fixed list.
 */
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace pf {

int Random::integer(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

double Random::uniform() {
  // 53 random bits: exactly [0, 1).
  return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
}

double ScriptedRandom::next() {
  if (values_.empty()) return 0;
  double v = values_[i_];
  i_ = (i_ + 1) % values_.size();
  return v;
}

int ScriptedRandom::integer(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  const double v = next();
  if (!std::isfinite(v)) return lo;
  // A scripted 2.6 asked for in [1, 2] rounds to 3 and is clamped to 2.
  return static_cast<int>(std::clamp<double>(std::round(v), lo, hi));
}

double ScriptedRandom::uniform() {
  const double v = next();
  if (!std::isfinite(v) || v < 0) return 0;
  // Values from 1 up become the largest double below 1, which keeps the range half open.
  return v >= 1 ? std::nextafter(1.0, 0.0) : v;
}

namespace {
std::unique_ptr<Random>& current() {
  static std::unique_ptr<Random> r = std::make_unique<Random>();
  return r;
}
}  // namespace

Random& random() { return *current(); }

// The old generator is freed here, so a reference kept from random() must not be used afterwards.
void setRandom(std::unique_ptr<Random> r) { current() = r ? std::move(r) : std::make_unique<Random>(); }

}  // namespace pf
