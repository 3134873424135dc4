/*
 * Checks PcaLogDensity, a log prior plus the log-density of a Gaussian with variance lambdaq along
 * the columns of Uq and sigma2 in the remaining directions. Each test fills a DensityCall and runs
 * it without output buffers and again with at least one, since both paths must agree. Where
 * doubles are compared exactly, the expected formula fixes the order of operations, as regrouping
 * could change the last bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pca_map/pca_density.hpp"

namespace som {
namespace {

using Values = std::vector<double>;
// Half of ln(2 pi), cut to 14 decimals; more digits would shift the expected values and break the
// exact comparisons.
constexpr double kHalfLogTwoPi = 0.91893853320467;
constexpr double kSentinel = 12345.0;

// The inputs of one call and scratch that starts out full of sentinels.
struct DensityCall {
  Values x, mean, W, Uq, lambdaq;
  double sigma2;
  int D, q;
  double logPrior = 0.0;
  Values MInv;
  Values scratch = Values(5 * 8, kSentinel);

  // Either output may be null, and an empty MInv is passed as null. The five work areas of D
  // values lie back to back in scratch, so D may be at most 8.
  double Run(double* recon, double* latent) {
    double* s = scratch.data();
    return PcaLogDensity(x.data(), mean.data(), W.data(), Uq.data(), lambdaq.data(), sigma2, D, q,
                         logPrior, MInv.empty() ? nullptr : MInv.data(), recon, latent, s, s + D,
                         s + 2 * D, s + 3 * D, s + 4 * D);
  }
};

// Covariance diag(2, 1): W = U = e1, lambda = 2, sigma2 = 1, at x = (1, 1).
DensityCall TwoByOne() {
  // The last entry is MInv = 1 / (W'W + sigma2) = 1 / (1 + 1) = 0.5.
  return {{1, 1}, {0, 0}, {1, 0}, {1, 0}, {2}, 1.0, 2, 1, 0.0, {0.5}};
}

TEST(PcaLogDensity, TwoDimensionsOneLatentExactly) {
  // w = 1, residual (0, 1), e = 1, y = 1, z = 0.5, m = 0.5, v = ln 2.
  const double expected =
      ((0.0 - 2.0 * kHalfLogTwoPi) - (std::log(1.0) * 1.0 + std::log(2.0)) * 0.5) -
      (1.0 / 1.0 + 0.5) * 0.5;
  DensityCall c = TwoByOne();
  EXPECT_EQ(c.Run(nullptr, nullptr), expected);

  Values recon(2, kSentinel), latent(2, kSentinel);
  EXPECT_EQ(c.Run(recon.data(), latent.data()), expected);
  EXPECT_EQ(recon, (Values{1, 0}));
  EXPECT_EQ(latent, (Values{0.5, kSentinel}));  // exactly q values written
}

TEST(PcaLogDensity, AtTheMeanBothFormsGiveTheNormalisationAlone) {
  // D = 3, q = 2, W with orthogonal columns (1, 1, 0) and (1, -1, 0).
  const double s = std::sqrt(0.5);
  // Each lambdaq is a column's squared length 2 plus sigma2 0.3. MInv meets a zero deviation here,
  // so its entries don't affect the expected latent zeros.
  DensityCall c{{0.5, -1.5, 2.0},
                {0.5, -1.5, 2.0},
                {1, 1, 0, 1, -1, 0},
                {s, s, 0, s, -s, 0},
                {2.3, 2.3},
                0.3,
                3,
                2,
                -0.7,
                {0.25, 0.0, 0.0, 0.25}};
  const double v = (std::log(0.3) * 1.0 + std::log(2.3)) + std::log(2.3);
  const double expected = (-0.7 - 3.0 * kHalfLogTwoPi) - v * 0.5;
  EXPECT_EQ(c.Run(nullptr, nullptr), expected);
  Values recon(3, kSentinel), latent(3, kSentinel);
  EXPECT_EQ(c.Run(recon.data(), latent.data()), expected);
  EXPECT_EQ(recon, c.mean);
  EXPECT_EQ(latent, (Values{0.0, 0.0, kSentinel}));
}

TEST(PcaLogDensity, FullLatentDimensionIsTheFullGaussian) {
  // q = D = 2: U rotates by 30 degrees, lambda = (3, 0.5); W is any basis of the plane.
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  const Values U = {c30, s30, -s30, c30};
  const Values lambda = {3.0, 0.5};
  const Values x = {1.2, -0.4}, mean = {0.2, 0.1};
  const double d0 = x[0] - mean[0], d1 = x[1] - mean[1];
  const double y0 = c30 * d0 + s30 * d1, y1 = -s30 * d0 + c30 * d1;
  const double expected =
      -2.0 * kHalfLogTwoPi - 0.5 * std::log(3.0 * 0.5) - 0.5 * (y0 * y0 / 3.0 + y1 * y1 / 0.5);
  // With q = D, ln(sigma2) has the factor D - q = 0 and no residual remains, so both values must
  // give the same density.
  for (double sigma2 : {0.3, 7.0}) {
    DensityCall c{x, mean, {2, 1, 0.5, 3}, U, lambda, sigma2, 2, 2, 0.0, {}};
    Values recon(2), latent;
    EXPECT_NEAR(c.Run(nullptr, nullptr), expected, 1e-14);
    EXPECT_NEAR(c.Run(recon.data(), nullptr), expected, 1e-14);
    EXPECT_NEAR(recon[0], x[0], 1e-15);
    EXPECT_NEAR(recon[1], x[1], 1e-15);
  }
}

TEST(PcaLogDensity, ZeroPriorGivesMinusInfinity) {
  DensityCall c = TwoByOne();
  c.logPrior = std::log(0.0);
  Values recon(2), latent(1);
  EXPECT_EQ(c.Run(nullptr, nullptr), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(c.Run(recon.data(), latent.data()), -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace som
