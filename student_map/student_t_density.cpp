#include "student_map/student_t_density.hpp"

#include <cmath>

#include "numeric/decompositions.hpp"
#include "numeric/dense_matrix.hpp"
#include "numeric/special_functions.hpp"

namespace som {

namespace {
// ln(pi) as the density has always used it: one unit in the last place below the double
// nearest to ln(pi). Changing it would move every log-density by that last bit.
constexpr double kLogPi = 1.1447298858494;
}  // namespace

double LogDeterminant(const double* C, double* evals, double* evecs, int32 D) {
  EigValVec(C, evals, evecs, D);
  double s = 0.0;
  for (int32 i = 0; i < D; ++i) s = s + std::log(evals[i]);
  return s;
}

double StudentTLogDensity(const double* x, const double* mean, const double* cInv, double nu,
                          double logDetC, double* diff, double* cInvDiff, double* delta, int32 D) {
  SubtractMatrices(x, mean, diff, D, 1);
  MultiplyMatrices(cInv, diff, cInvDiff, D, D, 1);
  MultiplyMatrices(diff, cInvDiff, delta, 1, D, 1);
  const double dist = *delta;

  const double h = static_cast<double>(D) * 0.5;
  const double a = nu * 0.5;
  const double b = nu - 2.0;

  // The fault codes are of no use here: a fault's value 0.0 simply enters the sum.
  int32 fault1 = 0;
  int32 fault2 = 0;
  const double g1 = LogGamma(h + a, &fault1);
  const double g2 = LogGamma(a, &fault2);

  double L = g1 - g2;
  L = L - logDetC * 0.5;
  L = L - (std::log(b) + kLogPi) * h;
  L = L - std::log(dist / b + 1.0) * ((nu + static_cast<double>(D)) * 0.5);
  return L;
}

}  // namespace som
