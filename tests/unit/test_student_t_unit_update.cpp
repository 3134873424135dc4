/*
 * Checks one unit's learning step and the parts it is built from: the matrix conditioning and the
 * coefficient step. The unit update blends the old share and the weighted sample into Pi, mean and
 * covariance, conditions the covariance, renews its inverse and, in time-series mode, steps the
 * coefficients. The tests change an owned unit through its view and compare it with copies taken
 * beforehand. They also pin down which changes remain when a step throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numeric/decompositions.hpp"
#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "student_map/condition_matrix.hpp"
#include "student_map/nu_update.hpp"
#include "student_map/student_t_unit_update.hpp"
#include "tests/unit/console_capture.hpp"
#include "tests/unit/student_t_test_support.hpp"

namespace som {
namespace {

using testing::DistanceFromIdentity;
using testing::Identity;
using testing::OwnedUnit;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The learning rate used by the Update helper: a step keeps 0.99 of the old pi and adds 0.01 times
// the weight.
constexpr double kEta = 0.01;

// Work space for one call: a vector of D elements and two D x D matrices.
struct Scratch {
  explicit Scratch(int32 D) : vec(D), mat1(D * D), mat2(D * D) {}
  std::vector<double> vec, mat1, mat2;
};

// Runs one step with fresh buffers, taking D from the sample's length. The nu equation and the
// distance argument of 1.0 are fixed, so a test varies only the weight, pi and the target. The
// unit and pi are changed in place.
void Update(OwnedUnit& unit, const std::vector<double>& x, double h, double* pi,
            int32 timeSeries = 0, double y = 0.0) {
  const int32 D = static_cast<int32>(x.size());
  Scratch s(D);
  UpdateStudentTUnit(NuEquation::Weights, x.data(), D, kEta, h, 1.0, pi, unit.View(), timeSeries, y,
                     s.vec.data(), s.mat1.data(), s.mat2.data());
}

// Measures conditioning independently of ConditionMatrix, as the norm of A times the norm of its
// inverse.
double ConditionProduct(const std::vector<double>& A, int32 D) {
  double norm = 0.0, invNorm = 0.0;
  InverseNorm(A.data(), nullptr, &norm, &invNorm, D, D);
  return norm * invNorm;
}

OwnedUnit TwoDimensionalUnit() {
  return OwnedUnit({0.5, -0.25}, testing::SpdMatrix({2.0, 0.75}, 0.6), 6.0);
}

TEST(UpdateStudentTUnit, AZeroWeightKeepsMeanAndCovarianceAndDecaysPi) {
  OwnedUnit unit = TwoDimensionalUnit();
  const std::vector<double> mean = unit.mean, C = unit.C;
  // Wiping the inverse first means a correct one afterwards can only have come from this call.
  unit.CInv.assign(4, 0.0);
  double pi = 0.3;
  Update(unit, {4.0, 5.0}, 0.0, &pi);
  // The new pi is 0.99 * 0.3 = 0.297. The old share is then 0.297 / 0.297 = 1 and the sample's
  // share is 0, so mean and covariance can be compared exactly.
  EXPECT_EQ(pi, (1.0 - kEta) * 0.3);
  EXPECT_EQ(unit.mean, mean);
  EXPECT_EQ(unit.C, C);
  EXPECT_LT(DistanceFromIdentity(unit.C.data(), unit.CInv.data(), 2), 1e-12);  // renewed
  EXPECT_GE(unit.nu, kNuMin);
}

TEST(UpdateStudentTUnit, NonFiniteFactorsKeepMeanAndCovariance) {
  struct Case {
    double pi, h;
    bool piIsNaN;
  };
  // In each case the blend factors, which divide by the new pi, are NaN. The update must leave
  // mean and covariance alone then, or the NaN would spread into the unit for good.
  const Case cases[] = {
      {0.0, 0.0, false},  // 0 / 0: the new pi stays 0
      {kNaN, 0.5, true},
      {0.3, kNaN, true},
  };
  for (const Case& c : cases) {
    OwnedUnit unit = TwoDimensionalUnit();
    const std::vector<double> mean = unit.mean, C = unit.C;
    double pi = c.pi;
    Update(unit, {4.0, 5.0}, c.h, &pi);
    if (c.piIsNaN) {
      // NaN compares unequal to itself, so it needs isnan and not an equality check.
      EXPECT_TRUE(std::isnan(pi)) << c.pi << " " << c.h;
    } else {
      EXPECT_EQ(pi, 0.0);
    }
    EXPECT_EQ(unit.mean, mean) << c.pi << " " << c.h;
    EXPECT_EQ(unit.C, C) << c.pi << " " << c.h;
  }
}

TEST(UpdateStudentTUnit, AnEmptyUnitWithWeightCollapsesOntoTheSampleAndCannotBeInverted) {
  OwnedUnit unit = TwoDimensionalUnit();
  double pi = 0.0;
  try {
    // The new pi is 0.01 * 0.5 = 0.005, owed entirely to the sample, so the old share is 0 and the
    // sample's is 1. The mean lands on x, the deviation from it is 0 and so is the covariance.
    // Conditioning leaves a zero matrix as it is, so the inversion is what fails.
    Update(unit, {4.0, 5.0}, 0.5, &pi);
    ADD_FAILURE() << "expected the inverse of a zero covariance to fail";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "LAPACK: Error while calling dsytrf for the second time in Inverse\n");
  }
  testing::TakeConsoleOutput();
  // Mean and covariance are already written when the inversion throws, and they are not restored.
  EXPECT_EQ(unit.mean, (std::vector<double>{4.0, 5.0}));
  EXPECT_EQ(unit.C, std::vector<double>(4, 0.0));
}

TEST(UpdateStudentTUnit, MovesMeanAndCovarianceTowardsTheSample) {
  OwnedUnit unit = TwoDimensionalUnit();
  const std::vector<double> C = unit.C;
  double pi = 0.25;
  const std::vector<double> x = {1.5, 0.75};
  Update(unit, x, 0.8, &pi);
  // 0.01 * 0.8 + 0.99 * 0.25 = 0.2555, so the old unit keeps a share a of about 0.969 and the
  // sample gets b of about 0.031. The two shares sum to 1 up to rounding.
  const double newPi = kEta * 0.8 + (1.0 - kEta) * 0.25;
  EXPECT_DOUBLE_EQ(pi, newPi);
  const double a = (1.0 - kEta) * 0.25 / newPi, b = kEta * 0.8 / newPi;
  const double mu[2] = {a * 0.5 + b * 1.5, a * -0.25 + b * 0.75};
  EXPECT_NEAR(unit.mean[0], mu[0], 1e-15);
  EXPECT_NEAR(unit.mean[1], mu[1], 1e-15);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      // The deviation is taken from the new mean mu, not the old one, so the mean must be updated
      // before the covariance.
      EXPECT_NEAR(unit.C[r + 2 * c], a * C[r + 2 * c] + b * (x[r] - mu[r]) * (x[c] - mu[c]), 1e-15);
    }
  }
  EXPECT_LT(DistanceFromIdentity(unit.C.data(), unit.CInv.data(), 2), 1e-12);
}

TEST(UpdateStudentTUnit, OneDimensionalCovariancesAreNeverConditioned) {
  // The condition product of a nonzero 1 x 1 matrix is 1 whatever its size. Adding 0.1 here would
  // swamp the variance of 1e-12.
  OwnedUnit unit({0.0}, {1e-12}, 4.0);
  double pi = 0.5;
  Update(unit, {3.0}, 0.0, &pi);
  EXPECT_EQ(unit.C[0], 1e-12);
  EXPECT_DOUBLE_EQ(unit.CInv[0], 1e12);
}

TEST(ConditionMatrix, LoadsTheDiagonalOnlyAboveTheLimit) {
  struct Case {
    std::vector<double> A;
    std::vector<double> expected;  // empty: only check the limit afterwards
  };
  // The limit itself is allowed. In the second case 1e6 / 0.999999 is just above it, and one pass
  // of 0.1 brings the ratio down to about 909,000. A zero matrix gives a NaN product, which does
  // not count as above the limit.
  const Case cases[] = {
      {{1e6, 0.0, 0.0, 1.0}, {1e6, 0.0, 0.0, 1.0}},                        // exactly 1e6: kept
      {{1e6, 0.0, 0.0, 0.999999}, {1e6 + 0.1, 0.0, 0.0, 0.999999 + 0.1}},  // one pass
      {{0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}},                        // NaN product: kept
      {{1e6, 2.0, 2.0, 0.0}, {}},                                          // many passes
  };
  for (const Case& c : cases) {
    std::vector<double> A = c.A;
    ConditionMatrix(A.data(), 2);
    if (!c.expected.empty()) {
      EXPECT_EQ(A, c.expected) << c.A[3];
    } else {
      EXPECT_LE(ConditionProduct(A, 2), 1e6);
      // Taking the last 0.1 back off exceeds the limit again, so the loading stopped at the first
      // pass that met it.
      EXPECT_GT(ConditionProduct({A[0] - 0.1, A[1], A[2], A[3] - 0.1}, 2), 1e6);
      EXPECT_EQ(A[1], 2.0);
    }
  }
}

// Diagonal elements of 2^50 and more no longer change when 0.1 is added.
std::vector<double> UnconditionableMatrix() {
  // Doubles near 2^60 are 256 apart, so 0.1 is lost. At 2^50 the spacing is 0.25 and 0.1 is still
  // under half of it; just below 2^50 the spacing is 0.125 and 0.1 does change the value.
  const double big = std::ldexp(1.0, 60);
  return {big, big - std::ldexp(1.0, 30), big - std::ldexp(1.0, 30), big};
}

const char kNoChange[] =
    "adding 0.1 no longer changes any diagonal element: each is at least 2^50 in magnitude";

TEST(ConditionMatrix, StopsWhereAddingToTheDiagonalChangesNothing) {
  std::vector<double> A = UnconditionableMatrix();
  try {
    ConditionMatrix(A.data(), 2);
    ADD_FAILURE() << "expected ConditionLimitError";
  } catch (const ConditionLimitError& e) {
    EXPECT_EQ(e.mnemonic(), error_id::kConditionLimit);
    EXPECT_EQ(e.reason(), kNoChange);
    EXPECT_EQ(std::string(e.what()),
              std::string("the matrix cannot be conditioned below 1e6 (") + kNoChange + ")");
  }
  // The failure leaves the caller's matrix as it was.
  EXPECT_EQ(A, UnconditionableMatrix());

  // The unit update names the matrix.
  OwnedUnit unit({0.0, 0.0}, Identity(2), 5.0);
  unit.C = UnconditionableMatrix();
  double pi = 0.5;
  try {
    // A zero weight carries the covariance into the conditioning unchanged, so the same reason is
    // expected.
    Update(unit, {1.0, 1.0}, 0.0, &pi);
    ADD_FAILURE() << "expected ConditionLimitError";
  } catch (const ConditionLimitError& e) {
    EXPECT_EQ(e.matrix(), "covariance");
    EXPECT_EQ(e.reason(), kNoChange);
  }
}

struct CoefficientCase {
  double h;
  // This is also the prediction error before the step.
  double yOffset;  // y = beta'x + yOffset
};

TEST(UpdateCoefficients, StepsAgainstThePredictionError) {
  const std::vector<double> x = {0.8, -1.2}, mean = {0.5, 0.1};
  const std::vector<double> C = testing::SpdMatrix({1.5, 0.4}, 0.2);
  for (const CoefficientCase& c : {CoefficientCase{0.0, 3.0}, CoefficientCase{0.7, 0.0},
                                   CoefficientCase{0.7, 3.0}, CoefficientCase{1.0, -2.0}}) {
    std::vector<double> beta = {0.3, 0.6};
    const double p = beta[0] * x[0] + beta[1] * x[1];
    const double y = p + c.yOffset;
    Scratch s(2);
    // The prediction is 0.3 * 0.8 - 0.6 * 1.2 = -0.48, so an offset of 3 sets the target to 2.52.
    // A zero weight or a zero error makes the step 0, and beta must then stay bit for bit the
    // same.
    UpdateCoefficients(beta.data(), x.data(), y, mean.data(), C.data(), c.h, 2, s.vec.data(),
                       s.mat1.data(), s.mat2.data());
    const double error = y - (beta[0] * x[0] + beta[1] * x[1]);
    if (c.h == 0.0 || c.yOffset == 0.0) {
      EXPECT_EQ(beta, (std::vector<double>{0.3, 0.6})) << c.h << " " << c.yOffset;
    } else {
      // A positive product means the error kept its sign, so the step did not overshoot the
      // target.
      EXPECT_GT(error * c.yOffset, 0.0) << c.h << " " << c.yOffset;  // same side, smaller
      EXPECT_LT(std::fabs(error), std::fabs(c.yOffset)) << c.h << " " << c.yOffset;
    }
  }
}

// With D = 1 the second-moment matrix is the scalar C + mu^2 (conditioning never changes a 1 x 1
// matrix), G = 1 / (C + mu^2) and the step is (h * 0.001) * (y - beta x) * G * x. Every factor
// but 0.001 is a power of two, so the step is 0.001 scaled exactly and only the final addition
// rounds.
TEST(UpdateCoefficients, OneDimensionalStepWorkedByHand) {
  struct Case {
    double beta, x, y, mean, C, h;
    double expected;
  };
  const Case cases[] = {
      // Q = 3 + 1 = 4, G = 0.25, error 5 - 0.5 * 2 = 4: 0.5 + 0.001 * 4 * 0.25 * 2 = 0.502.
      {0.5, 2.0, 5.0, 1.0, 3.0, 1.0, 0.502},
      // Q = 4 + 4 = 8, G = 0.125, error 0 - 4 = -4: -1 + 0.0005 * -4 * 0.125 * -4 = -0.999.
      {-1.0, -4.0, 0.0, -2.0, 4.0, 0.5, -0.999},
      // Q = 0.75 + 0.25 = 1, G = 1, error -7 - 1 = -8: 2 + 0.00025 * -8 * 1 * 0.5 = 1.999.
      {2.0, 0.5, -7.0, 0.5, 0.75, 0.25, 1.999},
  };
  for (const Case& c : cases) {
    double beta = c.beta;
    Scratch s(1);
    UpdateCoefficients(&beta, &c.x, c.y, &c.mean, &c.C, c.h, 1, s.vec.data(), s.mat1.data(),
                       s.mat2.data());
    // The decimal literals 0.001 and the expected values are themselves rounded, so the comparison
    // allows a few units in the last place.
    EXPECT_DOUBLE_EQ(beta, c.expected) << c.beta << " " << c.h;
  }
}

TEST(UpdateStudentTUnit, TimeSeriesModeStepsTheCoefficients) {
  for (const int32 timeSeries : {0, 1}) {
    OwnedUnit unit = TwoDimensionalUnit();
    double pi = 0.25;
    // The coefficients start at 0 and predict 0, so a target of 10 leaves an error to learn from.
    // With the mode off the same target must have no effect on them.
    Update(unit, {1.5, 0.75}, 0.8, &pi, timeSeries, 10.0);
    EXPECT_EQ(unit.coefficients != std::vector<double>(2, 0.0), timeSeries != 0);
  }
}

}  // namespace
}  // namespace som
