/*
 * Checks the log-determinant and the Student-t log-density against hand-derived values and an
 * independent reference. The tests pass caller-owned buffers to both functions. The inverse,
 * log-determinant and mean go into the density call, which returns the log-density and writes the
 * squared distance through a pointer. Exact comparisons repeat the expected order of operations,
 * since another order could round differently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "numeric/special_functions.hpp"
#include "student_map/student_t_density.hpp"
#include "tests/unit/student_t_test_support.hpp"

namespace som {
namespace {

using testing::ReferenceInverse;
using testing::ReferenceLogDet;
using testing::SpdMatrix;

// Work space for one dimension D: three vectors of D elements and a D x D matrix. It must outlive
// the calls, which receive raw pointers into it.
struct Scratch {
  explicit Scratch(int32 D) : diff(D), cInvDiff(D), evals(D), evecs(D * D) {}
  std::vector<double> diff, cInvDiff, evals, evecs;
};

TEST(LogDeterminant, SumsTheLogarithmsFromTheLargestEigenvalue) {
  // The diagonal is deliberately unsorted (1, 3, 2), so the expected order 3, 2, 1 must come from
  // the eigenvalues and not from their storage positions.
  const std::vector<double> C = {1.0, 0.0, 0.0, 0.0, 3.0, 0.0, 0.0, 0.0, 2.0};
  Scratch s(3);
  const double expected = ((0.0 + std::log(3.0)) + std::log(2.0)) + std::log(1.0);
  EXPECT_EQ(LogDeterminant(C.data(), s.evals.data(), s.evecs.data(), 3), expected);
}

TEST(StudentTLogDensity, AtTheMeanTheDistanceTermVanishesExactly) {
  const int32 D = 2;
  const double nu = 5.0;
  const std::vector<double> mean = {0.75, -1.5};
  const std::vector<double> C = SpdMatrix({2.0, 0.5}, 0.3);
  const std::vector<double> CInv = ReferenceInverse(C, D);
  const double logDet = ReferenceLogDet(C, D);
  Scratch s(D);
  double delta = -1.0;
  const double L = StudentTLogDensity(mean.data(), mean.data(), CInv.data(), nu, logDet,
                                      s.diff.data(), s.cInvDiff.data(), &delta, D);
  EXPECT_EQ(delta, 0.0);
  // -0.0 compares equal to 0.0, so the sign needs a check of its own.
  EXPECT_FALSE(std::signbit(delta));
  int32 fault = 0;
  // With D = 2 and nu = 5, (nu + D) / 2 is 3.5, nu / 2 is 2.5, nu - 2 is 3 and D / 2 is 1.
  double expected = LogGamma(1.0 + 2.5, &fault) - LogGamma(2.5, &fault);
  expected = expected - logDet * 0.5;
  expected = expected - (std::log(3.0) + 1.1447298858494) * 1.0;
  EXPECT_EQ(L, expected);  // the last term is exactly 0
}

TEST(StudentTLogDensity, OneDimensionalThreeDegreesIsLogTwoOverPi) {
  const double one = 1.0;
  const double zero = 0.0;
  double diff = 0.0, cInvDiff = 0.0, delta = -1.0;
  // Gamma(2) / (Gamma(1.5) sqrt(pi (3 - 2))) = 1 / ((sqrt(pi) / 2) sqrt(pi)) = 2 / pi.
  const double L = StudentTLogDensity(&zero, &zero, &one, 3.0, 0.0, &diff, &cInvDiff, &delta, 1);
  EXPECT_EQ(delta, 0.0);
  // AS 245 is accurate to about 1e-10 near 1.5 and 2.
  EXPECT_NEAR(L, std::log(2.0 / std::numbers::pi), 1e-10);
}

TEST(StudentTLogDensity, TwoOrFewerDegreesGiveNaNButStillWriteTheDistance) {
  const std::vector<double> x = {1.0, 2.0};
  const std::vector<double> mean = {0.0, 0.0};
  const std::vector<double> CInv = {0.5, 0.0, 0.0, 0.25};
  for (const double nu : {2.0, 1.5}) {
    Scratch s(2);
    // A squared distance under this CInv cannot be -1, so the value 1.5 below proves that delta
    // was written.
    double delta = -1.0;
    const double L = StudentTLogDensity(x.data(), mean.data(), CInv.data(), nu, std::log(8.0),
                                        s.diff.data(), s.cInvDiff.data(), &delta, 2);
    EXPECT_TRUE(std::isnan(L)) << "nu = " << nu;
    EXPECT_EQ(delta, 1.5) << "nu = " << nu;  // 1 * 0.5 * 1 + 2 * 0.25 * 2
  }
}

TEST(StudentTLogDensity, MatchesTheTextbookFormulaOnARandomUnit) {
  const int32 D = 4;
  const std::vector<double> C = SpdMatrix({3.0, 1.2, 0.7, 0.2}, 0.9);
  const std::vector<double> CInv = ReferenceInverse(C, D);
  const std::vector<double> mean = {0.3, -0.4, 1.1, 2.0};
  const std::vector<double> x = {1.3, 0.6, -0.2, 2.5};
  Scratch s(D);
  const double logDet = LogDeterminant(C.data(), s.evals.data(), s.evecs.data(), D);
  EXPECT_NEAR(logDet, ReferenceLogDet(C, D), 1e-12);

  // (nu + D) / 2 is 3.25, 5.5 and 152, which takes LogGamma below 4, between 4 and 12, and into
  // its series.
  for (const double nu : {2.5, 7.0, 300.0}) {
    double delta = 0.0;
    const double L = StudentTLogDensity(x.data(), mean.data(), CInv.data(), nu, logDet,
                                        s.diff.data(), s.cInvDiff.data(), &delta, D);
    double q = 0.0;
    for (int32 r = 0; r < D; ++r) {
      for (int32 c = 0; c < D; ++c) q += (x[r] - mean[r]) * CInv[r + D * c] * (x[c] - mean[c]);
    }
    // C is the covariance and not the scale matrix, hence nu - 2 where the usual density has nu.
    const double reference = std::lgamma((nu + D) / 2) - std::lgamma(nu / 2) -
                             D / 2.0 * std::log((nu - 2) * std::numbers::pi) -
                             0.5 * ReferenceLogDet(C, D) - (nu + D) / 2 * std::log1p(q / (nu - 2));
    EXPECT_NEAR(delta, q, 1e-12) << "nu = " << nu;
    // LogGamma (AS 245) is accurate to about 1e-8 between 4 and 12.
    EXPECT_NEAR(L, reference, 2e-8) << "nu = " << nu;
  }
}

}  // namespace
}  // namespace som
