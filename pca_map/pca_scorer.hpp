#pragma once

#include "pca_map/pca_model.hpp"

namespace som {

// Scores the N columns of X (D x N, D = map.SampleDim) against the map as a mixture of its
// K units weighted by Pi. Reads Means, W, Uq, Lambdaq, Sigma2, MInv and Pi of each unit.
//   meanNegLogLik  1 value: -(sum of logLik) / N (NaN when N = 0)
//   logLik         N values: log sum_k Pi_k p_k(x_n), summed in 100-bit precision
//   recon, latent  D x K x N: unit k's reconstruction and latent mean (first q_k entries)
//   resp           K x N responsibilities
// The outputs must start zero-filled: entries beyond a unit's latent dimension stay as given.
void ScorePcaMap(const PcaMapView& map, const double* X, int32 N, double* meanNegLogLik,
                 double* logLik, double* recon, double* latent, double* resp);

}  // namespace som
