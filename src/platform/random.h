#pragma once
// The app-wide random generator; seedable, and replaceable by a scripted one in tests.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace pf {

class Random {
 public:
  virtual ~Random() = default;
  virtual void seed(std::uint64_t s) { gen_.seed(s); }
  // Integer in [lo, hi], both included.
  virtual int integer(int lo, int hi);
  // Integer in [1, n].
  int integer(int n) { return integer(1, n); }
  // Float in [0, 1).
  virtual double uniform();

 private:
  std::mt19937_64 gen_{12345};
};

// Returns the given values in turn (integers clamped to the asked range), then repeats.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
  int integer(int lo, int hi) override;
  double uniform() override;

 private:
  double next();
  std::vector<double> values_;
  std::size_t i_ = 0;
};

Random& random();
void setRandom(std::unique_ptr<Random> r);  // null: a fresh default generator

}  // namespace pf
