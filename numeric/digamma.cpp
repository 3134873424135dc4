// psi(x): exact sums at integers and half-integers; elsewhere an upward recurrence to [10, 11)
// and the asymptotic series; negative arguments by reflection.
#include <cmath>
#include <cstdint>

#include "numeric/special_functions.hpp"

namespace som {
namespace {

constexpr double kPoleValue = 1e308;
constexpr double kEulerGamma = 0.5772156649015329;
constexpr double kTwoLogTwo = 1.386294361119891;
constexpr double kPi = 3.141592653589793;

// Series coefficients; a1 carries thirteen digits only, and that is the value the callers see.
constexpr double a1 = -0.08333333333333;
constexpr double a2 = 0.008333333333333333;
constexpr double a3 = -0.003968253968253968;
constexpr double a4 = 0.004166666666666667;
constexpr double a5 = -0.007575757575757576;
constexpr double a6 = 0.021092796092796094;
constexpr double a7 = -0.08333333333333333;
constexpr double a8 = 0.4432598039215686;

// Truncation toward zero to int32, with the value a hardware conversion gives for anything out
// of range: NaN and every magnitude at or beyond 2^31 become INT32_MIN. Such arguments then
// never match their truncation (except -2^31 itself, a genuine pole), so they stay out of the
// pole, integer and half-integer branches. Done with a range test, as the cast alone would be
// undefined behaviour.
int32 Truncate32(double v) {
  constexpr double kLimit = 2147483648.0;  // 2^31
  if (!(v > -kLimit && v < kLimit)) return INT32_MIN;
  return static_cast<int32>(v);
}

}  // namespace

double Digamma(double x) {
  if (x == static_cast<double>(Truncate32(x)) && x <= 0.0) return kPoleValue;

  double xa = std::fabs(x);
  const int32 n = Truncate32(xa);
  double ps;
  if (xa == static_cast<double>(n)) {
    double S = 0.0;
    for (int32 k = 1; k < n; ++k) S = S + 1.0 / static_cast<double>(k);
    ps = S - kEulerGamma;
  } else if (xa + 0.5 == static_cast<double>(Truncate32(xa + 0.5))) {
    const std::int64_t m = Truncate32(xa - 0.5);
    double S = 0.0;
    for (std::int64_t k = 1; k <= m; ++k) S = S + 1.0 / (static_cast<double>(k) * 2.0 - 1.0);
    ps = (S * 2.0 - kEulerGamma) - kTwoLogTwo;
  } else {
    double s = 0.0;
    if (xa < 10.0) {
      const int32 j = 10 - n;
      for (int32 k = 0; k < j; ++k) s = s + 1.0 / (static_cast<double>(k) + xa);
      xa = xa + static_cast<double>(j);  // now in [10, 11)
    }
    const double x2 = 1.0 / (xa * xa);
    const double P =
        (((((((a8 * x2 + a7) * x2 + a6) * x2 + a5) * x2 + a4) * x2 + a3) * x2 + a2) * x2 + a1) * x2;
    ps = ((std::log(xa) - 0.5 / xa) + P) - s;
  }

  if (x < 0.0) ps = (ps - (std::cos(x * kPi) * kPi) / std::sin(x * kPi)) - 1.0 / x;
  return ps;
}

}  // namespace som
