#include "pca_map/pca_scorer.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

#include "numeric/multi_precision.hpp"
#include "pca_map/pca_density.hpp"

namespace som {
namespace {

std::size_t Count(int32 n) {
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// What the log-density of each unit needs of the model alone, formed once per call: the units
// do not change while samples are scored, and the per-sample evaluation runs the very same
// operations on these terms, so the results are those of forming them for every sample.
struct PreparedUnits {
  std::vector<PcaDensityTerms> terms;
  std::vector<double> logPrior;  // log Pi_k
};

PreparedUnits PrepareUnits(const PcaMapView& map) {
  PreparedUnits prepared;
  const std::size_t K = Count(map.NumUnits());
  prepared.terms.resize(K);
  prepared.logPrior.resize(K);
  for (std::size_t k = 0; k < K; ++k) {
    const PcaUnitData& unit = map.units[k];
    PreparePcaDensityTerms(unit.W, unit.Uq, unit.Lambdaq, unit.Sigma2[0], map.SampleDim,
                           unit.LatentDim, &prepared.terms[k]);
    prepared.logPrior[k] = std::log(map.Pi[k]);
  }
  return prepared;
}

// The five D-vectors that the log-density works in, shared by all units and samples.
struct DensityScratch {
  explicit DensityScratch(int32 D) : data(5 * Count(D)), d(Count(D)) {}
  double* at(std::size_t i) { return data.data() + i * d; }
  std::vector<double> data;
  std::size_t d;
};

// One sample x against every unit: unit k's reconstruction and latent mean into column k of
// the recon and latent blocks (D x K each), then in 100 bits S = sum_k exp(L_k) in unit order,
// logLik = log S and resp[k] = exp(L_k) / S, only the logarithm and the shares rounded to
// double.
void ScoreSample(const PcaMapView& map, const PreparedUnits& prepared, const double* x,
                 double* logLik, double* recon, double* latent, double* resp,
                 DensityScratch& scratch) {
  const int32 D = map.SampleDim;
  const int32 K = map.NumUnits();
  UseMultiPrecisionDefault();
  PreciseNumber S;
  mpfr_set_si(S.get(), 0, MPFR_RNDN);
  PreciseNumber u;
  PreciseNumber t;
  PreciseArray T(Count(K));

  for (int32 k = 0; k < K; ++k) {
    const std::size_t ku = static_cast<std::size_t>(k);
    const PcaUnitData& unit = map.units[ku];
    // The reconstruction is asked for, so the residual is x - (projection + mean).
    const double L = EvaluatePcaLogDensity(prepared.terms[ku], x, unit.Means, unit.Sigma2[0],
                                           prepared.logPrior[ku], unit.MInv, recon + D * k,
                                           latent + D * k, scratch.at(0), scratch.at(1),
                                           scratch.at(2), scratch.at(3), scratch.at(4));
    mpfr_set_d(t.get(), L, MPFR_RNDN);
    mpfr_exp(T[ku], t.get(), MPFR_RNDN);
    mpfr_add(S.get(), S.get(), T[ku], MPFR_RNDN);
  }
  mpfr_log(u.get(), S.get(), MPFR_RNDN);
  *logLik = mpfr_get_d(u.get(), MPFR_RNDN);
  for (int32 k = 0; k < K; ++k) {
    const std::size_t ku = static_cast<std::size_t>(k);
    mpfr_div(T[ku], T[ku], S.get(), MPFR_RNDN);
    resp[k] = mpfr_get_d(T[ku], MPFR_RNDN);
  }
}

}  // namespace

void ScorePcaMap(const PcaMapView& map, const double* X, int32 N, double* meanNegLogLik,
                 double* logLik, double* recon, double* latent, double* resp) {
  const int32 D = map.SampleDim;
  const int32 K = map.NumUnits();
  double sum = 0.0;
  if (N > 0) {
    const PreparedUnits prepared = PrepareUnits(map);
    DensityScratch scratch(D);
    for (int32 n = 0; n < N; ++n) {
      ScoreSample(map, prepared, X + n * D, logLik + n, recon + n * K * D, latent + n * K * D,
                  resp + n * K, scratch);
      sum = sum + logLik[n];
    }
  }
  // N = 0 gives 0.0 / 0.0, NaN.
  *meanNegLogLik = -(sum / static_cast<double>(N));
}

}  // namespace som
