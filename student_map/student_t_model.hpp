#pragma once

#include <vector>

#include "numeric/types.hpp"

namespace som {

// Pointers to the data of one Student-t unit's cells; the arrays belong to the host.
struct StudentTUnitData {
  double* Means = nullptr;         // D x 1, mu
  double* C = nullptr;             // D x D covariance
  double* CInv = nullptr;          // D x D, its inverse
  double* Nu = nullptr;            // element 0: degrees of freedom
  double* AverageNu = nullptr;     // element 0: running average of the nu statistic
  double* Coefficients = nullptr;  // D x 1 linear predictor, time-series mode only
};

// A whole Student-t map as the core sees it: grid, data and one view per unit in UnitIndex
// order (k = row + GridRows * col).
struct StudentTMapView {
  int32 GridRows = 0;
  int32 GridCols = 0;
  int32 SampleDim = 0;   // D
  int32 NumSamples = 0;  // n
  const double* Samples = nullptr;            // D x n, one sample per column
  double* Pi = nullptr;                       // K mixing weights
  double* NumVictories = nullptr;             // K win counts
  bool TimeSeries = false;                    // per-unit linear predictor on
  const double* OutputsTimeSeries = nullptr;  // >= n targets, time-series mode only
  std::vector<StudentTUnitData> units;        // K = GridRows * GridCols

  int32 NumUnits() const { return GridRows * GridCols; }
};

// Which equation re-estimates the degrees of freedom.
enum class NuEquation : int32 { Weights = 0, Digamma = 1, LogDistance = 2 };

}  // namespace som
