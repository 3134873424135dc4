#pragma once

#include <vector>

#include "numeric/types.hpp"

namespace som {

// Pointers to the data of one probabilistic-PCA unit's cells; the arrays belong to the host.
struct PcaUnitData {
  double* Means = nullptr;         // D x 1
  double* W = nullptr;             // D x q loading matrix
  double* Uq = nullptr;            // D x q principal directions
  double* Lambdaq = nullptr;       // q principal variances
  double* Sigma2 = nullptr;        // element 0: noise variance
  double* MInv = nullptr;          // q x q
  double* M = nullptr;             // q x q, W'W + Sigma2 I
  double* R = nullptr;             // q x q rotation
  double* SumDevMeanXN = nullptr;  // D x q running sum
  double* SumMeanXNXNT = nullptr;  // q x q running sum
  int32 LatentDim = 0;             // q, the column count of W
};

// A whole probabilistic-PCA map as the core sees it; units in UnitIndex order.
struct PcaMapView {
  int32 GridRows = 0;
  int32 GridCols = 0;
  int32 SampleDim = 0;   // D
  int32 NumSamples = 0;  // N
  const double* Samples = nullptr;  // D x N
  double* Pi = nullptr;             // K mixing weights
  double* NumVictories = nullptr;   // K win counts
  std::vector<PcaUnitData> units;   // K = GridRows * GridCols

  int32 NumUnits() const { return GridRows * GridCols; }
};

}  // namespace som
