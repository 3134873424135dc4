#pragma once

// Small owned Student-t maps for the unit tests, and reference linear algebra that does not go
// through the decomposition back-end.
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "numeric/types.hpp"
#include "student_map/student_t_model.hpp"

namespace som::testing {

// Inverse of a symmetric positive definite D x D matrix by Gauss-Jordan elimination.
inline std::vector<double> ReferenceInverse(const std::vector<double>& A, int32 D) {
  std::vector<double> M(A);
  std::vector<double> I(static_cast<std::size_t>(D) * D, 0.0);
  for (int32 i = 0; i < D; ++i) I[i + D * i] = 1.0;
  for (int32 p = 0; p < D; ++p) {
    const double pivot = M[p + D * p];
    for (int32 c = 0; c < D; ++c) {
      M[p + D * c] /= pivot;
      I[p + D * c] /= pivot;
    }
    for (int32 r = 0; r < D; ++r) {
      if (r == p) continue;
      const double factor = M[r + D * p];
      for (int32 c = 0; c < D; ++c) {
        M[r + D * c] -= factor * M[p + D * c];
        I[r + D * c] -= factor * I[p + D * c];
      }
    }
  }
  return I;
}

// ln det of a symmetric positive definite matrix by Cholesky factorisation.
inline double ReferenceLogDet(const std::vector<double>& A, int32 D) {
  std::vector<double> L(static_cast<std::size_t>(D) * D, 0.0);
  double logDet = 0.0;
  for (int32 j = 0; j < D; ++j) {
    double s = A[j + D * j];
    for (int32 k = 0; k < j; ++k) s -= L[j + D * k] * L[j + D * k];
    const double ljj = std::sqrt(s);
    L[j + D * j] = ljj;
    logDet += 2.0 * std::log(ljj);
    for (int32 i = j + 1; i < D; ++i) {
      double t = A[i + D * j];
      for (int32 k = 0; k < j; ++k) t -= L[i + D * k] * L[j + D * k];
      L[i + D * j] = t / ljj;
    }
  }
  return logDet;
}

// max |(A B - I)(r, c)| for two D x D matrices.
inline double DistanceFromIdentity(const double* A, const double* B, int32 D) {
  double worst = 0.0;
  for (int32 c = 0; c < D; ++c) {
    for (int32 r = 0; r < D; ++r) {
      double s = 0.0;
      for (int32 l = 0; l < D; ++l) s += A[r + D * l] * B[l + D * c];
      worst = std::fmax(worst, std::fabs(s - (r == c ? 1.0 : 0.0)));
    }
  }
  return worst;
}

// The SPD matrix Q diag(eigenvalues) Q' for a rotation Q built from plane rotations.
inline std::vector<double> SpdMatrix(const std::vector<double>& eigenvalues, double angle) {
  const int32 D = static_cast<int32>(eigenvalues.size());
  std::vector<double> Q(static_cast<std::size_t>(D) * D, 0.0);
  for (int32 i = 0; i < D; ++i) Q[i + D * i] = 1.0;
  for (int32 p = 0; p + 1 < D; ++p) {
    const double c = std::cos(angle * (p + 1));
    const double s = std::sin(angle * (p + 1));
    for (int32 r = 0; r < D; ++r) {
      const double a = Q[r + D * p];
      const double b = Q[r + D * (p + 1)];
      Q[r + D * p] = c * a - s * b;
      Q[r + D * (p + 1)] = s * a + c * b;
    }
  }
  std::vector<double> A(static_cast<std::size_t>(D) * D, 0.0);
  for (int32 r = 0; r < D; ++r) {
    for (int32 c = 0; c < D; ++c) {
      double s = 0.0;
      for (int32 l = 0; l < D; ++l) s += Q[r + D * l] * eigenvalues[l] * Q[c + D * l];
      A[r + D * c] = s;
    }
  }
  for (int32 r = 0; r < D; ++r) {
    for (int32 c = r + 1; c < D; ++c) A[c + D * r] = A[r + D * c];  // exactly symmetric
  }
  return A;
}

// One unit that owns its arrays.
struct OwnedUnit {
  std::vector<double> mean;
  std::vector<double> C;
  std::vector<double> CInv;
  double nu = 5.0;
  double averageNu = 0.0;
  std::vector<double> coefficients;

  OwnedUnit(std::vector<double> m, std::vector<double> c, double degrees)
      : mean(std::move(m)), C(std::move(c)), nu(degrees) {
    const int32 D = static_cast<int32>(mean.size());
    CInv = ReferenceInverse(C, D);
    coefficients.assign(mean.size(), 0.0);
  }

  StudentTUnitData View() {
    StudentTUnitData v;
    v.Means = mean.data();
    v.C = C.data();
    v.CInv = CInv.data();
    v.Nu = &nu;
    v.AverageNu = &averageNu;
    v.Coefficients = coefficients.data();
    return v;
  }
};

inline std::vector<double> Identity(int32 D, double scale = 1.0) {
  std::vector<double> I(static_cast<std::size_t>(D) * D, 0.0);
  for (int32 i = 0; i < D; ++i) I[i + D * i] = scale;
  return I;
}

// A whole map that owns its arrays; View() points into them, so do not resize after it.
struct OwnedMap {
  int32 rows = 0;
  int32 cols = 0;
  int32 D = 0;
  std::vector<double> samples;  // D x n
  std::vector<double> pi;
  std::vector<double> victories;
  std::vector<double> outputs;
  bool timeSeries = false;
  std::vector<OwnedUnit> units;

  StudentTMapView View() {
    StudentTMapView v;
    v.GridRows = rows;
    v.GridCols = cols;
    v.SampleDim = D;
    v.NumSamples = D > 0 ? static_cast<int32>(samples.size() / D) : 0;
    v.Samples = samples.data();
    v.Pi = pi.data();
    v.NumVictories = victories.data();
    v.TimeSeries = timeSeries;
    v.OutputsTimeSeries = outputs.data();
    for (OwnedUnit& u : units) v.units.push_back(u.View());
    return v;
  }
};

}  // namespace som::testing
