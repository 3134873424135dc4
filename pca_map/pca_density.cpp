#include "pca_map/pca_density.hpp"

#include <cmath>
#include <cstddef>

#include "numeric/decompositions.hpp"
#include "numeric/dense_matrix.hpp"

namespace som {
namespace {

// 0.5 ln(2 pi) to 14 digits, 24 ulps below the nearest double: kept as written, since every
// log-density and hence every winner and score depends on its exact bits.
constexpr double kHalfLogTwoPi = 0.91893853320467;

std::size_t Count(int32 n) {
  return static_cast<std::size_t>(n);
}

}  // namespace

void PreparePcaDensityTerms(const double* W, const double* Uq, const double* lambdaq, double sigma2,
                            int32 D, int32 q, PcaDensityTerms* terms) {
  terms->D = D;
  terms->q = q;
  terms->Wt.assign(Count(q * D), 0.0);
  TransposeMatrix(W, terms->Wt.data(), D, q);
  std::vector<double> G(Count(q * q));
  MultiplyMatrices(terms->Wt.data(), W, G.data(), q, D, q);
  std::vector<double> Ginv(Count(q * q));
  Inverse(G.data(), Ginv.data(), q);
  terms->PW.assign(Count(q * D), 0.0);
  MultiplyMatrices(W, Ginv.data(), terms->PW.data(), D, q, q);
  terms->Ut.assign(Count(q * D), 0.0);
  TransposeMatrix(Uq, terms->Ut.data(), D, q);
  terms->Lam.assign(Count(q * q), 0.0);

  double v = std::log(sigma2) * static_cast<double>(D - q);
  for (int32 i = 0; i < q; ++i) {
    terms->Lam[Count(i + q * i)] = 1.0 / lambdaq[i];
    v = v + std::log(lambdaq[i]);
  }
  terms->logDet = v;
}

double EvaluatePcaLogDensity(const PcaDensityTerms& terms, const double* x, const double* mean,
                             double sigma2, double logPrior, const double* MInv, double* recon,
                             double* latent, double* centred, double* residual, double* wproj,
                             double* uproj, double* scaled) {
  const int32 D = terms.D;
  const int32 q = terms.q;
  SubtractMatrices(x, mean, centred, D, 1);
  MultiplyMatrices(terms.Wt.data(), centred, wproj, q, D, 1);
  // Off the span of W. The two forms agree in exact arithmetic only: x - (p + mean) with the
  // reconstruction, (x - mean) - p without it.
  if (recon != nullptr) {
    MultiplyMatrices(terms.PW.data(), wproj, recon, D, q, 1);
    AddMatrices(recon, mean, recon, D, 1);
    if (latent != nullptr) MultiplyMatrices(MInv, wproj, latent, q, q, 1);
    SubtractMatrices(x, recon, residual, D, 1);
  } else {
    MultiplyMatrices(terms.PW.data(), wproj, residual, D, q, 1);
    if (latent != nullptr) MultiplyMatrices(MInv, wproj, latent, q, q, 1);
    SubtractMatrices(centred, residual, residual, D, 1);
  }
  double e = 0.0;
  SquaredNorm(residual, &e, D);
  MultiplyMatrices(terms.Ut.data(), centred, uproj, q, D, 1);
  // The full product with the stored diagonal, so that each z_i is the rounded 1/lambda_i
  // times y_i.
  MultiplyMatrices(terms.Lam.data(), uproj, scaled, q, q, 1);
  double m = 0.0;
  MultiplyMatrices(uproj, scaled, &m, 1, q, 1);
  return ((logPrior - static_cast<double>(D) * kHalfLogTwoPi) - terms.logDet * 0.5) -
         (e / sigma2 + m) * 0.5;
}

double PcaLogDensity(const double* x, const double* mean, const double* W, const double* Uq,
                     const double* lambdaq, double sigma2, int32 D, int32 q, double logPrior,
                     const double* MInv, double* recon, double* latent, double* centred,
                     double* residual, double* wproj, double* uproj, double* scaled) {
  PcaDensityTerms terms;
  PreparePcaDensityTerms(W, Uq, lambdaq, sigma2, D, q, &terms);
  return EvaluatePcaLogDensity(terms, x, mean, sigma2, logPrior, MInv, recon, latent, centred,
                               residual, wproj, uproj, scaled);
}

}  // namespace som
