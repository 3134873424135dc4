#pragma once

#include "numeric/types.hpp"

namespace som {

// ln det C of a symmetric positive definite D x D matrix, the logarithms of its eigenvalues
// summed from the largest to the smallest. evals (D) and evecs (D x D) are scratch. A failing
// eigen-decomposition throws the error of EigValVec.
double LogDeterminant(const double* C, double* evals, double* evecs, int32 D);

// ln p(x) of the multivariate Student-t distribution with mean `mean`, covariance C (given as its
// inverse cInv and logDetC = ln det C) and nu > 2 degrees of freedom, i.e. scale C (nu - 2) / nu.
// *delta receives the squared Mahalanobis distance (x - mean)' cInv (x - mean), also when the
// result is NaN; diff and cInvDiff (D each) are left holding x - mean and cInv (x - mean).
// Nothing is checked: nu <= 2 or a C that is not positive definite give NaN or infinities.
double StudentTLogDensity(const double* x, const double* mean, const double* cInv, double nu,
                          double logDetC, double* diff, double* cInvDiff, double* delta, int32 D);

}  // namespace som
