#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/root_finders.hpp"
#include "numeric/special_functions.hpp"
#include "student_map/nu_update.hpp"

namespace som {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every point at which the equation below is evaluated, in order.
std::vector<double> g_points;

// p1 below the point p2 and p3 from it on; the tests choose values without a sign change.
double Recorded(double x, double p1, double p2, double p3, double, double) {
  g_points.push_back(x);
  return x < p2 ? p1 : p3;
}

struct ScanCase {
  double nu0;
  size_t scanEvaluations;  // sum over the scans of (10 + j) + 1 points
  double firstLo;
  double firstHi;
};

TEST(SolveNu, WidensItsScansUntilBothEndsAreClampedThenFallsBackToTheGrid) {
  // nu0 = 10: scans 0 .. 15 (lo clamps at scan 6, hi at 16); 10000: scans 0 .. 5; 2.01: 18 scans.
  for (const ScanCase& c : {ScanCase{10.0, 296, 9.8, 10.2}, ScanCase{10000.0, 81, 9800.0, 10000.0},
                            ScanCase{2.01, 351, 2.01, 2.0502}}) {
    g_points.clear();
    const double nu = SolveNu(Recorded, 1.0, 0.0, 1.0, 0.0, 0.0, c.nu0);
    EXPECT_EQ(nu, kNuMin) << c.nu0;  // |f| ties everywhere
    ASSERT_EQ(g_points.size(), c.scanEvaluations + 100) << c.nu0;
    EXPECT_DOUBLE_EQ(g_points[0], c.firstLo) << c.nu0;
    EXPECT_NEAR(g_points[10], c.firstHi, 1e-9) << c.nu0;
    EXPECT_NEAR(g_points[1] - g_points[0], (c.firstHi - c.firstLo) / 10, 1e-12) << c.nu0;
    // The grid: 2.01, 101.9899, ... by repeated addition, never reaching 10000.
    const double* grid = g_points.data() + c.scanEvaluations;
    EXPECT_EQ(grid[0], 2.01);
    EXPECT_EQ(grid[1], 101.9899);
    EXPECT_NEAR(grid[99], 2.01 + 99 * 99.9799, 1e-9);
    EXPECT_LT(grid[99], 10000.0);
  }
  // nu0 = 10, second scan: [9.6, 10.4] in 11 steps.
  g_points.clear();
  SolveNu(Recorded, 1.0, 0.0, 1.0, 0.0, 0.0, 10.0);
  EXPECT_DOUBLE_EQ(g_points[11], 9.6);
  EXPECT_NEAR(g_points[22], 10.4, 1e-9);
}

TEST(SolveNu, TheGridKeepsTheLowestPointOfSmallestMagnitude) {
  struct Case {
    double below, threshold, above;  // the equation's value below and from the threshold on
    double lo, hi;                   // where the result must lie
  };
  const Case cases[] = {
      {1.0, 300.0, 0.5, 300.0, 302.0},  // equal minima from 301.9497 on: the first of them
      {kNaN, 0.0, kNaN, 2.01, 2.01},    // NaN everywhere keeps 2.01
      {kNaN, 500.0, 3.0, 2.01, 2.01},   // a NaN at 2.01 is never beaten
  };
  for (const Case& c : cases) {
    const double nu = SolveNu(Recorded, c.below, c.threshold, c.above, 0.0, 0.0, 10.0);
    EXPECT_GE(nu, c.lo) << c.below << " " << c.above;
    EXPECT_LE(nu, c.hi) << c.below << " " << c.above;
  }
}

// The equation with its statistic term replaced by the returned running average: zero at the
// new nu exactly when that average was taken at the new nu.
double Residual(NuEquation equation, double nu, double average, double D) {
  switch (equation) {
    case NuEquation::Weights:
      return std::log(nu / 2) - Digamma(nu / 2) + 1 + average + Digamma((nu + D) / 2) -
             std::log((nu + D) / 2);
    case NuEquation::Digamma:
      return average + std::log(nu / 2) + 1 - Digamma(nu / 2);
    case NuEquation::LogDistance:
      return 0.5 * (Digamma(D / 2) - Digamma(nu / 2) + std::log(nu - 2)) - average;
  }
  return kNaN;
}

TEST(UpdateNu, EachEquationLandsOnARootAndAveragesAtIt) {
  struct Case {
    NuEquation equation;
    double A, D, delta, keep, rate;
  };
  // Roots near 11, 11 and 20, found from nu0 = 10 after a few widening scans.
  const Case cases[] = {
      {NuEquation::Weights, -1.02, 2.0, 2.0, 0.7, 0.3},
      {NuEquation::Digamma, -1.1, 2.0, 2.0, 0.7, 0.3},
      {NuEquation::LogDistance, -0.043, 2.0, 1.5, 0.7, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.equation));
    const RootFunction f = NuEquationFunction(c.equation);
    double nu = 10.0, average = c.A;
    UpdateNu(c.equation, c.delta, c.D, c.keep, c.rate, &nu, &average);
    EXPECT_GT(nu, 10.2);
    EXPECT_LT(nu, 30.0);
    EXPECT_LT(f(nu - 1e-3, c.A, c.D, c.delta, c.keep, c.rate) *
                  f(nu + 1e-3, c.A, c.D, c.delta, c.keep, c.rate),
              0.0);
    EXPECT_LT(std::fabs(f(nu, c.A, c.D, c.delta, c.keep, c.rate)), 1e-6);
    EXPECT_NEAR(Residual(c.equation, nu, average, c.D), 0.0, 1e-6);
  }
}

// BrentRoot stops once the bracket is within its tolerance of 0.0001 (half of it either side),
// well before the root is found to full precision: the new nu is the estimate at which that
// tolerance stops, here between 1e-6 and 1e-4 from the root, and a tolerance ten times as wide
// stops at another estimate. The values are pinned as they come out of SolveNu's scans from
// nu0 = 10 with D = 2, keep 0.75 and rate 0.25; the average follows from the new nu.
TEST(UpdateNu, StopsWhereTheRootTolerancePutsIt) {
  struct Case {
    NuEquation equation;
    double A, delta;
    double nu, average;  // expected
  };
  const Case cases[] = {
      {NuEquation::Weights, -1.02, 3.0, 10.170618191407241, -1.0171231488027053},
      {NuEquation::Digamma, -1.1, 4.0, 10.150437406232273, -1.1017406829806828},
      {NuEquation::LogDistance, -0.2, 2.0, 5.765636328673267, -0.063356602430006848},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.equation));
    double nu = 10.0, average = c.A;
    UpdateNu(c.equation, c.delta, 2.0, 0.75, 0.25, &nu, &average);
    EXPECT_EQ(nu, c.nu);
    EXPECT_EQ(average, c.average);

    // The root itself, refined as far as doubles go.
    const double root = BrentRoot(c.nu - 0.01, c.nu + 0.01, NuEquationFunction(c.equation), 0.0,
                                  c.A, 2.0, c.delta, 0.75, 0.25);
    EXPECT_GT(std::fabs(c.nu - root), 1e-6);
    EXPECT_LT(std::fabs(c.nu - root), 1e-4);
  }
}

TEST(UpdateNu, ZeroDistanceUnderLogDistanceSettlesAtTheLowestNu) {
  // log(sqrt(0)) = -inf makes the equation +inf everywhere: the grid keeps 2.01.
  double nu = 10.0, average = 0.0;
  UpdateNu(NuEquation::LogDistance, 0.0, 2.0, 0.99, 0.01, &nu, &average);
  EXPECT_EQ(nu, kNuMin);
  EXPECT_EQ(average, -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace som
