#pragma once
// The game's one random generator. Same seed, same sequence, on every machine.
#include <cstdint>
#include <initializer_list>
#include <random>

namespace zl {

class Random {
 public:
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Uniform whole number in [lo, hi].
  long range(long lo, long hi) {
    const auto n = static_cast<std::uint64_t>(hi - lo + 1);
    return lo + static_cast<long>(gen_() % n);
  }
  // Uniform real in [0, n).
  double real(double n) { return static_cast<double>(gen_() >> 11) * 0x1.0p-53 * n; }
  // One of the listed values, each with equal chance.
  template <class T>
  T choose(std::initializer_list<T> values) {
    return *(values.begin() + range(0, static_cast<long>(values.size()) - 1));
  }

  friend bool operator==(const Random&, const Random&) = default;

 private:
  std::mt19937_64 gen_{1};
};

}  // namespace zl
