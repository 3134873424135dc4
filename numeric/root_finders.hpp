#pragma once

#include "numeric/types.hpp"

namespace som {

// A function of x and five fixed parameters, passed through unchanged to every evaluation.
using RootFunction = double (*)(double x, double p1, double p2, double p3, double p4, double p5);

// Scans [lo, hi] in n equal steps (accumulated from lo) for the first strict sign change.
// Returns -1 and stores the two enclosing scan points, or 0 leaving outLo and outHi untouched.
int32 BracketRoot(RootFunction f, double p1, double p2, double p3, double p4, double p5, double lo,
                  double hi, int32 n, double* outLo, double* outHi);

// Refines the sign-change pair (a, b) to a root by Brent's method and returns the estimate.
double BrentRoot(double a, double b, RootFunction f, double tol, double p1, double p2, double p3,
                 double p4, double p5);

}  // namespace som
