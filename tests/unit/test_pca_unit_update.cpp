#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/dense_matrix.hpp"
#include "pca_map/pca_unit_update.hpp"
#include "tests/unit/pca_test_map.hpp"

namespace som {
namespace {

using testing::OrthogonalUnit;
using testing::PcaTestUnit;
using testing::Values;

constexpr double kEta = 0.01;
const Values kX = {1.0, -0.5, 0.8, 0.3};

// D = 4, q = 2: loading columns 1.2 (1, 1, 0, 0) and 0.7 (0, 0, 1, -1), noise 0.2.
PcaTestUnit FourByTwo() {
  return OrthogonalUnit({0.1, 0.0, -0.2, 0.0}, {1.2, 1.2, 0, 0, 0, 0, 0.7, -0.7}, 2, 0.2);
}

int Update(PcaTestUnit& u, const Values& x, double weight, double* pi,
           int maxIterations = kMaxFixedPointIterations) {
  Values deviation(x.size());
  return UpdatePcaUnit(x.data(), static_cast<int32>(x.size()), kEta, weight, pi, u.View(),
                       deviation.data(), maxIterations);
}

// What every update leaves behind, whatever the loop did.
void ExpectCoherent(const PcaTestUnit& u) {
  const int D = static_cast<int>(u.Means.size());
  const int q = u.q;
  const double s = u.Sigma2[0];
  Values Wt(q * D), G(q * q);
  TransposeMatrix(u.W.data(), Wt.data(), D, q);
  MultiplyMatrices(Wt.data(), u.W.data(), G.data(), q, D, q);
  for (int c = 0; c < q; ++c) {
    for (int r = 0; r < q; ++r) {
      // M = W'W bit for bit off the diagonal, W'W + Sigma2 in one addition on it.
      EXPECT_EQ(u.M[r + q * c], r == c ? G[r + q * c] + s : G[r + q * c]) << r << "," << c;
      double mMinv = 0.0;
      for (int l = 0; l < q; ++l) mMinv += u.M[r + q * l] * u.MInv[l + q * c];
      EXPECT_NEAR(mMinv, r == c ? 1.0 : 0.0, 1e-12);
    }
  }
  for (int k = 0; k < q; ++k) {
    if (k > 0) {
      EXPECT_GE(u.Lambdaq[k - 1], u.Lambdaq[k]);
    }
    // Row k of R is a unit eigenvector of W'W with eigenvalue Lambdaq[k] - Sigma2, and column
    // k of Uq is W times it, normalised.
    const double lambda = u.Lambdaq[k] - s;
    double len2 = 0.0;
    for (int i = 0; i < D; ++i) len2 += u.Uq[i + D * k] * u.Uq[i + D * k];
    EXPECT_NEAR(len2, 1.0, 1e-14);
    for (int r = 0; r < q; ++r) {
      double Gv = 0.0;
      for (int l = 0; l < q; ++l) Gv += G[r + q * l] * u.R[k + q * l];
      EXPECT_NEAR(Gv, lambda * u.R[k + q * r], 1e-12 * (1.0 + lambda));
    }
    for (int i = 0; i < D; ++i) {
      double Wv = 0.0;
      for (int l = 0; l < q; ++l) Wv += u.W[i + D * l] * u.R[k + q * l];
      EXPECT_NEAR(u.Uq[i + D * k] * std::sqrt(lambda), Wv, 1e-12);
    }
  }
  // W = SumDevMeanXN * SumMeanXNXNT^-1, checked as W * SumMeanXNXNT = SumDevMeanXN.
  for (int c = 0; c < q; ++c) {
    for (int i = 0; i < D; ++i) {
      double WS = 0.0;
      for (int l = 0; l < q; ++l) WS += u.W[i + D * l] * u.SumMeanXNXNT[l + q * c];
      EXPECT_NEAR(WS, u.SumDevMeanXN[i + D * c], 1e-12 * (1.0 + std::abs(WS)));
    }
  }
}

TEST(UpdatePcaUnit, GeneralStepsLeaveACoherentUnit) {
  struct Case {
    double pi, weight;
  };
  for (const Case c : {Case{0.3, 0.6}, Case{0.01, 1.0}, Case{0.25, 1e-3}}) {
    SCOPED_TRACE(c.weight);
    PcaTestUnit u = FourByTwo();
    const Values mean0 = u.Means;
    double pi = c.pi;
    Update(u, kX, c.weight, &pi);
    const double P = (1.0 - kEta) * c.pi;
    EXPECT_EQ(pi, kEta * c.weight + P);
    const double a = P / pi, b = (kEta * c.weight) / pi;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(u.Means[i], b * kX[i] + a * mean0[i]);
    EXPECT_GT(u.Sigma2[0], 0.0);
    ExpectCoherent(u);
  }
}

TEST(UpdatePcaUnit, ZeroWeightKeepsEverythingButPiAndMovesWToTheSums) {
  const PcaTestUnit start = FourByTwo();
  PcaTestUnit u = start;
  for (double& w : u.W) w *= 0.5;  // away from SumDevMeanXN * SumMeanXNXNT^-1 = the start W
  double pi = 0.4;
  const int iterations = Update(u, kX, 0.0, &pi);
  EXPECT_EQ(iterations, 2);  // the first moves W back, the second finds it unchanged
  EXPECT_EQ(pi, (1.0 - kEta) * 0.4);
  EXPECT_EQ(u.Means, start.Means);
  EXPECT_EQ(u.Sigma2, start.Sigma2);
  EXPECT_EQ(u.SumDevMeanXN, start.SumDevMeanXN);
  EXPECT_EQ(u.SumMeanXNXNT, start.SumMeanXNXNT);
  EXPECT_EQ(u.W, start.W);
  ExpectCoherent(u);
}

TEST(UpdatePcaUnit, OneIterationWhenTheFirstMoveIsSmall) {
  for (double weight : {0.0, 1e-4}) {
    SCOPED_TRACE(weight);
    PcaTestUnit u = FourByTwo();
    double pi = 0.5;
    EXPECT_EQ(Update(u, kX, weight, &pi), 1);
    ExpectCoherent(u);
  }
}

TEST(UpdatePcaUnit, RatioOfExactlyTheToleranceEndsTheLoop) {
  EXPECT_FALSE(FixedPointContinues(1.0, 1000.0));  // 1 / 1000 is the double 0.001
  EXPECT_TRUE(FixedPointContinues(1.0000000001, 1000.0));
  EXPECT_FALSE(FixedPointContinues(0.0, 0.0));  // NaN
  EXPECT_TRUE(FixedPointContinues(1.0, 0.0));   // +infinity

  // D = q = 1, W = 1000 and sums whose quotient is 1001: the first iteration moves W by exactly
  // 1 / 1000 of its norm, and no second iteration follows.
  PcaTestUnit u = OrthogonalUnit({0.0}, {1000.0}, 1, 0.5);
  u.SumDevMeanXN = {1001.0};
  double pi = 0.5;
  EXPECT_EQ(Update(u, {2.0}, 0.0, &pi), 1);
  EXPECT_EQ(u.W, Values{1001.0});
}

TEST(UpdatePcaUnit, OneLatentDimension) {
  PcaTestUnit u = OrthogonalUnit({0, 0, 0}, {1, 2, 2}, 1, 0.5);
  double pi = 0.4;
  Update(u, {0.5, 1.5, -1.0}, 0.5, &pi);
  EXPECT_EQ(std::abs(u.R[0]), 1.0);
  const double norm2 = u.W[0] * u.W[0] + u.W[1] * u.W[1] + u.W[2] * u.W[2];
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(u.Uq[i], u.R[0] * u.W[i] / std::sqrt(norm2), 1e-15);
  EXPECT_NEAR(u.Lambdaq[0], norm2 + u.Sigma2[0], 1e-14);
  ExpectCoherent(u);
}

TEST(UpdatePcaUnit, NonFiniteFactorsLeaveTheUnitAsAZeroWeightDoes) {
  PcaTestUnit reference = FourByTwo();
  double referencePi = 0.5;
  Update(reference, kX, 0.0, &referencePi);  // a = 1 and b = 0 exactly

  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double pi, weight;
  };
  for (const Case c : {Case{0.0, 0.0}, Case{0.5, nan}, Case{inf, 0.5}}) {
    SCOPED_TRACE(c.pi);
    PcaTestUnit u = FourByTwo();
    double pi = c.pi;
    Update(u, kX, c.weight, &pi);
    EXPECT_EQ(u.Means, reference.Means);
    EXPECT_EQ(u.W, reference.W);
    EXPECT_EQ(u.Sigma2, reference.Sigma2);
    EXPECT_EQ(u.M, reference.M);
    EXPECT_EQ(u.MInv, reference.MInv);
    EXPECT_EQ(u.R, reference.R);
    EXPECT_EQ(u.Uq, reference.Uq);
    EXPECT_EQ(u.Lambdaq, reference.Lambdaq);
    EXPECT_EQ(u.SumDevMeanXN, reference.SumDevMeanXN);
    EXPECT_EQ(u.SumMeanXNXNT, reference.SumMeanXNXNT);
  }
  PcaTestUnit u = FourByTwo();
  double pi = 0.0;
  Update(u, kX, 0.0, &pi);
  EXPECT_EQ(pi, 0.0);  // stays a unit of no weight
}

TEST(UpdatePcaUnit, IterationBoundKeepsTheLastIteration) {
  PcaTestUnit free = FourByTwo();
  double freePi = 0.01;
  const int iterations = Update(free, kX, 1.0, &freePi);
  ASSERT_GE(iterations, 2);

  PcaTestUnit capped = FourByTwo();
  double cappedPi = 0.01;
  EXPECT_EQ(Update(capped, kX, 1.0, &cappedPi, 1), 1);
  EXPECT_NE(capped.W, free.W);
  ExpectCoherent(capped);  // the stores and the re-orientation ran as after convergence

  PcaTestUnit same = FourByTwo();
  double samePi = 0.01;
  EXPECT_EQ(Update(same, kX, 1.0, &samePi, iterations), iterations);
  EXPECT_EQ(same.W, free.W);
  EXPECT_EQ(same.Sigma2, free.Sigma2);
  EXPECT_EQ(same.Uq, free.Uq);
}

}  // namespace
}  // namespace som
