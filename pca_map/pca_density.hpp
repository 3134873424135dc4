#pragma once

#include <vector>

#include "numeric/types.hpp"

namespace som {

// What the log-density of one probabilistic-PCA unit needs of the unit alone, independent of
// the sample: W' and U' (q x D), W (W'W)^-1 (D x q), diag(1/lambda) (q x q) and the
// log-determinant (D - q) log sigma2 + sum_i log lambda_i of the unit's covariance.
struct PcaDensityTerms {
  int32 D = 0;
  int32 q = 0;
  std::vector<double> Wt;
  std::vector<double> PW;
  std::vector<double> Ut;
  std::vector<double> Lam;
  double logDet = 0.0;
};

// Forms the terms of the unit (W: D x q, Uq: D x q, lambdaq: q values, sigma2 > 0), exactly as
// PcaLogDensity does on every call; W'W is inverted with the linked back-end's Inverse.
void PreparePcaDensityTerms(const double* W, const double* Uq, const double* lambdaq, double sigma2,
                            int32 D, int32 q, PcaDensityTerms* terms);

// PcaLogDensity on prepared terms: the same operations in the same order, so the same bits.
double EvaluatePcaLogDensity(const PcaDensityTerms& terms, const double* x, const double* mean,
                             double sigma2, double logPrior, const double* MInv, double* recon,
                             double* latent, double* centred, double* residual, double* wproj,
                             double* uproj, double* scaled);

// logPrior plus the log-density of x under the unit with mean `mean`, loading matrix W,
// principal directions Uq, principal variances lambdaq and noise variance sigma2: the Gaussian
// with covariance U diag(lambda) U' + sigma2 (I - W (W'W)^-1 W').
//   MInv    q x q, read only when latent is given
//   recon   optional, D values: mean + W (W'W)^-1 W'(x - mean); the residual is then
//           x - recon, otherwise (x - mean) - W (W'W)^-1 W'(x - mean)
//   latent  optional, exactly q values: MInv W'(x - mean)
//   centred, residual, wproj, uproj, scaled: caller scratch of D doubles each (q <= D)
// Requires 1 <= q <= D; nothing is tested, out-of-range values give non-finite results.
double PcaLogDensity(const double* x, const double* mean, const double* W, const double* Uq,
                     const double* lambdaq, double sigma2, int32 D, int32 q, double logPrior,
                     const double* MInv, double* recon, double* latent, double* centred,
                     double* residual, double* wproj, double* uproj, double* scaled);

}  // namespace som
