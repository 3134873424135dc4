// Scan for the first strict sign change of f on n equal steps from lo toward hi.
#include "numeric/root_finders.hpp"

namespace som {

int32 BracketRoot(RootFunction f, double p1, double p2, double p3, double p4, double p5, double lo,
                  double hi, int32 n, double* outLo, double* outHi) {
  const double step = (hi - lo) / static_cast<double>(n);
  double f0 = f(lo, p1, p2, p3, p4, p5);
  double x = lo;
  for (int32 i = 0; i < n; ++i) {
    // The step accumulates onto the running point (so the last point is hi only up to
    // rounding); callers see exactly these points.
    const double x1 = x + step;
    const double f1 = f(x1, p1, p2, p3, p4, p5);
    // Strict tests: an exact zero pairs with neither neighbour and NaN never counts.
    if ((f1 > 0.0 && f0 < 0.0) || (f1 < 0.0 && f0 > 0.0)) {
      *outLo = x;
      *outHi = x1;
      return -1;
    }
    x = x1;
    f0 = f1;
  }
  return 0;
}

}  // namespace som
