#include "pca_map/pca_unit_update.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "numeric/decompositions.hpp"
#include "numeric/dense_matrix.hpp"
#include "pca_map/add_to_diagonal.hpp"

namespace som {
namespace {

// Plain comparisons, no library call: NaN fails the first, +-infinity the second.
bool IsFinite(double v) {
  return v == v && v - v == 0.0;
}

std::vector<double> Buffer(int32 count) {
  return std::vector<double>(count > 0 ? static_cast<std::size_t>(count) : 0);
}

}  // namespace

int32 UpdatePcaUnit(const double* x, int32 D, double LearningRate, double weight, double* pi,
                    const PcaUnitData& unit, double* deviation, int32 maxIterations) {
  const int32 q = unit.LatentDim;
  const double eta = LearningRate;

  const double P = (1.0 - eta) * *pi;
  *pi = eta * weight + P;
  double a = P / *pi;
  double b = (eta * weight) / *pi;
  // A unit whose Pi and weight are both 0 gets 0 / 0 here. Used as computed, the NaN would
  // destroy the unit and, through its log-density, make every later winner search fail; as in
  // the Student-t update, such a unit keeps its mean and sums instead.
  if (!IsFinite(a) || !IsFinite(b)) {
    a = 1.0;
    b = 0.0;
  }

  double* mean = unit.Means;
  for (int32 i = 0; i < D; ++i) mean[i] = b * x[i] + a * mean[i];
  double* d = deviation;
  SubtractMatrices(x, mean, d, D, 1);

  const double bD = b / static_cast<double>(D);
  const double sigma0 = unit.Sigma2[0];
  double s = sigma0;

  std::vector<double> t = Buffer(q), Ez = Buffer(q), u = Buffer(q);
  std::vector<double> A = Buffer(q * q), Ezz = Buffer(q * q), Sz = Buffer(q * q), B = Buffer(q * q),
                      Szinv = Buffer(q * q), G = Buffer(q * q), H = Buffer(q * q);
  std::vector<double> Wt = Buffer(D * q), Y = Buffer(D * q), Sd = Buffer(D * q), Wn = Buffer(D * q),
                      Wnt = Buffer(D * q);

  double* W = unit.W;
  double* MInv = unit.MInv;
  int32 iterations = 0;
  bool another = true;
  while (another) {
    // Posterior moments of the latent vector of d under the current W, MInv and s.
    TransposeMatrix(W, Wt.data(), D, q);
    MultiplyMatrices(Wt.data(), d, t.data(), q, D, 1);
    MultiplyMatrices(MInv, t.data(), Ez.data(), q, q, 1);
    ScaleMatrix(s, MInv, A.data(), q, q);
    MultiplyMatrices(Ez.data(), Ez.data(), Ezz.data(), q, 1, q);
    AddMatrices(A.data(), Ezz.data(), Ezz.data(), q, q);
    // Blended into the stored sums, which the loop reads but does not change.
    MultiplyMatrices(d, Ez.data(), Y.data(), D, 1, q);
    ScaleMatrix(b, Y.data(), Y.data(), D, q);
    ScaleMatrix(a, unit.SumDevMeanXN, Sd.data(), D, q);
    AddMatrices(Sd.data(), Y.data(), Sd.data(), D, q);
    ScaleMatrix(a, unit.SumMeanXNXNT, Sz.data(), q, q);
    ScaleMatrix(b, Ezz.data(), B.data(), q, q);
    AddMatrices(Sz.data(), B.data(), Sz.data(), q, q);
    Inverse(Sz.data(), Szinv.data(), q);
    MultiplyMatrices(Sd.data(), Szinv.data(), Wn.data(), D, q, q);
    // The expected squared reconstruction error under Wn.
    TransposeMatrix(Wn.data(), Wnt.data(), D, q);
    MultiplyMatrices(Wnt.data(), d, u.data(), q, D, 1);
    MultiplyMatrices(Wnt.data(), Wn.data(), G.data(), q, D, q);
    MultiplyMatrices(Ezz.data(), G.data(), H.data(), q, q, q);
    double e1 = 0.0;
    MultiplyMatrices(Ez.data(), u.data(), &e1, 1, q, 1);
    double e2 = 0.0;
    SquaredNorm(d, &e2, D);
    double tr = 0.0;
    for (int32 i = 0; i < q; ++i) tr = tr + H[static_cast<std::size_t>(i + q * i)];
    s = ((e2 - e1 * 2.0) + tr) * bD + a * sigma0;

    std::copy(G.begin(), G.end(), unit.M);
    AddToDiagonal(unit.M, s, nullptr, q);
    Inverse(unit.M, MInv, q);

    double nOld = 0.0;
    InverseNorm(W, nullptr, &nOld, nullptr, D, q);
    SubtractMatrices(Wn.data(), W, W, D, q);
    double nDiff = 0.0;
    InverseNorm(W, nullptr, &nDiff, nullptr, D, q);
    std::copy(Wn.begin(), Wn.end(), W);

    ++iterations;
    another = iterations < maxIterations && FixedPointContinues(nDiff, nOld);
  }

  std::copy(Sd.begin(), Sd.end(), unit.SumDevMeanXN);
  std::copy(Sz.begin(), Sz.end(), unit.SumMeanXNXNT);
  unit.Sigma2[0] = s;

  // Re-orientation: R = V' from the eigenvectors of W'W (G of the last iteration), Uq = W R^-1
  // with unit-length columns, Lambdaq their squared lengths plus Sigma2. The eigenvalues land in
  // Lambdaq only to be overwritten.
  std::vector<double> V = Buffer(q * q), Rinv = Buffer(q * q);
  EigValVec(G.data(), unit.Lambdaq, V.data(), q);
  TransposeMatrix(V.data(), unit.R, q, q);
  InverseNorm(unit.R, Rinv.data(), nullptr, nullptr, q, q);
  MultiplyMatrices(W, Rinv.data(), unit.Uq, D, q, q);
  for (int32 k = 0; k < q; ++k) {
    double* column = unit.Uq + D * k;
    SquaredNorm(column, &unit.Lambdaq[k], D);
    const double len2 = unit.Lambdaq[k];
    unit.Lambdaq[k] = len2 + s;
    ScaleMatrix(1.0 / std::sqrt(len2), column, column, D, 1);
  }
  return iterations;
}

}  // namespace som
