// Brent's method on a sign-change pair: inverse quadratic interpolation, secant steps and
// bisection, with b the current estimate, a the previous one and c the far end of the bracket.
#include <cmath>

#include "numeric/root_finders.hpp"

namespace som {
namespace {

// The method itself has no iteration limit: with a sign-change pair and a numeric tol its
// tolerance test ends the call, since every step is at least tol1 long and bisection takes
// over whenever interpolation does not pay (bisection alone narrows even the widest double
// pair to any tol1 in about 2100 halvings). The bound keeps a call finite whose test can never
// hold (a NaN tol, for one); it then returns the estimate b reached so far.
constexpr int kMaxIterations = 10000;

constexpr double kTwoEpsilon = 4.440892098500626e-16;  // 2^-51

}  // namespace

double BrentRoot(double a, double b, RootFunction f, double tol, double p1, double p2, double p3,
                 double p4, double p5) {
  double fa = f(a, p1, p2, p3, p4, p5);
  double fb = f(b, p1, p2, p3, p4, p5);
  const double halfTol = tol * 0.5;

  double c = a;
  double fc = fa;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    // The step just taken (the caller's pair at first), read before the exchange below.
    const double e = b - a;

    if (std::fabs(fb) > std::fabs(fc)) {  // keep the smaller |f| in b
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }

    const double tol1 = std::fabs(b) * kTwoEpsilon + halfTol;
    const double xm = (c - b) * 0.5;
    if (tol1 >= std::fabs(xm)) return b;
    if (fb == 0.0) return b;

    double d = xm;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p;
      double q;
      if (a == c) {  // secant
        p = s * (c - b);
        q = 1.0 - s;
      } else {  // inverse quadratic
        const double qa = fa / fc;
        const double r = fb / fc;
        p = ((qa - r) * (qa * (c - b)) - (b - a) * (r - 1.0)) * s;
        q = ((qa - 1.0) * (r - 1.0)) * (s - 1.0);
      }
      if (p > 0.0) {
        q = -q;
      } else {
        p = -p;
      }
      if (p < ((c - b) * 0.75) * q - std::fabs(q * tol1) * 0.5 && p < std::fabs((q * e) * 0.5)) {
        d = p / q;
      }
    }
    if (std::fabs(d) < tol1) d = d > 0.0 ? tol1 : -tol1;  // d = 0 steps by -tol1

    a = b;
    fa = fb;
    b = b + d;
    fb = f(b, p1, p2, p3, p4, p5);
    // Same sign as c: the previous estimate becomes the far end of the bracket.
    if ((fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0)) {
      c = a;
      fc = fa;
    }
  }
  return b;
}

}  // namespace som
