#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "numeric/types.hpp"
#include "pca_map/pca_model.hpp"

namespace som::testing {

using Values = std::vector<double>;

// The cells of one probabilistic-PCA unit, owned.
struct PcaTestUnit {
  Values Means, W, Uq, Lambdaq, Sigma2, MInv, M, R, SumDevMeanXN, SumMeanXNXNT;
  int32 q = 0;

  PcaUnitData View() {
    PcaUnitData v;
    v.Means = Means.data();
    v.W = W.data();
    v.Uq = Uq.data();
    v.Lambdaq = Lambdaq.data();
    v.Sigma2 = Sigma2.data();
    v.MInv = MInv.data();
    v.M = M.data();
    v.R = R.data();
    v.SumDevMeanXN = SumDevMeanXN.data();
    v.SumMeanXNXNT = SumMeanXNXNT.data();
    v.LatentDim = q;
    return v;
  }
};

// A coherent unit whose loading matrix W (D x q, column-major) has mutually orthogonal columns
// of non-increasing length, so that W'W is diagonal without a decomposition: M = W'W + sigma2 I,
// R = I, Uq the normalised columns, Lambdaq their squared lengths plus sigma2, and the running
// sums SumMeanXNXNT = I and SumDevMeanXN = W, whose quotient is W.
inline PcaTestUnit OrthogonalUnit(const Values& mean, const Values& W, int32 q, double sigma2) {
  const int32 D = static_cast<int32>(mean.size());
  const std::size_t qq = static_cast<std::size_t>(q * q);
  PcaTestUnit u;
  u.q = q;
  u.Means = mean;
  u.W = W;
  u.Sigma2 = {sigma2};
  u.Uq = W;
  u.Lambdaq.assign(static_cast<std::size_t>(q), 0.0);
  u.M.assign(qq, 0.0);
  u.MInv.assign(qq, 0.0);
  u.R.assign(qq, 0.0);
  u.SumMeanXNXNT.assign(qq, 0.0);
  u.SumDevMeanXN = W;
  for (int32 k = 0; k < q; ++k) {
    double len2 = 0.0;
    for (int32 i = 0; i < D; ++i) len2 += W[i + D * k] * W[i + D * k];
    for (int32 i = 0; i < D; ++i) u.Uq[i + D * k] = W[i + D * k] / std::sqrt(len2);
    u.Lambdaq[k] = len2 + sigma2;
    u.M[k + q * k] = len2 + sigma2;
    u.MInv[k + q * k] = 1.0 / (len2 + sigma2);
    u.R[k + q * k] = 1.0;
    u.SumMeanXNXNT[k + q * k] = 1.0;
  }
  return u;
}

// A GridRows x GridCols map over D-dimensional samples, owned; View() points into it.
struct PcaTestMap {
  int32 GridRows = 0;
  int32 GridCols = 0;
  int32 D = 0;
  Values Samples;  // D x N
  Values Pi;
  Values NumVictories;
  std::vector<PcaTestUnit> units;

  PcaMapView View() {
    PcaMapView v;
    v.GridRows = GridRows;
    v.GridCols = GridCols;
    v.SampleDim = D;
    v.NumSamples = D > 0 ? static_cast<int32>(Samples.size()) / D : 0;
    v.Samples = Samples.data();
    v.Pi = Pi.data();
    v.NumVictories = NumVictories.data();
    for (PcaTestUnit& u : units) v.units.push_back(u.View());
    return v;
  }
};

}  // namespace som::testing
