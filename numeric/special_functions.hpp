#pragma once

#include "numeric/types.hpp"

namespace som {

// ln Gamma(x) by Algorithm AS 245. *fault becomes 0 when the value was computed, 1 for x <= 0
// and 2 for x >= 1e30; with codes 1 and 2 the result is +0.0.
double LogGamma(double x, int32* fault);

// psi(x) = d/dx ln Gamma(x); 1e308 at a pole (x a non-positive integer).
double Digamma(double x);

}  // namespace som
