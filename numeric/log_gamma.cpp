// ln Gamma(x) by Algorithm AS 245 (Macleod, Applied Statistics, 1989) with its rational
// approximations on (0, 1.5), [1.5, 4) and [4, 12) and Stirling's series beyond. Our limits
// differ from AS 245's IEEE constants (1e305 and 5.1e6): arguments from 1e30 on are refused and
// the asymptotic correction is dropped above 510000. The densities built on this function
// compare last bits, so both limits are part of its behaviour.
#include <cmath>

#include "numeric/special_functions.hpp"

namespace som {
namespace {

// Indexed from 1 as in AS 245; element 0 is unused.
constexpr double r1[10] = {0.0,           -2.66685511495, -24.4387534237, -21.9698958928,
                           11.1667541262, 3.13060547623,  0.607771387771, 11.9400905721,
                           31.4690115749, 15.234687407};
constexpr double r2[10] = {0.0,           -78.3359299449, -142.046296688, 137.519416416,
                           78.6994924154, 4.16438922228,  47.066876606,   313.399215894,
                           263.505074721, 43.3400022514};
constexpr double r3[10] = {
    0.0,           -212159.572323, 230661.510616,  27464.7644705,  -40262.1119975,
    -2296.6072978, -116328.495004, -146025.937511, -24235.7409629, -570.691009324};
constexpr double r4[6] = {0.0,
                          0.279195317918525,
                          0.4917317610505968,
                          0.0692910599291889,
                          3.350343815022304,
                          6.012459259764103};

constexpr double kArgumentLimit = 1e30;
constexpr double kCorrectionLimit = 510000.0;
constexpr double kLogRootTwoPi = 0.918938533204673;  // ln sqrt(2 pi) to 15 digits, as AS 245

// The numerator and denominator of one rational table, both in Horner form in t.
double Numerator(const double* r, double t) {
  return (((r[5] * t + r[4]) * t + r[3]) * t + r[2]) * t + r[1];
}
double Denominator(const double* r, double t) {
  return (((t + r[9]) * t + r[8]) * t + r[7]) * t + r[6];
}

}  // namespace

double LogGamma(double x, int32* fault) {
  if (x >= kArgumentLimit) {
    *fault = 2;
    return 0.0;
  }
  if (x <= 0.0) {
    *fault = 1;
    return 0.0;
  }
  *fault = 0;  // NaN gets here too and comes out of the last branch as NaN

  if (x < 1.5) {
    double corr;
    double y;
    double m;
    if (x < 0.5) {
      corr = -std::log(x);
      y = x + 1.0;
      if (y == 1.0) return corr;
      m = x;
    } else {
      corr = 0.0;
      y = x;
      m = (x - 0.5) - 0.5;  // exactly 0 at x = 1
    }
    return ((Numerator(r1, y) * m) / Denominator(r1, y)) + corr;
  }
  if (x < 4.0) {
    const double y = (x - 1.0) - 1.0;  // exactly 0 at x = 2
    return (Numerator(r2, x) * y) / Denominator(r2, x);
  }
  if (x < 12.0) return Numerator(r3, x) / Denominator(r3, x);

  const double y = std::log(x);
  const double r = ((y - 1.0) * x - y * 0.5) + kLogRootTwoPi;
  if (x > kCorrectionLimit) return r;
  const double x1 = 1.0 / x;
  const double x2 = x1 * x1;
  return r + ((((r4[3] * x2 + r4[2]) * x2 + r4[1]) * x1) / ((x2 + r4[5]) * x2 + r4[4]));
}

}  // namespace som
