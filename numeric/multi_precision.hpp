#pragma once

#include <mpfr.h>

#include <cstddef>
#include <memory>

namespace som {

// Significand bits of every multiple-precision number of the library.
inline constexpr mpfr_prec_t kMultiPrecisionBits = 100;

// Sets MPFR's default precision; call before creating the numbers of a computation so that
// none depends on what another routine left behind.
inline void UseMultiPrecisionDefault() { mpfr_set_default_prec(kMultiPrecisionBits); }

// One MPFR number, initialised at the current default precision and cleared on every path.
class PreciseNumber {
 public:
  PreciseNumber() { mpfr_init(value_); }
  ~PreciseNumber() { mpfr_clear(value_); }
  PreciseNumber(const PreciseNumber&) = delete;
  PreciseNumber& operator=(const PreciseNumber&) = delete;

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }

 private:
  mpfr_t value_;
};

// A fixed-length array of MPFR numbers, initialised in index order and all cleared on every
// path.
class PreciseArray {
 public:
  explicit PreciseArray(std::size_t count) : values_(new mpfr_t[count]), count_(count) {
    for (std::size_t k = 0; k < count_; ++k) mpfr_init(values_[k]);
  }
  ~PreciseArray() {
    for (std::size_t k = 0; k < count_; ++k) mpfr_clear(values_[k]);
  }
  PreciseArray(const PreciseArray&) = delete;
  PreciseArray& operator=(const PreciseArray&) = delete;

  mpfr_ptr operator[](std::size_t k) { return values_[k]; }
  std::size_t size() const { return count_; }

 private:
  std::unique_ptr<mpfr_t[]> values_;
  std::size_t count_;
};

}  // namespace som
